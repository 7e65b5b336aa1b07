#pragma once
// Small builders for model tests: scales, attributes and functions in one line each.

#include "model/LumoMod.h"

#include <initializer_list>
#include <memory>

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

/// "low-high" of the rule with these arguments, with "+" when entered.
inline QString RuleText(const TLumoFunction* f, std::initializer_list<int> args) {
    const TRuleValue v = f->RuleValue(f->RuleIndex(intarray(args)));
    return QStringLiteral("%1-%2%3").arg(v.Low).arg(v.High).arg(v.Entered ? "+" : "");
}

} // namespace lumo::test
