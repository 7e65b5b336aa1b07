// lumo-cli info, convert and recompute over the example model and broken files.
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A native file's lines without the creation time.
QList<QByteArray> ModelLines(const QByteArray& bytes) {
    // Splitting on '\n' keeps any '\r' at each line's end, so two files compare equal only if
    // their line ends match too.
    QList<QByteArray> lines = bytes.split('\n');
    // The creation line holds the time of writing and differs between runs, so dropping it lets
    // two writes of one model compare equal.
    lines.removeIf([](const QByteArray& l) { return l.contains("<CREATED>"); });
    return lines;
}

const QByteArray Broken = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LUMO>\n<NAME>x</NAME>\n"
                          "<ATTRIBUTE>\n<NAME\n";

TEST(CliInfo, PrintsNameStatisticsAndOutline) {
    const CliResult r = RunCli({"info", Example});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Err, "");
    EXPECT_FALSE(r.Out.contains(u'\r'));
    const QStringList lines = r.Out.split(u'\n');
    // Two lines of name and statistics, then one outline line for each of the 14 attributes.
    ASSERT_EQ(lines.size(), 2 + 14 + 1); // the last line end leaves an empty piece
    EXPECT_EQ(lines[0], QStringLiteral("Izbira avtomobila"));
    EXPECT_EQ(lines[1], QStringLiteral("Atributov: 14 (7 osn., 2 pov., 5 izp.)   |   Zalog vred.: "
                                       "14   |   Funkcij: 5   |   Variant: 6"));
    // Outline lines are tab-separated: the indented name, a one-character mark, the scale with ";"
    // between values, and the description.
    EXPECT_EQ(lines[2], QStringLiteral("AVTO\t*\t+ nesprejemljiv(-);slab;dober;odličen(+)\t"
                                       "Skupna ocena avtomobila"));
    // OSEB is indented by three spaces, which shows the outline follows the attribute tree.
    EXPECT_EQ(lines[8], QStringLiteral("   OSEB\t>\t+ 2(-);4;več kot 4(+)\tŠtevilo oseb"));
    EXPECT_EQ(lines[15], QStringLiteral("BARVA\t:\trdeča;modra;bela;črna\tBarva karoserije"));
    EXPECT_EQ(lines[16], "");

    // The same from standard input.
    const CliResult piped = RunCli({"info", "-"}, ReadAll(Example));
    EXPECT_EQ(piped.ExitCode, 0);
    // Reading from standard input must print exactly what reading the file printed.
    EXPECT_EQ(piped.Out, r.Out);
}

TEST(CliInfo, BrokenFilesFailWithTheReadersMessage) {
    QTemporaryDir dir;
    const QString broken = dir.filePath("broken.lmo");
    WriteAll(broken, Broken);
    CliResult r = RunCli({"info", broken});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Out, "");
    // Exit 1 and no standard output; the reader's own message comes after the tool's prefix.
    EXPECT_EQ(r.Err.trimmed(),
              "lumo-cli: Error reading XML around line 6: Unterminated tag \"<NAME\"");

    const QString other = dir.filePath("other.lmo");
    // Well-formed XML whose root is not LUMO is refused as an unknown format, and the message
    // names the path.
    WriteAll(other, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MODEL/>\n");
    r = RunCli({"info", other});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Err.trimmed(),
              QStringLiteral("lumo-cli: Nepoznan format datoteke \"%1\"").arg(other));

    const QString beyond = dir.filePath("beyond.lmo");
    // A's scale has two values, so code 5 is out of range. The error names the OPTION's line and
    // counts options from 1.
    WriteAll(beyond, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LUMO>\n<ATTRIBUTE><NAME>A</NAME>"
                     "<SCALE><SCALEVALUE/><SCALEVALUE/></SCALE>\n<OPTION>5</OPTION>\n"
                     "</ATTRIBUTE></LUMO>\n");
    r = RunCli({"info", beyond});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Err.trimmed(), "lumo-cli: Error reading XML around line 4: Value code \"5\" of "
                               "option 1 of attribute \"A\" is outside its scale");

    // A missing file fails with exit 1 and a message that names it.
    r = RunCli({"info", dir.filePath("missing.lmo")});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Err.contains("missing.lmo")) << r.Err.toStdString();
}

