/*
 * Holds a document as a tree of named items, where attributes are items too, each with a name and
 * a text. Reading drives a TXmlParser element by element with an explicit stack and decodes
 * entities in texts and attribute values. Writing walks the tree depth-first and passes start,
 * attribute, text and end events to a TXmlWriter, which the string-list and file savers back with
 * their sinks. Attribute and child lists are created on first use. The typed getters return 0 or
 * false instead of raising when a name is missing or its text does not convert.
 */
#include "xml/XmlItem.h"

#include "base/Encoding.h"
#include "base/Errors.h"
#include "base/Utils.h"
#include "xml/XmlEntities.h"
#include "xml/XmlFileSink.h"
#include "xml/XmlFileSource.h"
#include "xml/XmlLineWriter.h"
#include "xml/XmlParser.h"
#include "xml/XmlWriter.h"

#include <vector>

namespace lumo {

namespace {

// Turns the conversion's exception into false; on failure AValue keeps its value, because the
// assignment never happens.
bool TryTextToInt(const QString& AText, int& AValue) {
    try {
        AValue = TextToInt(AText);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

bool TryTextToBool(const QString& AText, bool& AValue) {
    try {
        AValue = TextToBool(AText);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TXmlItemList

TXmlItemList::TXmlItemList() : TObjList(true, false, dupAccept) {}

TXmlItem* TXmlItemList::Objects(int Idx) const {
    return static_cast<TXmlItem*>(TObjList::Objects(Idx));
}

// Linear search in list order that skips null entries; the first item with the name is returned,
// and later ones of the same name are reachable only by index.
TXmlItem* TXmlItemList::ItemByName(const QString& AName) const {
    for (int i = 0; i < Count(); ++i) {
        TXmlItem* item = Objects(i);
        if (item != nullptr && item->Name() == AName)
            return item;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// TXmlItem

TXmlItem::TXmlItem(const QString& AName, const QString& AText) : FName(AName), FText(AText) {}

TXmlItem::~TXmlItem() {
    // Children are taken out and freed one by one after their own children have been taken out,
    // so that freeing a deeply nested document does not recurse once per level.
    if (!FItems)
        return;
    std::vector<TXmlItem*> pending;
    auto takeChildren = [&pending](TXmlItemList& AList) {
        while (AList.Count() > 0)
            pending.push_back(static_cast<TXmlItem*>(AList.PullOut(AList.Count() - 1)));
    };
    // Every item's children go to pending before the item is deleted, so its own destructor finds
    // an empty list and frees no subtree; the depth of nesting only grows the vector.
    takeChildren(*FItems);
    while (!pending.empty()) {
        TXmlItem* item = pending.back();
        pending.pop_back();
        if (item == nullptr)
            continue;
        if (item->FItems)
            takeChildren(*item->FItems);
        delete item;
    }
}

// The attribute list is created on the first call; the returned pointer lets the caller adjust the
// new attribute.
TXmlItem* TXmlItem::AddAttribute(const QString& AName, const QString& AText) {
    if (!FAttributes)
        FAttributes = std::make_unique<TXmlItemList>();
    auto* attribute = new TXmlItem(AName, AText);
    FAttributes->Add(attribute);
    return attribute;
}

// The list receives the released raw pointer, and the destructor later deletes it through FItems.
TXmlItem* TXmlItem::AddItem(std::unique_ptr<TXmlItem> AItem) {
    if (!FItems)
        FItems = std::make_unique<TXmlItemList>();
    TXmlItem* item = AItem.release();
    FItems->Add(item);
    return item;
}

TXmlItem* TXmlItem::NewItem(const QString& AName) {
    return AddItem(std::make_unique<TXmlItem>(AName));
}

TXmlItem* TXmlItem::AddTextItem(const QString& AName, const QString& AText) {
    return AddItem(std::make_unique<TXmlItem>(AName, AText));
}

// --- output

void TXmlItem::Write(TXmlWriter& AWriter) const {
    // Depth-first with an explicit stack, so that a deep tree cannot exhaust the call stack.
    // A frame is an element that has been opened and whose children are being written.
    struct TFrame {
        const TXmlItem* Item;
        // Index of the next child of Item to open.
        int Next;
    };
    std::vector<TFrame> stack;
    auto open = [&AWriter, &stack](const TXmlItem* AItem) {
        // An unnamed item is character data: it is written as text and gets no frame, so its
        // attributes and children are never written.
        if (AItem->FName.isEmpty()) {
            AWriter.Text(AItem->FText);
            return;
        }
        AWriter.Start(AItem->FName);
        for (int i = 0; i < AItem->AttributeCount(); ++i) {
            const TXmlItem* attribute = AItem->Attribute(i);
            AWriter.Attribute(attribute->FName, attribute->FText);
        }
        stack.push_back({AItem, 0});
    };
    open(this);
    while (!stack.empty()) {
        TFrame& frame = stack.back();
        if (frame.Next < frame.Item->ItemCount()) {
            // open may push onto the stack and reallocate it, so frame is not touched again in
            // this pass; the next pass takes stack.back() anew.
            open(frame.Item->Item(frame.Next++)); // may invalidate frame
            continue;
        }
        // The element's own text goes out with its end tag, after all children. For a with text t
        // and an empty child b, the writer gets Start(a), Start(b), End(b's text), End(t).
        AWriter.End(frame.Item->FText);
        stack.pop_back();
    }
}

void TXmlItem::AppendToStringList(QStringList& AList, int ALevel) const {
    // Lines are appended to AList at level ALevel, and AList is not cleared.
    TXmlStringListSink sink(AList);
    TXmlLineWriter writer(sink, ALevel);
    Write(writer);
}

void TXmlItem::SaveToStringList(QStringList& AList, TXmlForm AForm) const {
    AList.clear();
    // For xfNoHeader nothing precedes the root element.
    if (const QString header = XmlHeaderOf(AForm); !header.isEmpty())
        AList.append(header);
    AppendToStringList(AList, 0);
}

void TXmlItem::SaveToFile(const QString& AFileName, TXmlForm AForm) const {
    // Line by line into the file: the document's text is never held whole.
    TXmlFileSink sink(AFileName, XmlFormIsUtf8(AForm));
    if (const QString header = XmlHeaderOf(AForm); !header.isEmpty())
        sink.Line(header);
    TXmlLineWriter writer(sink);
    Write(writer);
    // Commit writes out the rest of the buffer; if Write raises, Commit is never reached.
    sink.Commit();
}

// --- input

void TXmlItem::StartFromParser(const TXmlParser& AParser) {
    // An element without a name would be taken for character data when written.
    if (AParser.TagName().isEmpty())
        AParser.Fail(QStringLiteral("Missing tag name"));
    FName = AParser.TagName();
    FLine = AParser.Line();
    for (const QString& attribute : AParser.TagAttributes()) {
        // Each attribute is split at its first "="; only the value is entity-decoded, and the name
        // is taken as it stands.
        const qsizetype eq = attribute.indexOf(QChar('='));
        AddAttribute(attribute.left(eq), XmlDecode(attribute.mid(eq + 1)));
    }
}

void TXmlItem::ReadFromParser(TXmlParser& AParser) {
    StartFromParser(AParser);
    if (AParser.EmptyTag())
        return;
    // The open elements, innermost last: an explicit stack instead of one call per level, so
    // that a deeply nested document cannot exhaust the call stack. Each child is attached to its
    // parent before it is read, so a failure leaves the part read so far in the tree.
    std::vector<TXmlItem*> open{this};
    while (!open.empty()) {
        TXmlItem* element = open.back();
        const QString text = AParser.NextText();
        // The text before a tag is taken before the tag is read.
        AParser.ReadTag();
        if (AParser.EOL())
            AParser.Fail(QStringLiteral("Missing tag \"</%1>\"").arg(element->FName));
        if (AParser.EndTag()) {
            if (AParser.TagName() != element->FName)
                AParser.Fail(QStringLiteral("Expecting terminating tag \"</%1>\" instead of "
                                            "\"</%2>\"")
                                 .arg(element->FName, AParser.TagName()));
            // The text just before the end tag becomes FText, while text before a child tag
            // becomes an unnamed text item. So <a>x<b/>y</a> gives a a text child "x", then child
            // b, and FText "y".
            element->FText = XmlDecode(text);
            open.pop_back();
            continue;
        }
        if (!text.isEmpty())
            element->AddTextItem(QString(), XmlDecode(text));
        // The child is attached before its tag is read, so if StartFromParser fails, the child
        // stays in the tree with an empty name.
        TXmlItem* child = element->NewItem(QString());
        child->StartFromParser(AParser);
        // An empty tag such as <b/> is complete, so it is not pushed and no end tag is expected
        // for it.
        if (!AParser.EmptyTag())
            open.push_back(child);
    }
}

TXmlForm TXmlItem::LoadFromStringList(const QStringList& AList, TXmlForm AExpected) {
    TXmlParser parser(AList, AExpected);
    LoadFromParser(parser);
    // The result is the form the parser reports, which need not be AExpected.
    return parser.Form();
}

void TXmlItem::LoadFromParser(TXmlParser& AParser) {
    // An input without any tag leaves the item unchanged; a closing tag as the first tag is an
    // error.
    AParser.ReadTag();
    if (AParser.EOL())
        return;
    if (AParser.EndTag())
        AParser.Fail(
            QStringLiteral("Expecting an opening tag instead of \"</%1>\"").arg(AParser.TagName()));
    ReadFromParser(AParser);
}

TXmlForm TXmlItem::LoadFromFile(const QString& AFileName, TXmlForm AExpected) {
    // Decoded line by line as the parser takes the lines (see TXmlFileSource for the encoding).
    TXmlFileSource source(AFileName, AExpected == xfNoHeader);
    TXmlParser parser(source, AExpected);
    LoadFromParser(parser);
    return parser.Form();
}

// --- properties

int TXmlItem::AttributeCount() const {
    return FAttributes ? FAttributes->Count() : 0;
}

int TXmlItem::ItemCount() const {
    return FItems ? FItems->Count() : 0;
}

TXmlItem* TXmlItem::Attribute(int Idx) const {
    // An index out of range gives nullptr instead of raising.
    if (!FAttributes || Idx < 0 || Idx >= FAttributes->Count())
        return nullptr;
    return FAttributes->Objects(Idx);
}

TXmlItem* TXmlItem::Item(int Idx) const {
    if (!FItems || Idx < 0 || Idx >= FItems->Count())
        return nullptr;
    return FItems->Objects(Idx);
}

TXmlItem* TXmlItem::AttributeByName(const QString& AName) const {
    return FAttributes ? FAttributes->ItemByName(AName) : nullptr;
}

TXmlItem* TXmlItem::ItemByName(const QString& AName) const {
    return FItems ? FItems->ItemByName(AName) : nullptr;
}

QString TXmlItem::AttributeAsString(const QString& AName) const {
    const TXmlItem* item = AttributeByName(AName);
    return item ? item->FText : QString();
}

QString TXmlItem::ItemAsString(const QString& AName) const {
    const TXmlItem* item = ItemByName(AName);
    return item ? item->FText : QString();
}

int TXmlItem::AttributeAsInt(const QString& AName) const {
    int value = 0;
    const TXmlItem* item = AttributeByName(AName);
    // A missing attribute and an unconvertible text both give 0; HasInteger on the attribute item
    // tells the two apart.
    return item && TryTextToInt(item->FText, value) ? value : 0;
}

int TXmlItem::ItemAsInt(const QString& AName) const {
    int value = 0;
    const TXmlItem* item = ItemByName(AName);
    return item && TryTextToInt(item->FText, value) ? value : 0;
}

bool TXmlItem::AttributeAsBool(const QString& AName) const {
    bool value = false;
    const TXmlItem* item = AttributeByName(AName);
    // The result is true only if the attribute exists, its text converts, and the value is true.
    return item && TryTextToBool(item->FText, value) && value;
}

bool TXmlItem::ItemAsBool(const QString& AName) const {
    bool value = false;
    const TXmlItem* item = ItemByName(AName);
    return item && TryTextToBool(item->FText, value) && value;
}

QString TXmlItem::AsXmlString() const {
    // Encodes every table character except blank and tab, so "a<b c" becomes "a&lt;b c";
    // SetAsXmlString reverses it.
    return XmlEncode(FText, XmlKeepBlanks);
}

void TXmlItem::SetAsXmlString(const QString& AXml) {
    FText = XmlDecode(AXml);
}

QString TXmlItem::AsXmlEncodedString() const {
    // Edge blanks are encoded as well, so " x " becomes "&nbsp;x&nbsp;".
    return XmlEncodeEdges(FText);
}

int TXmlItem::AsInteger() const {
    // Unlike ItemAsInt, a text that does not convert raises from TextToInt.
    return TextToInt(FText);
}

void TXmlItem::SetAsInteger(int AValue) {
    FText = QString::number(AValue);
}

bool TXmlItem::AsBoolean() const {
    return TextToBool(FText);
}

void TXmlItem::SetAsBoolean(bool AValue) {
    FText = BoolToText(AValue);
}

bool TXmlItem::HasInteger() const {
    int value = 0;
    // Tests whether the text converts, without raising; the value is discarded.
    return TryTextToInt(FText, value);
}

bool TXmlItem::HasBoolean() const {
    bool value = false;
    return TryTextToBool(FText, value);
}

} // namespace lumo
