/*
 * Links format names and file extensions to model formats and routes whole-model reading and
 * writing. A reader is picked by extension: XML, the legacy interchange format, or otherwise
 * native. A writer is picked by format. The legacy reader's warning lines and the partly-read note
 * are gathered into one list. LoadModel wraps LoadModelFile so that a new model is handed out only
 * when reading succeeds.
 */
#include "formats/ModelFiles.h"

#include "formats/LifFormat.h"
#include "formats/OrvaFormat.h"
#include "formats/TreeExports.h"
#include "model/LumoModel.h"
#include "model/LumoModelFile.h"

#include "base/Encoding.h"

#include <QFileInfo>

namespace lumo {

namespace {

struct TFormatName {
    TModelFormat Format;
    const char* Name;
};

// Used in both directions. Each format and each name appears once.
const TFormatName FormatNames[] = {
    {mfLmo, "lmo"}, {mfLmo1, "lmo1"}, {mfXml, "xml"}, {mfLif, "lif"},
    {mfJs, "js"},   {mfGml, "gml"},   {mfTab, "tab"},
};

} // namespace

QString ModelFormatName(TModelFormat AFormat) {
    for (const TFormatName& f : FormatNames)
        if (f.Format == AFormat)
            return QString::fromLatin1(f.Name);
    return QString();
}

bool ModelFormatFromName(const QString& AName, TModelFormat& AFormat) {
    for (const TFormatName& f : FormatNames) {
        if (AName == QLatin1String(f.Name)) {
            AFormat = f.Format;
            return true;
        }
    }
    return false;
}

bool ModelFormatFromFileName(const QString& AFileName, TModelFormat& AFormat) {
    const QString suffix = QFileInfo(AFileName).suffix().toLower();
    // The older native form has no extension of its own.
    return suffix != u"lmo1" && ModelFormatFromName(suffix, AFormat);
}

TModelReaderKind ModelReaderFor(const QString& AFileName) {
    // Comparing in upper case makes ".xml", ".Xml" and ".XML" all choose the same reader.
    const QString suffix = QFileInfo(AFileName).suffix().toUpper();
    if (suffix == u"XML")
        return mrXml;
    if (suffix == u"LIF")
        return mrLif;
    return mrNative;
}

QString PartlyReadWarning(const QString& AFileName) {
    return QStringLiteral("Datoteka %1 vsebuje elemente, ki jih ta programska oprema ne podpira. "
                          "Model je bil prebran le delno.")
        .arg(AFileName);
}

TModelFormat LoadModelFile(TLumoModel& AModel, const QString& AFileName, QStringList& AWarnings) {
    TModelFormat format = mfLmo;
    switch (ModelReaderFor(AFileName)) {
    case mrXml:
        LoadFromOrvaFile(AModel, AFileName);
        format = mfXml;
        break;
    case mrLif: {
        QString warn;
        LoadFromLifFile(AModel, AFileName, warn);
        // The legacy reader's warnings are lines, each ended by a carriage return.
        for (const QString& line : SplitLines(warn))
            if (!line.trimmed().isEmpty())
                AWarnings.append(line);
        format = mfLif;
        break;
    }
    case mrNative:
        // The native reader returns the encoding it found. xf8Bit marks the older form, and
        // anything else counts as the UTF-8 form.
        format = LoadFromFile(AModel, AFileName) == xf8Bit ? mfLmo1 : mfLmo;
        break;
    }
    // Checked after every reader, so for a legacy file this note follows the reader's own lines.
    if (AModel.LoadedFormatWarning())
        AWarnings.append(PartlyReadWarning(AFileName));
    return format;
}

TModelFormat NativeSaveFormat(TModelFormat ARead) {
    return ARead == mfLmo1 ? mfLmo1 : mfLmo;
}

TLoadedModel LoadModel(const QString& AFileName) {
    TLoadedModel result;
    // The model moves into the result only after LoadModelFile returns. If it raises, the
    // unique_ptr frees the partly read model.
    auto model = std::make_unique<TLumoModel>();
    result.Format = LoadModelFile(*model, AFileName, result.Warnings);
    result.Model = std::move(model);
    return result;
}

void SaveModel(TLumoModel& AModel, const QString& AFileName, TModelFormat AFormat) {
    switch (AFormat) {
    case mfLmo:
        SaveToFile(AModel, AFileName, xfUtf8);
        return;
    case mfLmo1:
        SaveToFile(AModel, AFileName, xf8Bit);
        return;
    case mfXml:
        SaveToOrvaFile(AModel, AFileName);
        return;
    case mfLif:
        SaveToLIFFile(AModel, AFileName);
        return;
    case mfJs:
        SaveToJSFile(AModel, AFileName);
        return;
    case mfGml:
        SaveToGMLFile(AModel, AFileName);
        return;
    case mfTab:
        SaveTreeToTabFile(AModel, AFileName);
        return;
    }
    // Reached only for a value outside the named formats, since every case above returns.
    throw ELumoError(QStringLiteral("Unknown model format %1").arg(static_cast<int>(AFormat)));
}

} // namespace lumo
