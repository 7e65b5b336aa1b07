// lumo-cli evaluate over the example model: tables in and out, streaming against the whole
// import, JSON, and broken tables.
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// The basic attributes of the example (row headers of its basic table).
QStringList BasicRows() {
    // Takes the row names from the first column of the basic table, skipping its header line;
    // --no-levels keeps the names free of the depth marks.
    const CliResult r = RunCli({"evaluate", Example, "--basic", "--no-levels"});
    QStringList rows;
    const QStringList lines = r.Out.split(u'\n', Qt::SkipEmptyParts);
    for (int i = 1; i < lines.size(); ++i)
        rows << lines[i].section(u'\t', 0, 0);
    return rows;
}

// A table of n new options over the basic attributes, values from 1 (every value 1 or 2).
QByteArray NewOptions(int n, bool transposed, bool csv) {
    // Option k gets 1 + (k + i) % 2 at row i, so k=0 reads 1, 2, 1, … and k=1 reads 2, 1, 2, …;
    // transposed puts options in rows and attributes in columns, and CSV quotes every cell, the
    // empty corner cell included.
    const QStringList rows = BasicRows();
    const QString sep = csv ? QStringLiteral(",") : QStringLiteral("\t");
    QStringList lines;
    auto cell = [&](const QString& s) { return csv ? u'"' + s + u'"' : s; };
    if (!transposed) {
        QStringList header{cell(QString())};
        for (int k = 0; k < n; ++k)
            header << cell(QStringLiteral("Nova %1").arg(k));
        lines << header.join(sep);
        for (int i = 0; i < rows.size(); ++i) {
            QStringList line{cell(rows[i])};
            for (int k = 0; k < n; ++k)
                line << cell(QString::number(1 + (k + i) % 2));
            lines << line.join(sep);
        }
    } else {
        QStringList header{cell(QString())};
        for (const QString& r : rows)
            header << cell(r);
        lines << header.join(sep);
        for (int k = 0; k < n; ++k) {
            QStringList line{cell(QStringLiteral("Nova %1").arg(k))};
            for (int i = 0; i < rows.size(); ++i)
                line << cell(QString::number(1 + (k + i) % 2));
            lines << line.join(sep);
        }
    }
    // The table ends with a newline after its last line.
    return lines.join(u'\n').toUtf8() + '\n';
}

TEST(CliEvaluate, WritesTheEvaluatedTable) {
    // With no options table the model's own six options are evaluated; LF-only output splits into
    // a header, 14 attribute lines and the empty piece after the final newline.
    const CliResult r = RunCli({"evaluate", Example});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Err, "");
    EXPECT_FALSE(r.Out.contains(u'\r'));
    const QStringList lines = r.Out.split(u'\n');
    ASSERT_EQ(lines.size(), 1 + 14 + 1);
    EXPECT_EQ(lines[0].count(u'\t'), 6); // six options
    EXPECT_TRUE(lines[1].startsWith("AVTO\t"));
    // Each depth level puts ". " before the name.
    EXPECT_TRUE(lines[2].startsWith(". CENA\t"));
    // The model's own table read back changes nothing.
    QTemporaryDir dir;
    // Read back with --options, the written table overwrites the options of the same names, so the
    // output must not change.
    WriteAll(dir.filePath("own.tab"), r.Out.toUtf8());
    const CliResult again = RunCli({"evaluate", Example, "--options", dir.filePath("own.tab")});
    EXPECT_EQ(again.ExitCode, 0) << again.Err.toStdString();
    EXPECT_EQ(again.Out, r.Out);
}