TEST(CliInfo, WarnsAboutContentReadOnlyPartly) {
    QTemporaryDir dir;
    const QString path = dir.filePath("library.lmo");
    // A file marked LumoLibrary still reads with exit 0, and a single warning says the model was
    // read only partly.
    WriteAll(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LUMO><NAME>L</NAME>"
                   "<FORMAT>LumoLibrary</FORMAT></LUMO>\n");
    const CliResult r = RunCli({"info", path});
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_TRUE(r.Out.startsWith("L\n"));
    EXPECT_EQ(r.Err.trimmed(),
              QStringLiteral("lumo-cli: Datoteka %1 vsebuje elemente, ki jih ta programska oprema "
                             "ne podpira. Model je bil prebran le delno.")
                  .arg(path));
}

TEST(CliConvert, WritesBothNativeForms) {
    QTemporaryDir dir;
    const QString older = dir.filePath("older.lmo");
    // lmo1 writes the older native form, with no encoding in the XML declaration and with CRLF
    // line ends.
    CliResult r = RunCli({"convert", Example, older, "--to", "lmo1"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QByteArray olderBytes = ReadAll(older);
    EXPECT_TRUE(olderBytes.startsWith("<?xml version=\"1.0\"?>\r\n<LUMO>\r\n"));
    EXPECT_TRUE(olderBytes.contains("<NAME>DRU\x8EINA</NAME>")) << "Ž in the 8-bit code page";

    // Back to the current form: the same file as a direct conversion.
    const QString back = dir.filePath("back.lmo");
    const QString direct = dir.filePath("direct.lmo");
    // Without --to, the .lmo extension chooses the current native form. Converting the older file
    // back must match a direct conversion apart from the creation time.
    EXPECT_EQ(RunCli({"convert", older, back}).ExitCode, 0);
    EXPECT_EQ(RunCli({"convert", Example, direct}).ExitCode, 0);
    EXPECT_TRUE(ReadAll(back).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_EQ(ModelLines(ReadAll(back)), ModelLines(ReadAll(direct)));

    // To standard output, and from standard input.
    r = RunCli({"convert", "-", "-", "--to", "lmo"}, ReadAll(Example));
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(ModelLines(r.Out.toUtf8()), ModelLines(ReadAll(direct)));
}

TEST(CliConvert, FormatsAndFailures) {
    QTemporaryDir dir;
    const QString out = dir.filePath("out.lmo");
    // out is filled first so that each failing case can be shown to have left it alone.
    WriteAll(out, "old content");
    struct TCase {
        QStringList Args;
        int Exit;
        const char* Err; // part of the message
    };
    const QString broken = dir.filePath("broken.lmo");
    WriteAll(broken, Broken);
    const TCase cases[] = {
        {{"convert", Example, dir.filePath("out.txt")}, 2, "cannot tell the format"},
        {{"convert", Example, out, "--to", "docx"}, 2, "unknown format \"docx\""},
        {{"convert", Example}, 2, "OUT"},
        {{"convert", broken, out}, 1, "Error reading XML around line 6"},
    };
    for (const TCase& c : cases) {
        const CliResult r = RunCli(c.Args);
        EXPECT_EQ(r.ExitCode, c.Exit) << c.Args.join(' ').toStdString();
        EXPECT_TRUE(r.Err.contains(QString::fromUtf8(c.Err)))
            << c.Args.join(' ').toStdString() << ": " << r.Err.toStdString();
    }
    // Nothing was written over the existing file, and nothing else was left behind.
    EXPECT_EQ(ReadAll(out), "old content");
    // The refused .txt case must not have created its file either.
    EXPECT_FALSE(QFile::exists(dir.filePath("out.txt")));
}

TEST(CliConvert, WritesEveryFormatAndReadsTheModelFormats) {
    QTemporaryDir dir;
    // Each extension chooses its writer by itself; only a non-empty result is checked here.
    for (const char* ext : {"xml", "lif", "js", "gml", "tab"}) {
        const QString out = dir.filePath(QStringLiteral("avto.") + QString::fromLatin1(ext));
        const CliResult r = RunCli({"convert", Example, out});
        EXPECT_EQ(r.ExitCode, 0) << ext << ": " << r.Err.toStdString();
        EXPECT_FALSE(ReadAll(out).isEmpty()) << ext;
    }
    // The sibling tool's and the legacy format read back, by extension in any letter case.
    QFile::copy(dir.filePath("avto.lif"), dir.filePath("AVTO.LIF"));
    for (const char* name : {"avto.xml", "AVTO.LIF"}) {
        const CliResult r = RunCli({"info", dir.filePath(QString::fromLatin1(name))});
        EXPECT_EQ(r.ExitCode, 0) << name << ": " << r.Err.toStdString();
        // The leading newline makes AVTO the start of an outline line, not part of some other
        // text.
        EXPECT_TRUE(r.Out.contains(QStringLiteral("\nAVTO\t*\t"))) << name;
    }
    const CliResult tab = RunCli({"convert", Example, "-", "--to", "tab"});
    EXPECT_EQ(tab.ExitCode, 0);
    // The tab form begins directly with the attribute lines, without the name and statistics lines
    // that info prints.
    EXPECT_TRUE(tab.Out.startsWith("AVTO\t*\t")) << tab.Out.left(40).toStdString();
}

TEST(CliRecompute, UpdatesFunctionsEvaluatesAndSaves) {
    QTemporaryDir dir;
    const QString out = dir.filePath("x.lmo");
    CliResult r = RunCli({"recompute", Example, "-o", out});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QByteArray bytes = ReadAll(out);
    // recompute saves in the current native form, with the same start as convert writes.
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<LUMO>\r\n"));
    // Evaluated: the top attribute now holds "Mestni"'s result, which the example leaves empty.
    const qsizetype avto = bytes.indexOf("<NAME>AVTO</NAME>");
    const qsizetype firstOption = bytes.indexOf("<OPTION", avto);
    EXPECT_EQ(bytes.mid(firstOption, 18), "<OPTION>0</OPTION>");
    // The saved model reads back.
    r = RunCli({"info", out});
    EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();

    // recompute without -o is wrong use.
    EXPECT_EQ(RunCli({"recompute", Example}).ExitCode, 2);
}

TEST(CliModelOutput, TheExtensionChoosesTheWriterAsForConvert) {
    QTemporaryDir dir;
    const QString rules = dir.filePath("rules.tab");
    // rules.tab is exported first for the function command's --import.
    ASSERT_EQ(RunCli({"function", Example, "CENA", "--export", rules}).ExitCode, 0);
    // Each command writes its model once as a native file and once under a foreign extension;
    // the foreign file is in the format convert gives the native one: the graph the same bytes,
    // the models the same when read back (the legacy form also marks evaluated values).
    const QStringList commands[] = {
        {"recompute", Example, "-o"},
        {"evaluate", Example, "-o", dir.filePath("table.tab"), "--save"},
        {"function", Example, "CENA", "--import", rules, "-o"},
    };
    // For each command and extension, the test writes a native file and a foreign one, then
    // converts the native one to that extension. "XML" also checks upper-case extensions.
    for (const QStringList& command : commands)
        for (const char* ext : {"xml", "lif", "XML", "gml"}) {
            SCOPED_TRACE(command.join(' ').toStdString() + " " + ext);
            const QString native = dir.filePath("native.lmo");
            const QString foreign = dir.filePath(QStringLiteral("out.") + QLatin1String(ext));
            const QString converted = dir.filePath(QStringLiteral("conv.") + QLatin1String(ext));
            ASSERT_EQ(RunCli(command + QStringList{native}).ExitCode, 0);
            const CliResult r = RunCli(command + QStringList{foreign});
            ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
            ASSERT_EQ(RunCli({"convert", native, converted}).ExitCode, 0);
            // The foreign file must not be the native form under another name.
            EXPECT_FALSE(ReadAll(foreign).contains("<LUMO>"));
            // gml must match byte for byte; the other forms are compared by what info reads from
            // them.
            if (QLatin1String(ext) == "gml")
                EXPECT_TRUE(ReadAll(foreign) == ReadAll(converted));
            else
                EXPECT_EQ(RunCli({"info", foreign}).Out, RunCli({"info", converted}).Out);
        }
    // A name without a known extension is refused before any work, as convert refuses it.
    for (const QStringList& command : commands) {
        // An unknown extension must give exit 2, and no out.txt may appear.
        const CliResult r = RunCli(command + QStringList{dir.filePath("out.txt")});
        EXPECT_EQ(r.ExitCode, 2);
        EXPECT_TRUE(r.Err.contains("cannot tell the format of")) << r.Err.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("out.txt")));
    }
}

} // namespace
