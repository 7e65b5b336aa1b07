// lumo-cli evaluate: imports an option table into a model (optionally), evaluates every option and
// writes the option table of the evaluated model, as a table or as JSON. Without --save the table
// is handled in parts of options, so that tables of millions of options stream through.
#include "cli/CliCommands.h"
#include "cli/CliModel.h"
#include "cli/CliModelFiles.h"
#include "cli/CliSupport.h"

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

#include <QSaveFile>

#include <cstdio>
#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace lumo::cli {

namespace {

/// Output written as it comes: to standard output, or to a file that replaces the old one only
/// when Commit is called.
class StreamOutput {
public:
    explicit StreamOutput(const QString& fileName) {
        if (fileName.isEmpty() || IsStdStream(fileName))
            return;
        FFile = std::make_unique<QSaveFile>(fileName);
        if (!FFile->open(QIODevice::WriteOnly))
            throw EFileError(QStringLiteral("Cannot create file \"%1\". %2")
                                 .arg(fileName, FFile->errorString()));
    }
    bool ToFile() const { return FFile != nullptr; }
    /// Drops what was written to the file and starts it again.
    void Restart() {
        if (!FFile)
            return;
        const QString fileName = FFile->fileName();
        FFile = std::make_unique<QSaveFile>(fileName); // the old one is discarded
        FSent = 0;
        if (!FFile->open(QIODevice::WriteOnly))
            throw EFileError(QStringLiteral("Cannot create file \"%1\". %2")
                                 .arg(fileName, FFile->errorString()));
    }
    void Write(const QByteArray& bytes) {
        if (bytes.isEmpty())
            return;
        if (FFile) {
            if (FFile->write(bytes) != bytes.size())
                Fail();
            StartWriteback();
        } else if (std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout) !=
                   static_cast<size_t>(bytes.size())) {
            throw EFileError(QStringLiteral("Cannot write to standard output"));
        }
    }
    void Commit() {
        if (FFile) {
            if (!FFile->commit())
                Fail();
        } else if (std::fflush(stdout) != 0) {
            throw EFileError(QStringLiteral("Cannot write to standard output"));
        }
    }

private:
    // Sends what was written to the disk in the background, so that the commit's wait for the
    // disk finds little left to do.
    void StartWriteback() {
#ifdef Q_OS_LINUX
        const qint64 written = FFile->pos();
        if (written - FSent < (qint64(8) << 20) || !FFile->flush())
            return;
        sync_file_range(FFile->handle(), FSent, written - FSent, SYNC_FILE_RANGE_WRITE);
        FSent = written;
#endif
    }

    [[noreturn]] void Fail() {
        throw EFileError(QStringLiteral("Cannot write file \"%1\". %2")
                             .arg(FFile->fileName(), FFile->errorString()));
    }
    std::unique_ptr<QSaveFile> FFile;
    qint64 FSent = 0; // bytes sent to the disk
};

struct EvaluateArgs {
    std::string model;
    std::string options;
    bool csv = false;
    bool replace = false;
    std::string values;
    bool all = false;
    bool basic = false;
    bool transpose = false;
    bool noTranspose = false;
    bool levels = false;
    bool noLevels = false;
    bool json = false;
    std::string out;
    std::string save;
};

void ApplySettings(const EvaluateArgs& a, TLumoSettings& s) {
    if (a.values == "zero")
        s.SetOptDataType(odtZero);
    else if (a.values == "one")
        s.SetOptDataType(odtOne);
    else if (a.values == "text")
        s.SetOptDataType(odtText);
    if (a.all || a.basic)
        s.SetOptDataAll(a.all);
    if (a.transpose || a.noTranspose)
        s.SetOptTranspose(a.transpose);
    if (a.levels || a.noLevels)
        s.SetOptLevels(a.levels);
}

