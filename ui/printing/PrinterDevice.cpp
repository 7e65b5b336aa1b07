/*
 * Maps Qt page layouts to the reports' paper and orientation, and runs QPrinter jobs through one
 * QPainter owned by the device. BeginDoc creates the painter and opens the job, NewPage and EndDoc
 * act on it, and Abort or the destructor cancel an open job. Printing checks the painter pointer,
 * so every ending path resets it. Paper and Key read only the printer's settings and serve any
 * device.
 */
#include "ui/printing/PrinterDevice.h"

#include "base/Errors.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>

namespace lumo::ui {

TPrinterOrientation OrientationOf(const QPrinter& APrinter) {
    return APrinter.pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
}

void SetOrientation(QPrinter& APrinter, TPrinterOrientation AOrientation) {
    APrinter.setPageOrientation(AOrientation == poLandscape ? QPageLayout::Landscape
                                                            : QPageLayout::Portrait);
}

TPrintPaper TPrinterDevice::Paper() {
    QPrinter& printer = Printer();
    TPrintPaper paper;
    // A resolution of 0 or less falls back to 300, so fullRectPixels always gets a positive dpi;
    // at 300 dpi an A4 sheet is about 2480 by 3508 pixels.
    paper.Dpi = printer.resolution() > 0 ? printer.resolution() : 300;
    const QRect full = printer.pageLayout().fullRectPixels(paper.Dpi);
    paper.Size = Lengths(full.width(), full.height());
    paper.Orientation = OrientationOf(printer);
    return paper;
}

QString TPrinterDevice::Key() {
    QPrinter& printer = Printer();
    const QPageLayout layout = printer.pageLayout();
    // Five fields joined by "|": printer name, output file, resolution, page size key and
    // orientation. Changing any one of them, for example turning the page to landscape, changes
    // only its own field and so gives a different key.
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(printer.printerName(), printer.outputFileName())
        .arg(printer.resolution())
        .arg(layout.pageSize().key())
        .arg(static_cast<int>(layout.orientation()));
}

TQtPrinterDevice::TQtPrinterDevice() : FPrinter(QPrinter::HighResolution) {
    // The pages are drawn on the whole paper: the margins belong to the report's layout.
    FPrinter.setFullPage(true);
    FPrinter.setPageSize(QPageSize(QPageSize::A4));
}

TQtPrinterDevice::~TQtPrinterDevice() {
    // A job still open is cancelled rather than sent to the printer.
    if (Printing())
        Abort();
}

bool TQtPrinterDevice::Printing() const {
    return FPainter != nullptr && FPainter->isActive();
}

QPainter* TQtPrinterDevice::BeginDoc() {
    FPainter = std::make_unique<QPainter>();
    // On refusal the painter is dropped before raising, so Printing stays false. The message names
    // the printer, or the output file when the printer has no name.
    if (!FPainter->begin(&FPrinter)) {
        FPainter.reset();
        throw Exception(QStringLiteral("Tiskalnik \"%1\" ne more začeti izpisa.")
                            .arg(FPrinter.printerName().isEmpty() ? FPrinter.outputFileName()
                                                                  : FPrinter.printerName()));
    }
    return FPainter.get();
}

void TQtPrinterDevice::NewPage() {
    FPrinter.newPage();
}

void TQtPrinterDevice::EndDoc() {
    if (FPainter)
        FPainter->end();
    // Reset even when no job was open, so Printing is false afterwards.
    FPainter.reset();
}

void TQtPrinterDevice::Abort() {
    // The printer's job is cancelled first. The painter is then ended only if it is still active,
    // and it is dropped in every case.
    FPrinter.abort();
    if (FPainter && FPainter->isActive())
        FPainter->end();
    FPainter.reset();
}

} // namespace lumo::ui
