#pragma once
// The model and the helpers the option page and evaluation page tests share.

#include "TestAsker.h"
#include "TestModelFiles.h"
#include "ui/frame/MainForm.h"
#include "ui/modelwindow/EvaluationPage.h"
#include "ui/modelwindow/ModelForm.h"
#include "ui/modelwindow/OptionsPage.h"
#include "ui/modelwindow/ValueGrid.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <initializer_list>

namespace lumo::ui::test {

inline TLumoAttribute* AddNamed(TLumoAttribute* AParent, const QString& AName,
                                std::initializer_list<const char*> AValues) {
    auto* att = new TLumoAttribute(AName);
    auto scale = std::make_unique<TLumoDiscreteScale>();
    for (const char* v : AValues)
        scale->AddValue(QString::fromUtf8(v));
    scale->DefaultCategory(); // the first value bad, the last good
    att->SetScale(std::move(scale));
    AParent->AddAttribute(att);
    return att;
}

/// The lower of the two inputs' values on every rule.
inline void MinFunction(TLumoAttribute* AAtt) {
    auto f = std::make_unique<TLumoFunction>();
    f->SetAttribute(AAtt);
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            f->SetRuleValue(f->RuleIndex(intarray{a, b}), {std::min(a, b), std::min(a, b), true});
    AAtt->SetFunct(std::move(f));
}

/// Linking on; Avto = min(Cena, Tehnika), Tehnika = min(Varnost, Udobje); Stroški (no function)
/// over a second Cena, to which the first Cena is linked. Every scale has three values, the
/// first bad and the last good. Options A, B, C.
///
///   rows of the option grid:     Varnost, Udobje, Cena (the second)
///   rows of the evaluation grid: Avto, Cena (linked), Tehnika, Varnost, Udobje, Stroški, Cena
inline void BuildCar(TLumoModel& AModel) {
    AModel.Settings().SetLinking(true);
    TLumoAttribute* avto =
        AddNamed(AModel.Root(), QStringLiteral("Avto"), {"slab", "dober", "odličen"});
    AddNamed(avto, QStringLiteral("Cena"), {"visoka", "srednja", "nizka"});
    TLumoAttribute* tech = AddNamed(avto, QStringLiteral("Tehnika"), {"slaba", "srednja", "dobra"});
    TLumoAttribute* varnost =
        AddNamed(tech, QStringLiteral("Varnost"), {"nizka", "srednja", "visoka"});
    TLumoAttribute* udobje =
        AddNamed(tech, QStringLiteral("Udobje"), {"malo", "srednje", "veliko"});
    MinFunction(tech);
    MinFunction(avto);
    TLumoAttribute* cost = AddNamed(AModel.Root(), QStringLiteral("Stroški"), {"1", "2", "3"});
    TLumoAttribute* cena = AddNamed(cost, QStringLiteral("Cena"), {"visoka", "srednja", "nizka"});
    const char* values[3][3] = {{"2", "2", "1"}, {"0", "1", "2"}, {"1", "", "2"}};
    for (int k = 0; k < 3; ++k) {
        AModel.AddOption(QString(QChar(u'A' + k)));
        varnost->SetOptVal(k, QString::fromLatin1(values[k][0]));
        udobje->SetOptVal(k, QString::fromLatin1(values[k][1]));
        cena->SetOptVal(k, QString::fromLatin1(values[k][2]));
    }
    AModel.Modify();
    AModel.Evaluation();
}

class OptionPagesTest : public ::testing::Test {
protected:
    /// A window whose model BuildCar made, read through the load path.
    TModelForm* OpenCar() {
        files->Builder = BuildCar;
        const QString path = dir.filePath(QStringLiteral("avto.lmo"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        return qobject_cast<TModelForm*>(frame.OpenModel(path));
    }
    TModelForm* OpenNew() { return qobject_cast<TModelForm*>(frame.OpenModel(QString())); }

    static TLumoAttribute* Att(TModelForm* AForm, const QString& AName) {
        return AForm->Model()->AttributeByName(AName);
    }
    /// The basic attribute of row ARow of the option grid.
    static TLumoAttribute* Basic(TModelForm* AForm, int ARow) {
        return AForm->BasicList().Objects(ARow);
    }
    static bool Trigger(TModelForm* AForm, const char* AName) {
        QAction* a = AForm->Action(QString::fromUtf8(AName));
        EXPECT_NE(a, nullptr) << AName;
        if (a == nullptr || !a->isEnabled())
            return false;
        a->trigger();
        return true;
    }
    static bool Enabled(TModelForm* AForm, const char* AName) {
        return AForm->Action(QString::fromUtf8(AName))->isEnabled();
    }
    static QStringList OptionNames(TModelForm* AForm) { return AForm->Model()->Options().Texts(); }
    /// Every option's value on an attribute, in option order.
    static QStringList Values(const TLumoAttribute* AAtt, int ACount) {
        QStringList values;
        for (int k = 0; k < ACount; ++k)
            values << AAtt->OptVal(k);
        return values;
    }

    TAskerScope asker;
    QTemporaryDir dir;
    TMainForm frame;
    TTestModelFiles* files = InstallTestFiles(frame);
};

} // namespace lumo::ui::test
