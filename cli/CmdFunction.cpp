// lumo-cli function: exports, imports, shows as a rule string, summarises or weights the decision
// function of one attribute.
#include "cli/CliCommands.h"
#include "cli/CliModel.h"
#include "cli/CliModelFiles.h"
#include "cli/CliSupport.h"
#include "cli/LossyTexts.h"
#include "cli/UsageError.h"

#include "base/Encoding.h"
#include "model/FunctionSummary.h"
#include "model/FunctionText.h"
#include "model/LumoAttribute.h"
#include "model/LumoFunction.h"
#include "model/LumoModel.h"

#include <cstdio>

namespace lumo::cli {

namespace {

// An empty string means the option was not given. Values and Format left empty keep the model's
// own settings, and so does setting neither All nor Entered.
struct TFunctionArgs {
    std::string Model;
    std::string From;
    std::string Attribute;
    std::string ExportFile;
    std::string ImportFile;
    std::string Out;
    bool Rules = false;
    bool Status = false;
    bool Weights = false;
    std::string Values;
    bool All = false;
    bool Entered = false;
    std::string Format;
};

// At most this many skipped lines are named one by one.
constexpr int SkippedShown = 10;

// Overrides the model's function settings only where the command line asks. --entered sets
// FncDataAll to false, --all sets it to true, and neither leaves it alone. An empty Format or
// Values keeps the model's interval and value forms.
void ApplySettings(const TFunctionArgs& AArgs, TLumoSettings& ASettings) {
    if (AArgs.Values == "zero")
        ASettings.SetFncDataType(odtZero);
    else if (AArgs.Values == "one")
        ASettings.SetFncDataType(odtOne);
    else if (AArgs.Values == "text")
        ASettings.SetFncDataType(odtText);
    if (AArgs.All || AArgs.Entered)
        ASettings.SetFncDataAll(AArgs.All);
    if (AArgs.Format == "tab")
        ASettings.SetFncFormatType(fftTab);
    else if (AArgs.Format == "col")
        ASettings.SetFncFormatType(fftCol);
    else if (AArgs.Format == "sgn")
        ASettings.SetFncFormatType(fftSgn);
}

// Throws ELumoError naming the attribute when it has no function. Export, rules, status and
// weights all go through it, so none of them dereferences a null function.
TLumoFunction& NeedFunction(const TLumoAttribute* AAtt) {
    if (AAtt->Funct() == nullptr)
        throw ELumoError(QStringLiteral("The attribute \"%1\" has no function").arg(AAtt->Name()));
    return *AAtt->Funct();
}

void PrintLines(const QStringList& ALines) {
    for (const QString& line : ALines)
        PrintOut(line + u'\n');
}

// Loads rule lines into the attribute's function, creating the function first if needed, and
// leaves the model modified and re-evaluated. A file from which no rule is read throws before
// anything else is changed beyond a newly created function.
void ImportFunction(TLumoModel& AModel, TLumoAttribute* AAtt, const QString& AFileName,
                    bool AModelToStdout) {
    // A basic attribute, or one that cannot create a function, is refused. Any other attribute
    // without a function gets an empty one to load into.
    if (AAtt->Funct() == nullptr) {
        if (AAtt->IsBasic() || !AAtt->CanCreateFunction())
            throw ELumoError(
                QStringLiteral("The attribute \"%1\" cannot have a function").arg(AAtt->Name()));
        AAtt->CreateFunct();
    }
    TLumoFunction& f = *AAtt->Funct();
    // The encoding is detected by DecodeText (Auto), so the file may be in UTF-8 or the 8-bit code
    // page.
    const QStringList lines = SplitLines(DecodeText(ReadInput(AFileName), TTextEncoding::Auto));
    int loaded = 0;
    int changed = 0;
    intarray skipped;
    // skipped receives 0-based line indices, shown below as 1-based. For example, 14 skipped lines
    // print warnings for the first 10 and then "4 more lines skipped".
    f.LoadFromStringList(lines, AModel.Settings(), loaded, changed, &skipped);
    for (size_t i = 0; i < skipped.size() && i < SkippedShown; ++i)
        PrintError(QStringLiteral("warning: %1, line %2: not a rule of the function; skipped")
                       .arg(AFileName)
                       .arg(skipped[i] + 1));
    if (skipped.size() > SkippedShown)
        PrintError(QStringLiteral("warning: %1: %2 more lines skipped")
                       .arg(AFileName)
                       .arg(skipped.size() - SkippedShown));
    // Nothing to import is a mistake (a wrong file, a wrong attribute): no model is written.
    if (loaded == 0)
        throw ELumoError(
            QStringLiteral("%1: no rule was read; the model was not written").arg(AFileName));
    // The message is built from the loaded and changed counts. With -o - the model occupies
    // standard output, so the message goes to stderr instead.
    const QString report = FunctionImportMessage(loaded, changed);
    // A model written to standard output keeps standard output to itself.
    if (AModelToStdout)
        std::fprintf(stderr, "%s\n", report.toUtf8().constData());
    else
        PrintOut(report + u'\n');
    // These calls run only after at least one rule was read, and before RunFunction writes the
    // model with WriteModel.
    f.UpdateFunction(false);
    AModel.Modify();
    AModel.Evaluation();
}

// All usage checks run before the model is read. At least one action must be given, --import needs
// -o, standard input cannot feed both the model and the rules, and -o - cannot share standard
// output with printed text.
void RunFunction(const TFunctionArgs& AArgs) {
    if (AArgs.ExportFile.empty() && AArgs.ImportFile.empty() && !AArgs.Rules && !AArgs.Status &&
        !AArgs.Weights)
        throw EUsageError(
            QStringLiteral("function: give --export, --import, --rules, --status or --weights"));
    if (!AArgs.ImportFile.empty() && AArgs.Out.empty())
        throw EUsageError(QStringLiteral("function: --import needs -o OUT"));
    const QString modelName = QString::fromStdString(AArgs.Model);
    const QString exportFile = QString::fromStdString(AArgs.ExportFile);
    const QString importFile = QString::fromStdString(AArgs.ImportFile);
    const QString out = QString::fromStdString(AArgs.Out);
    if (IsStdStream(modelName) && IsStdStream(importFile))
        throw EUsageError(QStringLiteral(
            "the model and the rules to import cannot both come from standard input (-)"));
    // For example, "--import r.txt -o - --rules" is refused because the model and the rule string
    // would mix on standard output.
    if (IsStdStream(out) &&
        (IsStdStream(exportFile) || AArgs.Rules || AArgs.Status || AArgs.Weights))
        throw EUsageError(QStringLiteral("the model written with -o - keeps standard output to "
                                         "itself: write it to a file"));
    // SameFile is consulted only when both --export and a file -o are named. An -o of - never
    // collides with an exported file.
    if (!exportFile.isEmpty() && !out.isEmpty() && !IsStdStream(out) && SameFile(exportFile, out))
        throw EUsageError(
            QStringLiteral("--export and -o name the same file \"%1\"").arg(exportFile));
    const QString outName = QString::fromStdString(AArgs.Out);
    // WriteModel runs only after --import, which requires -o, so the mfLmo fallback is never what
    // gets written.
    const TModelFormat outFormat = AArgs.Out.empty() ? mfLmo : OutputModelFormat(outName);
    TLoadedModel loaded =
        ReadModel(QString::fromStdString(AArgs.Model), QString::fromStdString(AArgs.From));
    TLumoModel& model = *loaded.Model;
    ApplySettings(AArgs, model.Settings());
    TLumoAttribute* att = FindAttribute(model, QString::fromStdString(AArgs.Attribute));

    // The actions run in a fixed order: export, then import with the model write, then rules,
    // status and weights. An export therefore shows the function before the import changes it, and
    // the printed texts show it after.
    if (!AArgs.ExportFile.empty()) {
        const TLumoFunction& f = NeedFunction(att);
        const QString fileName = QString::fromStdString(AArgs.ExportFile);
        // Export to standard output just prints the lines. A file is first checked with
        // WarnLossyTexts for attribute and value names in the joined text, then written by
        // SaveToFile.
        if (IsStdStream(fileName)) {
            QStringList lines;
            f.SaveToStringList(lines, model.Settings());
            PrintLines(lines);
        } else {
            QStringList lines;
            f.SaveToStringList(lines, model.Settings());
            TLossyScope scope;
            scope.Kinds = tkAttNames | tkValueNames;
            scope.Output = lines.join(u'\n');
            WarnLossyTexts(model, scope, fileName);
            f.SaveToFile(fileName, model.Settings());
        }
    }
    if (!AArgs.ImportFile.empty()) {
        // Passes whether -o is standard output, so that ImportFunction can keep its message off
        // it.
        ImportFunction(model, att, QString::fromStdString(AArgs.ImportFile),
                       IsStdStream(QString::fromStdString(AArgs.Out)));
        WriteModel(model, outName, outFormat);
    }
    if (AArgs.Rules)
        PrintOut(NeedFunction(att).GetAsRuleString() + u'\n');
    if (AArgs.Status)
        PrintLines(FunctionStatusText(NeedFunction(att)));
    if (AArgs.Weights)
        PrintLines(FunctionWeightsText(NeedFunction(att)));
}

} // namespace

void RegisterFunction(CLI::App& AApp, int& AStatus) {
    CLI::App* sub = AApp.add_subcommand(
        "function", "Export, import, summarise or weight one decision function");
    auto args = std::make_shared<TFunctionArgs>();
    AddModelInput(sub, args->Model, args->From);
    sub->add_option("ATTRIBUTE", args->Attribute, "Attribute: a name or a /-path of names")
        ->required();
    sub->add_option("--export", args->ExportFile,
                    "Write the function's decision-rule text (- for standard output)");
    sub->add_option("--import", args->ImportFile,
                    "Read a decision-rule text into the function (- for standard input)");
    sub->add_option("-o,--output", args->Out,
                    "Model file written after --import; the extension chooses the format as for "
                    "convert (- for a native model on standard output)");
    sub->add_flag("--rules", args->Rules, "Print the function's compact rule string");
    sub->add_flag("--status", args->Status, "Print the function's summary, status and report");
    sub->add_flag("--weights", args->Weights, "Print the inputs' actual weights");
    sub->add_option("--values", args->Values, "How values are written: zero, one or text")
        ->check(CLI::IsMember({"zero", "one", "text"}));
    auto* all = sub->add_flag("--all", args->All, "Export every rule");
    auto* entered = sub->add_flag("--entered", args->Entered, "Export only the entered rules");
    all->excludes(entered);
    sub->add_option("--format", args->Format, "How value intervals are written: tab, col or sgn")
        ->check(CLI::IsMember({"tab", "col", "sgn"}));
    sub->callback([args, &AStatus] {
        RunFunction(*args);
        AStatus = exitOk;
    });
}

} // namespace lumo::cli