// Five thousand options in each layout; the plain run must print what the run with --save prints,
// and the saved model is then evaluated on its own.
TEST(CliEvaluate, StreamedTablesGiveWhatTheWholeImportGives) {
    QTemporaryDir dir;
    for (bool transposed : {false, true})
        for (bool csv : {false, true}) {
            SCOPED_TRACE(testing::Message() << transposed << csv);
            const QString table = dir.filePath("t.txt");
            WriteAll(table, NewOptions(5000, transposed, csv));
            QStringList args = {"evaluate", Example, "--options", table, "--values", "one"};
            if (transposed)
                args << "--transpose";
            if (csv)
                args << "--csv";
            const CliResult streamed = RunCli(args);
            ASSERT_EQ(streamed.ExitCode, 0) << streamed.Err.toStdString();
            const QString saved = dir.filePath("saved.lmo");
            const CliResult whole = RunCli(args + QStringList{"--save", saved});
            ASSERT_EQ(whole.ExitCode, 0) << whole.Err.toStdString();
            EXPECT_EQ(streamed.Out, whole.Out);
            // 6 + 5000 options, each a line or a column.
            const QStringList lines = streamed.Out.split(u'\n', Qt::SkipEmptyParts);
            // Transposed, each option is a line after the header; otherwise the header has one
            // separator per option after the corner cell; either way 6 + 5000.
            EXPECT_EQ(transposed ? lines.size() - 1 : lines[0].count(csv ? u',' : u'\t'), 5006);
            // The saved model holds them all.
            QStringList plain = {"evaluate", saved, "--values", "one"};
            if (transposed)
                plain << "--transpose";
            if (csv)
                plain << "--csv";
            EXPECT_EQ(RunCli(plain).Out, whole.Out);
        }
}

TEST(CliEvaluate, ReplaceAppendsOptionsOfExistingNames) {
    QTemporaryDir dir;
    const QString table = dir.filePath("t.tab");
    // The column "mestni" differs from "Mestni" only in case.
    WriteAll(table, "\tmestni\nNAKUP\t1\n");
    // Without --replace it overwrites the existing option and there are still six columns; with
    // --replace it is appended as a seventh column at the end.
    const CliResult over = RunCli({"evaluate", Example, "--options", table, "--basic"});
    ASSERT_EQ(over.ExitCode, 0) << over.Err.toStdString();
    EXPECT_EQ(over.Out.section(u'\n', 0, 0).count(u'\t'), 6);
    const CliResult added =
        RunCli({"evaluate", Example, "--options", table, "--basic", "--replace"});
    ASSERT_EQ(added.ExitCode, 0) << added.Err.toStdString();
    EXPECT_TRUE(added.Out.section(u'\n', 0, 0).endsWith("\tmestni"));
}

