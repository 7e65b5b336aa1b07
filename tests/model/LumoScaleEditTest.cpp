// Editing a scale: the working copies of the scale and of both functions, the option values
// that follow every value operation, and what Apply and an abandoned edit leave in the model.
#include "model/LumoScaleEdit.h"

#include "ModelBuilders.h"

#include <gtest/gtest.h>

#include <functional>

using namespace lumo;
using namespace lumo::test;

namespace {

/// Every rule of f as "args:low-high", with "+" when entered.
QStringList Rules(const TLumoFunction* f) {
    QStringList rules;
    for (int r = 0; r < f->Count(); ++r) {
        QString args;
        for (int v : f->ArgValues(r))
            args += QString::number(v);
        const TRuleValue v = f->RuleValue(r);
        rules << QStringLiteral("%1:%2-%3%4")
                     .arg(args)
                     .arg(v.Low)
                     .arg(v.High)
                     .arg(v.Entered ? "+" : "");
    }
    return rules;
}

QStringList Names(const TLumoDiscreteScale* s) {
    QStringList names;
    for (int i = 0; i < s->Count(); ++i)
        names << s->Names(i);
    return names;
}

/// "B" bad, "G" good, "V" neither, per value.
QString Categories(const TLumoScale* s) {
    QString text;
    for (int i = 0; i < s->Count(); ++i)
        text += s->IsBad(i) ? u'B' : s->IsGood(i) ? u'G' : u'V';
    return text;
}

/// P (3 values) over A and B (2 values); A has the values a, b, c and a function over X and Y
/// (2 values each). Consistency is off in both functions, so that non-entered rules show the
/// whole scale and entered ones stay as entered.
struct ScaleEditFixture {
    TLumoModel model;
    TLumoAttribute* P = AddAtt(model.Root(), "P", 3);
    TLumoAttribute* A = AddAtt(P, "A", 3);
    TLumoAttribute* B = AddAtt(P, "B", 2);
    TLumoAttribute* X = AddAtt(A, "X", 2);
    TLumoAttribute* Y = AddAtt(A, "Y", 2);

    ScaleEditFixture() {
        for (int i = 0; i < 3; ++i)
            A->DiscreteScale()->SetNames(i, QString(QChar(u'a' + i)));
        TLumoFunction* own = AddFunct(A);
        own->SetUseConsist(false);
        Enter(own, {0, 0}, 0);
        Enter(own, {0, 1}, 1);
        Enter(own, {1, 0}, 1, 2);
        Enter(own, {1, 1}, 2);
        own->UpdateFunction(false);
        TLumoFunction* parent = AddFunct(P);
        parent->SetUseConsist(false);
        Enter(parent, {0, 0}, 0);
        Enter(parent, {1, 0}, 1);
        Enter(parent, {2, 1}, 2);
        parent->UpdateFunction(false);
        for (int k = 0; k < OwnOptions.size(); ++k)
            A->SetOptVal(k, OwnOptions[k]);
    }

    const QStringList OwnOptions{"0", "1", "2", "02", "", "*"};
    const QStringList OwnRules{"00:0-0+", "01:1-1+", "10:1-2+", "11:2-2+"};
    const QStringList ParentRules{"00:0-0+", "01:0-2", "10:1-1+", "11:0-2", "20:0-2", "21:2-2+"};

    /// The model itself still holds what it held before the edit.
    void ExpectModelUnchanged() const {
        EXPECT_EQ(Names(A->DiscreteScale()), (QStringList{"a", "b", "c"}));
        EXPECT_EQ(Rules(A->Funct()), OwnRules);
        EXPECT_EQ(Rules(P->Funct()), ParentRules);
    }
};

} // namespace

