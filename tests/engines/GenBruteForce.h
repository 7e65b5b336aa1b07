#pragma once
// Brute-force references for the option generator: plain enumerations that share no code with
// the search, used by the tests and by the benchmark to check that the search finds exactly the
// least-cost solutions.

#include "engines/GenSearch.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <random>
#include <set>
#include <vector>

namespace lumo::genref {

/// A network described the plain way: each aggregate node holds its complete rule table over its
/// inputs (first input most significant), each rule an interval low..high.
struct TNet {
    intarray Size;
    std::vector<intarray> Inputs;
    intarray Order; // TLumoOrder
    std::vector<intarray> Low;
    std::vector<intarray> High;
    std::vector<intarray> Current;    // per node; empty: full set
    std::vector<intarray> Admissible; // per node; empty: every value
    intarray Targets;
    TLumoGenDirection Direction = gendirImprove;

    int Count() const { return static_cast<int>(Size.size()); }
    bool Terminal(int k) const { return Inputs[k].empty(); }
    bool Allowed(int k, int v) const {
        const intarray& a = k == 0 ? Targets : Admissible[k];
        if (k == 0 || !a.empty())
            return std::find(a.begin(), a.end(), v) != a.end();
        return true;
    }
    /// Index of the rule for the given input values.
    int RuleOf(int k, const intarray& values) const {
        int idx = 0;
        for (int m : Inputs[k])
            idx = idx * Size[m] + values[m];
        return idx;
    }
};

/// Cost of value c of a terminal in and against the direction, straight from the definition:
/// cur is the current value set (empty: the full set of size values).
inline std::pair<int, int> CostOf(TLumoOrder order, intarray cur, int size,
                                  TLumoGenDirection direction, int c) {
    if (cur.empty())
        for (int v = 0; v < size; ++v)
            cur.push_back(v);
    const int lo = *std::min_element(cur.begin(), cur.end());
    const int hi = *std::max_element(cur.begin(), cur.end());
    if (order == ordNone) {
        int d = INT_MAX;
        for (int v : cur)
            d = std::min(d, std::abs(v - c));
        return {d, d};
    }
    const bool up = (order == ordAscending) == (direction == gendirImprove);
    const int in = up ? c - hi : lo - c;
    const int op = up ? lo - c : c - hi;
    return {std::max(in, 0), std::max(op, 0)};
}

inline std::pair<int, int> Cost(const TNet& net, int k, int c) {
    return CostOf(static_cast<TLumoOrder>(net.Order[k]), net.Current[k], net.Size[k], net.Direction,
                  c);
}

/// All least-cost complete assignments, by enumerating every value of every node.
inline std::set<intarray> AllLeastCost(const TNet& net, int* bestIn = nullptr,
                                       int* bestOp = nullptr) {
    const int n = net.Count();
    std::set<intarray> found;
    int bIn = INT_MAX;
    int bOp = 0;
    intarray a(n, 0);
    if (n == 0)
        return found;
    while (true) {
        bool ok = true;
        for (int k = 0; k < n && ok; ++k) {
            ok = net.Allowed(k, a[k]);
            if (ok && !net.Terminal(k)) {
                const int r = net.RuleOf(k, a);
                ok = net.Low[k][r] <= a[k] && a[k] <= net.High[k][r];
            }
        }
        if (ok) {
            int in = 0;
            int op = 0;
            for (int k = 0; k < n; ++k)
                if (net.Terminal(k)) {
                    auto [ci, co] = Cost(net, k, a[k]);
                    in += ci;
                    op += co;
                }
            if (in < bIn || (in == bIn && op > bOp)) {
                found.clear();
                bIn = in;
                bOp = op;
            }
            if (in == bIn && op == bOp)
                found.insert(a);
        }
        int k = n - 1;
        while (k >= 0 && ++a[k] >= net.Size[k])
            a[k--] = 0;
        if (k < 0)
            break;
    }
    if (bestIn)
        *bestIn = bIn;
    if (bestOp)
        *bestOp = bOp;
    return found;
}

/// Loads the network into a search: structure, rules per value in table order, orders, current
/// and admissible values.
inline void Load(const TNet& net, TGenSearch& search) {
    search.Init(net.Size, net.Inputs);
    for (int k = 0; k < net.Count(); ++k) {
        search.SetOrder(k, static_cast<TLumoOrder>(net.Order[k]));
        search.SetCurrent(k, net.Current[k]);
        search.SetAdmissible(k, k == 0 ? net.Targets : net.Admissible[k]);
        if (net.Terminal(k))
            continue;
        std::vector<std::vector<intarray>> rules(net.Size[k]);
        const intarray& inputs = net.Inputs[k];
        intarray args(inputs.size(), 0);
        for (size_t r = 0; r < net.Low[k].size(); ++r) {
            for (int v = net.Low[k][r]; v <= net.High[k][r]; ++v)
                rules[v].push_back(args);
            for (int j = static_cast<int>(args.size()) - 1; j >= 0; --j) {
                if (++args[j] < net.Size[inputs[j]])
                    break;
                args[j] = 0;
            }
        }
        for (int v = 0; v < net.Size[k]; ++v)
            search.SetRules(k, v, rules[v]);
    }
}

/// A random network: aggregates first, each input after its node, every node but the goal an
/// input of some earlier node; inputs may be shared and, rarely, repeated.
inline TNet RandomNet(std::mt19937& rng, int aggregates, int terminals) {
    auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    TNet net;
    const int n = aggregates + terminals;
    net.Inputs.assign(n, {});
    for (int k = 0; k < n; ++k) {
        net.Size.push_back(uni(2, 4));
        const int o = uni(0, 5);
        net.Order.push_back(o == 0 ? ordNone : o == 1 ? ordDescending : ordAscending);
    }
    // Give every node after the goal a parent before it; an aggregate left without inputs gets
    // one, and some get an extra (possibly shared or repeated) input.
    for (int m = 1; m < n; ++m) {
        const int parent = uni(0, std::min(m - 1, aggregates - 1));
        net.Inputs[parent].push_back(m);
    }
    for (int k = 0; k < aggregates; ++k) {
        if (uni(0, 2) == 0 && k + 1 < n)
            net.Inputs[k].push_back(uni(std::max(k + 1, aggregates), n - 1));
        if (net.Inputs[k].empty())
            net.Inputs[k].push_back(uni(k + 1, n - 1));
        std::shuffle(net.Inputs[k].begin(), net.Inputs[k].end(), rng);
    }
    net.Low.assign(n, {});
    net.High.assign(n, {});
    for (int k = 0; k < aggregates; ++k) {
        int rules = 1;
        for (int m : net.Inputs[k])
            rules *= net.Size[m];
        for (int r = 0; r < rules; ++r) {
            int lo = uni(0, net.Size[k] - 1);
            int hi = uni(0, 3) == 0 ? uni(lo, net.Size[k] - 1) : lo;
            net.Low[k].push_back(lo);
            net.High[k].push_back(hi);
        }
    }
    net.Current.assign(n, {});
    net.Admissible.assign(n, {});
    for (int k = aggregates; k < n; ++k) {
        const int c = uni(0, net.Size[k] - 1);
        net.Current[k] = {c};
        if (uni(0, 4) == 0 && c + 1 < net.Size[k])
            net.Current[k].push_back(c + 1);
        if (uni(0, 3) == 0) {
            for (int v = 0; v < net.Size[k]; ++v)
                if (uni(0, 1) == 0)
                    net.Admissible[k].push_back(v);
        }
    }
    for (int v = 0; v < net.Size[0]; ++v)
        if (uni(0, 2) != 0)
            net.Targets.push_back(v);
    net.Direction = uni(0, 1) == 0 ? gendirImprove : gendirDegrade;
    return net;
}

} // namespace lumo::genref
