#pragma once
// Qualitative scales: ordered or unordered lists of named values addressed by 0-based index,
// with two thresholds that mark the bad and the good values.

#include "model/LumoObject.h"

#include <limits>
#include <memory>

namespace lumo {

/// Preference order of a scale's values.
enum TLumoOrder { ordNone = 0, ordAscending = 1, ordDescending = 2 };

/// One named value of a scale.
class TLumoScaleValue : public TLumoObject {
public:
    QString ClassName() const override { return QStringLiteral("TLumoScaleValue"); }
};

using TLumoScaleValueList = TLumoTypedList<TLumoScaleValue>;

/// A scale: order, unit, category thresholds and all comparisons. Floats are value positions:
/// value index i sits at i, and the scale spans LowFloat..HighFloat.
class TLumoScale : public TLumoObject {
public:
    QString ClassName() const override { return QStringLiteral("TLumoScale"); }

    TLumoOrder Order() const { return FOrder; }
    void SetOrder(TLumoOrder AOrder) { FOrder = AOrder; }
    QString ScaleUnit() const { return FScaleUnit; }
    void SetScaleUnit(const QString& AUnit) { FScaleUnit = AUnit; }
    bool IsInterval() const { return FInterval; }
    void SetIsInterval(bool AInterval) { FInterval = AInterval; }
    bool IsOrdered() const { return FOrder != ordNone; }
    bool IsReverse() const { return FOrder == ordDescending; }

    int Count() const { return GetCount(); }
    int Low() const { return GetLow(); }
    int High() const { return GetHigh(); }
    double LowFloat() const { return GetLowFloat(); }
    double HighFloat() const { return GetHighFloat(); }
    double BGLow() const { return FBGLow; }
    double BGHigh() const { return FBGHigh; }
    /// Writes the thresholds directly (file readers).
    void SetBGLow(double v) { FBGLow = v; }
    void SetBGHigh(double v) { FBGHigh = v; }
    double Bad() const { return GetBad(); }
    void SetBadValue(double v) { SetBad(v); }
    double Good() const { return GetGood(); }
    void SetGoodValue(double v) { SetGood(v); }
    QString ScaleString() const { return GetScaleString(); }

    virtual int GetCount() const = 0;
    virtual int GetLow() const;
    virtual int GetHigh() const;
    virtual double GetLowFloat() const;
    virtual double GetHighFloat() const;
    virtual double GetBad() const;
    virtual void SetBad(double V);
    virtual double GetGood() const;
    virtual void SetGood(double V);
    virtual QString GetScaleString() const;
    /// Same order and count and exactly equal float bounds; names, units and thresholds aside.
    virtual bool Compatible(const TLumoScale* AScale) const;
    /// Compatible, with equal unit and thresholds.
    virtual bool Equal(const TLumoScale* AScale) const;
    /// Copies order, unit, thresholds and the interval flag.
    virtual void AssignScale(const TLumoScale* AScl);
    /// Ascending becomes descending and vice versa.
    virtual void Reverse();

    bool InBounds(double AFloat) const;
    bool InBounds(int AInt) const;
    double IntoBounds(double AFloat) const;
    int IntoBounds(int AInt) const;

    bool IsBetter(double A1, double A2) const;
    bool IsBetter(int A1, int A2) const;
    bool IsWorse(double A1, double A2) const;
    bool IsWorse(int A1, int A2) const;
    bool IsBetterEq(double A1, double A2) const;
    bool IsBetterEq(int A1, int A2) const;
    bool IsWorseEq(double A1, double A2) const;
    bool IsWorseEq(int A1, int A2) const;

    bool IsBad(double AFloat) const { return IsWorseEq(AFloat, Bad()); }
    bool IsGood(double AFloat) const { return IsBetterEq(AFloat, Good()); }

    static constexpr double DefaultBGLow = std::numeric_limits<double>::lowest();
    static constexpr double DefaultBGHigh = std::numeric_limits<double>::max();

protected:
    TLumoOrder FOrder = ordAscending;
    QString FScaleUnit;
    double FBGLow = DefaultBGLow;
    double FBGHigh = DefaultBGHigh;
    bool FInterval = true;
};

/// The concrete scale: a list of named values.
class TLumoDiscreteScale : public TLumoScale {
public:
    TLumoDiscreteScale() : FValues(true, false, dupAccept) {}
    QString ClassName() const override { return QStringLiteral("TLumoDiscreteScale"); }

    int GetCount() const override { return FValues.Count(); }
    QString GetScaleString() const override;
    bool Equal(const TLumoScale* AScale) const override;
    void AssignScale(const TLumoScale* AScl) override;
    void Reverse() override;

    /// A new scale with AScale's name, description, order, unit, thresholds and values.
    static std::unique_ptr<TLumoDiscreteScale> CopyOf(const TLumoScale* AScale);

    const TLumoScaleValueList& Values() const { return FValues; }
    QString Names(int idx) const { return FValues.Names(idx); }
    void SetNames(int idx, const QString& AName) { FValues.SetNames(idx, AName); }
    QString Descriptions(int idx) const { return FValues.Descriptions(idx); }
    void SetDescriptions(int idx, const QString& ADesc) { FValues.SetDescriptions(idx, ADesc); }
    void GetNameStrings(TStrList& Str, bool Append) const { FValues.GetNameStrings(Str, Append); }
    void GetDescriptionStrings(TStrList& Str, bool Append) const {
        FValues.GetDescriptionStrings(Str, Append);
    }

    void AddValue(const QString& AName, const QString& ADescription = QString());
    /// Idx = Count appends.
    void InsertValue(int Idx, const QString& AName, const QString& ADescription = QString());
    void DeleteValue(int Idx);
    /// Towards index 0; the thresholds stay.
    void MoveUp(int Idx);
    /// Towards the end; the thresholds stay.
    void MoveDown(int Idx);

    /// Ordered scale of two or more values: the worse end value bad, the better end value good;
    /// otherwise nothing bad or good.
    void DefaultCategory();
    int CountBads() const;
    int CountGoods() const;

    /// The category snapshot used while reversing: "B", "G" or "V" per value.
    const QString& GoodBad() const { return FGoodBad; }
    void SetGoodBad();
    void SetBadMember(int Idx);
    void SetGoodMember(int Idx);
    bool IsBadMember(int Idx) const;
    bool IsGoodMember(int Idx) const;
    int CountBadMembers() const;
    int CountGoodMembers() const;

private:
    void AdjustCategoryOnInsert(int i);
    void AdjustCategoryOnDelete(int i);
    void SetMember(int Idx, QChar c);

    TLumoScaleValueList FValues;
    QString FGoodBad;
};

} // namespace lumo
