// lumo-cli's PDF pages are the pages the preview window shows for the same paper.
#include "TestAsker.h"
#include "model/LumoModel.h"
#include "model/LumoModelFile.h"
#include "reports/LumoRpt.h"
#include "ui/printing/PreviewForm.h"
#include "ui/printing/PrintPreview.h"
#include "ui/printing/PrinterDevice.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace lumo;
using namespace lumo::ui;

TEST(CliPdfPages, AsManyAsThePreviewShowsOnA4) {
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    const QString example = QStringLiteral(LUMO_EXAMPLES_DIR "/Avto.lmo");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    QProcess cli;
    // LUMO_BIN_DIR and LUMO_EXAMPLES_DIR are compile-time macros, so the test runs the built
    // command on an example model.
    cli.start(QStringLiteral(LUMO_BIN_DIR "/lumo-cli"),
              {QStringLiteral("report"), example, QStringLiteral("--format"), QStringLiteral("pdf"),
               QStringLiteral("-o"), pdf});
    // Both processes get up to 60 seconds. A nonzero exit adds lumo-cli's error output to the
    // failure.
    ASSERT_TRUE(cli.waitForFinished(60000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    QProcess info;
    info.start(pdfinfo, {pdf});
    info.waitForFinished(60000);
    // MultilineOption lets ^ and $ match at each line of pdfinfo's output, so only the Pages line
    // matches and group 1 holds the count.
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                           QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(info.readAllStandardOutput()));
    ASSERT_TRUE(pages.hasMatch());

    // The preview window without a printer: A4 at 300 dpi, its own margins; the report as
    // lumo-cli makes it (the model's parts without the chart, the model's font).
    TLumoModel model;
    LoadFromFile(model, example);
    TFont font;
    font.Name = model.Settings().FontName();
    font.Size = model.Settings().FontSize();
    const TPen pen;
    TByteSet parts = model.Settings().SelectedReports();
    parts.Exclude(rpChart);
    TReportContext context;
    context.Title = QStringLiteral("Avto.lmo");
    TPreviewForm form(nullptr);
    // The report is built from the loaded model, its settings' font and parts, and a title set to
    // the file name.
    form.Previewer()->AddReport(CreateModelReport(&model, parts, &font, &pen, context), true);
    // Requiring at least two pages keeps the comparison from passing trivially on a one-page
    // report.
    EXPECT_GE(form.Previewer()->PageCount(), 2);
    EXPECT_EQ(pages.captured(1).toInt(), form.Previewer()->PageCount());
}
