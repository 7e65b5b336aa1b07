/*
 * Converts Booleans, integers, floats, byte sets and arrays to and from fixed texts, where lists
 * are joined by ";" and "." is the decimal point, and supplies 1-based string helpers and numeric
 * array helpers. Each text reader raises EConvertError naming the text. TextToByteSet and
 * TextToFloatArray split on ";" and read every piece with TextToInt or TextToFloat, so one bad
 * piece fails the whole text. FloatToText prints through a 15-digit exponent form and rebuilds
 * plain or scientific notation from those digits. IntArrayFind, IntArrayContains and
 * IntArrayInclude expect an ascending array, and IntArrayInclude keeps it so.
 */
#include "base/Utils.h"

#include "base/Errors.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace lumo {

TByteSet::TByteSet(std::initializer_list<int> members) {
    for (int m : members)
        Include(m);
}

// Values outside 0..255 are ignored, so Include(300) leaves the set as it was; TextToByteSet
// relies on this to drop out-of-range members.
void TByteSet::Include(int v) {
    if (v >= 0 && v <= 255)
        FBits.set(static_cast<size_t>(v));
}

void TByteSet::Exclude(int v) {
    if (v >= 0 && v <= 255)
        FBits.reset(static_cast<size_t>(v));
}

TByteSet TByteSet::operator|(const TByteSet& o) const {
    TByteSet r;
    r.FBits = FBits | o.FBits;
    return r;
}

TByteSet TByteSet::operator&(const TByteSet& o) const {
    TByteSet r;
    r.FBits = FBits & o.FBits;
    return r;
}

bool FloatEqual(double a, double b) {
    return std::fabs(a - b) < FloatEpsilon;
}

QString BoolToText(bool b) {
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

bool TextToBool(const QString& s) {
    const QString u = s.toUpper();
    // Compared after toUpper, so "yes" and "Yes" both read as true; there is no trimming, so " 1"
    // raises.
    if (u == u"0" || u == u"F" || u == u"FALSE" || u == u"NO")
        return false;
    if (u == u"1" || u == u"T" || u == u"TRUE" || u == u"YES")
        return true;
    throw EConvertError(QStringLiteral("\"%1\" is not a valid Boolean value").arg(s));
}

QString ByteSetToText(const TByteSet& set) {
    return IntArrayToText(ByteSetToIntArray(set));
}

int TextToInt(const QString& s) {
    bool ok = false;
    // Trimmed first, so " 42 " reads as 42; a value outside the int range makes toInt fail and
    // raises.
    const int v = s.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("\"%1\" is not a valid integer value").arg(s));
    return v;
}

TByteSet TextToByteSet(const QString& s) {
    TByteSet result;
    // An empty text gives an empty set instead of failing on "" as an integer.
    if (s.isEmpty())
        return result;
    // An empty piece, as in "1;;2" or a trailing ";", is not an integer and raises.
    for (const QString& piece : s.split(u';'))
        result.Include(TextToInt(piece));
    return result;
}

intarray ByteSetToIntArray(const TByteSet& set) {
    intarray a;
    for (int i = 0; i <= 255; ++i)
        if (set.Contains(i))
            a.push_back(i);
    return a;
}

QString IntArrayToText(const intarray& a) {
    QString s;
    for (size_t i = 0; i < a.size(); ++i) {
        if (i > 0)
            s += u';';
        s += QString::number(a[i]);
    }
    return s;
}

double TextToFloat(const QString& s) {
    // "." always works; the locale's own separator is turned into "." so that it works too.
    QString t = s.trimmed();
    const QString localPoint = QLocale().decimalPoint();
    // Every occurrence of the locale's separator is replaced; with "," as the separator, "3,5"
    // becomes "3.5".
    if (localPoint != u"." && !localPoint.isEmpty())
        t.replace(localPoint, QStringLiteral("."));
    QLocale c = QLocale::c();
    // In the C locale "," is a group separator; rejecting it makes "1,000" an error instead of
    // 1000.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = c.toDouble(t, &ok);
    // Texts such as "inf" or "nan" that parse to a non-finite value are rejected, so the result is
    // always finite.
    if (!ok || !std::isfinite(v))
        throw EConvertError(QStringLiteral("\"%1\" is not a valid floating point value").arg(s));
    return v;
}

