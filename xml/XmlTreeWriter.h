#pragma once
// The element tree of a document given element by element.

#include "xml/XmlWriter.h"

#include <memory>
#include <vector>

namespace lumo {

class TXmlItem;

/// Builds the tree of TXmlItem that the elements given make; the first element given is the
/// root.
class TXmlTreeWriter : public TXmlWriter {
public:
    TXmlTreeWriter();
    ~TXmlTreeWriter() override;

    void Start(QStringView AName) override;
    void Attribute(QStringView AName, QStringView AValue) override;
    void Text(QStringView AText) override;
    void End(QStringView AText = {}) override;

    /// The root element, handed to the caller (none before the first Start).
    std::unique_ptr<TXmlItem> TakeRoot();

private:
    std::unique_ptr<TXmlItem> FRoot;
    std::vector<TXmlItem*> FOpen; // not owned: the open elements, innermost last
};

} // namespace lumo
