/*
 * Writes a report built for a lumo-cli command as text, tab data, HTML or PDF, to a file or to
 * standard output. Text and data are laid out by LaidOutText with a fixed fill seed and with rule
 * characters chosen by the destination. Text and data files are checked for lossy texts and
 * encoded 8-bit, while standard output gets UTF-8 with LF line ends. The builder overload rebuilds
 * a text report with fewer options per table until it fits the width, and TEvalColumnsScope
 * restores the model's setting afterwards.
 */
#include "cli/CliReportOutput.h"

#include "cli/CliSupport.h"
#include "cli/LossyTexts.h"
#include "cli/PdfReportOutput.h"
#include "cli/UsageError.h"

#include "base/Encoding.h"
#include "model/LumoModel.h"
#include "reports/HtmlWriter.h"
#include "reports/LumoRpt.h"
#include "reports/TextFormatter.h"

#include <QFileInfo>
#include <QStringTokenizer>

#include <algorithm>

namespace lumo::cli {

namespace {

// The seed of the layout's choice of fills in every report lumo-cli writes.
constexpr std::uint32_t ReportLayoutSeed = 1;

// The report laid out as paginated text or tab data.
QString LaidOutText(TReport* AReport, const TReportOutputArgs& AArgs, bool AToStdout) {
    // Tab data takes no page size. Text takes the --width by --height page, where a height of 0
    // means one page.
    std::unique_ptr<TTextFormatter> formatter;
    if (AArgs.Format == "data")
        formatter = std::make_unique<TDataFormatter>(AReport, TLengths{0, 0}, TLengths{0, 0});
    else
        formatter = std::make_unique<TTextFormatter>(AReport, TLengths{0, 0},
                                                     TLengths{AArgs.Width, AArgs.Height});
    // The same report gives the same bytes: odd units of fill space do not go by chance.
    formatter->SetRandomSeed(ReportLayoutSeed);
    // One encoding per output: UTF-8 on standard output draws rules with box-drawing lines;
    // a file is all Windows-1250, where the bytes 196 and 205 would read as letters, so its
    // rules are "-" and "=".
    if (AToStdout)
        formatter->SetRuleChars(QChar(BoxSingleChar), QChar(BoxDoubleChar));
    else
        formatter->SetRuleChars(QChar(FileRuleSingleChar), QChar(FileRuleDoubleChar));
    // PrintReport lays out the pages that WriteToFile then puts into the string.
    formatter->PrintReport();
    QString text;
    formatter->WriteToFile(text);
    return text;
}

// Counts characters per line, dropping a trailing CR so CR LF files measure the same as LF text:
// "ab\r\ncde" gives 3.
int WidestLine(const QString& AText) {
    qsizetype widest = 0;
    for (QStringView line : QStringTokenizer(AText, u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        widest = std::max(widest, line.size());
    }
    return static_cast<int>(widest);
}

// Restores the model's options per table when the report is written.
class TEvalColumnsScope {
public:
    // Captures the setting on construction and writes it back in the destructor, so the width
    // loop's changes never outlast the call, even if a rebuild throws. Copying is deleted so the
    // setting is restored once.
    explicit TEvalColumnsScope(TLumoModel& AModel)
        : FModel(AModel), FValue(AModel.Settings().EvalColumnsValue()) {}
    ~TEvalColumnsScope() { FModel.Settings().SetEvalColumns(FValue); }
    TEvalColumnsScope(const TEvalColumnsScope&) = delete;
    TEvalColumnsScope& operator=(const TEvalColumnsScope&) = delete;

private:
    TLumoModel& FModel;
    int FValue;
};

} // namespace

void AddTextPageOptions(CLI::App* ASub, TReportOutputArgs& AArgs) {
    ASub->add_option(
            "--width", AArgs.Width,
            "Text page width in characters; tables of options take fewer options per table "
            "to fit it (a cell that cannot break keeps its width)")
        ->check(CLI::Range(1, 100000))
        ->capture_default_str();
    ASub->add_option("--height", AArgs.Height, "Text page height in lines (0: one page)")
        ->check(CLI::Range(0, 1000000))
        ->capture_default_str();
}

void AddReportOutputOptions(CLI::App* ASub, TReportOutputArgs& AArgs) {
    ASub->add_option("--format", AArgs.Format,
                     "text (paginated text), data (tab-separated data), html or pdf (A4 pages); "
                     "text and data files are written in Windows-1250, standard output in UTF-8, "
                     "HTML in UTF-8")
        ->check(CLI::IsMember({"text", "data", "html", "pdf"}))
        ->capture_default_str();
    AddTextPageOptions(ASub, AArgs);
    ASub->add_option("-o,--output", AArgs.Out, "File to write (- for standard output)")
        ->capture_default_str();
}

TFont ReportFont(const TLumoModel& AModel) {
    TFont font;
    if (!AModel.Settings().FontName().isEmpty())
        font.Name = AModel.Settings().FontName();
    if (AModel.Settings().FontSize() > 0)
        font.Size = AModel.Settings().FontSize();
    return font;
}

TReportContext ReportContextFor(const QString& AModelFile) {
    TReportContext context;
    context.Title = IsStdStream(AModelFile) ? QString() : QFileInfo(AModelFile).fileName();
    return context;
}

void WriteReportOutput(const TLumoModel& AModel, TReport* AReport, const TReportOutputArgs& AArgs) {
    if (AReport == nullptr)
        throw EUsageError(QStringLiteral("there is nothing to report"));
    const QString out = QString::fromStdString(AArgs.Out);
    // An empty -o counts as standard output, just like "-".
    const bool toStdout = out.isEmpty() || IsStdStream(out);
    if (AArgs.Format == "pdf") {
        WritePdfReport(AReport, out);
        return;
    }
    QString text;
    // HTML for a file is written by the writer itself. HTML for standard output joins the shared
    // UTF-8 path below.
    if (AArgs.Format == "html") {
        THtmlWriter writer(QStringLiteral("Poročilo LUMO"));
        writer.WriteReport(AReport);
        if (!toStdout) {
            writer.WriteToFile(out);
            return;
        }
        text = writer.AsString();
    } else {
        text = LaidOutText(AReport, AArgs, toStdout);
        if (!toStdout) {
            TLossyScope scope;
            scope.Output = text;
            // The lossy-text check scans the laid-out text itself (scope.Output) before it is
            // encoded to the 8-bit code page.
            WarnLossyTexts(AModel, scope, out);
            WriteOutput(out, Encode8Bit(text));
            return;
        }
    }
    // Standard output always gets LF line ends, whatever the layout or the HTML writer produced.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    WriteOutput(out, text.toUtf8());
}

void WriteReportOutput(TLumoModel& AModel, const std::function<std::unique_ptr<TReport>()>& ABuild,
                       const TReportOutputArgs& AArgs) {
    std::unique_ptr<TReport> report = ABuild();
    if (AArgs.Format == "text" && report != nullptr) {
        const TEvalColumnsScope restore(AModel);
        // Starts one below the current setting. Each pass measures the current report laid out as
        // file text. Example: at 5 per table with width 80, a widest line of 120 sets 4 and
        // rebuilds; the 4-column build is measured next. The loop stops once a report fits or
        // after the 1-per-table build.
        for (int columns = AModel.Settings().EvalColumns() - 1;
             columns >= 1 && WidestLine(LaidOutText(report.get(), AArgs, false)) > AArgs.Width;
             --columns) {
            AModel.Settings().SetEvalColumns(columns);
            report = ABuild();
        }
    }
    WriteReportOutput(AModel, report.get(), AArgs);
}

} // namespace lumo::cli
