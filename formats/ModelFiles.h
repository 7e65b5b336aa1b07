#pragma once
// One entry for reading and writing whole models as files, shared by the desktop program and
// lumo-cli: the reader is chosen by the file's extension, the writer by a format.

#include <QString>
#include <QStringList>
#include <memory>

namespace lumo {

class TLumoModel;

/// The formats a model can be written in.
enum TModelFormat {
    mfLmo,  ///< native, UTF-8
    mfLmo1, ///< native, the older 8-bit form
    mfXml,  ///< the sibling tool's XML model format
    mfLif,  ///< the legacy interchange format
    mfJs,   ///< script object of the model
    mfGml,  ///< attribute graph
    mfTab,  ///< tab-separated tree outline
};

/// The readers, chosen by extension.
enum TModelReaderKind {
    mrNative, ///< any extension but the two below
    mrXml,    ///< ".xml" in any letter case
    mrLif,    ///< ".lif" in any letter case
};

/// "lmo", "lmo1", "xml", "lif", "js", "gml", "tab".
QString ModelFormatName(TModelFormat AFormat);
/// The format of that name (exact, lower case); false when there is none.
bool ModelFormatFromName(const QString& AName, TModelFormat& AFormat);
/// The format written for a file of this name: ".lmo", ".xml", ".lif", ".js", ".gml", ".tab" in
/// any letter case (".lmo" gives the UTF-8 form); false for any other extension.
bool ModelFormatFromFileName(const QString& AFileName, TModelFormat& AFormat);
/// The reader for a file of this name.
TModelReaderKind ModelReaderFor(const QString& AFileName);

/// "Datoteka %s vsebuje elemente, ki jih ta programska oprema ne podpira. Model je bil prebran le
/// delno." with the file name.
QString PartlyReadWarning(const QString& AFileName);

/// Reads a model file into AModel, which must be freshly created, with the reader of its
/// extension, and returns the format the file was in: mfLmo or mfLmo1 for a native file (as its
/// header showed), mfXml or mfLif for the others. Warnings of the reader (content read only
/// partly, the legacy reader's notes) are appended to AWarnings; they do not stop the loading.
/// Raises the reader's error on failure, after which AModel should be discarded.
TModelFormat LoadModelFile(TLumoModel& AModel, const QString& AFileName, QStringList& AWarnings);

/// The native format to save a model in that was read in ARead: the older form for a file read
/// in the older form, the current one for everything else.
TModelFormat NativeSaveFormat(TModelFormat ARead);

/// A model read from a file, with the reader's warnings and the format it was read in.
struct TLoadedModel {
    std::unique_ptr<TLumoModel> Model;
    QStringList Warnings;
    TModelFormat Format = mfLmo;
};

/// Reads a model file into a new model (see LoadModelFile). On failure nothing is returned: the
/// error is raised and no half-read model is left.
TLoadedModel LoadModel(const QString& AFileName);

/// Writes the model in the format, whole or not at all (a failure leaves an existing file as it
/// was). The native forms and the sibling tool's format clear the model's modified
/// flag, the others leave it. Raises ELumoError for a format this build cannot write.
void SaveModel(TLumoModel& AModel, const QString& AFileName, TModelFormat AFormat);

} // namespace lumo
