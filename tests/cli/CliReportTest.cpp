// lumo-cli report, plusminus, explain and compare over the example model.
#include "CliRunner.h"

#include "base/Encoding.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

// Pulls every token through a streaming XML reader and returns the reader's first error message,
// or an empty string when the whole text parses; the HTML tests use it to require output that is
// well-formed as XML, not merely acceptable as HTML.
QString XmlProblem(const QString& ADocument) {
    QXmlStreamReader reader(ADocument);
    while (!reader.atEnd())
        reader.readNext();
    return reader.hasError() ? reader.errorString() : QString();
}

} // namespace

TEST(CliReport, TextHasThePageHeaderAndTheSelectedParts) {
    const CliResult r = RunCli({"report", Example});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QStringList lines = r.Out.split('\n');
    EXPECT_TRUE(lines[0].startsWith("LUMO")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains("Avto.lmo "));
    EXPECT_TRUE(lines[0].endsWith("Stran 1"));
    EXPECT_EQ(lines[0].size(), 80);
    // On standard output the rules are box-drawing lines, not the code page's letters.
    EXPECT_TRUE(lines[0].contains(QString(4, QChar(0x2500)))) << lines[0].toStdString();
    // 0x00C4 is 196, the same number as one of the rule bytes the file test below forbids, so it
    // must not turn up in standard-output text either.
    EXPECT_FALSE(r.Out.contains(QChar(0x00C4)));
    for (const char* heading :
         {"Opis modela", "Drevo kriterijev", "Zaloge vrednosti", "Funkcije",
          "Tabele odločitvenih pravil", "Povprečne uteži", "Rezultati vrednotenja"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(heading))) << heading;
    EXPECT_FALSE(r.Out.contains('\r'));
    EXPECT_FALSE(r.Out.contains('\f')); // height 0: one page
}

