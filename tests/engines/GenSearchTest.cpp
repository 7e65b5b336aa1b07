// The generator's search kernel on hand-made and random networks, against brute force.
#include "engines/GenSearch.h"
#include "engines/GenBruteForce.h"

#include <gtest/gtest.h>

#include <set>

using namespace lumo;
using namespace lumo::genref;

namespace {

std::set<intarray> AsSet(const TLumoGenSolutions& s) {
    return {s.begin(), s.end()};
}

// Goal g (3 values, ascending) over two ascending terminals a, b (3 values each): g = min(a, b).
TNet MinNet() {
    TNet net;
    net.Size = {3, 3, 3};
    net.Inputs = {{1, 2}, {}, {}};
    net.Order = {ordAscending, ordAscending, ordAscending};
    net.Low.assign(3, {});
    net.High.assign(3, {});
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            net.Low[0].push_back(std::min(a, b));
            net.High[0].push_back(std::min(a, b));
        }
    net.Current = {{}, {0}, {1}};
    net.Admissible = {{}, {}, {}};
    net.Targets = {1, 2};
    return net;
}

} // namespace

TEST(GenSearch, FindsTheCheapestRaiseOfAMinimum) {
    const TNet net = MinNet();
    TGenSearch search;
    Load(net, search);
    const TLumoGenSolutions found = search.Search(net.Targets, gendirImprove);
    // Raising a from 0 to 1 reaches 1 at cost 1; nothing cheaper exists.
    EXPECT_EQ(AsSet(found), (std::set<intarray>{{1, 1, 1}}));
    EXPECT_EQ(search.BestInDir(), 1);
    EXPECT_EQ(search.BestOpDir(), 0);
    EXPECT_GT(search.EmitCount(), 0);
}

TEST(GenSearch, TiesGoToMostMovementAgainstTheDirection) {
    TNet net = MinNet();
    net.Current = {{}, {0}, {2}};
    net.Targets = {1};
    TGenSearch search;
    Load(net, search);
    // a must become 1 (cost 1); b may fall from 2 to 1 at no cost in direction: the solution
    // that moves b down wins the tie.
    EXPECT_EQ(AsSet(search.Search(net.Targets, gendirImprove)), (std::set<intarray>{{1, 1, 1}}));
    EXPECT_EQ(search.BestOpDir(), 1);
}

TEST(GenSearch, EmptyTargetsAndInadmissibleTargetsGiveNothing) {
    TNet net = MinNet();
    TGenSearch search;
    Load(net, search);
    EXPECT_TRUE(search.Search({}, gendirImprove).empty());
    EXPECT_EQ(search.EmitCount(), 0);
    search.SetAdmissible(0, {0});
    EXPECT_TRUE(search.Search({2}, gendirImprove).empty());
}

TEST(GenSearch, AdmissibleValuesRestrictTerminals) {
    TNet net = MinNet();
    net.Admissible[1] = {0, 2};
    TGenSearch search;
    Load(net, search);
    // a may not take 1: the cheapest is a = 2 with b staying at 1 or rising to 2.
    EXPECT_EQ(AsSet(search.Search(net.Targets, gendirImprove)), (std::set<intarray>{{1, 2, 1}}));
}

TEST(GenSearch, TerminationStopsBeforeRecording) {
    TNet net = MinNet();
    TGenSearch search;
    Load(net, search);
    search.OnEmitCheck = [&](const intarray&, const TLumoGenSolutions&) {
        return search.EmitCount() >= 2 ? genchkTerminate : genchkProceed;
    };
    search.Search(net.Targets, gendirImprove);
    EXPECT_TRUE(search.Terminated());
    EXPECT_EQ(search.EmitCount(), 2);
}

TEST(GenSearch, CallbacksReplaceTheCostRuleAndTheBound) {
    TNet net = MinNet();
    TGenSearch search;
    Load(net, search);
    int handled = 0;
    search.OnEmitCheck = [&](const intarray&, const TLumoGenSolutions&) {
        return ++handled % 2 == 0 ? genchkHandled : genchkProceed;
    };
    search.OnEmit = [](const intarray& a, TLumoGenSolutions& found) { found.push_back(a); };
    search.OnCanContinue = [](const intarray&, const TLumoGenSolutions&) { return true; };
    const TLumoGenSolutions found = search.Search(net.Targets, gendirImprove);
    // Every complete assignment is emitted; every second one is left to the check.
    EXPECT_EQ(static_cast<std::int64_t>(found.size()), (search.EmitCount() + 1) / 2);
    // Target 1 of min(a, b) over 3x3 values: (1,1), (1,2), (2,1); target 2: (2,2).
    EXPECT_EQ(search.EmitCount(), 4);
}

TEST(GenSearch, RandomNetworksMatchBruteForce) {
    std::mt19937 rng(20261213);
    int nonEmpty = 0;
    for (int round = 0; round < 400; ++round) {
        const int aggregates = 1 + static_cast<int>(rng() % 3);
        const int terminals = 1 + static_cast<int>(rng() % 4);
        const TNet net = RandomNet(rng, aggregates, terminals);
        TGenSearch search;
        Load(net, search);
        int bestIn = 0;
        int bestOp = 0;
        const std::set<intarray> expected = AllLeastCost(net, &bestIn, &bestOp);
        const TLumoGenSolutions found = search.Search(net.Targets, net.Direction);
        ASSERT_EQ(found.size(), AsSet(found).size()) << "round " << round;
        ASSERT_EQ(AsSet(found), expected) << "round " << round;
        if (!expected.empty()) {
            ++nonEmpty;
            EXPECT_EQ(search.BestInDir(), bestIn);
            EXPECT_EQ(search.BestOpDir(), bestOp);
        }
    }
    EXPECT_GT(nonEmpty, 200);
}
