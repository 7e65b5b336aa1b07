/*
 * Walks a document one tag at a time and keeps only a stack of entered elements (FOpen), not a
 * tree. ReadRoot or Next finds a start tag, and the caller then enters that element, reads it
 * whole, reads its text or skips it. ReadContent does the skipping and text collection with its
 * own stack of names. All mismatches are reported through FParser.Fail.
 */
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
    // An empty tag has no content and no end tag, so the first Next after entering it leaves it at
    // once.
    if (FOpen.back().Closed) {
        FOpen.pop_back();
        return false;
    }
    // Character data before the next tag is read and dropped.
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

QStringView TXmlStreamReader::ReadText() {
    FText.clear();
    if (!FParser.EmptyTag())
        ReadContent(FText);
    const QStringView text(FText.data(), static_cast<qsizetype>(FText.size()));
    // Text without '&' is returned as a view on FText with no copy. Text with entities is decoded
    // into FDecoded, which the next call overwrites.
    if (FText.find(u'&') == std::u16string::npos)
        return text;
    FDecoded = XmlDecode(text.toString());
    return FDecoded;
}

void TXmlStreamReader::Skip() {
    // The content lands in FText, replacing text kept by an earlier ReadText.
    if (!FParser.EmptyTag())
        ReadContent(FText);
}

void TXmlStreamReader::Finish() {
    // A Next that finds a child skips it, and a Next that returns false leaves one element, so the
    // stack empties.
    while (!FOpen.empty())
        if (Next())
            Skip();
}

void TXmlStreamReader::ReadContent(std::u16string& AText) {
    // The open elements, innermost last, as the tree reader keeps them: the checks and messages
    // are the same. A text-only element, the common case, takes one round and keeps no list.
    QString outer = FParser.TagName();
    std::vector<QString> inner;
    for (;;) {
        const QStringView text = FParser.NextTextView();
        // Only text at the element's own level is kept, and each round replaces it. For
        // <a>x<b>y</b>z</a> this gives "z".
        if (inner.empty())
            AText.assign(text.utf16(), static_cast<size_t>(text.size()));
        FParser.ReadTag();
        const QString& open = inner.empty() ? outer : inner.back();
        if (FParser.EOL())
            FParser.Fail(QStringLiteral("Missing tag \"</%1>\"").arg(open));
        if (FParser.EndTag()) {
            if (FParser.TagName() != open)
                FParser.Fail(
                    QStringLiteral("Expecting terminating tag \"</%1>\" instead of \"</%2>\"")
                        .arg(open, FParser.TagName()));
            if (inner.empty())
                return;
            inner.pop_back();
            continue;
        }
        if (FParser.TagName().isEmpty())
            FParser.Fail(QStringLiteral("Missing tag name"));
        // An empty child has no end tag to match, so it is not pushed.
        if (!FParser.EmptyTag())
            inner.push_back(FParser.TagName());
    }
}

} // namespace lumo
