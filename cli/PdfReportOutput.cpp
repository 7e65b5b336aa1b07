#include "cli/PdfReportOutput.h"

#include "cli/CliSupport.h"

#include "print/PdfDocument.h"
#include "print/PrintFormatter.h"

#include "base/Errors.h"

#include <QGuiApplication>
#include <cstring>

namespace lumo::cli {

void WritePdfReport(TReport* AReport, const QString& AOut) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        throw Exception(QStringLiteral("PDF output needs Qt's GUI layer, which was not started"));
    const auto pages = PrintReportPages(AReport, std::nullopt, ReportPageMargins());
    std::vector<TPdfPage> pdf;
    for (const auto& page : pages)
        pdf.push_back({page.get(), 300});
    WriteOutput(AOut, PdfDocument(pdf, QStringLiteral("Poročilo LUMO")));
}

bool WantsPdf(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--format=pdf") == 0)
            return true;
        if (std::strcmp(argv[i], "--format") == 0 && i + 1 < argc &&
            std::strcmp(argv[i + 1], "pdf") == 0)
            return true;
    }
    return false;
}

} // namespace lumo::cli
