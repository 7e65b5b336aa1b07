// lumo-cli function: exports, imports, shows as a rule string, summarises or weights the decision
// function of one attribute.
#include "cli/CliCommands.h"
#include "cli/CliModel.h"
#include "cli/CliModelFiles.h"
#include "cli/CliSupport.h"

#include "base/Encoding.h"
#include "model/FunctionSummary.h"
#include "model/FunctionText.h"
#include "model/LumoAttribute.h"
#include "model/LumoFunction.h"
#include "model/LumoModel.h"

#include <cstdio>

namespace lumo::cli {

namespace {

struct FunctionArgs {
    std::string model;
    std::string attribute;
    std::string exportFile;
    std::string importFile;
    std::string out;
    bool rules = false;
    bool status = false;
    bool weights = false;
    std::string values;
    bool all = false;
    bool entered = false;
    std::string format;
};

// At most this many skipped lines are named one by one.
constexpr int kSkippedShown = 10;

void ApplySettings(const FunctionArgs& a, TLumoSettings& s) {
    if (a.values == "zero")
        s.SetFncDataType(odtZero);
    else if (a.values == "one")
        s.SetFncDataType(odtOne);
    else if (a.values == "text")
        s.SetFncDataType(odtText);
    if (a.all || a.entered)
        s.SetFncDataAll(a.all);
    if (a.format == "tab")
        s.SetFncFormatType(fftTab);
    else if (a.format == "col")
        s.SetFncFormatType(fftCol);
    else if (a.format == "sgn")
        s.SetFncFormatType(fftSgn);
}

TLumoFunction& NeedFunction(const TLumoAttribute* att) {
    if (att->Funct() == nullptr)
        throw ELumoError(QStringLiteral("The attribute \"%1\" has no function").arg(att->Name()));
    return *att->Funct();
}

void PrintLines(const QStringList& lines) {
    for (const QString& line : lines)
        PrintOut(line + u'\n');
}

void ImportFunction(TLumoModel& model, TLumoAttribute* att, const QString& fileName,
                    bool modelToStdout) {
    if (att->Funct() == nullptr) {
        if (att->IsBasic() || !att->CanCreateFunction())
            throw ELumoError(
                QStringLiteral("The attribute \"%1\" cannot have a function").arg(att->Name()));
        att->CreateFunct();
    }
    TLumoFunction& f = *att->Funct();
    const QStringList lines = SplitLines(DecodeText(ReadInput(fileName), TTextEncoding::Auto));
    int loaded = 0;
    int changed = 0;
    intarray skipped;
    f.LoadFromStringList(lines, model.Settings(), loaded, changed, &skipped);
    for (size_t i = 0; i < skipped.size() && i < kSkippedShown; ++i)
        PrintError(QStringLiteral("warning: %1, line %2: not a rule of the function; skipped")
                       .arg(fileName)
                       .arg(skipped[i] + 1));
    if (skipped.size() > kSkippedShown)
        PrintError(QStringLiteral("warning: %1: %2 more lines skipped")
                       .arg(fileName)
                       .arg(skipped.size() - kSkippedShown));
    if (loaded == 0)
        PrintError(QStringLiteral("warning: %1: no rule was read").arg(fileName));
    const QString report = FunctionImportMessage(loaded, changed);
    // A model written to standard output keeps standard output to itself.
    if (modelToStdout)
        std::fprintf(stderr, "%s\n", report.toUtf8().constData());
    else
        PrintOut(report + u'\n');
    f.UpdateFunction(false);
    model.Modify();
    model.Evaluation();
}

void RunFunction(const FunctionArgs& a) {
    if (a.exportFile.empty() && a.importFile.empty() && !a.rules && !a.status && !a.weights)
        throw UsageError(
            QStringLiteral("function: give --export, --import, --rules, --status or --weights"));
    if (!a.importFile.empty() && a.out.empty())
        throw UsageError(QStringLiteral("function: --import needs -o OUT"));
    TLoadedModel loaded = ReadModel(QString::fromStdString(a.model));
    TLumoModel& model = *loaded.Model;
    ApplySettings(a, model.Settings());
    TLumoAttribute* att = FindAttribute(model, QString::fromStdString(a.attribute));

    if (!a.exportFile.empty()) {
        const TLumoFunction& f = NeedFunction(att);
        const QString fileName = QString::fromStdString(a.exportFile);
        if (IsStdStream(fileName)) {
            QStringList lines;
            f.SaveToStringList(lines, model.Settings());
            PrintLines(lines);
        } else {
            f.SaveToFile(fileName, model.Settings());
        }
    }
    if (!a.importFile.empty()) {
        ImportFunction(model, att, QString::fromStdString(a.importFile),
                       IsStdStream(QString::fromStdString(a.out)));
        WriteModel(model, QString::fromStdString(a.out), mfLmo);
    }
    if (a.rules)
        PrintOut(NeedFunction(att).GetAsRuleString() + u'\n');
    if (a.status)
        PrintLines(FunctionStatusText(NeedFunction(att)));
    if (a.weights)
        PrintLines(FunctionWeightsText(NeedFunction(att)));
}

} // namespace

void RegisterFunction(CLI::App& app, int& status) {
    CLI::App* sub =
        app.add_subcommand("function", "Export, import, summarise or weight one decision function");
    auto args = std::make_shared<FunctionArgs>();
    sub->add_option("MODEL", args->model, "Model file (- for standard input)")->required();
    sub->add_option("ATTRIBUTE", args->attribute, "Attribute: a name or a /-path of names")
        ->required();
    sub->add_option("--export", args->exportFile,
                    "Write the function's decision-rule text (- for standard output)");
    sub->add_option("--import", args->importFile,
                    "Read a decision-rule text into the function (- for standard input)");
    sub->add_option("-o,--output", args->out, "Native model file written after --import");
    sub->add_flag("--rules", args->rules, "Print the function's compact rule string");
    sub->add_flag("--status", args->status, "Print the function's summary, status and report");
    sub->add_flag("--weights", args->weights, "Print the inputs' actual weights");
    sub->add_option("--values", args->values, "How values are written: zero, one or text")
        ->check(CLI::IsMember({"zero", "one", "text"}));
    auto* all = sub->add_flag("--all", args->all, "Export every rule");
    auto* entered = sub->add_flag("--entered", args->entered, "Export only the entered rules");
    all->excludes(entered);
    sub->add_option("--format", args->format, "How value intervals are written: tab, col or sgn")
        ->check(CLI::IsMember({"tab", "col", "sgn"}));
    sub->callback([args, &status] {
        RunFunction(*args);
        status = ExitOk;
    });
}

} // namespace lumo::cli
