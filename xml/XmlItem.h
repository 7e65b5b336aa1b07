#pragma once
// The element tree of an XML document: TXmlItem (an element, an attribute or a run of character
// data) and TXmlItemList (the owning list of attributes or children).

#include "base/Lists.h"
#include "xml/XmlForm.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace lumo {

class TXmlItem;
class TXmlParser;
class TXmlWriter;

/// An owning, unsorted list of XML items that accepts duplicates, in document order.
class TXmlItemList : public TObjList {
public:
    TXmlItemList();
    QString ClassName() const override { return QStringLiteral("TXmlItemList"); }

    /// The entry at Idx as an item (the index must be valid).
    TXmlItem* Objects(int Idx) const;
    /// The first entry, in list order, whose name equals AName exactly (case-sensitive), or none.
    TXmlItem* ItemByName(const QString& AName) const;
};

/// One element, one attribute (name and decoded value, never attributes or children of its own)
/// or one text item (empty name: character data that stood between two child elements).
/// An element's text is its whole content when it has no children, otherwise the character data
/// after its last child. The item owns its attributes and children; freeing the root frees the
/// whole document, however deep.
class TXmlItem : public TObject {
public:
    explicit TXmlItem(const QString& AName = QString(), const QString& AText = QString());
    ~TXmlItem() override;
    TXmlItem(const TXmlItem&) = delete;
    TXmlItem& operator=(const TXmlItem&) = delete;

    QString ClassName() const override { return QStringLiteral("TXmlItem"); }

    // --- building
    /// Appends an attribute; names need not be unique. Returns the attribute item.
    TXmlItem* AddAttribute(const QString& AName, const QString& AText);
    /// Appends AItem as the last child and takes ownership of it. Returns the child.
    TXmlItem* AddItem(std::unique_ptr<TXmlItem> AItem);
    /// Appends a new child with that name and empty text and returns it.
    TXmlItem* NewItem(const QString& AName);
    /// Appends a child with a name and text (a leaf element), or a text item when AName is empty.
    TXmlItem* AddTextItem(const QString& AName, const QString& AText);

    // --- output
    /// Gives the item with its attributes and children to AWriter in document order.
    void Write(TXmlWriter& AWriter) const;
    /// Appends the item's lines to AList, each beginning with ALevel blanks; children are
    /// indented XmlIndentStep blanks deeper.
    void AppendToStringList(QStringList& AList, int ALevel) const;
    /// Clears AList, adds the header line of AForm (none for xfNoHeader) and then the item at
    /// level 0.
    void SaveToStringList(QStringList& AList, TXmlForm AForm) const;
    /// Writes the document in AForm to a file: lines ended by CR LF, no byte-order mark, UTF-8
    /// for xfUtf8, the 8-bit code page otherwise. The file is replaced only when the new one is
    /// complete; on failure the old file stays and EFileError is raised. The lines go to the file
    /// as they are made: the document's text is never held whole.
    void SaveToFile(const QString& AFileName, TXmlForm AForm) const;

    // --- input (the item on which loading is called becomes the document's root element)
    /// Reads this element from the parser, whose current tag is the element's start tag.
    void ReadFromParser(TXmlParser& AParser);
    /// Reads a document from lines, its header checked against AExpected as TXmlParser does,
    /// and returns the form the header showed. A document without a root element leaves the item
    /// unchanged. Raises EXmlError on bad input; the part read so far stays attached to the item.
    TXmlForm LoadFromStringList(const QStringList& AList, TXmlForm AExpected = xfUtf8);
    /// Reads a document file and returns its form: 8-bit when AExpected is xfNoHeader or the
    /// file's first tag is the older header, otherwise UTF-8 (a byte-order mark is skipped; a
    /// file with one is always UTF-8). Raises EFileError when the file cannot be read.
    TXmlForm LoadFromFile(const QString& AFileName, TXmlForm AExpected = xfUtf8);

    // --- properties
    const QString& Name() const { return FName; }
    /// The input line (1-based) on which the item's start tag ended; 0 for an item built in
    /// memory. Readers of documents use it to name the place of content errors.
    int Line() const { return FLine; }
    void SetName(const QString& AName) { FName = AName; }
    const QString& Text() const { return FText; }
    void SetText(const QString& AText) { FText = AText; }
    const QString& AsString() const { return FText; }
    void SetAsString(const QString& AText) { FText = AText; }

    int AttributeCount() const;
    int ItemCount() const;
    /// The attribute or child at Idx, or none when there is none or Idx is out of range.
    TXmlItem* Attribute(int Idx) const;
    TXmlItem* Item(int Idx) const;
    /// The first attribute or child with exactly that name, or none.
    TXmlItem* AttributeByName(const QString& AName) const;
    TXmlItem* ItemByName(const QString& AName) const;
    /// The text of the first attribute or child of that name, or the empty text.
    QString AttributeAsString(const QString& AName) const;
    QString ItemAsString(const QString& AName) const;
    /// The integer value of the first attribute or child of that name; 0 when there is none or
    /// its text is not an integer. Never raises.
    int AttributeAsInt(const QString& AName) const;
    int ItemAsInt(const QString& AName) const;
    /// The Boolean value of the first attribute or child of that name; false when there is none
    /// or its text is not a Boolean. Never raises.
    bool AttributeAsBool(const QString& AName) const;
    bool ItemAsBool(const QString& AName) const;

    /// The text encoded with blanks and tabs kept; the setter decodes the given text.
    QString AsXmlString() const;
    void SetAsXmlString(const QString& AXml);
    /// The text with its leading and trailing blanks and tabs encoded as well.
    QString AsXmlEncodedString() const;
    /// The text as an integer: optional blanks, an optional sign and decimal digits within the
    /// 32-bit range. Raises EConvertError otherwise.
    int AsInteger() const;
    void SetAsInteger(int AValue);
    /// The text as a Boolean ("1", "T", "TRUE", "YES", "0", "F", "FALSE", "NO" in any letter
    /// case); raises EConvertError otherwise. The setter writes "True" or "False".
    bool AsBoolean() const;
    void SetAsBoolean(bool AValue);
    bool HasInteger() const;
    bool HasBoolean() const;
    /// The item has no children.
    bool IsText() const { return ItemCount() == 0; }
    /// The item has no children and no text.
    bool IsEmpty() const { return IsText() && FText.isEmpty(); }

    /// The attribute list, absent until the first attribute is added.
    const TXmlItemList* Attributes() const { return FAttributes.get(); }
    /// The child list, absent until the first child is added.
    const TXmlItemList* Items() const { return FItems.get(); }

private:
    void StartFromParser(const TXmlParser& AParser);
    void LoadFromParser(TXmlParser& AParser);

    QString FName;
    std::unique_ptr<TXmlItemList> FAttributes;
    std::unique_ptr<TXmlItemList> FItems;
    QString FText;
    int FLine = 0;
};

} // namespace lumo
