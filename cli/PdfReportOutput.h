#pragma once
// A report as PDF pages from lumo-cli: the desktop program's print formatter on A4 pages at 300
// dpi with the preview window's margins, so that both give the same pages. The painting lives in
// lumo-cli's PDF module, loaded only for PDF output.

#include <QString>

#include <memory>

class QCoreApplication;

namespace lumo {
class TReport;
} // namespace lumo

namespace lumo::cli {

/// Writes the report as a PDF document to AOut (- for standard output).
void WritePdfReport(TReport* AReport, const QString& AOut);

/// True when the command line asks for PDF output (--format pdf): only then does lumo-cli start
/// Qt's GUI layer, which painting text needs.
bool WantsPdf(int argc, char** argv);

/// Qt's GUI layer started by the PDF module, or none when the module cannot be loaded (PDF
/// output then fails with the reason). AArgc must outlive the application.
std::unique_ptr<QCoreApplication> StartPdfApplication(int& AArgc, char** AArgv);

} // namespace lumo::cli
