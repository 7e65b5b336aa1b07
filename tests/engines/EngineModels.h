#pragma once
// Small model builders for the engine tests: attributes with scales of named values, functions
// filled from a rule callback, and random tree models.

#include "model/LumoAttribute.h"
#include "model/LumoFunction.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"
#include "model/ModelBuilders.h"

#include <functional>
#include <memory>
#include <random>

namespace lumo::enginetest {

inline std::unique_ptr<TLumoDiscreteScale> Scale(int count, TLumoOrder order = ordAscending) {
    return test::MakeScale(count, order);
}

/// A new attribute with a scale of count values (none for 0), appended to parent.
inline TLumoAttribute* Att(TLumoAttribute* parent, const QString& name, int count,
                           TLumoOrder order = ordAscending) {
    return test::AddAtt(parent, name, count, order);
}

/// Rule value of a combination of argument values: low and high.
using TRuleFn = std::function<std::pair<int, int>(const intarray& args)>;

/// Gives att a function whose every rule is rule(args).
inline TLumoFunction* Funct(TLumoAttribute* att, const TRuleFn& rule) {
    auto f = std::make_unique<TLumoFunction>();
    f->SetAttribute(att);
    for (int r = 0; r < f->Count(); ++r) {
        const auto [lo, hi] = rule(f->ArgValues(r));
        f->SetRuleValue(r, TRuleValue{lo, hi, true});
    }
    TLumoFunction* raw = f.get();
    att->SetFunct(std::move(f));
    return raw;
}

/// Rule giving the single value min(sum of args, count - 1).
inline TRuleFn SumRule(int count) {
    return [count](const intarray& args) {
        int s = 0;
        for (int a : args)
            s += a;
        s = std::min(s, count - 1);
        return std::pair{s, s};
    };
}

/// Writes a value set (as value codes) for option opt.
inline void SetOpt(TLumoAttribute* att, int opt, const intarray& values) {
    QString s;
    for (int v : values)
        s += TLumoAttribute::ValueChar(v);
    att->SetOptVal(opt, s);
}

/// A random tree under the model's root: one top-level aggregate (returned) with 2 or 3 inputs,
/// some of which are aggregates of 2 or 3 basic inputs. Scales of 2 to 4 values, all orders;
/// rules mostly single values, some intervals. With linking, some basic attributes share a name
/// (and an equal scale) so that they are linked. Options: one, with defined values.
inline TLumoAttribute* RandomTree(TLumoModel& model, std::mt19937& rng, bool linking,
                                  int maxBasic = 6) {
    auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto order = [&] {
        const int o = uni(0, 5);
        return o == 0 ? ordNone : o == 1 ? ordDescending : ordAscending;
    };
    model.Settings().SetLinking(linking);
    TLumoAttribute* goal = Att(model.Root(), QStringLiteral("G"), uni(2, 4), order());
    int basics = 0;
    std::vector<TLumoAttribute*> aggregates{goal};
    std::vector<TLumoAttribute*> leaves;
    const int top = uni(2, 3);
    for (int i = 0; i < top; ++i) {
        if (uni(0, 1) == 0 && basics + 2 <= maxBasic) {
            TLumoAttribute* mid = Att(goal, QStringLiteral("M%1").arg(i), uni(2, 4), order());
            aggregates.push_back(mid);
            const int n = std::min(uni(2, 3), maxBasic - basics);
            for (int j = 0; j < n; ++j, ++basics)
                leaves.push_back(Att(mid, QStringLiteral("B%1").arg(basics), uni(2, 4), order()));
        } else if (basics < maxBasic) {
            leaves.push_back(Att(goal, QStringLiteral("B%1").arg(basics++), uni(2, 4), order()));
        }
    }
    if (leaves.size() < 2)
        leaves.push_back(Att(goal, QStringLiteral("B%1").arg(basics++), 3, ordAscending));
    if (linking && leaves.size() >= 3 && uni(0, 1) == 0) {
        // Make the last leaf a namesake of the first, with an equal scale: the first is linked.
        TLumoAttribute* a = leaves.front();
        TLumoAttribute* b = leaves.back();
        a->SetName(b->Name());
        a->SetScale(Scale(b->Scale()->Count(), b->Scale()->Order()));
    }
    // Functions bottom-up (inputs before parents: aggregates in reverse creation order).
    for (auto it = aggregates.rbegin(); it != aggregates.rend(); ++it) {
        TLumoAttribute* att = *it;
        const int c = att->Scale()->Count();
        Funct(att, [&](const intarray&) {
            const int lo = uni(0, c - 1);
            const int hi = uni(0, 4) == 0 ? uni(lo, c - 1) : lo;
            return std::pair{lo, hi};
        });
    }
    model.AddOption(QStringLiteral("A"));
    for (TLumoAttribute* leaf : leaves) {
        const int c = leaf->Scale()->Count();
        const int v = uni(0, c - 1);
        SetOpt(leaf, 0, uni(0, 5) == 0 && v + 1 < c ? intarray{v, v + 1} : intarray{v});
    }
    model.Evaluation();
    return goal;
}

// Car (3 values) = min(Price + Safety, 2) over Price (3 values) and Safety (3 values, "low",
// "mid", "high"); option "A" has Price 0 and Safety {0, 1}.
struct CarModel {
    TLumoModel model;
    TLumoAttribute *car, *price, *safety;
    CarModel() {
        car = Att(model.Root(), QStringLiteral("Car"), 3);
        price = Att(car, QStringLiteral("Price"), 3);
        safety = Att(car, QStringLiteral("Safety"), 3);
        auto* s = safety->DiscreteScale();
        s->SetNames(0, QStringLiteral("low"));
        s->SetNames(1, QStringLiteral("mid"));
        s->SetNames(2, QStringLiteral("high"));
        Funct(car, SumRule(3));
        model.AddOption(QStringLiteral("A"));
        SetOpt(price, 0, {0});
        SetOpt(safety, 0, {1});
    }
};

} // namespace lumo::enginetest
