#pragma once
// Fixed text conversions (Booleans, numbers with "." as decimal point, sets and arrays joined by
// ";"), small string helpers and numeric array helpers used throughout the system.

#include <QString>
#include <bitset>
#include <vector>

namespace lumo {

using intarray = std::vector<int>;
using floatarray = std::vector<double>;

/// A set of small integers 0..255 (values, value indices, codes).
class TByteSet {
public:
    TByteSet() = default;
    TByteSet(std::initializer_list<int> members);
    bool Contains(int v) const { return v >= 0 && v <= 255 && FBits.test(static_cast<size_t>(v)); }
    void Include(int v);
    void Exclude(int v);
    bool Empty() const { return FBits.none(); }
    int Count() const { return static_cast<int>(FBits.count()); }
    void Clear() { FBits.reset(); }
    bool operator==(const TByteSet& other) const { return FBits == other.FBits; }
    TByteSet operator|(const TByteSet& o) const;
    TByteSet operator&(const TByteSet& o) const;

private:
    std::bitset<256> FBits;
};

/// A dense matrix of doubles, row-major.
struct TMatrix {
    int Rows = 0;
    int Cols = 0;
    floatarray Data;
    TMatrix() = default;
    TMatrix(int rows, int cols, double init = 0.0)
        : Rows(rows), Cols(cols), Data(static_cast<size_t>(rows) * cols, init) {}
    double& operator()(int r, int c) { return Data[static_cast<size_t>(r) * Cols + c]; }
    double operator()(int r, int c) const { return Data[static_cast<size_t>(r) * Cols + c]; }
};

/// Tolerance of every floating-point equality test in the system.
inline constexpr double FloatEpsilon = 1e-12;
/// True when |a - b| < FloatEpsilon.
bool FloatEqual(double a, double b);

QString BoolToText(bool b);
/// "0", "F", "FALSE", "NO" and "1", "T", "TRUE", "YES" in any letter case; anything else raises
/// EConvertError.
bool TextToBool(const QString& s);

QString ByteSetToText(const TByteSet& set);
/// Members outside 0..255 are dropped; a piece that is not an integer raises EConvertError.
TByteSet TextToByteSet(const QString& s);
intarray ByteSetToIntArray(const TByteSet& set);
QString IntArrayToText(const intarray& a);

/// Reads a number written with "." (or the locale's own decimal separator).
double TextToFloat(const QString& s);
/// Shortest general representation, up to 15 significant digits, "." as decimal point.
QString FloatToText(double x);
/// Fixed point with dec decimals and "." as decimal point.
QString FloatToTextDec(double x, int dec);
/// Fixed point with dec decimals and the user's decimal separator (for reports).
QString FloatToTextLocal(double x, int dec);
QString FloatArrayToText(const floatarray& a);
QString FloatArrayToTextDec(const floatarray& a, int dec);
floatarray TextToFloatArray(const QString& s);
/// Reads an integer; raises EConvertError naming the text when it is not one.
int TextToInt(const QString& s);

/// The character at 1-based position i, or the null character outside the text.
QChar CharAt(const QString& s, int i);
int CountChar(const QString& s, QChar c);
QString RepeatChar(int n, QChar c);
QString RepeatText(int n, const QString& s);
/// From 1-based position i to the end.
QString CopyFrom(const QString& s, int i);
/// 1-based positions i..j inclusive.
QString CopyRange(const QString& s, int i, int j);
QString TextBefore(const QString& s, const QString& sub);
QString TextAfter(const QString& s, const QString& sub);
QString ReplaceChar(const QString& s, QChar a, QChar b);
/// Replaces every occurrence left to right; replaced text is not searched again.
QString ReplaceText(const QString& s, const QString& sub, const QString& by);
/// Trims s, returns the text before the first blank and leaves the rest (untrimmed) in s.
QString NextWord(QString& s);
/// Returns the text before the first delim and removes both from s; empty delim: NextWord.
QString NextToken(QString& s, const QString& delim);
QString NextItem(QString& s, QChar delim);
/// fileName when it has an extension, otherwise fileName + ext.
QString AddDefaultExt(const QString& fileName, const QString& ext);

void SwapInt(int& a, int& b);
intarray NewIntArray(int n, int v);
floatarray NewFloatArray(int n, double x);
intarray SubIntArray(const intarray& a, int begin, int count);
double FloatArraySum(const floatarray& a);
/// Negative infinity for an empty array.
double FloatArrayMax(const floatarray& a);
/// The largest 32-bit integer for an empty array.
int IntArrayMin(const intarray& a);
/// The smallest 32-bit integer for an empty array.
int IntArrayMax(const intarray& a);
/// Scales the elements to sum to x; a zero sum leaves them unchanged.
void NormalizeSum(floatarray& a, double x);
/// Scales the elements so that the largest equals x; a zero maximum leaves them unchanged.
void NormalizeMax(floatarray& a, double x);
intarray IntArrayOf(int v);
intarray IntRange(int a, int b);
/// Binary search in an ascending array: an index of v or -1.
int IntArrayFind(const intarray& a, int v);
bool IntArrayContains(const intarray& a, int v);
void IntArrayInclude(intarray& a, int v);
void IntArraySortUnique(intarray& a);

} // namespace lumo
