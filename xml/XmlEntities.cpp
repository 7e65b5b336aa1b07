#include "xml/XmlEntities.h"

#include <array>

namespace lumo {

namespace {

struct TEntity {
    QChar Char;
    QLatin1String Name;
};

// The order matters for a replace-all implementation (ampersand first when encoding, last when
// decoding). The single-pass loops below give the same results: no entity text contains another
// table character than its leading ampersand, so no replacement can create or hide another one.
const std::array<TEntity, 9> Entities{{
    {QChar(38), QLatin1String("&amp;")},
    {QChar(60), QLatin1String("&lt;")},
    {QChar(62), QLatin1String("&gt;")},
    {QChar(39), QLatin1String("&apos;")},
    {QChar(34), QLatin1String("&quot;")},
    {QChar(13), QLatin1String("&cr;")},
    {QChar(10), QLatin1String("&lf;")},
    {QChar(32), QLatin1String("&nbsp;")},
    {QChar(9), QLatin1String("&tab;")},
}};

bool IsEdgeBlank(QChar c) {
    return c == QChar(32) || c == QChar(9);
}

// A control character without an entity: at the edge of a line the reader trims it away.
bool IsBareControl(QChar c) {
    return c.unicode() < 32 && c != QChar(9) && c != QChar(10) && c != QChar(13);
}

// Entity of each character below 63 ("?"), the only ones the table holds; none for the others.
const std::array<const TEntity*, 63>& EntityOf() {
    static const std::array<const TEntity*, 63> table = [] {
        std::array<const TEntity*, 63> t{};
        for (const TEntity& e : Entities)
            t[e.Char.unicode()] = &e;
        return t;
    }();
    return table;
}

void Append(std::u16string& AOut, QLatin1String AText) {
    for (const char c : AText)
        AOut += static_cast<char16_t>(static_cast<unsigned char>(c));
}

} // namespace

void XmlAppendEncoded(std::u16string& AOut, QStringView AText, QStringView AKeep) {
    const std::array<const TEntity*, 63>& entityOf = EntityOf();
    const char16_t* chars = AText.utf16();
    const qsizetype n = AText.size();
    // Runs of characters that need no entity are copied whole.
    qsizetype run = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = chars[i];
        const TEntity* found = c < 63 ? entityOf[c] : nullptr;
        if (found == nullptr || AKeep.contains(QChar(c)))
            continue;
        AOut.append(chars + run, static_cast<size_t>(i - run));
        Append(AOut, found->Name);
        run = i + 1;
    }
    AOut.append(chars + run, static_cast<size_t>(n - run));
}

QString XmlEncode(const QString& AText, const QString& AKeep) {
    std::u16string result;
    result.reserve(static_cast<size_t>(AText.size() + AText.size() / 8));
    XmlAppendEncoded(result, AText, AKeep);
    return QString::fromStdU16String(result);
}

void XmlAppendEncodedEdges(std::u16string& AOut, QStringView AText) {
    // Bare control characters at the very ends have no entity that would keep them on the line;
    // they are left out here rather than lost on the next reading.
    qsizetype begin = 0;
    qsizetype end = AText.size();
    while (begin < end && IsBareControl(AText[begin]))
        ++begin;
    while (end > begin && IsBareControl(AText[end - 1]))
        --end;
    qsizetype first = begin;
    while (first < end && IsEdgeBlank(AText[first]))
        ++first;
    // A text of blanks and tabs only is all leading run.
    qsizetype last = end;
    while (last > first && IsEdgeBlank(AText[last - 1]))
        --last;
    XmlAppendEncoded(AOut, AText.mid(begin, first - begin), QStringView());
    XmlAppendEncoded(AOut, AText.mid(first, last - first), XmlKeepBlanks);
    XmlAppendEncoded(AOut, AText.mid(last, end - last), QStringView());
}

QString XmlEncodeEdges(const QString& AText) {
    std::u16string result;
    XmlAppendEncodedEdges(result, AText);
    return QString::fromStdU16String(result);
}

QString XmlDecode(const QString& AText) {
    if (!AText.contains(QChar(38)))
        return AText;
    QString result;
    result.reserve(AText.size());
    qsizetype i = 0;
    while (i < AText.size()) {
        const QChar c = AText[i];
        if (c == QChar(38)) {
            const QStringView rest = QStringView(AText).mid(i);
            const TEntity* found = nullptr;
            for (const TEntity& e : Entities) {
                if (rest.startsWith(e.Name)) {
                    found = &e;
                    break;
                }
            }
            if (found != nullptr) {
                result += found->Char;
                i += found->Name.size();
                continue;
            }
        }
        result += c;
        ++i;
    }
    return result;
}

} // namespace lumo
