#pragma once
// The output options shared by the report commands of lumo-cli (report, plusminus, explain,
// compare) and the writing of a report in the chosen form.

#include <CLI/CLI.hpp>
#include <QString>
#include <memory>

namespace lumo {
class TLumoModel;
class TReport;
struct TFont;
struct TReportContext;
} // namespace lumo

namespace lumo::cli {

/// --format, --width, --height and -o of a report command.
struct ReportOutputArgs {
    std::string format = "text";
    int width = 80;
    int height = 0;
    std::string out = "-";
};

/// Adds the output options to a report command.
void AddReportOutputOptions(CLI::App* sub, ReportOutputArgs& args);

/// The report font of a model: its settings' font name and size.
TFont ReportFont(const TLumoModel& model);

/// The report's context for a model file: the title is the file name without folders.
TReportContext ReportContextFor(const QString& modelFile);

/// Writes the report as paginated text (8-bit with CR LF and form feeds in a file, UTF-8 with LF
/// on standard output), tab-separated data (the same encodings) or HTML (UTF-8; with a
/// byte-order mark and CR LF in a file) or PDF (A4 pages, as the desktop program prints them).
/// A report that could not be built (none) is an error.
void WriteReportOutput(TReport* report, const ReportOutputArgs& args);

} // namespace lumo::cli