TEST(CliReport, PagesWithHeightAreSeparatedByFormFeeds) {
    const CliResult r =
        RunCli({"report", Example, "--parts", "1,2", "--width", "60", "--height", "15"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    // Splitting on form feeds gives one piece per page; more than two pieces shows that parts 1
    // and 2 do not fit on two pages 15 lines high.
    const QStringList pages = r.Out.split('\f');
    ASSERT_GT(pages.size(), 2);
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList lines = pages[p].split('\n');
        EXPECT_TRUE(lines[0].startsWith("LUMO")) << p;
        EXPECT_TRUE(lines[0].endsWith(QStringLiteral("Stran %1").arg(p + 1))) << p;
        // Split on newlines, 15 lines that each end with a newline give 16 pieces, the last one
        // empty, so 16 is the bound for a 15-line page.
        EXPECT_LE(lines.size(), 16);
    }
}

TEST(CliReport, DataFormIsTabSeparated) {
    const CliResult r = RunCli({"report", Example, "--parts", "1", "--format", "data"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QStringList lines = r.Out.split('\n');
    // In the data form the header fields are joined by tabs instead of being spread over the
    // width.
    EXPECT_TRUE(lines.value(0).startsWith("LUMO\tAvto.lmo ")) << lines.value(0).toStdString();
    EXPECT_TRUE(lines.value(0).endsWith("\tStran 1")) << lines.value(0).toStdString();
    EXPECT_EQ(lines.value(1), "Drevo kriterijev");
    EXPECT_EQ(lines.value(2), "Kriterij\tOpis");
    EXPECT_EQ(lines.value(3), "AVTO\tSkupna ocena avtomobila");
    // The leading blank marks CENA as one level below AVTO; AVTO, at the top, has none.
    EXPECT_EQ(lines.value(4), " CENA\tCena avtomobila");
}

TEST(CliReport, HtmlIsWellFormedForEveryReport) {
    const QList<QStringList> commands = {
        {"report", Example, "--format", "html"},
        {"plusminus", Example, "--option", "@2", "--attribute", "AVTO", "--format", "html"},
        {"explain", Example, "--option", "Mestni", "--format", "html"},
        {"compare", Example, "--options", "@1,@2,@3", "--format", "html"},
    };
    // Each of the four commands listed is checked the same way: a doctype first, then a document
    // the XML reader accepts.
    for (const QStringList& args : commands) {
        const CliResult r = RunCli(args);
        ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
        EXPECT_TRUE(r.Out.startsWith("<!DOCTYPE html")) << args[0].toStdString();
        EXPECT_EQ(XmlProblem(r.Out), QString()) << args[0].toStdString();
    }
}

TEST(CliReport, FilesAreWrittenInTheirEncodings) {
    QTemporaryDir dir;
    const QString text = dir.filePath("r.txt");
    const QString html = dir.filePath("r.html");
    ASSERT_EQ(RunCli({"report", Example, "--parts", "1", "-o", text}).ExitCode, 0);
    const QByteArray bytes = lumo::ReadFileBytes(text);
    // The text file uses CR LF line ends, unlike standard output, which the first test shows
    // carries no CR.
    EXPECT_TRUE(bytes.contains("\r\n"));
    // One encoding: every character reads right in Windows-1250; rules are "-" and "=", not the
    // bytes 196 and 205, which that code page reads as letters.
    EXPECT_FALSE(bytes.contains(char(196)));
    EXPECT_FALSE(bytes.contains(char(205)));
    EXPECT_TRUE(bytes.contains("----"));
    // Decoding the bytes as 8-bit text must give back the č, so the whole file is in that one
    // 8-bit encoding.
    EXPECT_TRUE(lumo::Decode8Bit(bytes).contains(QStringLiteral("Tehnične lastnosti")));
    ASSERT_EQ(
        RunCli({"explain", Example, "--option", "@1", "--format", "html", "-o", html}).ExitCode, 0);
    const QByteArray page = lumo::ReadFileBytes(html);
    // The HTML file instead starts with the UTF-8 byte order mark; mid(3) skips those three bytes
    // so only the document after them goes to the XML check.
    EXPECT_TRUE(page.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(XmlProblem(QString::fromUtf8(page.mid(3))), QString());
}

TEST(CliReport, AnalysisReports) {
    CliResult r = RunCli(
        {"plusminus", Example, "--option", "Družinski", "--attribute", "AVTO", "--format", "data"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    QStringList lines = r.Out.split('\n');
    EXPECT_EQ(lines.value(1), "Analiza \"plus/minus 1\"");
    EXPECT_EQ(lines.value(2), "Kriterij\t-1\tDružinski\t+1");
    // For AVTO the -1 column holds a single blank, and the option's own column holds its value.
    EXPECT_EQ(lines.value(3), "AVTO\t \tdober");

    r = RunCli({"explain", Example, "--option", "@1", "--format", "data"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    lines = r.Out.split('\n');
    EXPECT_EQ(lines.value(1), "Slabosti");
    // The column is headed Mestni although @1 was given: @1 picks the first option by position,
    // just as @2 below resolves to Družinski.
    EXPECT_EQ(lines.value(2), "Kriterij\tMestni");
    EXPECT_TRUE(lines.contains("Prednosti"));

    r = RunCli({"compare", Example, "--options", "Mestni,@2", "--format", "data"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    lines = r.Out.split('\n');
    EXPECT_EQ(lines.value(1), "Primerjava variant");
    EXPECT_EQ(lines.value(2), "Kriterij\tMestni\tDružinski");
}

TEST(CliReport, PdfPagesForEveryReportCommand) {
    struct TCase {
        QStringList Args;
        const char* Heading; // on the first page
    };
    const TCase cases[] = {
        {{"report", Example, "--parts", "1,2"}, "Drevo kriterijev"},
        {{"plusminus", Example, "--option", "Družinski", "--attribute", "AVTO"},
         "Analiza \"plus/minus 1\""},
        {{"explain", Example, "--option", "@1"}, "Slabosti"},
        {{"compare", Example, "--options", "Mestni,@2"}, "Primerjava variant"},
        {{"generate", Example, "--option", "Mestni", "--goal", "AVTO"}, "AVTO"},
    };
    QTemporaryDir dir;
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Each case writes its own PDF, named after the command; without pdftotext only the %PDF-
    // signature is checked.
    for (const TCase& c : cases) {
        const QString name = dir.filePath(c.Args[0] + QStringLiteral(".pdf"));
        const CliResult r = RunCli(c.Args + QStringList{"--format", "pdf", "-o", name});
        ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
        EXPECT_EQ(r.Err, QString()) << "nothing but the PDF";
        EXPECT_TRUE(lumo::ReadFileBytes(name).startsWith("%PDF-")) << name.toStdString();
        if (pdftotext.isEmpty())
            continue;
        QProcess text;
        text.start(pdftotext, {QStringLiteral("-layout"), name, QStringLiteral("-")});
        text.waitForFinished(60000);
        // pdftotext ends each page with a form feed, so the text before the first one is page 1.
        const QString first = QString::fromUtf8(text.readAllStandardOutput()).section('\f', 0, 0);
        EXPECT_TRUE(first.contains(QStringLiteral("LUMO"))) << first.toStdString();
        // A regular expression, because the layout mode may put any run of blanks between Stran
        // and the number.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("Stran\\s+1")).match(first).hasMatch());
        EXPECT_TRUE(first.contains(QString::fromUtf8(c.Heading))) << c.Heading;
    }
    // On standard output too.
    const CliResult out = RunCli({"report", Example, "--parts", "1", "--format=pdf"});
    ASSERT_EQ(out.ExitCode, 0) << out.Err.toStdString();
    EXPECT_TRUE(out.Out.startsWith(QStringLiteral("%PDF-")));
}

// lumo-cli without its PDF module beside it: every other output works, PDF output fails and
// says what is missing, writing nothing.
TEST(CliReport, PdfOutputWithoutTheModuleSaysSo) {
    QTemporaryDir dir;
    // The copy sits alone in a temporary directory, so nothing that lies beside the built program
    // is found beside it.
    const QString program = dir.filePath(QStringLiteral("lumo-cli"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LUMO_BIN_DIR "/lumo-cli"), program));
    // The copy is started directly, since RunCli always starts the program in the build directory.
    auto run = [&](const QStringList& AArgs) {
        QProcess process;
        process.start(program, AArgs);
        process.waitForFinished(60000);
        return std::make_pair(process.exitCode(),
                              QString::fromUtf8(process.readAllStandardError()));
    };
    const QString out = dir.filePath(QStringLiteral("r.pdf"));
    const auto [pdfExit, pdfError] = run({"report", Example, "--format", "pdf", "-o", out});
    EXPECT_EQ(pdfExit, 1);
    EXPECT_TRUE(pdfError.contains(QStringLiteral("PDF module"))) << pdfError.toStdString();
    // A failed PDF run must not leave a file behind, not even an empty one.
    EXPECT_FALSE(QFileInfo::exists(out));
    // The same lone copy still writes a text report with exit code 0.
    const auto [textExit, textError] =
        run({"report", Example, "--parts", "1", "-o", dir.filePath(QStringLiteral("r.txt"))});
    EXPECT_EQ(textExit, 0) << textError.toStdString();
}

TEST(CliReport, BadArgumentsAreReported) {
    struct TCase {
        QStringList Args;
        int Exit;
        const char* Message;
    };
    // Exit code 2 goes with arguments that are malformed or incomplete on their own (an unknown
    // part or format, a missing --attribute, a single option to compare); exit code 1 goes with
    // names that the model or the file system cannot resolve (an unknown option or attribute, a
    // missing model file).
    const TCase cases[] = {
        {{"report", Example, "--parts", "1,9"}, 2, "\"9\" is not a report part"},
        {{"report", Example, "--parts", "x"}, 2, "\"x\" is not a report part"},
        {{"report", Example, "--format", "rtf"}, 2, "rtf"},
        {{"explain", Example, "--option", "Nobena"}, 1, "Nobena"},
        {{"compare", Example, "--options", "@1,@99"}, 1, "@99"},
        {{"compare", Example, "--options", "Mestni"}, 2, "at least one option to compare"},
        {{"plusminus", Example, "--option", "@1", "--attribute", "NIC"}, 1, "NIC"},
        {{"plusminus", Example, "--option", "@1"}, 2, "--attribute"},
        {{"report", "/no/such/model.lmo"}, 1, "model.lmo"},
    };
    for (const TCase& c : cases) {
        const CliResult r = RunCli(c.Args);
        EXPECT_EQ(r.ExitCode, c.Exit) << c.Args.join(' ').toStdString();
        EXPECT_TRUE(r.Err.contains(QString::fromUtf8(c.Message)))
            << c.Args.join(' ').toStdString() << ": " << r.Err.toStdString();
        // Whatever the error, nothing is written to standard output.
        EXPECT_EQ(r.Out, "");
    }
}

TEST(CliPlusMinus, LinkedInputsStandAtTheirOwnPlaceUnderTheAnalysedAttribute) {
    const CliResult r = RunCli({"plusminus", Example, "--option", "Mestni", "--attribute",
                                "AVTO/TEHN/KOMF", "--format", "data"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    // Data lines indent a name by one blank per level below the top.
    auto depth = [&](const QString& name) {
        for (const QString& line : r.Out.split(u'\n')) {
            const QString head = line.section(u'\t', 0, 0);
            if (head.trimmed() == name)
                return head.size() - head.trimmed().size();
        }
        return qsizetype(-1);
    };
    ASSERT_GE(depth("KOMF"), 0) << r.Out.toStdString();
    // If KOMF stands at depth 2, OSEB and VRAT must both stand at 3, directly under it.
    EXPECT_EQ(depth("OSEB"), depth("KOMF") + 1) << r.Out.toStdString();
    EXPECT_EQ(depth("VRAT"), depth("KOMF") + 1) << r.Out.toStdString();
}

TEST(CliReport, TheSameInputGivesTheSameBytes) {
    // Odd units of fill space go to fills chosen by a generator that lumo-cli seeds the same
    // every run.
    for (const QStringList& args :
         {QStringList{"report", Example, "--width", "97"},
          QStringList{"compare", Example, "--options", "@1,@2,@3,@4,@5,@6", "--width", "101"}}) {
        const CliResult first = RunCli(args);
        ASSERT_EQ(first.ExitCode, 0) << first.Err.toStdString();
        // Three more runs with the same arguments must give output identical to the first,
        // including at the odd widths 97 and 101.
        for (int run = 0; run < 3; ++run)
            EXPECT_EQ(RunCli(args).Out, first.Out) << args.join(' ').toStdString();
    }
}

TEST(CliReport, TablesOfOptionsFitTheTextWidth) {
    struct TCase {
        QStringList Args;
        int Width;
    };
    const std::vector<TCase> cases = {
        {{"report", Example, "--parts", "7"}, 60},
        {{"report", Example, "--parts", "7"}, 80},
        {{"compare", Example, "--options", "Mestni,@2,@3,@4,@5"}, 50},
        {{"generate", Example, "--option", "@1", "--goal", "AVTO"}, 50},
    };
    for (const TCase& c : cases) {
        const CliResult r = RunCli(c.Args + QStringList{"--width", QString::number(c.Width)});
        ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
        // Every line is counted, headers and rules included, so any table too wide for the width
        // fails here.
        for (const QString& line : r.Out.split('\n'))
            EXPECT_LE(line.size(), c.Width) << line.toStdString();
        // generate is checked only for width; in the other cases each of the five option names
        // must still appear, so the width may not be met by leaving an option out.
        if (c.Args.first() == "generate")
            continue;
        for (const char* option : {"Mestni", "Družinski", "Športni", "Luksuzni", "Terenec"})
            EXPECT_TRUE(r.Out.contains(QString::fromUtf8(option))) << option;
    }
}
