#pragma once
// What lumo-cli and its PDF module (liblumo-cli-pdf.so) share: the module holds everything that
// needs Qt's GUI layer, so that lumo-cli starts without loading it and loads it only for PDF
// output. Plain functions with C names, found by name once the module is loaded; failures come
// back as texts, not as exceptions.

class QByteArray;
class QCoreApplication;
class QString;

namespace lumo {
class TReport;
} // namespace lumo

namespace lumo::cli {

/// The module's file name, beside lumo-cli in the build folder and in LUMO's library folder
/// when installed.
inline constexpr char PdfModuleName[] = "liblumo-cli-pdf.so";

/// Starts Qt's GUI layer without a display (QGuiApplication on the offscreen platform unless one
/// is chosen): AArgc must outlive the application.
using TStartGuiFunction = QCoreApplication* (*)(int* AArgc, char** AArgv);
inline constexpr char StartGuiFunctionName[] = "LumoStartGui";

/// The report as a PDF document (A4 pages, the report preview's margins) in APdf; false with the
/// reason in AError when it cannot be made.
using TPdfReportFunction = bool (*)(TReport* AReport, QByteArray* APdf, QString* AError);
inline constexpr char PdfReportFunctionName[] = "LumoPdfReport";

} // namespace lumo::cli
