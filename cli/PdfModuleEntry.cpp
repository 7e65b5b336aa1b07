// The PDF module of lumo-cli: report pages painted with Qt's GUI layer and written as PDF. Only
// the two entry points below are visible outside the module.

#include "cli/PdfModule.h"

#include "base/Errors.h"
#include "print/PdfDocument.h"
#include "print/PrintFormatter.h"

#include <QGuiApplication>
#include <cstdio>
#include <exception>

using namespace lumo;

extern "C" {

Q_DECL_EXPORT QCoreApplication* LumoStartGui(int* AArgc, char** AArgv) {
    // lumo-cli shows no window, so it needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // lumo-cli reports its own errors; the platform's notes (a missing runtime folder and the
    // like) would only get in the way of scripts reading standard error.
    qInstallMessageHandler([](QtMsgType AType, const QMessageLogContext&, const QString& AText) {
        if (AType == QtCriticalMsg || AType == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qUtf8Printable(AText));
    });
    return new QGuiApplication(*AArgc, AArgv);
}

Q_DECL_EXPORT bool LumoPdfReport(TReport* AReport, QByteArray* APdf, QString* AError) {
    try {
        const auto pages = PrintReportPages(AReport, std::nullopt, ReportPageMargins());
        std::vector<TPdfPage> pdf;
        for (const auto& page : pages)
            pdf.push_back({page.get(), 300});
        *APdf = PdfDocument(pdf, QStringLiteral("Poročilo LUMO"));
        return true;
    } catch (const Exception& e) {
        *AError = e.Message();
    } catch (const std::exception& e) {
        *AError = QString::fromLocal8Bit(e.what());
    }
    return false;
}

} // extern "C"
