/*
 * Builds detached deep copies of attributes and models, and a file service whose snapshots are
 * such copies, kept in a map under increasing ids. Each load and save appends a line to Calls. The
 * three model loads fill the model through Builder, or add one attribute named "Prebrani" when no
 * Builder is set, and they raise ELumoError when the name ends with FailLoad. Those loads and the
 * native and Orva saves clear the model's modified flag.
 */
#pragma once
// A file layer for the GUI tests: deep copies in memory stand in for the native text form, and
// the file operations record what they were asked and write a one-line marker file.

#include "model/LumoAttribute.h"
#include "model/LumoFunction.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"
#include "ui/common/ModelFileService.h"
#include "ui/frame/MainForm.h"
#include "xml/XmlForm.h"

#include <QFile>
#include <QStringList>
#include <map>

namespace lumo::ui::test {

/// A detached deep copy of a subtree: names, descriptions, scales, functions, option values.
inline std::unique_ptr<TLumoAttribute> CloneAttribute(const TLumoAttribute* AAtt) {
    auto copy = std::make_unique<TLumoAttribute>(AAtt->Name(), AAtt->Description());
    // The scale is copied into a new discrete scale, first its object data and then its scale
    // data.
    if (const TLumoScale* scale = AAtt->Scale()) {
        auto s = std::make_unique<TLumoDiscreteScale>();
        s->AssignObject(scale);
        s->AssignScale(scale);
        copy->SetScale(std::move(s));
    }
    // Inputs are cloned recursively before the function is built, and the function is tied to the
    // copy before its rules are filled.
    for (int i = 0; i < AAtt->InpCount(); ++i)
        copy->AddAttribute(CloneAttribute(AAtt->Inputs(i)));
    for (int k = 0; k < AAtt->OptionCount(); ++k)
        copy->SetOptVal(k, AAtt->OptVal(k));
    if (const TLumoFunction* f = AAtt->Funct()) {
        auto g = std::make_unique<TLumoFunction>();
        g->SetAttribute(copy.get());
        // The loop stops at the smaller rule count, so rules the new function does not have are
        // dropped.
        for (int r = 0; r < f->Count() && r < g->Count(); ++r)
            g->SetRuleValue(r, f->RuleValue(r));
        g->SetDescription(f->Description());
        copy->SetFunct(std::move(g));
    }
    return copy;
}

inline std::unique_ptr<TLumoModel> CloneModel(const TLumoModel& AModel) {
    auto copy = std::make_unique<TLumoModel>();
    copy->AssignObject(&AModel);
    copy->Settings().Assign(AModel.Settings());
    for (int i = 0; i < AModel.OptCount(); ++i)
        copy->AddOption(AModel.Options().Strings(i));
    for (int i = 0; i < AModel.Root()->InpCount(); ++i)
        copy->Root()->AddAttribute(CloneAttribute(AModel.Root()->Inputs(i)));
    // Clearing the flag lets a snapshot or restored copy start unmodified, even though the adding
    // steps above ran on it.
    copy->SetModified(false);
    return copy;
}

class TTestModelFiles : public TModelFileService {
public:
    QStringList Calls;
    QString FailLoad; // loading a file whose name ends so raises
    int FunctionChanged = 0;
    int FunctionLoaded = 0;
    QString LifWarning;
    /// What loading builds: a model to copy into the window's model.
    std::function<void(TLumoModel&)> Builder;