TEST(ScaleEdit, EveryValueOperationMovesTheOptionValuesAndBothFunctionsAlong) {
    struct Case {
        const char* what;
        std::function<bool(TLumoScaleEdit&)> op;
        QStringList names;
        QStringList options;
        QStringList own;
        QStringList parent;
    } cases[] = {
        {"insert after the first value",
         [](TLumoScaleEdit& e) {
             e.InsertValue(1, "nova");
             return true;
         },
         {"a", "nova", "b", "c"},
         {"0", "2", "3", "03", "", "*"},
         {"00:0-0+", "01:2-2+", "10:2-3+", "11:3-3+"},
         // The rules that referred to b and c move along; the new value's rules are undefined.
         {"00:0-0+", "01:0-2", "10:0-2", "11:0-2", "20:1-1+", "21:0-2", "30:0-2", "31:2-2+"}},
        {"append",
         [](TLumoScaleEdit& e) {
             e.InsertValue(3, "nova");
             return true;
         },
         {"a", "b", "c", "nova"},
         {"0", "1", "2", "02", "", "*"},
         {"00:0-0+", "01:1-1+", "10:1-2+", "11:2-2+"},
         {"00:0-0+", "01:0-2", "10:1-1+", "11:0-2", "20:0-2", "21:2-2+", "30:0-2", "31:0-2"}},
        {"delete the middle value",
         [](TLumoScaleEdit& e) { return e.DeleteValue(1); },
         {"a", "c"},
         {"0", "", "1", "01", "", "*"},
         // Rules whose bound was b are no longer entered.
         {"00:0-0+", "01:0-1", "10:0-1", "11:1-1+"},
         {"00:0-0+", "01:0-2", "10:0-2", "11:2-2+"}},
        {"move the first value down",
         [](TLumoScaleEdit& e) { return e.MoveValueDown(0); },
         {"b", "a", "c"},
         {"1", "0", "2", "12", "", "*"},
         // {b, c} is no interval any more: widened and no longer entered.
         {"00:1-1+", "01:0-0+", "10:0-2", "11:2-2+"},
         {"00:1-1+", "01:0-2", "10:0-0+", "11:0-2", "20:0-2", "21:2-2+"}},
        {"move the last value up",
         [](TLumoScaleEdit& e) { return e.MoveValueUp(2); },
         {"a", "c", "b"},
         {"0", "2", "1", "01", "", "*"},
         {"00:0-0+", "01:2-2+", "10:1-2+", "11:1-1+"},
         {"00:0-0+", "01:0-2", "10:0-2", "11:2-2+", "20:1-1+", "21:0-2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScaleEditFixture fx;
        TLumoScaleEdit edit(fx.A);
        ASSERT_TRUE(c.op(edit));
        EXPECT_EQ(Names(edit.Scale()), c.names);
        EXPECT_EQ(fx.A->Options().Texts(), c.options) << "the option values change in place";
        EXPECT_EQ(Rules(edit.Funct()), c.own);
        EXPECT_EQ(Rules(edit.ParentFunct()), c.parent);
        fx.ExpectModelUnchanged();
    }
}

TEST(ScaleEdit, RefusedOperationsChangeNothing) {
    ScaleEditFixture fx;
    TLumoScaleEdit edit(fx.A);
    EXPECT_FALSE(edit.MoveValueUp(0));
    EXPECT_FALSE(edit.MoveValueDown(2));
    EXPECT_FALSE(edit.DeleteValue(3));
    ASSERT_TRUE(edit.DeleteValue(0));
    EXPECT_FALSE(edit.CanDeleteValue(0)) << "a scale keeps two values";
    EXPECT_FALSE(edit.DeleteValue(0));
    EXPECT_EQ(Names(edit.Scale()), (QStringList{"b", "c"}));
    EXPECT_THROW(edit.InsertValue(3, "x"), EListError);
    EXPECT_EQ(edit.Scale()->Count(), 2);
}

TEST(ScaleEdit, MovingAValueLeavesTheCategoriesWithThePositions) {
    ScaleEditFixture fx;
    TLumoScaleEdit edit(fx.A);
    ASSERT_EQ(Categories(edit.Scale()), "BVG");
    edit.MoveValueDown(0);
    EXPECT_EQ(Categories(edit.Scale()), "BVG");
    EXPECT_EQ(edit.Scale()->Names(0), "b") << "b now stands where the bad value stands";
}

TEST(ScaleEdit, AnEditThatIsNotAppliedPutsTheOptionValuesBack) {
    ScaleEditFixture fx;
    {
        TLumoScaleEdit edit(fx.A);
        edit.InsertValue(0, "x");
        edit.MoveValueDown(2);
        edit.DeleteValue(3);
        EXPECT_NE(fx.A->Options().Texts(), fx.OwnOptions);
    }
    EXPECT_EQ(fx.A->Options().Texts(), fx.OwnOptions);
    fx.ExpectModelUnchanged();
}

TEST(ScaleEdit, ApplyHandsTheCopiesToTheModel) {
    ScaleEditFixture fx;
    fx.model.SetDefaultScale(fx.A->DiscreteScale());
    TLumoScaleEdit edit(fx.A);
    edit.InsertValue(1, "nova");
    TLumoDiscreteScale* scale = edit.Scale();
    TLumoFunction* own = edit.Funct();
    TLumoFunction* parent = edit.ParentFunct();
    edit.Apply(fx.model, true);
    EXPECT_FALSE(edit.Active());
    EXPECT_EQ(fx.A->Scale(), scale);
    EXPECT_EQ(fx.A->Funct(), own);
    EXPECT_EQ(fx.P->Funct(), parent);
    EXPECT_EQ(fx.model.DefaultScale(), scale);
    EXPECT_EQ(Rules(fx.A->Funct()), (QStringList{"00:0-0+", "01:2-2+", "10:2-3+", "11:3-3+"}));
    EXPECT_EQ(fx.P->Funct()->Count(), 8);
    EXPECT_EQ(fx.A->Options().Texts(), (QStringList{"0", "2", "3", "03", "", "*"}));
}

TEST(ScaleEdit, ApplyForgetsADefaultScaleThatWasTheOldOne) {
    ScaleEditFixture fx;
    fx.model.SetDefaultScale(fx.A->DiscreteScale());
    TLumoScaleEdit edit(fx.A);
    edit.Apply(fx.model, false);
    EXPECT_EQ(fx.model.DefaultScale(), nullptr);

    // Another attribute's scale as the default stays.
    TLumoScaleEdit other(fx.B);
    fx.model.SetDefaultScale(fx.X->DiscreteScale());
    other.Apply(fx.model, false);
    EXPECT_EQ(fx.model.DefaultScale(), fx.X->DiscreteScale());
}

TEST(ScaleEdit, AnAttributeWithoutScaleGetsANewOneOfOneValue) {
    TLumoModel model;
    TLumoAttribute* a = AddAtt(model.Root(), "A", 0);
    TLumoScaleEdit edit(a);
    EXPECT_EQ(edit.OldScale(), nullptr);
    EXPECT_EQ(Names(edit.Scale()), QStringList{"nova vrednost"});
    EXPECT_EQ(edit.Funct(), nullptr);
    EXPECT_EQ(edit.ParentFunct(), nullptr);
    edit.InsertValue(1, "druga");
    edit.Apply(model, false);
    EXPECT_EQ(a->Scale()->Count(), 2);
}

TEST(ScaleEdit, TheFunctionCopiesDeriveOverTheWorkingScale) {
    // Consistency on: the non-entered rule (0,1) lies between the entered (0,0) and (1,1).
    ScaleEditFixture fx;
    TLumoFunction* f = fx.A->Funct();
    f->SetUseConsist(true);
    for (int r = 0; r < f->Count(); ++r)
        f->SetRuleEntered(r, false);
    Enter(f, {0, 0}, 0);
    Enter(f, {1, 1}, 2);
    f->UpdateFunction(false);
    ASSERT_EQ(Rules(f)[1], "01:0-2");
    TLumoScaleEdit edit(fx.A);
    edit.InsertValue(0, "x");
    // Derived over four values: up to the last one, not the old scale's last.
    EXPECT_EQ(Rules(edit.Funct()), (QStringList{"00:1-1+", "01:1-3", "10:1-3", "11:3-3+"}));
}

TEST(ScaleEdit, AnOrderChangeResetsTheCategoriesAndDueWeights) {
    ScaleEditFixture fx;
    TLumoScaleEdit edit(fx.A);
    ASSERT_FALSE(edit.Funct()->RecalcWeights());
    edit.SetOrder(ordDescending);
    EXPECT_EQ(Categories(edit.Scale()), "GVB");
    EXPECT_TRUE(edit.Funct()->RecalcWeights());
    EXPECT_TRUE(edit.ParentFunct()->RecalcWeights());
    edit.SetOrder(ordNone);
    EXPECT_EQ(Categories(edit.Scale()), "VVV");
    edit.MarkBad(1);
    EXPECT_EQ(Categories(edit.Scale()), "VVV") << "an unordered scale has no categories";
}

TEST(ScaleEdit, MarkingBadNeutralAndGood) {
    // Each step on a 5-value scale and the categories after it.
    struct Step {
        char mark;
        int value;
        const char* after;
    };
    const struct {
        TLumoOrder order;
        const char* start;
        std::vector<Step> steps;
    } cases[] = {
        {ordAscending,
         "BVVVG",
         {{'B', 2, "BBBVG"},
          {'G', 3, "BBBGG"},
          {'N', 2, "BBVGG"},
          // The good values lie above the neutral one: making the best value neutral leaves none.
          {'N', 4, "BBVVV"},
          {'N', 0, "VVVVV"}}},
        {ordDescending,
         "GVVVB",
         {{'B', 2, "GVBBB"}, {'G', 1, "GGBBB"}, {'N', 2, "GGVBB"}, {'N', 0, "VVVBB"}}},
    };
    for (const auto& c : cases) {
        TLumoModel model;
        TLumoAttribute* a = AddAtt(model.Root(), "A", 5, c.order);
        TLumoScaleEdit edit(a);
        EXPECT_EQ(Categories(edit.Scale()), c.start);
        for (const Step& s : c.steps) {
            if (s.mark == 'B')
                edit.MarkBad(s.value);
            else if (s.mark == 'G')
                edit.MarkGood(s.value);
            else
                edit.MarkNeutral(s.value);
            EXPECT_EQ(Categories(edit.Scale()), s.after) << c.order << " " << s.mark << s.value;
        }
    }
}
