#pragma once
// Reading a document element by element, for readers that take what they need as it comes
// instead of building the whole tree first: a file of millions of elements is read in the memory
// of a few of them.

#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace lumo {

class TXmlItem;
class TXmlParser;

/// Walks a document through a parser whose header has been checked. Reading is exactly that of
/// TXmlItem::LoadFromStringList (the same texts and the same errors at the same lines); only the
/// tree is not built, except for the elements a caller asks for whole (ReadItem).
///
/// After ReadRoot or a Next that found a child, the caller takes that element in one of four
/// ways: Enter (its children follow with Next), ReadItem, ReadText or Skip.
class TXmlStreamReader {
public:
    explicit TXmlStreamReader(TXmlParser& AParser);

    /// Reads the root element's start tag; false when the document has no root element. Raises
    /// EXmlError for an end tag instead.
    bool ReadRoot();
    /// Within the element entered last: reads up to the next child's start tag and returns true,
    /// or reads the element's end tag, leaves the element and returns false. Character data
    /// between children is passed over.
    bool Next();

    /// Name of the element found last (by ReadRoot or Next) and the line on which its start tag
    /// ended, as TXmlItem::Line gives it.
    const QString& Name() const;
    int Line() const { return FLine; }

    /// Goes into the element found last: Next now reads its children.
    void Enter();
    /// Reads the element found last whole, as an item.
    std::unique_ptr<TXmlItem> ReadItem();
    /// Reads the element found last and returns its text as the item's Text() would hold it
    /// (decoded): its whole content when it has no children, the text after its last child
    /// otherwise. The view stays valid until the reader is used again.
    QStringView ReadText();
    /// Reads past the element found last.
    void Skip();
    /// Reads past the rest of every element entered and not yet left, up to the root's end tag,
    /// so that a document is read to its end after its reader has stopped taking it.
    void Finish();

private:
    /// Reads the content of the element whose start tag is current, up to and including its end
    /// tag, without keeping it; returns the text before that end tag (not decoded).
    void ReadContent(std::u16string& AText);

    TXmlParser& FParser;
    int FLine = 0;
    // The entered elements, innermost last; an empty tag is entered as already closed.
    struct TOpen {
        QString Name;
        bool Closed;
    };
    std::vector<TOpen> FOpen;
    std::u16string FText;
    QString FDecoded; // FText decoded, when it holds entities
};

} // namespace lumo