TEST(CliEvaluate, WritesJson) {
    const CliResult r = RunCli({"evaluate", Example, "--json", "--basic"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QJsonDocument doc = QJsonDocument::fromJson(r.Out.toUtf8());
    ASSERT_TRUE(doc.isObject()) << r.Out.toStdString();
    const QJsonObject root = doc.object();
    // The model field carries the first line of the info output.
    EXPECT_EQ(root["model"].toString(), RunCli({"info", Example}).Out.section(u'\n', 0, 0));
    const QJsonArray atts = root["attributes"].toArray();
    EXPECT_TRUE(atts.contains(QJsonValue("AVTO/CENA/NAKUP")));
    const QJsonArray options = root["options"].toArray();
    ASSERT_EQ(options.size(), 6);
    const QJsonObject first = options[0].toObject();
    EXPECT_EQ(first["name"].toString(), "Mestni");
    EXPECT_EQ(first["values"].toObject().size(), atts.size());
    // Each value is an array of the attribute's values.
    EXPECT_TRUE(first["values"].toObject()["AVTO/CENA/NAKUP"].isArray());
}

TEST(CliEvaluate, FileOutputIsInTheCodePageWithCrLf) {
    QTemporaryDir dir;
    const QString out = dir.filePath("out.csv");
    // With -o nothing goes to stdout; the file is written in a code page, not UTF-8, with CR LF
    // line ends.
    const CliResult r =
        RunCli({"evaluate", Example, "--csv", "--values", "text", "--transpose", "-o", out});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, "");
    const QByteArray bytes = ReadAll(out);
    EXPECT_TRUE(bytes.startsWith("\"\",\"AVTO\",")) << bytes.left(40).toStdString();
    // A name holding a letter beyond ASCII must appear as those raw single bytes, in either case
    // form.
    EXPECT_TRUE(bytes.contains("\"Dru\x9eina\"") || bytes.contains("\"DRU\x8eINA\""));
    EXPECT_TRUE(bytes.contains("\r\n"));
}

// Each broken table must exit with 1 and a message naming the line, keep the old bytes of the
// output file and create no saved model, with or without --save.
TEST(CliEvaluate, BrokenTablesFailWithTheLineAndWriteNothing) {
    QTemporaryDir dir;
    const QString out = dir.filePath("out.tab");
    WriteAll(out, "old");
    struct Case {
        QByteArray table;
        QString message;
    } cases[] = {
        {"\tA\tB\nNAKUP\t1\t2\nVZDR\t1\t9\n",
         "Error reading options around line 3: Napaka pri branju podatkov: [Atribut 1, "
         "Varianta 1] Vrednost \"9\""},
        {"\tA\nNAKUP\tnič\n", "Error reading options around line 2: Napaka pri branju "
                              "podatkov: [Atribut 0, Varianta 0] Vrednost \"nič\""},
        {"\tA\nNAKUP\t12\n", "around line 2"},
        {"", "is empty"},
        {"\n\n", "is empty"},
        {"\tA\nNAKUP\t\xff\xfe\n", "around line 2"},
    };
    // The same file name is reused, so each case overwrites the previous table.
    for (const Case& c : cases) {
        const QString table = dir.filePath("t.tab");
        WriteAll(table, c.table);
        for (bool save : {false, true}) {
            QStringList args = {"evaluate", Example, "--options", table, "-o", out};
            if (save)
                args << "--save" << dir.filePath("saved.lmo");
            const CliResult r = RunCli(args);
            EXPECT_EQ(r.ExitCode, 1) << c.table.toStdString();
            EXPECT_TRUE(r.Err.contains(c.message)) << r.Err.toStdString();
            EXPECT_EQ(ReadAll(out), "old");
            EXPECT_FALSE(QFile::exists(dir.filePath("saved.lmo")));
        }
    }
    // A table file that does not exist gives 1; an unknown --values kind and --all together with
    // --basic are usage errors with 2.
    EXPECT_EQ(RunCli({"evaluate", Example, "--options", dir.filePath("none.tab")}).ExitCode, 1);
    EXPECT_EQ(RunCli({"evaluate", Example, "--values", "two"}).ExitCode, 2);
    EXPECT_EQ(RunCli({"evaluate", Example, "--all", "--basic"}).ExitCode, 2);
}

// Named once, whichever way the table is read: options in rows or columns, options of repeated
// names (which the general reader takes over), the model saved with them.
TEST(CliEvaluate, UnknownAttributesAreNamedOnceButDoNotFail) {
    QTemporaryDir dir;
    const QString table = dir.filePath("t.tab");
    const QString saved = dir.filePath("s.lmo");
    struct TCase {
        const char* Table;
        QStringList Flags;
    };
    const TCase cases[] = {
        {"\tA\tB\nNAKUP\t1\t2\nNEZNAN\t1\t1\n", {}},
        {"\tA\ta\nNAKUP\t1\t2\nNEZNAN\t1\t1\n", {}},
        {"\tNAKUP\tNEZNAN\nA\t1\t1\nB\t2\t1\n", {"--transpose"}},
        {"\tNAKUP\tNEZNAN\nA\t1\t1\na\t2\t1\n", {"--transpose", "-o", dir.filePath("o.tab")}},
        {"\tA\tB\nNAKUP\t1\t2\nNEZNAN\t1\t1\n", {"--save", saved}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Table << c.Flags.join(' ').toStdString());
        WriteAll(table, c.Table);
        const CliResult r = RunCli(QStringList{"evaluate", Example, "--options", table} + c.Flags);
        EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
        // Each case must still succeed and name the unknown row exactly once on stderr, in rows or
        // columns, with repeated option names, with -o or when saved.
        EXPECT_EQ(r.Err.count("NEZNAN"), 1) << r.Err.toStdString();
    }
    // Many unknown attributes: the first twenty named, then how many more.
    QByteArray many = "\tNAKUP";
    // Twenty-five unknown names, X0 to X24: only X0 to X19 are quoted, and the other 5 are
    // counted.
    for (int k = 0; k < 25; ++k)
        many += "\tX" + QByteArray::number(k);
    WriteAll(table, many + "\nA\t1\n");
    const CliResult more = RunCli({"evaluate", Example, "--options", table, "--transpose"});
    EXPECT_EQ(more.ExitCode, 0) << more.Err.toStdString();
    EXPECT_TRUE(more.Err.contains(QStringLiteral("\"X19\"")) &&
                !more.Err.contains(QStringLiteral("\"X20\"")))
        << more.Err.toStdString();
    EXPECT_TRUE(more.Err.contains(QStringLiteral("and 5 more names of no attribute")))
        << more.Err.toStdString();
    // A tab-separated table read as comma-separated: each line is one long name, cut.
    QByteArray line = "NAKUP";
    for (int k = 0; k < 100; ++k)
        line += "\t1";
    WriteAll(table, "\tA\n" + line + "\n");
    const CliResult r = RunCli({"evaluate", Example, "--options", table, "--csv"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    // The tab-joined line is a single name of 5 + 100 × 2 = 205 characters; the message quotes its
    // start, marks the cut with an ellipsis and gives the full length, keeping stderr under 250
    // characters.
    EXPECT_TRUE(r.Err.contains(QStringLiteral("no attribute \"NAKUP\t1"))) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QStringLiteral("…\" (205 characters) in the model")))
        << r.Err.toStdString();
    EXPECT_LT(r.Err.size(), 250);
    // Characters, not halves of them: 59 letters, one beyond the Basic Multilingual Plane, 20 more.
    const QString name =
        QString(59, u'a') + QString::fromUtf8("\xF0\x9F\x98\x80") + QString(20, u'b');
    WriteAll(table, "\tA\n" + name.toUtf8() + "\t1\n");
    const CliResult emoji = RunCli({"evaluate", Example, "--options", table});
    // The name is 59 + 1 + 20 = 80 characters but 81 UTF-16 units; the quote keeps 60 characters,
    // which is left(61) in QString units, so the surrogate pair is not split.
    EXPECT_TRUE(emoji.Err.contains(QStringLiteral("\"") + name.left(61) +
                                   QStringLiteral("…\" (80 characters)")))
        << emoji.Err.toStdString();
}

TEST(CliEvaluate, QuotesInCsvCellsAreDoubled) {
    QTemporaryDir dir;
    const QString table = dir.filePath("t.csv");
    // The name holds quotes doubled as in CSV, and a comma.
    WriteAll(table, "\"\",\"NAKUP\"\n\"Ime \"\"z\"\" narekovaji, in vejico\",\"2\"\n");
    const CliResult r =
        RunCli({"evaluate", Example, "--options", table, "--csv", "--transpose", "--basic"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    // Written back, the quotes are doubled again and the name stays one cell.
    EXPECT_TRUE(r.Out.contains("\n\"Ime \"\"z\"\" narekovaji, in vejico\",\"2\","))
        << r.Out.toStdString();
}

// The example with NAKUP of "Mestni" undefined; BARVA of "Rabljeni" is undefined and VARN of
// "Rabljeni" any value in the example itself.
QString ModelWithUndefined(const QTemporaryDir& dir) {
    // Replaces everything from the first <OPTION> after NAKUP's name up to its closing tag with
    // the bare opening tag, leaving an empty element for the first option.
    QByteArray bytes = ReadAll(Example);
    const qsizetype nakup = bytes.indexOf("<NAME>NAKUP</NAME>");
    const qsizetype first = bytes.indexOf("<OPTION>", nakup);
    bytes.replace(first, bytes.indexOf("</OPTION>", first) - first, "<OPTION>");
    const QString path = dir.filePath("undefined.lmo");
    WriteAll(path, bytes);
    return path;
}

TEST(CliEvaluate, UndefinedAndAnyValueKeepApartThroughExportAndImport) {
    QTemporaryDir dir;
    const QString model = ModelWithUndefined(dir);
    const CliResult before = RunCli({"evaluate", model, "--json"});
    ASSERT_EQ(before.ExitCode, 0) << before.Err.toStdString();
    const QJsonObject first = QJsonDocument::fromJson(before.Out.toUtf8())
                                  .object()["options"]
                                  .toArray()[0]
                                  .toObject()["values"]
                                  .toObject();
    // An undefined value is written as JSON null, unlike any value, which lists every value.
    ASSERT_TRUE(first["AVTO/CENA/NAKUP"].isNull());
    const QString table = dir.filePath("t.txt");
    // For 3 value formats × 2 layouts × 2 separators, the table is written and read back, and the
    // JSON must stay the same, so undefined and any value stay apart in every form.
    for (const char* values : {"zero", "one", "text"})
        for (bool transposed : {false, true})
            for (bool csv : {false, true}) {
                SCOPED_TRACE(testing::Message() << values << transposed << csv);
                QStringList settings = {"--values", values};
                if (transposed)
                    settings << "--transpose";
                if (csv)
                    settings << "--csv";
                ASSERT_EQ(RunCli(QStringList{"evaluate", model, "-o", table} + settings).ExitCode,
                          0);
                // Read back into the model whose values it holds: nothing changes.
                const CliResult after =
                    RunCli(QStringList{"evaluate", model, "--options", table, "--json"} + settings);
                ASSERT_EQ(after.ExitCode, 0) << after.Err.toStdString();
                EXPECT_EQ(after.Out, before.Out);
            }
}

// An empty cell, a missing cell at the end of a row and an empty quoted CSV cell all read as any
// value: NAKUP lists all three of its values for both new options, at indexes 6 and 7.
TEST(CliEvaluate, AnEmptyCellIsAnyValueWhereverItStands) {
    QTemporaryDir dir;
    const QString table = dir.filePath("t.txt");
    struct TCase {
        QByteArray Table;
        QStringList Flags;
    } cases[] = {
        {"\tA\tB\nNAKUP\t\t\nVZDR\t1\t1\n", {}},
        {"\tA\tB\nNAKUP\nVZDR\t1\t1\n", {}},
        {"\tNAKUP\tVZDR\nA\t\t\nB\t\n", {"--transpose"}},
        {"\"\",\"A\",\"B\"\n\"NAKUP\",\"\",\"\"\n", {"--csv"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Table.toStdString());
        WriteAll(table, c.Table);
        const CliResult r =
            RunCli(QStringList{"evaluate", Example, "--options", table, "--json"} + c.Flags);
        ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
        const QJsonArray options =
            QJsonDocument::fromJson(r.Out.toUtf8()).object()["options"].toArray();
        ASSERT_EQ(options.size(), 8);
        for (int k : {6, 7}) {
            const QJsonValue nakup = options[k].toObject()["values"].toObject()["AVTO/CENA/NAKUP"];
            EXPECT_EQ(nakup.toArray().size(), 3) << k;
        }
    }
}

TEST(CliEvaluate, WithLinkingOffRepeatedNamesGoThroughATableByTheirPaths) {
    QTemporaryDir dir;
    const QString model = dir.filePath("unlinked.lmo");
    // Setting LINKING to False in the model text keeps attributes of repeated names apart.
    WriteAll(model,
             ReadAll(Example).replace("<LINKING>True</LINKING>", "<LINKING>False</LINKING>"));
    const QString table = dir.filePath("t.txt");
    // Linked or not, the basic attributes or all: the table reads back without a word.
    for (const QString& from : {model, Example})
        for (const char* rows : {"--basic", "--all"})
            for (bool transposed : {false, true}) {
                SCOPED_TRACE(testing::Message() << from.toStdString() << rows << transposed);
                QStringList flags = {rows};
                if (transposed)
                    flags << "--transpose";
                // Written and read back with --replace, each of the six options is appended as a
                // copy, so options 6 to 11 must equal 0 to 5, with nothing on stderr.
                ASSERT_EQ(RunCli(QStringList{"evaluate", from, "-o", table} + flags).ExitCode, 0);
                // Appended as new options, each gets every value of the option it copies.
                const CliResult r = RunCli(
                    QStringList{"evaluate", from, "--options", table, "--replace", "--json"} +
                    flags);
                ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
                EXPECT_EQ(r.Err, "");
                const QJsonArray options =
                    QJsonDocument::fromJson(r.Out.toUtf8()).object()["options"].toArray();
                ASSERT_EQ(options.size(), 12);
                for (int k = 0; k < 6; ++k)
                    EXPECT_EQ(options[k].toObject()["values"], options[k + 6].toObject()["values"])
                        << k;
            }
    // A path names the attribute; a row that names an attribute again is warned about.
    WriteAll(table, "\tX\tY\nAVTO/TEHN/KOMF/OSEB\t3\t1\nOSEB\t1\t1\nDRUŽINA/OSEB\t2\t2\n");
    // Row DRUŽINA/OSEB names an attribute an earlier row already set: the warning is given and the
    // run still succeeds; the checks read option X, the first new one at index 6.
    const CliResult r = RunCli({"evaluate", model, "--options", table, "--basic", "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains("the row \"DRUŽINA/OSEB\" names the same attribute"))
        << r.Err.toStdString();
    const QJsonObject x = QJsonDocument::fromJson(r.Out.toUtf8())
                              .object()["options"]
                              .toArray()[6]
                              .toObject()["values"]
                              .toObject();
    EXPECT_EQ(x["AVTO/TEHN/KOMF/OSEB"].toArray()[0].toString(), QStringLiteral("več kot 4"));
    EXPECT_EQ(x["DRUŽINA/OSEB"].toArray()[0].toString(), QStringLiteral("4"));
}

TEST(CliEvaluate, JsonListsEveryValueOfResultsFromAnyValueAndNullOnlyForUndefined) {
    QTemporaryDir dir;
    const QString table = dir.filePath("t.tab");
    // Every basic value any value (VRAT by an empty cell); the second option has the price's
    // inputs undefined.
    WriteAll(table, "\tAny\tPart\nNAKUP\t*\t?\nVZDR\t*\t?\nOSEB\t*\t*\nVRAT\t\t*\nPRTLJ\t*\t*\n"
                    "VARN\t*\t*\nBARVA\t*\t*\n");
    const CliResult r = RunCli({"evaluate", Example, "--options", table, "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QJsonArray options =
        QJsonDocument::fromJson(r.Out.toUtf8()).object()["options"].toArray();
    const QJsonObject any = options[6].toObject()["values"].toObject();
    // The aggregates over any-value inputs are arrays of every value they can take, not null; the
    // counts follow from the example model's functions.
    EXPECT_EQ(any["AVTO"].toArray().size(), 4);
    EXPECT_EQ(any["AVTO/CENA"].toArray().size(), 3);
    EXPECT_EQ(any["DRUŽINA"].toArray().size(), 3);
    EXPECT_EQ(any["BARVA"].toArray().size(), 4);
    // CENA rests on undefined values only: it is not known, rather than any value.
    const QJsonObject part = options[7].toObject()["values"].toObject();
    EXPECT_TRUE(part["AVTO/CENA/VZDR"].isNull());
    EXPECT_TRUE(part["AVTO/CENA"].isNull());
    // The undefined price inputs do not touch DRUŽINA, which keeps the same 3 values as in the
    // first option.
    EXPECT_EQ(part["DRUŽINA"].toArray().size(), 3);
}

} // namespace