void RunEvaluate(const EvaluateArgs& a) {
    TLoadedModel loaded = ReadModel(QString::fromStdString(a.model));
    TLumoModel& model = *loaded.Model;
    ApplySettings(a, model.Settings());

    const bool haveTable = !a.options.empty();
    const QString tableName = QString::fromStdString(a.options);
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
        const QStringList unmatched = UnmatchedTableAttributes(model, table, a.csv);
        for (const QString& name : unmatched)
            PrintError(QStringLiteral("warning: %1: no attribute \"%2\" in the model; its "
                                      "values are not imported")
                           .arg(tableName, name));
    }

    const QString outName = QString::fromStdString(a.out);
    StreamOutput output(outName);
    std::unique_ptr<TOptionOutput> writer;
    if (a.json)
        writer = std::make_unique<TOptionJsonWriter>();
    else if (output.ToFile())
        writer = std::make_unique<TOptionTableWriter>(a.csv, TTextEncoding::EightBit,
                                                      QStringLiteral("\r\n"));
    else
        writer =
            std::make_unique<TOptionTableWriter>(a.csv, TTextEncoding::Utf8, QStringLiteral("\n"));

    // A file is written as the parts come (it replaces the old one only when complete);
    // standard output gets the whole output at the end, so that a failure writes nothing.
    if (output.ToFile())
        writer->StreamTo([&output](const QByteArray& bytes) { output.Write(bytes); });
    ProgressBar progress(QStringLiteral("Evaluating"));
    if (!a.save.empty()) {
        // The model keeps every option: the table is imported whole.
        if (haveTable) {
            TLumoOptData whole;
            whole.LoadFromLines(DecodeTableLines(table), &model, a.csv);
            whole.SaveToModel(a.replace, false);
        }
        EvaluateModelOptions(model, *writer);
        WriteModel(model, QString::fromStdString(a.save), mfLmo);
    } else if (haveTable && [&] {
                   // The fast path, when the table allows it; it writes nothing otherwise.
                   TOptionBatchSettings batch;
                   batch.Csv = a.csv;
                   batch.SaveAll = a.replace;
                   batch.Json = a.json;
                   batch.Encoding = output.ToFile() ? TTextEncoding::EightBit : TTextEncoding::Utf8;
                   batch.LineEnd = output.ToFile() ? QStringLiteral("\r\n") : QStringLiteral("\n");
                   batch.Progress = [&progress](qint64 done, qint64) { progress.Step(done); };
                   // A file takes the output as it comes (it replaces the old one only when
                   // complete); standard output gets it whole at the end. Either can drop what
                   // it got when the table turns out to be one for the general reader.
                   batch.Rewindable = true;
                   QByteArray whole;
                   const bool done = EvaluateOptionBatch(
                       model, table, batch, [&output, &whole](const QByteArray& bytes) {
                           if (output.ToFile())
                               output.Write(bytes);
                           else
                               whole += bytes;
                       });
                   if (done)
                       output.Write(whole);
                   else
                       output.Restart();
                   return done;
               }()) {
        output.Commit();
        return;
    } else if (haveTable) {
        TOptionStreamSettings settings;
        settings.Csv = a.csv;
        settings.SaveAll = a.replace;
        settings.Progress = [&progress](qint64 done, qint64) { progress.Step(done); };
        EvaluateOptionStream(model, table, settings, *writer);
    } else {
        EvaluateModelOptions(model, *writer);
    }
    writer->Finish([&output](const QByteArray& bytes) { output.Write(bytes); });
    output.Commit();
}

} // namespace

void RegisterEvaluate(CLI::App& app, int& status) {
    CLI::App* sub = app.add_subcommand(
        "evaluate", "Evaluate the options of a model (optionally imported from a table)");
    auto args = std::make_shared<EvaluateArgs>();
    sub->add_option("MODEL", args->model, "Model file (- for standard input)")->required();
    sub->add_option("--options", args->options,
                    "Option table to import (tab-separated, or comma-separated with --csv; - for "
                    "standard input)");
    sub->add_flag("--csv", args->csv, "Comma-separated tables instead of tab-separated");
    sub->add_flag("--replace", args->replace,
                  "Append every column as a new option, even when an option of that name exists");
    sub->add_option("--values", args->values, "How values are written: zero, one or text")
        ->check(CLI::IsMember({"zero", "one", "text"}));
    auto* all = sub->add_flag("--all", args->all, "List every attribute (default)");
    auto* basic = sub->add_flag("--basic", args->basic, "List only the basic attributes");
    all->excludes(basic);
    auto* tr = sub->add_flag("--transpose", args->transpose, "Options in rows");
    auto* notr = sub->add_flag("--no-transpose", args->noTranspose, "Options in columns");
    tr->excludes(notr);
    auto* lv = sub->add_flag("--levels", args->levels, "Indent attribute names by level");
    auto* nolv = sub->add_flag("--no-levels", args->noLevels, "Do not indent attribute names");
    lv->excludes(nolv);
    sub->add_flag("--json", args->json, "Write the evaluated options as JSON");
    sub->add_option("-o,--output", args->out, "Output file (default: standard output)");
    sub->add_option("--save", args->save, "Also write the evaluated model as a native file");
    sub->callback([args, &status] {
        RunEvaluate(*args);
        status = ExitOk;
    });
}

} // namespace lumo::cli
