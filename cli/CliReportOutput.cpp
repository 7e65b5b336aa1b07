#include "cli/CliReportOutput.h"

#include "cli/CliSupport.h"
#include "cli/PdfReportOutput.h"

#include "base/Encoding.h"
#include "model/LumoModel.h"
#include "reports/HtmlWriter.h"
#include "reports/LumoRpt.h"
#include "reports/TextFormatter.h"

#include <QFileInfo>

namespace lumo::cli {

void AddReportOutputOptions(CLI::App* sub, ReportOutputArgs& args) {
    sub->add_option("--format", args.format,
                    "text (paginated text), data (tab-separated data), html or pdf (A4 pages)")
        ->check(CLI::IsMember({"text", "data", "html", "pdf"}))
        ->capture_default_str();
    sub->add_option("--width", args.width, "Text page width in characters")
        ->check(CLI::Range(1, 100000))
        ->capture_default_str();
    sub->add_option("--height", args.height, "Text page height in lines (0: one page)")
        ->check(CLI::Range(0, 1000000))
        ->capture_default_str();
    sub->add_option("-o,--output", args.out, "File to write (- for standard output)")
        ->capture_default_str();
}

TFont ReportFont(const TLumoModel& model) {
    TFont font;
    if (!model.Settings().FontName().isEmpty())
        font.Name = model.Settings().FontName();
    if (model.Settings().FontSize() > 0)
        font.Size = model.Settings().FontSize();
    return font;
}

TReportContext ReportContextFor(const QString& modelFile) {
    TReportContext context;
    context.Title = IsStdStream(modelFile) ? QString() : QFileInfo(modelFile).fileName();
    return context;
}

void WriteReportOutput(TReport* report, const ReportOutputArgs& args) {
    if (report == nullptr)
        throw UsageError(QStringLiteral("there is nothing to report"));
    const QString out = QString::fromStdString(args.out);
    const bool toStdout = out.isEmpty() || IsStdStream(out);
    if (args.format == "pdf") {
        WritePdfReport(report, out);
        return;
    }
    QString text;
    if (args.format == "html") {
        THtmlWriter writer(QStringLiteral("Poročilo LUMO"));
        writer.WriteReport(report);
        if (!toStdout) {
            writer.WriteToFile(out);
            return;
        }
        text = writer.AsString();
    } else {
        std::unique_ptr<TTextFormatter> formatter;
        if (args.format == "data")
            formatter = std::make_unique<TDataFormatter>(report, TLengths{0, 0}, TLengths{0, 0});
        else
            formatter = std::make_unique<TTextFormatter>(report, TLengths{0, 0},
                                                         TLengths{args.width, args.height});
        // A file keeps the rule characters' bytes 196 and 205 of the code page; UTF-8 on
        // standard output gets the lines those bytes draw in a console.
        if (toStdout)
            formatter->SetRuleChars(QChar(BoxSingleChar), QChar(BoxDoubleChar));
        formatter->PrintReport();
        formatter->WriteToFile(text);
        if (!toStdout) {
            WriteOutput(out, Encode8Bit(text));
            return;
        }
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    WriteOutput(out, text.toUtf8());
}

} // namespace lumo::cli