QString FloatToText(double x) {
    if (std::isnan(x))
        return QStringLiteral("NAN");
    if (std::isinf(x))
        return x > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (x == 0.0)
        return QStringLiteral("0");
    char buf[64];
    // One digit before the point and 14 after give the 15 significant digits.
    std::snprintf(buf, sizeof buf, "%.14e", x); // 15 significant digits
    // Split mantissa and exponent, drop trailing zeros of the mantissa.
    QString text = QString::fromLatin1(buf);
    const qsizetype ePos = text.indexOf(u'e');
    QString mantissa = text.left(ePos);
    const int exponent = text.mid(ePos + 1).toInt();
    const bool negative = mantissa.startsWith(u'-');
    if (negative)
        mantissa.remove(0, 1);
    QString digits = mantissa;
    digits.remove(u'.');
    // Example: 1234.5 prints as "1.23450000000000e+03"; digits become "12345" and the exponent is
    // 3.
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    QString out;
    // Example: 1e20 gives digits "1" and exponent 20, written as "1E20".
    if (exponent >= 15 || exponent < -5) {
        // Scientific: d.dddE[-]x
        out = digits.left(1);
        if (digits.size() > 1)
            out += u'.' + digits.mid(1);
        out += u'E' + QString::number(exponent);
    } else if (exponent >= 0) {
        // Example: 100 has digits "1" and exponent 2, padded to "100"; 1234.5 has 5 digits, more
        // than 4, and splits into "1234.5".
        if (digits.size() <= exponent + 1)
            out = digits + QString(exponent + 1 - digits.size(), u'0');
        else
            out = digits.left(exponent + 1) + u'.' + digits.mid(exponent + 1);
    } else {
        // Example: 0.00125 has digits "125" and exponent -3, giving "0." + "00" + "125" =
        // "0.00125".
        out = QStringLiteral("0.") + QString(-exponent - 1, u'0') + digits;
    }
    return negative ? u'-' + out : out;
}

QString FloatToTextDec(double x, int dec) {
    // A negative dec gives no decimals; more than 18 is cut to 18.
    return QString::number(x, 'f', std::clamp(dec, 0, 18));
}

QString FloatToTextLocal(double x, int dec) {
    QString s = FloatToTextDec(x, dec);
    const QString localPoint = QLocale().decimalPoint();
    // Fixed notation from FloatToTextDec has no group separators, so the only "." is the decimal
    // point.
    if (localPoint != u".")
        s.replace(u'.', localPoint);
    return s;
}

QString FloatArrayToText(const floatarray& a) {
    QStringList parts;
    parts.reserve(static_cast<qsizetype>(a.size()));
    for (double x : a)
        parts << FloatToText(x);
    return parts.join(u';');
}

QString FloatArrayToTextDec(const floatarray& a, int dec) {
    QStringList parts;
    parts.reserve(static_cast<qsizetype>(a.size()));
    for (double x : a)
        parts << FloatToTextDec(x, dec);
    return parts.join(u';');
}

floatarray TextToFloatArray(const QString& s) {
    floatarray a;
    if (s.isEmpty())
        return a;
    for (const QString& piece : s.split(u';'))
        a.push_back(TextToFloat(piece));
    return a;
}

QChar CharAt(const QString& s, int i) {
    // Position 0, a negative position or one past the end gives QChar().
    return (i < 1 || i > s.size()) ? QChar() : s[i - 1];
}

int CountChar(const QString& s, QChar c) {
    return static_cast<int>(s.count(c));
}

QString RepeatChar(int n, QChar c) {
    return n > 0 ? QString(n, c) : QString();
}

QString RepeatText(int n, const QString& s) {
    return n > 0 ? s.repeated(n) : QString();
}

QString CopyFrom(const QString& s, int i) {
    // A position below 1 counts as 1, so CopyFrom(s, 0) is the whole text.
    return s.mid(std::max(i, 1) - 1);
}

QString CopyRange(const QString& s, int i, int j) {
    const int from = std::max(i, 1);
    // When j is before the clamped start the range is empty; a j past the end is cut by mid.
    if (j < from)
        return QString();
    return s.mid(from - 1, j - from + 1);
}

QString TextBefore(const QString& s, const QString& sub) {
    const qsizetype p = s.indexOf(sub);
    // When sub is absent, both TextBefore and TextAfter return the whole text.
    return p < 0 ? s : s.left(p);
}

QString TextAfter(const QString& s, const QString& sub) {
    const qsizetype p = s.indexOf(sub);
    return p < 0 ? s : s.mid(p + sub.size());
}

QString ReplaceChar(const QString& s, QChar a, QChar b) {
    QString r = s;
    r.replace(a, b);
    return r;
}

QString ReplaceText(const QString& s, const QString& sub, const QString& by) {
    // An empty sub returns s unchanged.
    if (sub.isEmpty())
        return s;
    QString r = s;
    r.replace(sub, by); // left to right, replaced text is not searched again
    return r;
}

