#pragma once
// The one way every window shows a report: the report is built with the frame's report font and
// the preview's pen, handed to the print preview and shown as pages, in the program's browser
// window or in the system's browser, as the model's settings say.

#include <QFont>
#include <functional>
#include <memory>

namespace lumo {
class TLumoModel;
class TReport;
struct TFont;
struct TPen;
} // namespace lumo

namespace lumo::ui {

class TFrameServices;

/// Builds a report with the given font and pen; none when there is nothing to show.
using TReportBuilder =
    std::function<std::unique_ptr<TReport>(const TFont* AFont, const TPen* APen)>;

/// Builds the report with ABuild (the frame's report font, the preview's pen) and shows it:
/// as pages in the print preview, or as HTML when the model's "Poročila v obliki html" is on (in
/// the system's browser when "Uporabi sistemski brskalnik" is on too). The preview is emptied
/// before and after. A report that could not be built (none) still shows the empty window; an
/// error raised by ABuild reaches the caller after the preview has been emptied again.
void ShowReportSequence(TFrameServices& AServices, const TLumoModel* AModel,
                        const TReportBuilder& ABuild);

/// Shows a report built beforehand (none shows the empty window), as above.
void ShowReportSequence(TFrameServices& AServices, const TLumoModel* AModel,
                        std::unique_ptr<TReport> AReport);

/// The report font of the frame as a report element's font.
TFont ReportFontOf(const QFont& AFont);

} // namespace lumo::ui
