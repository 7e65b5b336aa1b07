#pragma once
// The native model file: a model as an XML document of the system's own vocabulary. The same
// vocabulary carries three things: the model file (root "LUMO", written by SaveToFile), the undo
// snapshot of a whole model held as text lines (root "LUMO", SaveAllToStringList) and one
// attribute with its subtree for duplicating, copying and pasting (root "SUBTREE",
// SaveToStringList). The entry operations are free functions over the model; TLumoModelFile
// holds the element readers and writers they are made of.
//
// Reading takes the content as the file states it, with one exception: value codes of rules and
// option values must lie within their scales, and a rule's low value may not exceed its high
// value. A file that breaks this is refused with an error that names the element and its line,
// so that no later evaluation or analysis meets a value its scale does not have.

#include "xml/XmlForm.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace lumo {

class TLumoAttribute;
class TLumoModel;
class TXmlItem;
class TXmlParser;
class TXmlStreamReader;
class TXmlWriter;

/// Deepest attribute tree a reader accepts (levels below the top-level attributes). The tree
/// operations of the model recurse once per level; real models are a few levels deep.
inline constexpr int MaxAttributeDepth = 1000;
/// Most values a scale read from a file may have: every value code must stay a single character
/// below the surrogate range of UTF-16.
inline constexpr int MaxScaleValues = 0xD800 - 48;

/// Writes the model file in AForm: xfUtf8 (the current form) or xf8Bit (the older 8-bit form
/// "LUMO verzija 1"); xfNoHeader is refused with ELumoError, since no reader would take the file.
/// Writes the file whole or not at all and clears the modified flag. On failure (EFileError) an
/// existing file is left as it was and the flag stays.
void SaveToFile(TLumoModel& AModel, const QString& AFileName, TXmlForm AForm);
/// Reads a model file into a freshly created model and returns the form it was stored in
/// (xfUtf8 or xf8Bit), so that it can be saved the same way. Raises EFileError when the file
/// cannot be read, EXmlError for a broken document, ELumoError "Nepoznan format datoteke "%s""
/// for another root element and ELumoError or EConvertError, with the line, for content that
/// cannot be taken. After a failure the model holds what was read so far and should be discarded.
TXmlForm LoadFromFile(TLumoModel& AModel, const QString& AFileName);

/// The undo snapshot: the model as text lines in AForm (its header first), without version and
/// creation time. Clears the modified flag.
void SaveAllToStringList(TLumoModel& AModel, QStringList& AList, TXmlForm AForm);
/// The undo snapshot with the older header, the form snapshots are taken in.
void SaveAllToStringList(TLumoModel& AModel, QStringList& AList);
/// Reads a snapshot into a freshly created model and returns its form (see LoadFromFile; the
/// name in the unknown format message is "SavedList").
TXmlForm LoadAllFromStringList(TLumoModel& AModel, const QStringList& AList);

/// Writes AAtt with its whole subtree (the model's root when none) as a "SUBTREE" document with
/// the header of AForm.
void SaveToStringList(const TLumoModel& AModel, const TLumoAttribute* AAtt, QStringList& AList,
                      TXmlForm AForm);
/// Reads a "SUBTREE" document (either header) into a new attribute that belongs to no tree, or
/// none when the document holds no attribute. Raises ELumoError "Nepoznan format seznama nizov"
/// for another root. The model is not changed.
std::unique_ptr<TLumoAttribute> LoadFromStringList(const TLumoModel& AModel,
                                                   const QStringList& AList);
/// A detached copy of AAtt and its subtree (scales, functions, option values), texts unchanged.
std::unique_ptr<TLumoAttribute> CloneSubtree(const TLumoModel& AModel, const TLumoAttribute* AAtt);
/// The undo snapshot of the model without its options (their names and values): its tree,
/// scales, functions and settings, in AForm.
void SaveStructureToStringList(const TLumoModel& AModel, QStringList& AList, TXmlForm AForm);
/// A copy of the model with its tree, scales, functions and settings but without options, as
/// its snapshot reads back: for evaluating options apart from the model.
std::unique_ptr<TLumoModel> CopyWithoutOptions(const TLumoModel& AModel);

