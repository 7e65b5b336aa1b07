/*
 * Builds a TXmlItem tree from Start and End calls. The first Start makes the root, which FRoot
 * owns, and later Starts make children of the innermost open element; FOpen holds these as
 * pointers it does not own. End sets an element's own text and closes it, and TakeRoot hands the
 * root over.
 */
#include "xml/XmlTreeWriter.h"

#include "xml/XmlItem.h"

namespace lumo {

TXmlTreeWriter::TXmlTreeWriter() = default;
TXmlTreeWriter::~TXmlTreeWriter() = default;

void TXmlTreeWriter::Start(QStringView AName) {
    if (FOpen.empty()) {
        FRoot = std::make_unique<TXmlItem>(AName.toString());
        FOpen.push_back(FRoot.get());
        return;
    }
    FOpen.push_back(FOpen.back()->NewItem(AName.toString()));
}

void TXmlTreeWriter::Attribute(QStringView AName, QStringView AValue) {
    FOpen.back()->AddAttribute(AName.toString(), AValue.toString());
}

void TXmlTreeWriter::Text(QStringView AText) {
    FOpen.back()->AddTextItem(QString(), AText.toString());
}

void TXmlTreeWriter::End(QStringView AText) {
    FOpen.back()->SetText(AText.toString());
    FOpen.pop_back();
}

std::unique_ptr<TXmlItem> TXmlTreeWriter::TakeRoot() {
    FOpen.clear();
    return std::move(FRoot);
}

} // namespace lumo
