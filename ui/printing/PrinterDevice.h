#pragma once
// The printer as the print preview drives it: its settings (a QPrinter, which the print and
// page-setup dialogs edit) and its jobs. The program prints on the QPrinter itself; tests put a
// device in its place that records the jobs and pages.

#include "print/PrintFormatter.h"

#include <QPrinter>
#include <memory>

class QPainter;

namespace lumo::ui {

/// A printer: settings and jobs of pages.
class TPrinterDevice {
public:
    virtual ~TPrinterDevice() = default;

    /// The settings: resolution, paper and orientation, copies, document name.
    virtual QPrinter& Printer() = 0;
    /// A job is open.
    virtual bool Printing() const = 0;
    /// Opens a job with the printer's current settings; the painter draws on its first page
    /// (in device pixels from the paper's top-left corner). Raises when the printer refuses.
    virtual QPainter* BeginDoc() = 0;
    /// Ends the page drawn on and starts another in the same job.
    virtual void NewPage() = 0;
    /// Ends the job; it goes to the printer.
    virtual void EndDoc() = 0;
    /// Ends the job without printing it.
    virtual void Abort() = 0;

    /// The paper as the print formatter lays out on it.
    TPrintPaper Paper();
    /// What identifies the printer and its paper: when it changes, the pages must be laid out
    /// anew.
    QString Key();
};

/// The printer itself.
class TQtPrinterDevice : public TPrinterDevice {
public:
    /// A printer at high resolution that paints on the whole paper (the margins are the
    /// report's), on A4 paper.
    TQtPrinterDevice();
    ~TQtPrinterDevice() override;

    QPrinter& Printer() override { return FPrinter; }
    bool Printing() const override;
    QPainter* BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;

private:
    QPrinter FPrinter;
    std::unique_ptr<QPainter> FPainter;
};

/// Orientation of a printer as the reports name it.
TPrinterOrientation OrientationOf(const QPrinter& APrinter);
void SetOrientation(QPrinter& APrinter, TPrinterOrientation AOrientation);

} // namespace lumo::ui
