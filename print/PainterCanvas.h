#pragma once
// The drawing surface that the print formatter hands to the drawing callbacks of a report
// (charts): a painter on the page being recorded, in device pixels.

#include "reports/ReportTypes.h"

class QPainter;

namespace lumo {

/// A report drawing callback gets this canvas from the print formatter; the rectangle it is
/// given is in the painter's device pixels (Dpi() pixels per inch). Other formatters pass other
/// canvases (or none), so a callback tests the type: dynamic_cast<TPainterCanvas*>(Canvas).
class TPainterCanvas : public TCanvas {
public:
    TPainterCanvas(QPainter* APainter, int ADpi) : FPainter(APainter), FDpi(ADpi) {}
    QPainter* Painter() const { return FPainter; }
    /// Pixels per inch of the page: a pen or font meant in points is points × Dpi() / 72 pixels.
    int Dpi() const { return FDpi; }

private:
    QPainter* FPainter; // Not owned.
    int FDpi;
};

} // namespace lumo