/// The element readers and writers of the model vocabulary, over one model. Documents are
/// written element by element to a TXmlWriter and read element by element from a
/// TXmlStreamReader: only the small elements (a scale, a function, the settings) are read as
/// trees.
class TLumoModelFile {
public:
    /// How a whole model is written: the file has version, creation time and descriptions with
    /// line breaks as "LINE" children; a snapshot has neither and keeps every text in one element;
    /// the structure is a snapshot without options (no option names, no values).
    enum TSaveMode { smFile, smSnapshot, smStructure };

    explicit TLumoModelFile(TLumoModel& AModel);

    // --- writing
    /// The "LUMO" document of the model.
    void WriteModel(TXmlWriter& AWriter, TSaveMode AMode) const;
    /// The "SUBTREE" document of AAtt (the model's root when none).
    void WriteSubtree(TXmlWriter& AWriter, const TLumoAttribute* AAtt) const;
    /// The same documents as element trees.
    std::unique_ptr<TXmlItem> ModelDocument(TSaveMode AMode) const;
    std::unique_ptr<TXmlItem> SubtreeDocument(const TLumoAttribute* AAtt) const;
    void SaveAttribute(const TLumoAttribute* AAtt, TXmlWriter& AWriter) const;
    void SaveScale(const TLumoAttribute* AAtt, TXmlWriter& AWriter) const;
    void SaveFunct(const TLumoAttribute* AAtt, TXmlWriter& AWriter) const;
    void SaveSettings(TXmlWriter& AWriter) const;
    /// Writes "DESCRIPTION" when ADesc is not empty: in the file form one "LINE" child per line
    /// when the text holds CR LF pairs, otherwise the text in one element.
    void SaveDescription(TXmlWriter& AWriter, const QString& ADesc) const;

    // --- reading
    /// Reads a "LUMO" document into the model (ELumoError AWrongRoot for another root). Errors
    /// of content are raised only after the whole document has been read, so that a document
    /// that is not well formed always fails with the XML reader's message.
    void ReadModel(TXmlParser& AParser, const QString& AWrongRoot);
    /// Reads a "SUBTREE" document: its first attribute, or none.
    std::unique_ptr<TLumoAttribute> ReadSubtreeDocument(TXmlParser& AParser);
    /// Fills the model from the "LUMO" element just found: clears it, reads the children, then
    /// re-links.
    void ReadRoot(TXmlStreamReader& AReader);
    /// The first "ATTRIBUTE" child of the element just found, as an attribute that belongs to no
    /// tree.
    std::unique_ptr<TLumoAttribute> ReadSubtree(TXmlStreamReader& AReader);
    /// Reads the "ATTRIBUTE" element just found, ADepth levels below the top-level attributes.
    std::unique_ptr<TLumoAttribute> ReadAttribute(TXmlStreamReader& AReader, int ADepth);
    void LoadScale(const TXmlItem& AItem, TLumoAttribute* AAtt);
    /// Reads a "FUNCTION" element. A rule table of another length than the function's is taken
    /// as far as it goes and marks the content as read only partly.
    void LoadFunct(const TXmlItem& AItem, TLumoAttribute* AAtt);
    void LoadSettings(const TXmlItem& AItem);
    QString LoadDescription(const TXmlItem& AItem) const;

    /// Content was met that is read only partly (continuous scales, alternatives inside
    /// attributes, a library file, rule tables of another length).
    bool FormatWarning() const { return FFormatWarning; }

private:
    TLumoModel& FModel;
    mutable TSaveMode FMode = smFile;
    bool FFormatWarning = false;
};

} // namespace lumo