QString NextWord(QString& s) {
    s = s.trimmed();
    // Only a space splits, not a tab; with "a  b" the word is "a" and " b" stays in s.
    const qsizetype p = s.indexOf(u' ');
    if (p < 0) {
        QString all = s;
        s.clear();
        return all;
    }
    QString word = s.left(p);
    s = s.mid(p + 1);
    return word;
}

QString NextToken(QString& s, const QString& delim) {
    if (delim.isEmpty())
        return NextWord(s);
    const qsizetype p = s.indexOf(delim);
    // Without a delimiter the whole rest is returned and s is emptied, so a loop over s ends.
    if (p < 0) {
        QString all = s;
        s.clear();
        return all;
    }
    QString token = s.left(p);
    s = s.mid(p + delim.size());
    return token;
}

QString NextItem(QString& s, QChar delim) {
    return NextToken(s, QString(delim));
}

QString AddDefaultExt(const QString& fileName, const QString& ext) {
    // The extension is looked for in the last path component only.
    const qsizetype slash = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    // A dot only counts after the last "/" or "\\": "dir.v/file" has dot 3 and slash 5, so ext is
    // added; with neither, both are -1 and ext is added.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot > slash ? fileName : fileName + ext;
}

void SwapInt(int& a, int& b) {
    std::swap(a, b);
}

intarray NewIntArray(int n, int v) {
    return intarray(static_cast<size_t>(std::max(n, 0)), v);
}

floatarray NewFloatArray(int n, double x) {
    return floatarray(static_cast<size_t>(std::max(n, 0)), x);
}

intarray SubIntArray(const intarray& a, int begin, int count) {
    if (a.empty())
        return {};
    if (begin < 0)
        begin = 0;
    const int size = static_cast<int>(a.size());
    if (count < 0)
        count = std::max(size - begin, 0);
    // The result always has count elements, with zeros past the end of a: a={1,2,3}, begin 2,
    // count 3 gives {3,0,0}.
    intarray r(static_cast<size_t>(count), 0);
    for (int i = 0; i < count && begin + i < size; ++i)
        r[static_cast<size_t>(i)] = a[static_cast<size_t>(begin + i)];
    return r;
}

double FloatArraySum(const floatarray& a) {
    double s = 0.0;
    for (double x : a)
        s += x;
    return s;
}

double FloatArrayMax(const floatarray& a) {
    double m = -std::numeric_limits<double>::infinity();
    for (double x : a)
        m = std::max(m, x);
    return m;
}

int IntArrayMin(const intarray& a) {
    return a.empty() ? std::numeric_limits<int>::max() : *std::min_element(a.begin(), a.end());
}

int IntArrayMax(const intarray& a) {
    return a.empty() ? std::numeric_limits<int>::min() : *std::max_element(a.begin(), a.end());
}

void NormalizeSum(floatarray& a, double x) {
    const double sum = FloatArraySum(a);
    // A sum within FloatEpsilon of zero is treated as zero. Example: {1,3} with x=1 has sum 4 and
    // becomes {0.25,0.75}.
    if (FloatEqual(sum, 0.0))
        return;
    for (double& v : a)
        v *= x / sum;
}

void NormalizeMax(floatarray& a, double x) {
    const double max = FloatArrayMax(a);
    // The empty test guards the negative-infinity maximum. Example: {2,4} with x=1 has maximum 4
    // and becomes {0.5,1}.
    if (a.empty() || FloatEqual(max, 0.0))
        return;
    for (double& v : a)
        v *= x / max;
}

intarray IntArrayOf(int v) {
    return intarray{v};
}

intarray IntRange(int a, int b) {
    intarray r;
    if (b < a)
        return r;
    r.reserve(static_cast<size_t>(b - a + 1));
    for (int i = a; i <= b; ++i)
        r.push_back(i);
    return r;
}

// The array must be ascending; with duplicates, any matching index may be returned.
int IntArrayFind(const intarray& a, int v) {
    int lo = 0;
    int hi = static_cast<int>(a.size()) - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int m = a[static_cast<size_t>(mid)];
        if (m == v)
            return mid;
        if (m < v)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

bool IntArrayContains(const intarray& a, int v) {
    return IntArrayFind(a, v) >= 0;
}

void IntArrayInclude(intarray& a, int v) {
    if (IntArrayContains(a, v))
        return;
    // Appending and then sorting with duplicates removed keeps the array ascending for
    // IntArrayFind.
    a.push_back(v);
    IntArraySortUnique(a);
}

void IntArraySortUnique(intarray& a) {
    if (a.size() < 2)
        return;
    std::sort(a.begin(), a.end());
    // std::unique only removes adjacent repeats, so the sort has to come first.
    a.erase(std::unique(a.begin(), a.end()), a.end());
}

} // namespace lumo
