#pragma once
// Writing a document element by element: the writers of the model files give their elements in
// order to a TXmlWriter, which writes lines as they come (TXmlLineWriter) or builds the element
// tree (TXmlTreeWriter).

#include <QStringView>

namespace lumo {

/// Receives a document in order: each element opened, given its attributes and content, closed.
class TXmlWriter {
public:
    virtual ~TXmlWriter() = default;
    /// Opens an element inside the one opened last; its attributes may follow, then its content.
    virtual void Start(QStringView AName) = 0;
    /// An attribute of the element just opened (before any content).
    virtual void Attribute(QStringView AName, QStringView AValue) = 0;
    /// A run of character data between children: a text item of the element opened last.
    virtual void Text(QStringView AText) = 0;
    /// Closes the element opened last; AText is its own text: its whole content when it has no
    /// children, the text after its last child otherwise.
    virtual void End(QStringView AText = {}) = 0;
    /// An element with a name and text only, as TXmlItem::AddTextItem makes one.
    virtual void Leaf(QStringView AName, QStringView AText) {
        Start(AName);
        End(AText);
    }
};

} // namespace lumo
