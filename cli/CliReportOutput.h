#pragma once
// The output options shared by the report commands of lumo-cli (report, plusminus, explain,
// compare) and the writing of a report in the chosen form.

#include <CLI/CLI.hpp>
#include <QString>
#include <functional>
#include <memory>

namespace lumo {
class TLumoModel;
class TReport;
struct TFont;
struct TReportContext;
} // namespace lumo

namespace lumo::cli {

/// --format, --width, --height and -o of a report command.
struct TReportOutputArgs {
    std::string Format = "text";
    int Width = 80;
    int Height = 0;
    std::string Out = "-";
};

/// Adds --width and --height, the page of paginated text.
void AddTextPageOptions(CLI::App* ASub, TReportOutputArgs& AArgs);

/// Adds the output options to a report command.
void AddReportOutputOptions(CLI::App* ASub, TReportOutputArgs& AArgs);

/// The report font of a model: its settings' font name and size.
TFont ReportFont(const TLumoModel& AModel);

/// The report's context for a model file: the title is the file name without folders.
TReportContext ReportContextFor(const QString& AModelFile);

/// Writes the report as paginated text (Windows-1250 with CR LF, form feeds and rules drawn with
/// "-" and "=" in a file, UTF-8 with LF and box-drawing rules on standard output), tab-separated
/// data (the same encodings), HTML (UTF-8; with a byte-order mark and CR LF in a file) or PDF (A4
/// pages, as the desktop program prints them). A report that could not be built (none) is an
/// error. Texts of the model that an 8-bit file cannot hold are named in a warning.
void WriteReportOutput(const TLumoModel& AModel, TReport* AReport, const TReportOutputArgs& AArgs);

/// Builds a report of options in tables (ABuild reads the model's options per table) and writes
/// it as WriteReportOutput does. As paginated text it keeps to the page width where fewer options
/// per table can make it so: the report is built again with one option less per table until
/// every line fits or each table holds one option. Other forms take the model's setting.
void WriteReportOutput(TLumoModel& AModel, const std::function<std::unique_ptr<TReport>()>& ABuild,
                       const TReportOutputArgs& AArgs);

} // namespace lumo::cli
