// lumo-cli evaluate: imports an option table into a model (optionally), evaluates every option and
// writes the option table of the evaluated model, as a table or as JSON. Without --save the table
// is handled in parts of options, so that tables of millions of options stream through.
#include "cli/CliCommands.h"
#include "cli/CliModel.h"
#include "cli/CliModelFiles.h"
#include "cli/CliSupport.h"
#include "cli/LossyTexts.h"
#include "cli/OptionTap.h"
#include "cli/ProgressBar.h"
#include "cli/StreamOutput.h"
#include "cli/UsageError.h"

#include "base/Encoding.h"
#include "base/Errors.h"
#include "base/FileBytes.h"
#include "model/LumoAttribute.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"
#include "model/OptionBatch.h"
#include "model/OptionJsonWriter.h"
#include "model/OptionStream.h"
#include "model/OptionTable.h"

#include <functional>

namespace lumo::cli {

namespace {

struct TEvaluateArgs {
    std::string Model;
    std::string From;
    std::string Options;
    bool Csv = false;
    bool Replace = false;
    std::string Values;
    bool All = false;
    bool Basic = false;
    bool Transpose = false;
    bool NoTranspose = false;
    bool Levels = false;
    bool NoLevels = false;
    bool Json = false;
    std::string Format;
    std::string Out;
    std::string Save;
};

void ApplySettings(const TEvaluateArgs& AArgs, TLumoSettings& ASettings) {
    if (AArgs.Values == "zero")
        ASettings.SetOptDataType(odtZero);
    else if (AArgs.Values == "one")
        ASettings.SetOptDataType(odtOne);
    else if (AArgs.Values == "text")
        ASettings.SetOptDataType(odtText);
    if (AArgs.All || AArgs.Basic)
        ASettings.SetOptDataAll(AArgs.All);
    if (AArgs.Transpose || AArgs.NoTranspose)
        ASettings.SetOptTranspose(AArgs.Transpose);
    if (AArgs.Levels || AArgs.NoLevels)
        ASettings.SetOptLevels(AArgs.Levels);
}

// Refuses a command line whose streams or files collide: two readers of standard input, two
// writers of standard output, or the table and the model written to one file.
void CheckStreams(const TEvaluateArgs& AArgs) {
    const QString model = QString::fromStdString(AArgs.Model);
    const QString options = QString::fromStdString(AArgs.Options);
    const QString out = AArgs.Out.empty() ? QStringLiteral("-") : QString::fromStdString(AArgs.Out);
    const QString save = QString::fromStdString(AArgs.Save);
    if (IsStdStream(model) && IsStdStream(options))
        throw EUsageError(QStringLiteral(
            "the model and the option table cannot both come from standard input (-)"));
    if (!save.isEmpty() && SameFile(save, out))
        throw EUsageError(
            IsStdStream(save)
                ? QStringLiteral("--save - and the option table would both go to standard output: "
                                 "give -o FILE or --save FILE")
                : QStringLiteral("--save and -o name the same file \"%1\"").arg(save));
}

// A name from a table in quotes, as a message gives it: a long one (a whole line read as one
// cell, with the other separator) is cut after 60 characters, and its length told.
QString QuotedName(const QString& AName) {
    constexpr qsizetype Most = 60;
    qsizetype characters = 0;
    qsizetype cut = AName.size(); // where the first character past Most starts
    for (qsizetype i = 0; i < AName.size(); ++i) {
        // The second half of a character beyond the Basic Multilingual Plane.
        if (AName[i].isLowSurrogate() && i > 0 && AName[i - 1].isHighSurrogate())
            continue;
        if (characters++ == Most)
            cut = i;
    }
    if (characters <= Most)
        return u'"' + AName + u'"';
    return QStringLiteral("\"%1…\" (%2 characters)").arg(AName.left(cut)).arg(characters);
}

// The batch evaluation of a table, when the table suits it: true when the output is written
// (not yet committed). False leaves the output empty for the general reader. AAttributes gets
// the table's attribute names when the batch has read them.
bool EvaluateBatch(const TEvaluateArgs& AArgs, TLumoModel& AModel, const QByteArray& ATable,
                   TStreamOutput& AOutput, TProgressBar& AProgress, TLossyTexts* ALossy,
                   const std::function<void(const QStringList&)>& AAttributes) {
    TOptionBatchSettings batch;
    batch.Csv = AArgs.Csv;
    batch.SaveAll = AArgs.Replace;
    batch.Json = AArgs.Json;
    batch.Encoding = AOutput.ToFile() ? TTextEncoding::EightBit : TTextEncoding::Utf8;
    batch.LineEnd = AOutput.ToFile() ? QStringLiteral("\r\n") : QStringLiteral("\n");
    batch.Attributes = AAttributes;
    batch.Progress = [&AProgress](qint64 ADone, qint64 ATotal) {
        AProgress.SetTotal(ATotal);
        AProgress.Step(ADone);
    };
    // A new file takes the output as it comes (it replaces the old one only when complete);
    // standard output gets it whole at the end. Either can drop what it got when the table
    // turns out to be one for the general reader; a device or FIFO cannot.
    batch.Rewindable = !AOutput.ToFile() || AOutput.CanRestart();
    TLossyNames lossyNames;
    QByteArray whole;
    const bool done = EvaluateOptionBatch(
        AModel, ATable, batch,
        [&AOutput, &whole](const QByteArray& ABytes) {
            if (AOutput.ToFile())
                AOutput.Write(ABytes);
            else
                whole += ABytes;
        },
        ALossy != nullptr ? &lossyNames : nullptr);
    if (!done) {
        AOutput.Restart();
        return false;
    }
    AOutput.Write(whole);
    if (ALossy != nullptr)
        ALossy->AddOptionNames(lossyNames.Count, lossyNames.First);
    return true;
}

void RunEvaluate(const TEvaluateArgs& AArgs) {
    CheckStreams(AArgs);
    const QString saveName = QString::fromStdString(AArgs.Save);
    const TModelFormat saveFormat = AArgs.Save.empty() ? mfLmo : OutputModelFormat(saveName);
    TLoadedModel loaded =
        ReadModel(QString::fromStdString(AArgs.Model), QString::fromStdString(AArgs.From));
    TLumoModel& model = *loaded.Model;
    ApplySettings(AArgs, model.Settings());

    const bool haveTable = !AArgs.Options.empty();
    const QString tableName = QString::fromStdString(AArgs.Options);
    // The table is held once, as the bytes of its file (mapped into memory, not copied); parts
    // of it are decoded as they are read.
    QByteArray table;
    std::unique_ptr<TFileBytes> tableFile;
    if (haveTable) {
        if (IsStdStream(tableName)) {
            table = ReadInput(tableName);
        } else {
            tableFile = std::make_unique<TFileBytes>(tableName);
            table = tableFile->Bytes();
        }
        if (IsBlankText(table))
            throw ELumoError(QStringLiteral("The option table \"%1\" is empty").arg(tableName));
    }
    // What the table's attribute names tell, said once: from the names the batch evaluation
    // reads on its way, or else from the table.
    bool warned = false;
    // Each name of a kind with its message, at most twenty of them, then how many more there are.
    auto warnOf = [&](const QStringList& ANames, const QString& AEach, const QString& AMore) {
        constexpr qsizetype MostNamed = 20;
        for (const QString& name : ANames.mid(0, MostNamed))
            PrintError(AEach.arg(tableName, QuotedName(name)));
        if (ANames.size() > MostNamed)
            PrintError(AMore.arg(tableName).arg(ANames.size() - MostNamed));
    };
    auto warn = [&](const TTableAttributeNotes& ANotes) {
        warned = true;
        warnOf(ANotes.Unmatched,
               QStringLiteral("warning: %1: no attribute %2 in the model; its values are not "
                              "imported"),
               QStringLiteral("warning: %1: and %2 more names of no attribute"));
        warnOf(ANotes.Repeated,
               QStringLiteral("warning: %1: the row %2 names the same attribute as an earlier "
                              "row, whose values it replaces (name rows by their /-paths)"),
               QStringLiteral("warning: %1: and %2 more rows that name an attribute again"));
    };
    auto warnOnce = [&] {
        if (haveTable && !warned)
            warn(TableAttributeNotes(model, table, AArgs.Csv));
    };

    const QString outName = QString::fromStdString(AArgs.Out);
    TStreamOutput output(outName);
    std::unique_ptr<TOptionOutput> writer;
    if (AArgs.Json)
        writer = std::make_unique<TOptionJsonWriter>();
    else if (output.ToFile())
        writer = std::make_unique<TOptionTableWriter>(AArgs.Csv, TTextEncoding::EightBit,
                                                      QStringLiteral("\r\n"));
    else
        writer = std::make_unique<TOptionTableWriter>(AArgs.Csv, TTextEncoding::Utf8,
                                                      QStringLiteral("\n"));

    // Names that the code page of a table file cannot hold are counted on the way out.
    TLossyScope lossyScope;
    lossyScope.Kinds =
        tkAttNames | tkOptionNames | (model.Settings().OptDataType() == odtText ? tkValueNames : 0);
    lossyScope.BasicOnly = !model.Settings().OptDataAll();
    TLossyTexts lossy(lossyScope);
    lossy.AddModel(model);
    const bool checkLossy = output.ToFile() && !AArgs.Json;
    // The model's options (all of them without a table) count for the progress as they go out.
    TProgressBar progress(QStringLiteral("Evaluating"), haveTable ? 0 : model.OptCount());
    qint64 done = 0;
    TOptionTap sink(*writer, [&](const TLumoModel& AModel, int AFrom, int ATo) {
        if (checkLossy)
            lossy.AddOptions(AModel, AFrom, ATo);
        if (!haveTable) {
            done += std::max(ATo - AFrom, 0);
            progress.Step(done);
        }
    });

    // A file is written as the parts come (it replaces the old one only when complete);
    // standard output gets the whole output at the end, so that a failure writes nothing.
    if (output.ToFile())
        writer->StreamTo([&output](const QByteArray& bytes) { output.Write(bytes); });
    if (!AArgs.Save.empty()) {
        warnOnce();
        // The model keeps every option: the table is imported whole.
        if (haveTable) {
            TLumoOptData whole;
            whole.LoadFromLines(DecodeTableLines(table), &model, AArgs.Csv);
            whole.SaveToModel(AArgs.Replace, false);
        }
        EvaluateModelOptions(model, sink);
        WriteModel(model, saveName, saveFormat);
    } else if (haveTable &&
               EvaluateBatch(
                   AArgs, model, table, output, progress, checkLossy ? &lossy : nullptr,
                   [&](const QStringList& ANames) { warn(TableAttributeNotes(model, ANames)); })) {
        output.Commit();
        progress.Finish();
        if (checkLossy)
            lossy.Warn(outName);
        return;
    } else if (haveTable) {
        warnOnce();
        TOptionStreamSettings settings;
        settings.Csv = AArgs.Csv;
        settings.SaveAll = AArgs.Replace;
        settings.Progress = [&progress](qint64 ADone, qint64 ATotal) {
            progress.SetTotal(ATotal);
            progress.Step(ADone);
        };
        EvaluateOptionStream(model, table, settings, sink);
    } else {
        EvaluateModelOptions(model, sink);
    }
    writer->Finish([&output](const QByteArray& bytes) { output.Write(bytes); });
    output.Commit();
    progress.Finish();
    if (checkLossy)
        lossy.Warn(outName);
}

} // namespace

void RegisterEvaluate(CLI::App& AApp, int& AStatus) {
    CLI::App* sub = AApp.add_subcommand(
        "evaluate", "Evaluate the options of a model (optionally imported from a table)");
    auto args = std::make_shared<TEvaluateArgs>();
    AddModelInput(sub, args->Model, args->From);
    sub->add_option("--options", args->Options,
                    "Option table to import (tab-separated, or comma-separated with --csv; - for "
                    "standard input)");
    sub->add_flag("--csv", args->Csv, "Comma-separated tables instead of tab-separated");
    sub->add_flag("--replace", args->Replace,
                  "Append every column as a new option, even when an option of that name exists");
    sub->add_option("--values", args->Values,
                    "How values are written: zero (numbers from 0), one (numbers from 1) or text "
                    "(value names); default: the model's setting")
        ->check(CLI::IsMember({"zero", "one", "text"}));
    auto* all = sub->add_flag("--all", args->All, "List every attribute");
    auto* basic = sub->add_flag("--basic", args->Basic,
                                "List only the basic attributes without a link (default: the "
                                "model's setting for --all or --basic)");
    all->excludes(basic);
    auto* tr = sub->add_flag("--transpose", args->Transpose, "Options in rows");
    auto* notr = sub->add_flag("--no-transpose", args->NoTranspose,
                               "Options in columns (default: the model's setting)");
    tr->excludes(notr);
    auto* lv = sub->add_flag("--levels", args->Levels, "Indent attribute names by level");
    auto* nolv = sub->add_flag("--no-levels", args->NoLevels,
                               "Do not indent attribute names (default: the model's setting)");
    lv->excludes(nolv);
    auto* json = sub->add_flag("--json", args->Json, "Write the evaluated options as JSON");
    sub->add_option("--format", args->Format, "table (default) or json, as --json")
        ->check(CLI::IsMember({"table", "json"}))
        ->excludes(json);
    sub->add_option("-o,--output", args->Out, "Output file (default: standard output)");
    sub->add_option(
        "--save", args->Save,
        "Also write the evaluated model; the extension chooses the format as for convert "
        "(.lmo, .xml, .lif, .js, .gml, .tab)");
    sub->footer(
        "Option tables: a row per attribute and a column per option (the reverse with "
        "--transpose). The first line names the options, the first column the attributes: by "
        "name, or by a /-path of names where names repeat (AVTO/TEHN/KOMF/OSEB); with levels, "
        "each name is preceded by \". \" once per level below the top. A cell holds a value in "
        "the value form: a number or a value name, several joined by \";\" for a set (1;3). "
        "\"*\" and an empty cell (also one missing at the end of a line) are any value; \"?\" "
        "is undefined. Cells are separated by tabs, or by commas with --csv (cells may be in "
        "double quotes, a doubled quote standing for one). Files are read as UTF-8 or, when "
        "they are not valid UTF-8, in the 8-bit code page (Windows-1250); a table file is "
        "written in that code page, standard output in UTF-8. Options of the table whose names "
        "the model has replace those options' values; others are added.");
    sub->callback([args, &AStatus] {
        if (args->Format == "json")
            args->Json = true;
        RunEvaluate(*args);
        AStatus = exitOk;
    });
}

} // namespace lumo::cli
