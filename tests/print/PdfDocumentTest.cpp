/*
 * Prints a 120-line portrait report and a 5-line landscape report into pages, with the second
 * numbered on from the first, and saves them all in one PDF. Poppler's pdfinfo then checks the
 * page count, the document title and the A4 size of each page in either orientation, and pdftotext
 * checks the text of every page. The test is skipped when either tool is missing.
 */
#include "print/PdfDocument.h"

#include "print/PrintFormatter.h"
#include "reports/LumoRpt.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace lumo;

namespace {

/// The output of a poppler tool run on a file; skips the test when the tool is missing.
QString Poppler(const char* ATool, const QStringList& AArgs) {
    // An empty path means the tool was not found; the caller then gets an empty result.
    const QString tool = QStandardPaths::findExecutable(QString::fromLatin1(ATool));
    if (tool.isEmpty())
        return QString();
    QProcess p;
    p.start(tool, AArgs);
    // Waits up to 60 seconds, then returns whatever the tool wrote to standard output.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool HasPoppler() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

// One section with a bold heading and ALines numbered lines; at 120 lines it needs more than one
// page.
std::unique_ptr<TReport> SectionsReport(const QString& ATitle, int ALines) {
    const TFont font;
    const TPen pen;
    auto report = NewReport(ATitle, &font, &pen);
    TRptSection* s = report->NewSection(QStringLiteral("Drevo kriterijev"));
    s->NewLine()->Wr(QStringLiteral("Drevo kriterijev"))->SetBold(true);
    for (int i = 1; i <= ALines; ++i)
        s->NewLine()->Wr(QStringLiteral("Kriterij številka %1").arg(i));
    return report;
}

} // namespace

TEST(PdfDocument, PagesKeepTheirTextSizeAndOrientation) {
    if (!HasPoppler())
        GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
    auto portrait = SectionsReport(QStringLiteral("Pokončno"), 120);
    auto landscape = SectionsReport(QStringLiteral("Ležeče"), 5);
    landscape->SetOrientation(poLandscape);
    auto first = PrintReportPages(portrait.get(), std::nullopt, ReportPageMargins());
    auto second = PrintReportPages(landscape.get(), std::nullopt, ReportPageMargins(),
                                   static_cast<int>(first.size()) + 1);
    ASSERT_GE(first.size(), 2u);
    ASSERT_EQ(second.size(), 1u);
    std::vector<TPdfPage> pages;
    for (const auto& p : first)
        pages.push_back({p.get(), 300});
    pages.push_back({second[0].get(), 300});

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("r.pdf"));
    SavePdf(name, pages, QStringLiteral("Poročilo LUMO"));
    ASSERT_TRUE(QFile::exists(name));

    // pdfinfo aligns its values with blanks: one pattern a line.
    const QString info = Poppler("pdfinfo", {QStringLiteral("-f"), QStringLiteral("1"),
                                             QStringLiteral("-l"), QStringLiteral("99"), name});
    // MultilineOption lets ^ and $ anchor at each line of the pdfinfo output.
    auto has = [&](const QString& APattern) {
        return QRegularExpression(APattern, QRegularExpression::MultilineOption)
            .match(info)
            .hasMatch();
    };
    EXPECT_TRUE(has(QStringLiteral("^Pages:\\s+%1$").arg(pages.size()))) << info.toStdString();
    EXPECT_TRUE(has(QStringLiteral("^Title:\\s+Poročilo LUMO$"))) << info.toStdString();
    // A4 portrait is 595 x 842 points; the last page, from the landscape report, must be 842 x
    // 595.
    EXPECT_TRUE(has(QStringLiteral("^Page\\s+1 size:\\s+595 x 842 pts \\(A4\\)")));
    EXPECT_TRUE(
        has(QStringLiteral("^Page\\s+%1 size:\\s+842 x 595 pts \\(A4\\)").arg(pages.size())))
        << "the landscape page";

    const QString text =
        Poppler("pdftotext", {QStringLiteral("-layout"), name, QStringLiteral("-")});
    // pdftotext ends each page with a form feed, so splitting gives one text per page.
    const QStringList pageTexts = text.split(QChar('\f'));
    ASSERT_GE(pageTexts.size(), static_cast<int>(pages.size()));
    for (int p = 0; p < static_cast<int>(pages.size()); ++p) {
        EXPECT_TRUE(pageTexts[p].contains(QStringLiteral("LUMO"))) << p;
        EXPECT_TRUE(pageTexts[p].contains(QStringLiteral("Stran %1").arg(p + 1)))
            << pageTexts[p].toStdString();
    }
    EXPECT_TRUE(pageTexts[0].contains(QStringLiteral("Drevo kriterijev")));
    EXPECT_TRUE(pageTexts[0].contains(QStringLiteral("Kriterij številka 1")));
    // The landscape report's title appears on the last page.
    EXPECT_TRUE(pageTexts[static_cast<int>(pages.size()) - 1].contains(QStringLiteral("Ležeče")));
}
