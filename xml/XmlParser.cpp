#include "xml/XmlParser.h"

#include "xml/XmlError.h"

namespace lumo {

namespace {

// Lines and pieces are trimmed of every character with code 32 or less (blanks, tabs, line
// breaks and other control characters), not of Unicode spaces such as the no-break space.
bool IsTrimmed(QChar c) {
    return c.unicode() <= 32;
}

QStringView TrimmedView(QStringView s) {
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && IsTrimmed(s[first]))
        ++first;
    while (last > first && IsTrimmed(s[last - 1]))
        --last;
    return s.mid(first, last - first);
}

QString TrimControl(QStringView s) {
    return TrimmedView(s).toString();
}

// An attribute chunk loses its double quotes; what they stood before counts as the start of the
// name, so it is trimmed as the name would be when written after a blank and read again.
QString UnquotedChunk(QStringView AChunk) {
    QString chunk = AChunk.toString();
    chunk.remove(QChar('"'));
    qsizetype first = 0;
    while (first < chunk.size() && IsTrimmed(chunk[first]))
        ++first;
    return chunk.mid(first);
}

bool IsBlank(QStringView s) {
    for (const QChar c : s)
        if (!IsTrimmed(c))
            return false;
    return true;
}

const QChar LessThan('<');
const QChar GreaterThan('>');
const QString NoName;

} // namespace

TXmlParser::TXmlParser(const QStringList& AList, TXmlForm AExpected)
    : FOwnSource(std::make_unique<TXmlStringListSource>(AList)), FSource(FOwnSource.get()) {
    CheckHeader(AExpected);
}

TXmlParser::TXmlParser(TXmlLineSource& ASource, TXmlForm AExpected) : FSource(&ASource) {
    CheckHeader(AExpected);
}

const QString& TXmlParser::TagName() const {
    return FHasTag ? FTagName : NoName;
}

void TXmlParser::CheckHeader(TXmlForm AExpected) {
    // Without an expected header nothing is read here: the first tag is then the root element.
    if (AExpected == xfNoHeader)
        return;
    const QString tag = NextTag();
    if (tag == XmlHeaderPlain) {
        // The older header is accepted whatever is expected: the document is an 8-bit one.
        FForm = xf8Bit;
    } else if (tag == XmlHeaderOf(AExpected)) {
        FForm = AExpected;
    } else {
        // Also an input without any tag: the header is then missing.
        Fail(QStringLiteral("Missing or unrecognized XML header"));
    }
}

void TXmlParser::Fail(const QString& AMessage) const {
    throw EXmlError(QStringLiteral("Error reading XML around line %1: ").arg(FLine + 1) + AMessage);
}

bool TXmlParser::ReadLine() {
    if (!FSource->AppendLine(FStr, FPos < Size()))
        return false;
    ++FLine;
    return true;
}

void TXmlParser::Compact() {
    if (FPos >= Size()) {
        // Emptied, not freed: the next line goes into the same room.
        FStr.clear();
        FPos = 0;
    } else if (FPos > 4096 && FPos > Size() / 2) {
        FStr.erase(0, static_cast<size_t>(FPos));
        FPos = 0;
    }
}

qsizetype TXmlParser::Find(char16_t AChar, qsizetype AFrom) const {
    const char16_t* data = FStr.data();
    const qsizetype size = Size();
    for (qsizetype i = AFrom; i < size; ++i)
        if (data[i] == AChar)
            return i;
    return -1;
}

bool TXmlParser::FindTag(qsizetype& AEnd) {
    ClearTag();
    Compact();
    qsizetype lt = Find(u'<', FPos);
    while (lt < 0) {
        // Only the newly read part can hold the "<"; the separator blank never does.
        const qsizetype from = Size();
        if (!ReadLine()) {
            FEOL = true;
            return false;
        }
        lt = Find(u'<', from);
    }
    const QStringView before = View(FPos, lt - FPos);
    if (!IsBlank(before))
        Fail(QStringLiteral("A tag expected instead of text \"%1\"").arg(before.toString()));
    FPos = lt;
    qsizetype gt = Find(u'>', FPos);
    while (gt < 0) {
        const qsizetype from = Size();
        if (!ReadLine())
            Fail(QStringLiteral("Unterminated tag \"%1\"")
                     .arg(View(FPos, Size() - FPos).toString()));
        gt = Find(u'>', from);
    }
    // The first ">" ends the tag, also inside an attribute value: writers always encode it.
    AEnd = gt + 1;
    return true;
}

