// The name index of growing trees finds what a walk of the whole tree in pre-order finds.

#include "formats/AttributeNameIndex.h"
#include "model/LumoMod.h"

#include <gtest/gtest.h>

#include <random>

using namespace lumo;

namespace {

// What the index stands for: a walk of the tree in pre-order.
TLumoAttribute* FirstByWalk(const TLumoModel& AModel, const QString& AName) {
    TLumoAttribute* found = nullptr;
    AModel.ForEachAttribute([&](TLumoAttribute* att) {
        if (!found && att->Name() == AName)
            found = att;
    });
    return found;
}

TLumoAttribute* BasicByWalk(const TLumoModel& AModel, const QString& AName, int AOccurrence) {
    TLumoAttribute* found = nullptr;
    int seen = 0;
    AModel.ForEachAttribute([&](TLumoAttribute* att) {
        if (!found && att->IsBasic() && att->Name() == AName && seen++ == AOccurrence)
            found = att;
    });
    return found;
}

} // namespace

TEST(AttributeNameIndex, AnAttributeAppendedToAnEarlierParentComesFirst) {
    TLumoModel model;
    TAttributeNameIndex index;
    auto add = [&](TLumoAttribute* parent, const char* name) {
        auto* att = new TLumoAttribute(QString::fromLatin1(name));
        parent->AddAttribute(att);
        index.Added(att);
        return att;
    };
    TLumoAttribute* a = add(model.Root(), "A");
    TLumoAttribute* b = add(model.Root(), "B");
    TLumoAttribute* xb = add(b, "X");
    EXPECT_EQ(index.First(QStringLiteral("X")), xb);
    // Under A, which stands before B: first in pre-order although added last.
    TLumoAttribute* xa = add(a, "X");
    EXPECT_EQ(index.First(QStringLiteral("X")), xa);
    EXPECT_EQ(index.Basic(QStringLiteral("X"), 0), xa);
    EXPECT_EQ(index.Basic(QStringLiteral("X"), 1), xb);
    // An input makes A's X an aggregate: B's X is the only basic X left.
    add(xa, "Y");
    EXPECT_EQ(index.Basic(QStringLiteral("X"), 0), xb);
    EXPECT_EQ(index.Basic(QStringLiteral("X"), 1), nullptr);
    EXPECT_EQ(index.First(QStringLiteral("X")), xa);
    EXPECT_EQ(index.First(QStringLiteral("Z")), nullptr);
}

TEST(AttributeNameIndex, AgreesWithAWalkOfRandomTrees) {
    std::mt19937 rng(5);
    for (int round = 0; round < 20; ++round) {
        TLumoModel model;
        TAttributeNameIndex index;
        std::vector<TLumoAttribute*> all{model.Root()};
        const QStringList names = {"a", "b", "c", "d"};
        for (int k = 0; k < 60; ++k) {
            TLumoAttribute* parent = all[rng() % all.size()];
            auto* att = new TLumoAttribute(names[static_cast<int>(rng() % 4)]);
            parent->AddAttribute(att);
            index.Added(att);
            all.push_back(att);
            for (const QString& name : names) {
                ASSERT_EQ(index.First(name), FirstByWalk(model, name)) << round << " " << k;
                for (int n = 0; n < 4; ++n)
                    ASSERT_EQ(index.Basic(name, n), BasicByWalk(model, name, n))
                        << round << " " << k << " " << n;
            }
        }
    }
}