    TModelSnapshot TakeSnapshot(const TLumoModel& AModel, const TModelSnapshot*) override {
        // Ids count up from 0; the snapshot's structure holds "snapshot" and the id, and
        // RestoreSnapshot reads the id back from index 1.
        const int id = FNext++;
        FSnapshots[id] = CloneModel(AModel);
        return TModelSnapshot({QStringLiteral("snapshot"), QString::number(id)});
    }
    std::unique_ptr<TLumoModel> RestoreSnapshot(const TModelSnapshot& ASnapshot) override {
        // map::at throws for an unknown id; each restore returns a fresh clone, so the same
        // snapshot can be restored again.
        return CloneModel(*FSnapshots.at(ASnapshot.Structure().value(1).toInt()));
    }
    std::unique_ptr<TLumoAttribute> CloneSubtree(TLumoModel&, const TLumoAttribute* AAtt) override {
        return CloneAttribute(AAtt);
    }
    /// The form that native files read by this layer report.
    TXmlForm ReadForm = xfUtf8;
    TXmlForm LoadFromFile(TLumoModel& AModel, const QString& FN) override {
        Load("native", AModel, FN);
        return ReadForm;
    }
    void LoadFromOrvaFile(TLumoModel& AModel, const QString& FN) override {
        Load("orva", AModel, FN);
    }
    void LoadFromLifFile(TLumoModel& AModel, const QString& FN, QString& AWarn) override {
        Load("lif", AModel, FN);
        AWarn = LifWarning;
    }
    void SaveToFile(TLumoModel& AModel, const QString& FN, TXmlForm AForm) override {
        // xf8Bit writes the plain header, and every other form writes the UTF-8 header.
        Write(QStringLiteral("native ") + (AForm == xf8Bit ? XmlHeaderPlain : XmlHeaderUtf8), FN);
        AModel.SetModified(false);
    }
    void SaveToOrvaFile(TLumoModel& AModel, const QString& FN) override {
        Write(QStringLiteral("orva"), FN);
        AModel.SetModified(false);
    }
    void SaveToLIFFile(TLumoModel&, const QString& FN) override {
        Write(QStringLiteral("lif"), FN);
    }
    void SaveToJSFile(TLumoModel&, const QString& FN) override { Write(QStringLiteral("js"), FN); }
    void SaveToGMLFile(TLumoModel&, const QString& FN) override {
        Write(QStringLiteral("gml"), FN);
    }
    void SaveTreeToTabFile(TLumoModel&, const QString& FN) override {
        Write(QStringLiteral("tab"), FN);
    }
    void SaveOptions(TLumoModel&, const QString& FN, bool ACsv) override {
        Write(ACsv ? QStringLiteral("options csv") : QStringLiteral("options tab"), FN);
    }
    // No file is read; the call is recorded and one option, "Uvožena", is added.
    void LoadOptions(TLumoModel& AModel, const QString& FN, bool ACsv) override {
        Calls << (ACsv ? QStringLiteral("load options csv ")
                       : QStringLiteral("load options tab ")) +
                     FN;
        AModel.AddOption(QStringLiteral("Uvožena"));
    }
    void SaveFunction(TLumoModel&, TLumoFunction&, const QString& FN) override {
        Write(QStringLiteral("function"), FN);
    }
    void LoadFunction(TLumoModel&, TLumoFunction& AFunct, const QString& FN, int& AChanged,
                      int& ALoaded) override {
        Calls << QStringLiteral("load function ") + FN;
        AChanged = FunctionChanged;
        ALoaded = FunctionLoaded;
        // The function reports the configured counts, and when it has rules, rule 0 is set to {0,
        // 0, true}.
        if (AFunct.Count() > 0)
            AFunct.SetRuleValue(0, {0, 0, true});
    }

private:
    void Load(const char* AKind, TLumoModel& AModel, const QString& FN) {
        Calls << QStringLiteral("load %1 %2").arg(QString::fromUtf8(AKind), FN);
        // An empty FailLoad turns failure off; the call is already in Calls when the error is
        // raised.
        if (!FailLoad.isEmpty() && FN.endsWith(FailLoad))
            throw ELumoError(QStringLiteral("Nepoznan format datoteke \"%1\"").arg(FN));
        if (Builder)
            Builder(AModel);
        else
            AModel.Root()->AddAttribute(new TLumoAttribute(QStringLiteral("Prebrani")));
        AModel.SetModified(false);
    }
    void Write(const QString& AKind, const QString& FN) {
        Calls << AKind + QStringLiteral(" ") + FN;
        QFile f(FN);
        // When the file cannot be opened, ELumoError is raised after the call has been recorded.
        if (!f.open(QIODevice::WriteOnly))
            throw ELumoError(QStringLiteral("Cannot write %1").arg(FN));
        f.write(AKind.toUtf8());
    }
    std::map<int, std::unique_ptr<TLumoModel>> FSnapshots;
    int FNext = 0;
};

/// Installs a TTestModelFiles for the lifetime of the object.
/// Gives AFrame a TTestModelFiles and returns it (owned by the frame).
inline TTestModelFiles* InstallTestFiles(TMainForm& AFrame) {
    // The frame takes ownership, so the returned pointer is valid only while the frame lives.
    auto files = std::make_unique<TTestModelFiles>();
    TTestModelFiles* result = files.get();
    AFrame.SetFileService(std::move(files));
    return result;
}

} // namespace lumo::ui::test