QString TXmlParser::NextTag() {
    qsizetype end = 0;
    if (!FindTag(end))
        return {};
    QString tag = View(FPos, end - FPos).toString();
    FPos = end;
    return tag;
}

void TXmlParser::ReadTag() {
    qsizetype end = 0;
    if (!FindTag(end))
        return;
    // The tag is split where it stands in the buffer: no copy of its text is made.
    SplitTag(View(FPos, end - FPos));
    FPos = end;
}

void TXmlParser::ParseTag(const QString& ATag) {
    ClearTag();
    if (!FEOL)
        SplitTag(ATag);
}

void TXmlParser::SplitTag(QStringView ATag) {
    if (!ATag.startsWith(LessThan) || !ATag.endsWith(GreaterThan) || ATag.size() < 2)
        return;
    QStringView s = ATag.mid(1, ATag.size() - 2);
    if (s.startsWith(QChar('/'))) {
        FEndTag = true;
        s = s.mid(1);
    } else if (s.endsWith(QChar('/'))) {
        FEmptyTag = true;
        s.chop(1);
    }
    qsizetype blank = 0;
    while (blank < s.size() && s[blank] != u' ')
        ++blank;
    const QStringView name = s.left(blank);
    // A name like the last one (the end tag of an element, a run of equal elements) is not
    // copied again.
    if (FTagName.size() != name.size() ||
        std::char_traits<char16_t>::compare(reinterpret_cast<const char16_t*>(FTagName.constData()),
                                            name.utf16(), static_cast<size_t>(name.size())) != 0)
        FTagName = name.toString();
    FHasTag = true;
    if (blank == s.size())
        return;
    QString rest = TrimControl(s.mid(blank + 1));
    while (!rest.isEmpty())
        FTagAttributes.append(NextAttribute(rest));
}

QString TXmlParser::NextAttribute(QString& ARest) {
    // A chunk ends at the first blank after an equals sign and outside double quotes. Quotes
    // count only after the equals sign; single quotes are ordinary characters, and a blank before
    // the equals sign splits the pair.
    bool equals = false;
    bool quoted = false;
    qsizetype i = 0;
    for (; i < ARest.size(); ++i) {
        const QChar c = ARest[i];
        if (c == QChar('='))
            equals = true;
        else if (c == QChar('"') && equals)
            quoted = !quoted;
        else if (c == QChar(' ') && equals && !quoted)
            break;
    }
    if (equals) {
        QString chunk = UnquotedChunk(QStringView(ARest).left(i));
        ARest = TrimControl(QStringView(ARest).mid(i));
        return chunk;
    }
    // Without an equals sign the rest is one name. Its double quotes go as they do in a pair, or
    // the name would be written back with quotes that cut it differently on the next reading.
    QString chunk = UnquotedChunk(ARest) + QChar('=');
    ARest.clear();
    return chunk;
}

QString TXmlParser::NextText() {
    return NextTextView().toString();
}

QStringView TXmlParser::NextTextView() {
    Compact();
    qsizetype lt = Find(u'<', FPos);
    if (lt >= 0) {
        // Text between two tags of one line is kept as it stands, blanks included.
        const QStringView text = View(FPos, lt - FPos);
        FPos = lt;
        return text;
    }
    if (FPos < Size() || ReadLine()) {
        lt = Find(u'<', FPos);
        while (lt < 0) {
            const qsizetype from = Size();
            if (!ReadLine())
                break;
            lt = Find(u'<', from);
        }
        if (lt < 0)
            // The input ended: the text stays in the buffer for the caller's next NextTag.
            return TrimmedView(View(FPos, Size() - FPos));
        const QStringView text = TrimmedView(View(FPos, lt - FPos));
        FPos = lt;
        return text;
    }
    FEOL = true;
    return {};
}

} // namespace lumo
