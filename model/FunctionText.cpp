// The decision-rule text of one function (tab-separated, one line per rule), its file and
// clipboard forms, the compact rule string, and the value texts these formats share.

#include "model/FunctionText.h"

#include "base/Encoding.h"
#include "model/LumoAttribute.h"
#include "model/LumoFunction.h"
#include "model/LumoScale.h"

#include <vector>

namespace lumo {

namespace {

constexpr char16_t kTab = u'\t';

// The first 61 values of the rule string alphabet.
constexpr QStringView kRuleAlphabet =
    u"123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kRuleAlphabetSize = 61;
// Larger scales continue with the letters of Latin Extended-A and beyond, none of which is a
// blank or one of the rule string's signs (":", "=", "-", "*").
constexpr char16_t kRuleExtendedBase = 0x0100;
// Bounds the values RuleStringValue decodes: the 61 alphabet values plus 195 extended ones.
constexpr int kRuleMaxValues = 256;

// A decimal number, blanks around it allowed; false for anything else.
bool ReadDecimal(const QString& AText, int& AValue) {
    bool ok = false;
    const QString t = AText.trimmed();
    if (t.isEmpty())
        return false;
    // Only ASCII digits and signs pass this scan, so other digit characters are rejected before
    // toInt runs. toInt still fails on misplaced signs such as "1-2", which returns false.
    for (QChar c : t)
        if (!(c.isDigit() && c.unicode() < 128) && c != u'-' && c != u'+')
            return false;
    AValue = t.toInt(&ok, 10);
    return ok;
}

int NameIndex(const TLumoScale* AScale, const QString& AText) {
    // Only discrete scales have value names. Any other scale, or a text that matches no name,
    // gives -1. With duplicate names the lowest index wins.
    const auto* discrete = dynamic_cast<const TLumoDiscreteScale*>(AScale);
    if (discrete == nullptr)
        return -1;
    for (int v = 0; v < discrete->Count(); ++v)
        if (discrete->Names(v) == AText)
            return v;
    return -1;
}

int NumberIndex(const TLumoScale* AScale, const QString& AText, int AOffset) {
    int n = 0;
    if (!ReadDecimal(AText, n))
        return -1;
    // The offset turns one-based text into a zero-based index. With offset 1 on a 5-value scale,
    // "1" gives 0 and "6" gives 5, which is out of range, so -1.
    n -= AOffset;
    return n >= 0 && n < AScale->Count() ? n : -1;
}

} // namespace

QString ValueToText(const TLumoScale* AScale, int AVal, TOptDataType AType) {
    switch (AType) {
    case odtZero:
        return QString::number(AVal);
    case odtOne:
        return QString::number(AVal + 1);
    case odtText:
        break;
    }
    // The numeric types return before this point without consulting the scale. Text falls back to
    // the bare index when the scale has no names or the index is out of range.
    const auto* discrete = dynamic_cast<const TLumoDiscreteScale*>(AScale);
    if (discrete == nullptr || AVal < 0 || AVal >= discrete->Count())
        return QString::number(AVal);
    return discrete->Names(AVal);
}

int TextToValue(const TLumoScale* AScale, const QString& AText, TOptDataType AType) {
    if (AScale == nullptr)
        return -1;
    // Each type tries its preferred reading first and the other as a fallback. Numeric types
    // accept a value name when the number fails. Text accepts a zero-based number when no name
    // matches.
    switch (AType) {
    case odtZero:
    case odtOne: {
        const int v = NumberIndex(AScale, AText, AType == odtOne ? 1 : 0);
        return v >= 0 ? v : NameIndex(AScale, AText);
    }
    case odtText:
        break;
    }
    const int v = NameIndex(AScale, AText);
    return v >= 0 ? v : NumberIndex(AScale, AText, 0);
}

QString IntervalToText(const TLumoScale* AScale, int ALow, int AHigh, TOptDataType AType,
                       TFncFormatType AFormat) {
    const QString low = ValueToText(AScale, ALow, AType);
    if (AFormat != fftSgn)
        return ALow == AHigh ? low : low + u':' + ValueToText(AScale, AHigh, AType);
    // Without a scale, top is AHigh, so "*" appears whenever ALow is 0. On a 5-value scale: 0..4
    // gives "*", 0..2 gives "<=" plus the text of 2, and 3..4 gives ">=" plus the text of 3.
    const int top = AScale != nullptr ? AScale->Count() - 1 : AHigh;
    if (ALow == 0 && AHigh == top)
        return QStringLiteral("*");
    if (ALow == AHigh)
        return low;
    if (ALow == 0)
        return QStringLiteral("<=") + ValueToText(AScale, AHigh, AType);
    if (AHigh == top)
        return QStringLiteral(">=") + low;
    return low + u':' + ValueToText(AScale, AHigh, AType);
}

bool TextToInterval(const TLumoScale* AScale, const QString& AText, TOptDataType AType, int& ALow,
                    int& AHigh) {
    if (AScale == nullptr || AScale->Count() <= 0)
        return false;
    const int top = AScale->Count() - 1;
    const QString t = AText.trimmed();
    // The forms are tried in this order: "*", ">=", "<=", a colon pair, then a single value. A
    // failed read yields -1, so the final check rejects it, along with reversed bounds.
    if (t == u"*") {
        ALow = 0;
        AHigh = top;
    } else if (t.startsWith(u">=")) {
        ALow = TextToValue(AScale, t.mid(2), AType);
        AHigh = top;
    } else if (t.startsWith(u"<=")) {
        ALow = 0;
        AHigh = TextToValue(AScale, t.mid(2), AType);
    } else if (const qsizetype colon = AText.indexOf(u':'); colon >= 0) {
        ALow = TextToValue(AScale, AText.left(colon), AType);
        AHigh = TextToValue(AScale, AText.mid(colon + 1), AType);
    } else {
        ALow = AHigh = TextToValue(AScale, AText, AType);
    }
    return ALow >= 0 && AHigh >= 0 && ALow <= AHigh;
}

QString FunctionImportMessage(int ALoaded, int AChanged) {
    return QStringLiteral("Uvozi funkcijo: uvoženih pravil: %1; od tega sprememb: %2")
        .arg(ALoaded)
        .arg(AChanged);
}

QString FunctionPasteMessage(int ALoaded, int AChanged) {
    return QStringLiteral("Prilepi funkcijo: uvoženih pravil: %1; od tega sprememb: %2")
        .arg(ALoaded)
        .arg(AChanged);
}

QChar RuleStringChar(int AVal) {
    if (AVal >= 0 && AVal < kRuleAlphabetSize)
        return kRuleAlphabet[AVal];
    // From value 61 on, the code point is 0x0100 plus (value - 61). So 61 maps to U+0100 and 255
    // maps to U+01C2.
    return QChar(static_cast<char16_t>(kRuleExtendedBase + AVal - kRuleAlphabetSize));
}

int RuleStringValue(QChar AChar) {
    const qsizetype i = kRuleAlphabet.indexOf(AChar);
    if (i >= 0)
        return static_cast<int>(i);
    const int extended = static_cast<int>(AChar.unicode()) - kRuleExtendedBase;
    // The inverse of RuleStringChar for values 0..255. Any other character, including blanks and
    // the rule string's signs, gives -1.
    if (extended >= 0 && extended < kRuleMaxValues - kRuleAlphabetSize)
        return kRuleAlphabetSize + extended;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Decision-rule text

void TLumoFunction::SaveToStringList(QStringList& S, const TLumoSettings& FSettings) const {
    // Without an attribute, S is returned as it was, not cleared.
    if (FAttribute == nullptr)
        return;
    S.clear();
    const TOptDataType type = FSettings.FncDataType();
    const TFncFormatType format = FSettings.FncFormatType();
    const bool all = FSettings.FncDataAll();
    const TLumoScale* scale = FunctionScale();

    QString header;
    // The leading tab leaves the first column empty, above the rule-number column.
    // LoadFromStringList drops such lines because column 0 is blank.
    for (int a = 0; a < ArgCount() && a < FAttribute->InpCount(); ++a)
        header += kTab + FAttribute->Inputs(a)->Name();
    header += kTab + FAttribute->Name();
    S.reserve(all ? Count() + 1 : EntCount() + 1);
    S << header;

    for (int r = 0; r < Count(); ++r) {
        const TRuleValue v = RuleValue(r);
        if (!all && !v.Entered)
            continue;
        // Rule numbers are one-based. Each line holds the number, one column per argument and the
        // value, which takes two columns under fftTab. With FncDataAll, a trailing + or - entered
        // mark is added.
        QString line = QString::number(r + 1);
        for (int a = 0; a < ArgCount(); ++a)
            line += kTab + ValueToText(ArgScale(a), ArgVal(a, r), type);
        line += kTab;
        if (format == fftTab)
            line += ValueToText(scale, v.Low, type) + kTab + ValueToText(scale, v.High, type);
        else
            line += IntervalToText(scale, v.Low, v.High, type, format);
        if (all)
            line += v.Entered ? QStringLiteral("\t+") : QStringLiteral("\t-");
        S << line;
    }
}

void TLumoFunction::SaveToFile(const QString& FN, const TLumoSettings& FSettings) const {
    QStringList lines;
    SaveToStringList(lines, FSettings);
    WriteTextFileLines(FN, lines, TTextEncoding::EightBit);
}

QString TLumoFunction::SaveToClipboardText(const TLumoSettings& FSettings) const {
    QStringList lines;
    SaveToStringList(lines, FSettings);
    QString text;
    // Every line ends in CR LF, the last one included.
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

void TLumoFunction::LoadFromStringList(const QStringList& S, const TLumoSettings& FSettings,
                                       int& Loaded, int& Changed, intarray* ASkipped) {
    Loaded = 0;
    Changed = 0;
    if (FAttribute == nullptr)
        return;
    const TOptDataType type = FSettings.FncDataType();
    const TFncFormatType format = FSettings.FncFormatType();
    const TLumoScale* scale = FunctionScale();

    for (int i = 0; i < S.size(); ++i) {
        QStringList cols = S[i].split(kTab);
        // The header and any line with fewer than two columns are dropped silently and are not
        // reported as skipped.
        if (cols.size() < 2 || cols[0].trimmed().isEmpty())
            continue; // blank lines and the header line
        // From here on the line was meant as a rule: a failure is worth reporting.
        auto skip = [&] {
            if (ASkipped != nullptr)
                ASkipped->push_back(i);
        };
        int number = 0;
        // The number must lie in 1..Count(). For example, "0", or a name in the first column, puts
        // the line index into ASkipped.
        if (!ReadDecimal(cols[0], number) || number < 1 || number > Count()) {
            skip();
            continue;
        }
        const int rule = number - 1;
        TRuleValue value;
        value.Entered = true;
        const QString mark = cols.last().trimmed();
        // A last column of + or - is the entered mark. Lines without it count as entered, so text
        // saved with or without FncDataAll loads either way.
        if (mark == u"+" || mark == u"-") {
            value.Entered = mark == u"+";
            cols.removeLast();
        }
        bool ok = false;
        if (format == fftTab) {
            if (cols.size() >= 3) {
                value.Low = TextToValue(scale, cols[cols.size() - 2], type);
                value.High = TextToValue(scale, cols[cols.size() - 1], type);
                ok = value.Low >= 0 && value.High >= value.Low;
                // The two value columns are removed, so what remains is the number followed by the
                // argument columns.
                cols.resize(cols.size() - 2);
            }
        } else if (cols.size() >= 2) {
            ok = TextToInterval(scale, cols.last(), type, value.Low, value.High);
            cols.removeLast();
        }
        // The argument columns are checked against the rule's own values only when exactly
        // ArgCount of them remain. With any other count, the line loads by its number alone.
        if (ok && cols.size() == ArgCount() + 1)
            for (int a = 0; ok && a < ArgCount(); ++a)
                ok = TextToValue(ArgScale(a), cols[a + 1], type) == ArgVal(a, rule);
        if (!ok) {
            skip();
            continue;
        }
        // Changed counts rules whose stored value differs from the new one. Loaded counts every
        // accepted line, so a rule listed twice counts twice and the later line wins.
        if (RuleValue(rule) != value)
            ++Changed;
        SetRuleValue(rule, value);
        ++Loaded;
    }
}

void TLumoFunction::LoadFromFile(const QString& FN, const TLumoSettings& FSettings, int& Loaded,
                                 int& Changed, intarray* ASkipped) {
    LoadFromStringList(ReadTextFileLines(FN), FSettings, Loaded, Changed, ASkipped);
}

void TLumoFunction::LoadFromClipboardText(const QString& AText, const TLumoSettings& FSettings,
                                          int& Loaded, int& Changed) {
    LoadFromStringList(SplitLines(AText), FSettings, Loaded, Changed);
}

// ---------------------------------------------------------------------------------------------
// Rule string

QString TLumoFunction::GetAsRuleString() const {
    if (FAttribute == nullptr)
        return QString();
    // Tokens are separated by blanks. Each token has one character per argument, "=" for entered
    // or ":" for not, then "*" for the whole scale, one character, or low-high. For example,
    // arguments 0 and 2, entered, with interval 1..3, give "13=2-4".
    const int top = ScaleCount() - 1;
    QString s;
    for (int r = 0; r < Count(); ++r) {
        const TRuleValue v = RuleValue(r);
        const bool whole = v.Low == 0 && v.High == top;
        // A rule that is not entered and spans the whole scale is left out of the string.
        if (!v.Entered && whole)
            continue;
        if (!s.isEmpty())
            s += u' ';
        for (int a = 0; a < ArgCount(); ++a)
            s += RuleStringChar(ArgVal(a, r));
        s += v.Entered ? u'=' : u':';
        if (whole) {
            s += u'*';
        } else {
            s += RuleStringChar(v.Low);
            if (v.High != v.Low) {
                s += u'-';
                s += RuleStringChar(v.High);
            }
        }
    }
    return s;
}

int TLumoFunction::SetAsRuleString(const QString& RStr) {
    if (FAttribute == nullptr)
        return -1;
    // Every value is cleared first, so rules absent from the string keep the state ClearValues
    // leaves.
    ClearValues();
    const int top = ScaleCount() - 1;
    std::vector<bool> set(static_cast<size_t>(Count()), false);
    int unusable = 0;
    for (const QString& token : RStr.split(u' ', Qt::SkipEmptyParts)) {
        // A colon is looked for first and marks a rule that is not entered. Only without a colon
        // does "=" count. Either sign must sit exactly at position ArgCount.
        qsizetype sign = token.indexOf(u':');
        const bool entered = sign < 0;
        if (sign < 0)
            sign = token.indexOf(u'=');
        if (sign != ArgCount()) { // also: no sign at all
            ++unusable;
            continue;
        }
        intarray args(static_cast<size_t>(ArgCount()));
        bool ok = true;
        for (int a = 0; ok && a < ArgCount(); ++a) {
            // Because the sign sits at position ArgCount, the token has ArgCount characters before
            // it, so token[a] stays in range.
            args[static_cast<size_t>(a)] = RuleStringValue(token[a]);
            ok = args[static_cast<size_t>(a)] >= 0 && args[static_cast<size_t>(a)] < ArgSize(a);
        }
        const QStringView part = QStringView(token).mid(sign + 1);
        TRuleValue value;
        value.Entered = entered;
        if (part == u"*") {
            value.Low = 0;
            value.High = top;
        } else if (part.size() == 1) {
            value.Low = value.High = RuleStringValue(part[0]);
        } else if (part.size() == 3 && part[1] == u'-') {
            value.Low = RuleStringValue(part[0]);
            value.High = RuleStringValue(part[2]);
        } else {
            ok = false;
        }
        // Bad argument characters, a malformed value part or bounds outside 0..top each make ok
        // false. A repeated token for a rule that is already set is also counted as unusable, so
        // the first token wins.
        ok = ok && value.Low >= 0 && value.Low <= value.High && value.High <= top;
        const int rule = ok ? RuleIndex(args) : -1;
        if (rule < 0 || set[static_cast<size_t>(rule)]) {
            ++unusable;
            continue;
        }
        set[static_cast<size_t>(rule)] = true;
        SetRuleValue(rule, value);
    }
    return unusable;
}

} // namespace lumo
