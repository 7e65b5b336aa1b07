#include "xml/XmlStreamReader.h"

#include "xml/XmlEntities.h"
#include "xml/XmlItem.h"
#include "xml/XmlParser.h"

namespace lumo {

TXmlStreamReader::TXmlStreamReader(TXmlParser& AParser) : FParser(AParser) {}

const QString& TXmlStreamReader::Name() const {
    return FParser.TagName();
}

bool TXmlStreamReader::ReadRoot() {
    FParser.ReadTag();
    if (FParser.EOL())
        return false;
    if (FParser.EndTag())
        FParser.Fail(
            QStringLiteral("Expecting an opening tag instead of \"</%1>\"").arg(FParser.TagName()));
    if (FParser.TagName().isEmpty())
        FParser.Fail(QStringLiteral("Missing tag name"));
    FLine = FParser.Line();
    return true;
}

bool TXmlStreamReader::Next() {
    if (FOpen.empty())
        return false;
    if (FOpen.back().Closed) {
        FOpen.pop_back();
        return false;
    }
    FParser.NextTextView();
    FParser.ReadTag();
    const QString& name = FOpen.back().Name;
    if (FParser.EOL())
        FParser.Fail(QStringLiteral("Missing tag \"</%1>\"").arg(name));
    if (FParser.EndTag()) {
        if (FParser.TagName() != name)
            FParser.Fail(QStringLiteral("Expecting terminating tag \"</%1>\" instead of \"</%2>\"")
                             .arg(name, FParser.TagName()));
        FOpen.pop_back();
        return false;
    }
    // An element without a name would be taken for character data when written.
    if (FParser.TagName().isEmpty())
        FParser.Fail(QStringLiteral("Missing tag name"));
    FLine = FParser.Line();
    return true;
}

void TXmlStreamReader::Enter() {
    FOpen.push_back({FParser.TagName(), FParser.EmptyTag()});
}

std::unique_ptr<TXmlItem> TXmlStreamReader::ReadItem() {
    auto item = std::make_unique<TXmlItem>();
    item->ReadFromParser(FParser);
    return item;
}

const QString& TXmlStreamReader::ReadText() {
    FText.resize(0);
    if (!FParser.EmptyTag()) {
        ReadContent(FText);
        if (FText.contains(QChar('&')))
            FText = XmlDecode(FText);
    }
    return FText;
}

void TXmlStreamReader::Skip() {
    if (!FParser.EmptyTag()) {
        QString text;
        ReadContent(text);
    }
}

void TXmlStreamReader::ReadContent(QString& AText) {
    // The open elements, innermost last, as the tree reader keeps them: the checks and messages
    // are the same. A text-only element, the common case, takes one round.
    std::vector<QString> open{FParser.TagName()};
    while (!open.empty()) {
        const QStringView text = FParser.NextTextView();
        if (open.size() == 1) {
            AText.resize(0);
            AText.append(text);
        }
        FParser.ReadTag();
        if (FParser.EOL())
            FParser.Fail(QStringLiteral("Missing tag \"</%1>\"").arg(open.back()));
        if (FParser.EndTag()) {
            if (FParser.TagName() != open.back())
                FParser.Fail(
                    QStringLiteral("Expecting terminating tag \"</%1>\" instead of \"</%2>\"")
                        .arg(open.back(), FParser.TagName()));
            open.pop_back();
            continue;
        }
        if (FParser.TagName().isEmpty())
            FParser.Fail(QStringLiteral("Missing tag name"));
        if (!FParser.EmptyTag())
            open.push_back(FParser.TagName());
    }
}

} // namespace lumo
