#pragma once
// Small builders for model tests: scales, attributes and functions in one line each.

#include "model/LumoMod.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace lumo::test {

inline std::unique_ptr<TLumoDiscreteScale> MakeScale(int count, TLumoOrder order = ordAscending) {
    auto scale = std::make_unique<TLumoDiscreteScale>();
    scale->SetOrder(order);
    for (int i = 0; i < count; ++i)
        scale->AddValue(QStringLiteral("v%1").arg(i));
    return scale;
}

/// A new attribute with a scale of count values (no scale when count is 0), added to parent
/// when given.
inline TLumoAttribute* AddAtt(TLumoAttribute* parent, const QString& name, int count,
                              TLumoOrder order = ordAscending) {
    auto* att = new TLumoAttribute(name);
    if (count > 0)
        att->SetScale(MakeScale(count, order));
    if (parent != nullptr)
        parent->AddAttribute(att);
    return att;
}

/// Gives att a fresh function over its inputs and returns it.
inline TLumoFunction* AddFunct(TLumoAttribute* att) {
    return att->CreateFunct();
}

/// Enters the rule with these arguments as the interval low..high.
inline void Enter(TLumoFunction* f, std::initializer_list<int> args, int low, int high) {
    const int r = f->RuleIndex(intarray(args));
    f->SetRuleValue(r, TRuleValue{low, high, true});
}

inline void Enter(TLumoFunction* f, std::initializer_list<int> args, int value) {
    Enter(f, args, value, value);
}

/// An aggregate "y" (scale of c values, order fo) over inputs with the given sizes and orders.
struct FunctionFixture {
    std::unique_ptr<TLumoAttribute> y;
    TLumoFunction* f = nullptr;

    FunctionFixture(std::initializer_list<int> sizes, int c, TLumoOrder fo = ordAscending,
                    std::vector<TLumoOrder> orders = {}) {
        y.reset(AddAtt(nullptr, "y", c, fo));
        int i = 0;
        for (int s : sizes) {
            const TLumoOrder o = i < static_cast<int>(orders.size()) ? orders[i] : ordAscending;
            AddAtt(y.get(), QStringLiteral("x%1").arg(i), s, o);
            ++i;
        }
        f = AddFunct(y.get());
    }
};

/// "low-high" of the rule with these arguments, with "+" when entered.
inline QString RuleText(const TLumoFunction* f, std::initializer_list<int> args) {
    const TRuleValue v = f->RuleValue(f->RuleIndex(intarray(args)));
    return QStringLiteral("%1-%2%3").arg(v.Low).arg(v.High).arg(v.Entered ? "+" : "");
}

} // namespace lumo::test
