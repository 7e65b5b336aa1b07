/*
 * Implements scale bounds, the bad and good thresholds, the order-aware comparisons that decide a
 * value's category, and the discrete scale's list of values. No category is stored per value. A
 * value is bad when it is worse than or equal to Bad() and good when it is better than or equal to
 * Good(), and those read FBGLow or FBGHigh depending on the order. Setting a threshold keeps
 * FBGLow at or below FBGHigh, and inserting or deleting values shifts both thresholds. Reverse
 * takes a snapshot of the categories in FGoodBad before it flips the order, then rebuilds the
 * thresholds from that snapshot.
 */
#include "model/LumoScale.h"

#include "base/Utils.h"

#include <algorithm>

namespace lumo {

int TLumoScale::GetLow() const {
    return 0;
}
int TLumoScale::GetHigh() const {
    return Count() - 1;
}
// The bounds reach half a position past each end value, pulled in by FloatEpsilon: with 4 values
// LowFloat is -0.5 + FloatEpsilon and HighFloat is 3.5 - FloatEpsilon.
double TLumoScale::GetLowFloat() const {
    return Low() - 0.5 + FloatEpsilon;
}
double TLumoScale::GetHighFloat() const {
    return High() + 0.5 - FloatEpsilon;
}

// Ascending: values at or below FBGLow are bad; descending: values at or above FBGHigh. Without an
// order the result is just below Low, but IsBad is false there anyway, because IsWorseEq needs an
// ordered scale.
double TLumoScale::GetBad() const {
    switch (FOrder) {
    case ordAscending:
        return FBGLow;
    case ordDescending:
        return FBGHigh;
    case ordNone:
        break;
    }
    return Low() - FloatEpsilon;
}

double TLumoScale::GetGood() const {
    switch (FOrder) {
    case ordAscending:
        return FBGHigh;
    case ordDescending:
        return FBGLow;
    case ordNone:
        break;
    }
    return High() + FloatEpsilon;
}

// Sets the threshold of the bad group and drags the other one along when needed, so FBGLow never
// ends above FBGHigh. Example: ascending, thresholds 0.5 and 3.5; SetBad(4) makes both 4, so value
// 4 is then both bad and good.
void TLumoScale::SetBad(double V) {
    if (FOrder == ordDescending) {
        FBGHigh = V;
        if (FBGHigh < FBGLow)
            FBGLow = V;
    } else {
        FBGLow = V;
        if (FBGHigh < FBGLow)
            FBGHigh = V;
    }
}

// Mirror of SetBad for the good group; in a descending scale FBGLow is the good threshold.
void TLumoScale::SetGood(double V) {
    if (FOrder == ordDescending) {
        FBGLow = V;
        if (FBGLow > FBGHigh)
            FBGHigh = V;
    } else {
        FBGHigh = V;
        if (FBGLow > FBGHigh)
            FBGLow = V;
    }
}

// Example: name Price, ascending, unit EUR gives Price+[EUR]; with no order and no unit only the
// name remains.
QString TLumoScale::GetScaleString() const {
    QString s = Name();
    if (FOrder == ordAscending)
        s += u'+';
    else if (FOrder == ordDescending)
        s += u'-';
    if (!FScaleUnit.isEmpty())
        s += u'[' + FScaleUnit + u']';
    return s;
}

// Bounds are compared with exact ==, unlike the thresholds in Equal, which go through FloatEqual.
bool TLumoScale::Compatible(const TLumoScale* AScale) const {
    return AScale != nullptr && AScale->Order() == Order() && AScale->Count() == Count() &&
           AScale->LowFloat() == LowFloat() && AScale->HighFloat() == HighFloat();
}

bool TLumoScale::Equal(const TLumoScale* AScale) const {
    return Compatible(AScale) && AScale->ScaleUnit() == ScaleUnit() &&
           FloatEqual(AScale->BGLow(), FBGLow) && FloatEqual(AScale->BGHigh(), FBGHigh);
}

// The interval flag is copied here even though Compatible and Equal ignore it.
void TLumoScale::AssignScale(const TLumoScale* AScl) {
    FOrder = AScl->FOrder;
    FScaleUnit = AScl->FScaleUnit;
    FBGLow = AScl->FBGLow;
    FBGHigh = AScl->FBGHigh;
    FInterval = AScl->FInterval;
}

void TLumoScale::Reverse() {
    if (FOrder == ordAscending)
        FOrder = ordDescending;
    else if (FOrder == ordDescending)
        FOrder = ordAscending;
}

bool TLumoScale::InBounds(double AFloat) const {
    return LowFloat() <= AFloat && AFloat <= HighFloat();
}
bool TLumoScale::InBounds(int AInt) const {
    return Low() <= AInt && AInt <= High();
}
// Clamps into range: with 3 values, IntoBounds(7) gives 2 and IntoBounds(-1.0) gives -0.5 +
// FloatEpsilon.
double TLumoScale::IntoBounds(double AFloat) const {
    return std::max(LowFloat(), std::min(AFloat, HighFloat()));
}
int TLumoScale::IntoBounds(int AInt) const {
    return std::max(Low(), std::min(AInt, High()));
}

// Unordered scales have no better or worse: all of these comparisons are false there, so no value
// of such a scale is ever bad or good.
bool TLumoScale::IsBetter(double A1, double A2) const {
    return FOrder == ordAscending ? A1 > A2 : FOrder == ordDescending ? A1 < A2 : false;
}
bool TLumoScale::IsBetter(int A1, int A2) const {
    return FOrder == ordAscending ? A1 > A2 : FOrder == ordDescending ? A1 < A2 : false;
}
bool TLumoScale::IsWorse(double A1, double A2) const {
    return FOrder == ordAscending ? A1 < A2 : FOrder == ordDescending ? A1 > A2 : false;
}
bool TLumoScale::IsWorse(int A1, int A2) const {
    return FOrder == ordAscending ? A1 < A2 : FOrder == ordDescending ? A1 > A2 : false;
}
// The float overloads treat a value within FloatEqual's tolerance of a threshold as lying on it;
// the int overloads need exact equality.
bool TLumoScale::IsBetterEq(double A1, double A2) const {
    return IsOrdered() && (FloatEqual(A1, A2) || IsBetter(A1, A2));
}
bool TLumoScale::IsBetterEq(int A1, int A2) const {
    return IsOrdered() && (A1 == A2 || IsBetter(A1, A2));
}
bool TLumoScale::IsWorseEq(double A1, double A2) const {
    return IsOrdered() && (FloatEqual(A1, A2) || IsWorse(A1, A2));
}
bool TLumoScale::IsWorseEq(int A1, int A2) const {
    return IsOrdered() && (A1 == A2 || IsWorse(A1, A2));
}

// ---------------------------------------------------------------------------------------------

QString TLumoDiscreteScale::GetScaleString() const {
    // With three ascending values and default categories this gives, for example, Price+[EUR]
    // low(-);mid;high(+); when the name part is empty no space is added.
    QString s = TLumoScale::GetScaleString();
    if (!s.isEmpty())
        s += u' ';
    for (int i = 0; i < Count(); ++i) {
        if (i > 0)
            s += u';';
        s += Names(i);
        // Bad is tested first: a value that is both shows as bad here.
        if (IsBad(i))
            s += QStringLiteral("(-)");
        else if (IsGood(i))
            s += QStringLiteral("(+)");
    }
    return s;
}

bool TLumoDiscreteScale::Equal(const TLumoScale* AScale) const {
    if (!TLumoScale::Equal(AScale))
        return false;
    const auto* other = dynamic_cast<const TLumoDiscreteScale*>(AScale);
    if (other == nullptr)
        return false;
    // Compatible has already made the counts equal, so other->Names(i) stays in range.
    for (int i = 0; i < Count(); ++i)
        if (Names(i) != other->Names(i) || Descriptions(i) != other->Descriptions(i))
            return false;
    return true;
}

void TLumoDiscreteScale::AssignScale(const TLumoScale* AScl) {
    TLumoScale::AssignScale(AScl);
    // Values are appended with FValues.Add, not AddValue, so the thresholds just copied are not
    // adjusted again. They go after any values the scale already holds; CopyOf and the editor call
    // this on a newly made, empty scale. A source that is not a TLumoDiscreteScale adds no values.
    if (const auto* other = dynamic_cast<const TLumoDiscreteScale*>(AScl))
        for (int i = 0; i < other->Count(); ++i) {
            auto* v = new TLumoScaleValue;
            v->AssignObject(other->FValues.Objects(i));
            FValues.Add(v);
        }
}

std::unique_ptr<TLumoDiscreteScale> TLumoDiscreteScale::CopyOf(const TLumoScale* AScale) {
    auto copy = std::make_unique<TLumoDiscreteScale>();
    copy->AssignObject(AScale);
    copy->AssignScale(AScale);
    return copy;
}

// The snapshot is taken before the order flips, because IsGood and IsBad read the order. It is
// reversed so that position i holds the category of the value that will end up at i, and the
// thresholds are rebuilt from nothing bad or good. Example: ascending, three values, thresholds
// 0.5 and 1.5: BVG becomes GVB; now descending, SetGood(0) gives FBGLow 0 and SetBad(2) gives
// FBGHigh 2; the exchange then puts the old good value at 0.
void TLumoDiscreteScale::Reverse() {
    SetGoodBad();
    TLumoScale::Reverse();
    FBGLow = DefaultBGLow;
    FBGHigh = DefaultBGHigh;
    std::reverse(FGoodBad.begin(), FGoodBad.end());
    for (int i = 0; i < Count(); ++i) {
        if (FGoodBad[i] == u'B' && !IsBad(i))
            SetBad(i);
        if (FGoodBad[i] == u'G' && !IsGood(i))
            SetGood(i);
    }
    // Pairs from both ends swap; with an odd count the middle value stays where it is.
    for (int i = 0; i < Count() / 2; ++i)
        FValues.Exchange(i, Count() - 1 - i);
}

void TLumoDiscreteScale::AddValue(const QString& AName, const QString& ADescription) {
    auto* v = new TLumoScaleValue;
    v->SetName(AName);
    v->SetDescription(ADescription);
    FValues.Add(v);
    // Runs after the value is in the list, so Count and High already include it.
    AdjustCategoryOnInsert(Count() - 1);
}

void TLumoDiscreteScale::InsertValue(int Idx, const QString& AName, const QString& ADescription) {
    // An index equal to Count takes the AddValue path, so FValues.Insert is only given positions
    // before the end.
    if (Idx == Count()) {
        AddValue(AName, ADescription);
        return;
    }
    if (Idx < 0 || Idx > Count())
        ListIndexError(Idx);
    auto* v = new TLumoScaleValue;
    v->SetName(AName);
    v->SetDescription(ADescription);
    FValues.Insert(Idx, v);
    AdjustCategoryOnInsert(Idx);
}

void TLumoDiscreteScale::DeleteValue(int Idx) {
    // The thresholds are adjusted after the removal, so AdjustCategoryOnDelete sees the reduced
    // Count.
    FValues.Delete(Idx);
    AdjustCategoryOnDelete(Idx);
}

// Out-of-range indices are ignored silently; only the value objects move, so each position keeps
// its category.
void TLumoDiscreteScale::MoveUp(int Idx) {
    if (Idx > 0 && Idx < Count())
        FValues.Exchange(Idx, Idx - 1);
}

void TLumoDiscreteScale::MoveDown(int Idx) {
    if (Idx >= 0 && Idx < Count() - 1)
        FValues.Exchange(Idx, Idx + 1);
}

// Example: ascending, five values: FBGLow 0.5 and FBGHigh 3.5 make value 0 bad and value 4 good; a
// descending scale reads the same thresholds the other way, so value 4 is bad and value 0 good.
// With one value or no order, the extreme defaults make nothing bad or good.
void TLumoDiscreteScale::DefaultCategory() {
    if (IsOrdered() && Count() > 1) {
        FBGLow = Low() + 0.5;
        FBGHigh = High() - 0.5;
    } else {
        FBGLow = DefaultBGLow;
        FBGHigh = DefaultBGHigh;
    }
}

// An ordered scale with two values gets the defaults: one value bad, one good. Example: ascending,
// three values, thresholds 0.5 and 1.5. Inserting at 1 keeps FBGLow and raises FBGHigh to 2.5, so
// the old value 2 (now at 3) stays good and the new value is neutral. Appending at 3 also gives
// 2.5, so only the new last value is good.
void TLumoDiscreteScale::AdjustCategoryOnInsert(int i) {
    if (!IsOrdered() || Count() <= 2) {
        DefaultCategory();
        return;
    }
    // A value at or below the lower threshold joins the lower group; one inside the upper group
    // joins it; one appended at the end moves the upper threshold up.
    if (!(i > FBGLow))
        FBGLow += 1;
    if (i >= High() || !(i > FBGHigh))
        FBGHigh += 1;
}

// Runs after the removal. Example: ascending, four values, thresholds 0.5 and 2.5. Deleting 3, the
// last, leaves High at 2, so i > High and FBGHigh drops to 1.5, making the new last value good.
// Deleting 0 drops FBGLow to -0.5, so nothing is bad.
void TLumoDiscreteScale::AdjustCategoryOnDelete(int i) {
    if (!IsOrdered() || Count() <= 1) {
        DefaultCategory();
        return;
    }
    if (i < FBGLow)
        FBGLow -= 1;
    if (i > High() || i < FBGHigh)
        FBGHigh -= 1;
}

// Counts by the thresholds; a value that is both bad and good counts here and in CountGoods.
int TLumoDiscreteScale::CountBads() const {
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        n += IsBad(i) ? 1 : 0;
    return n;
}

int TLumoDiscreteScale::CountGoods() const {
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        n += IsGood(i) ? 1 : 0;
    return n;
}

// Entries that are neither stay V, and a value that is both good and bad is recorded as G, so
// Reverse rebuilds it only as good.
void TLumoDiscreteScale::SetGoodBad() {
    FGoodBad = QString(Count(), u'V');
    for (int i = 0; i < Count(); ++i) {
        // Good is tested first here.
        if (IsGood(i))
            FGoodBad[i] = u'G';
        else if (IsBad(i))
            FGoodBad[i] = u'B';
    }
}

// Negative indices are ignored. A short snapshot is padded with V up to Idx, so setting bad member
// 5 on an empty snapshot gives VVVVVB.
void TLumoDiscreteScale::SetMember(int Idx, QChar c) {
    if (Idx < 0)
        return;
    if (FGoodBad.size() <= Idx)
        FGoodBad += QString(Idx + 1 - FGoodBad.size(), u'V');
    FGoodBad[Idx] = c;
}

void TLumoDiscreteScale::SetBadMember(int Idx) {
    SetMember(Idx, u'B');
}
void TLumoDiscreteScale::SetGoodMember(int Idx) {
    SetMember(Idx, u'G');
}

// Indices outside the snapshot read as neither bad nor good.
bool TLumoDiscreteScale::IsBadMember(int Idx) const {
    return Idx >= 0 && Idx < FGoodBad.size() && FGoodBad[Idx] == u'B';
}

bool TLumoDiscreteScale::IsGoodMember(int Idx) const {
    return Idx >= 0 && Idx < FGoodBad.size() && FGoodBad[Idx] == u'G';
}

// Only the first Count entries are counted; snapshot entries beyond the values are ignored.
int TLumoDiscreteScale::CountBadMembers() const {
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        n += IsBadMember(i) ? 1 : 0;
    return n;
}

int TLumoDiscreteScale::CountGoodMembers() const {
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        n += IsGoodMember(i) ? 1 : 0;
    return n;
}

} // namespace lumo
