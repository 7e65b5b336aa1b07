/*
 * Tests of TLumoOptData, the grid of options against attributes, and of the chunked import in
 * OptionStream. A three-level car model with named values and option names that need quoting is
 * exported in each value form: zero-based codes, one-based numbers or value names. Each export is
 * made with or without aggregate rows, level prefixes and transposition, and is read back from
 * tab, CSV or clipboard text. Reading matches row and option names to the model, lists what did
 * not match and names the file line of a bad cell; SaveToModel then overwrites matched options or
 * appends new ones. The stream tests require chunked evaluation to give the same bytes as a whole
 * import followed by an export.
 */
#include "model/OptionTable.h"

#include "base/Encoding.h"
#include "base/Errors.h"
#include "model/LumoMod.h"
#include "model/OptionStream.h"

#include "ModelBuilders.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumo;
using namespace lumo::test;

namespace {

// Builds a discrete scale whose values carry the given names in order, so that the text form can
// be checked against them.
std::unique_ptr<TLumoDiscreteScale> Named(std::initializer_list<const char*> names) {
    auto scale = std::make_unique<TLumoDiscreteScale>();
    for (const char* n : names)
        scale->AddValue(QString::fromUtf8(n));
    return scale;
}

// Adds an attribute with named values under parent; it becomes aggregate once a function is added
// to it.
TLumoAttribute* AddNamed(TLumoAttribute* parent, const char* name,
                         std::initializer_list<const char*> values) {
    auto* att = new TLumoAttribute(QString::fromUtf8(name));
    att->SetScale(Named(values));
    parent->AddAttribute(att);
    return att;
}

// Avto (slab, dober, odličen) over Cena (visoka, srednja, nizka) and Tehnika (slaba, dobra) over
// Varnost (1 .. 4 as names "a".."d") and Udobje (ne, da); three options whose names need quoting.
std::unique_ptr<TLumoModel> MakeModel() {
    auto m = std::make_unique<TLumoModel>();
    TLumoAttribute* avto = AddNamed(m->Root(), "Avto", {"slab", "dober", "odličen"});
    AddNamed(avto, "Cena", {"visoka", "srednja", "nizka"});
    TLumoAttribute* teh = AddNamed(avto, "Tehnika", {"slaba", "dobra"});
    AddNamed(teh, "Varnost", {"a", "b", "c", "d"});
    AddNamed(teh, "Udobje", {"ne", "da"});
    // Tehnika is dobra only when the Varnost index plus the Udobje index reach 3: d with ne gives
    // 3 + 0 = 3, so 1; c with ne gives 2, so 0.
    TLumoFunction* ft = AddFunct(teh);
    for (int v = 0; v < 4; ++v)
        for (int u = 0; u < 2; ++u)
            Enter(ft, {v, u}, v + u >= 3 ? 1 : 0);
    // Avto is (Cena + 2 * Tehnika) / 2, capped at 2: nizka with dobra gives (2 + 2) / 2 = 2, and
    // visoka with slaba gives 0.
    TLumoFunction* fa = AddFunct(avto);
    for (int c = 0; c < 3; ++c)
        for (int t = 0; t < 2; ++t)
            Enter(fa, {c, t}, std::min(2, (c + 2 * t) / 2));
    m->AddOption("A");
    m->AddOption(QString::fromUtf8("B \"x\", y"));
    m->AddOption(QString::fromUtf8("Čebula"));
    // Rows are options and columns are the basic attributes in the order of basics; the codes are
    // zero-based, "*" is any value and "01" is the set of both Udobje values.
    const char* vals[3][3] = {{"2", "3", "1"}, {"0", "*", "01"}, {"*", "1", "0"}};
    TLumoAttribute* basics[3] = {avto->Inputs(0), teh->Inputs(0), teh->Inputs(1)};
    for (int k = 0; k < 3; ++k)
        for (int b = 0; b < 3; ++b)
            basics[b]->SetOptVal(k, QString::fromLatin1(vals[k][b]));
    // Evaluates Tehnika and Avto, so the exports have aggregate values to write.
    m->Evaluation();
    return m;
}

// Every attribute's value of every option, "|"-joined, for comparing models.
QString Values(const TLumoModel& m) {
    QStringList parts;
    for (int k = 0; k < m.OptCount(); ++k) {
        QString s = m.Options().Strings(k) + u':';
        // Aggregate attributes are included, so a comparison also checks that they were evaluated
        // again.
        m.ForEachAttribute([&](TLumoAttribute* a) { s += a->OptVal(k) + u','; });
        parts << s;
    }
    return parts.join(u'|');
}

// The export follows the model's own settings for value form, rows, levels and transposition.
QStringList Export(TLumoModel& m) {
    TLumoOptData t;
    t.LoadFromModel(&m);
    QStringList lines;
    t.SaveToStringList(lines);
    return lines;
}

TEST(OptionTable, ExportsTheDefaultForm) {
    // Avto for B: visoka with Tehnika of any value gives (0 + 0) / 2 = 0 or (0 + 2) / 2 = 1,
    // written one-based as 1;2.
    auto m = MakeModel();
    // Values from 1, all attributes, levels indented; "13" is a set of two values.
    EXPECT_EQ(Export(*m), QStringList({QString::fromUtf8("\tA\tB \"x\", y\tČebula"),
                                       "Avto\t3\t1;2\t1;2", ". Cena\t3\t1\t*", ". Tehnika\t2\t*\t1",
                                       ". . Varnost\t4\t*\t2", ". . Udobje\t2\t1;2\t1"}));
}

TEST(OptionTable, CellTextsFollowTheValueForm) {
    auto m = MakeModel();
    TLumoAttribute* varnost = m->AttributeByName("Varnost");
    struct Case {
        TOptDataType type;
        const char* text;
        const char* value; // nullptr: rejected
    } cases[] = {
        {odtOne, "1;3", "02"},
        {odtOne, "12", nullptr},
        {odtOne, "", "*"},
        {odtOne, "*", "*"},
        {odtOne, "0", nullptr},
        {odtOne, "5", nullptr},
        {odtZero, "0;3", "03"},
        {odtZero, "4", nullptr},
        {odtText, "b;d", "13"},
        {odtText, "B", nullptr},
        {odtText, "a;", nullptr},
        {odtZero, ":", nullptr},
        {odtOne, "?", ""},
        {odtText, "?", ""},
        {odtZero, "?", ""},
        // sets as the model keeps them: each value once, in the scale's order
        {odtOne, "3;1", "02"},
        {odtOne, "1;1", "0"},
        {odtText, "d;b;d", "13"},
    };
    // Each text is read against the four values of Varnost. On success, value holds the model's
    // code: one-based 1;3 becomes 02, zero-based 0;3 stays 03, and names b;d become 13. An empty
    // text means any value in the one form, and "?" means undefined in every form. "0", "5" and
    // "12" fall outside 1..4, and "4" falls outside 0..3.
    for (const Case& c : cases) {
        QString value = "kept";
        const bool ok = TLumoOptData::CellValue(varnost, c.text, c.type, value);
        EXPECT_EQ(ok, c.value != nullptr) << c.type << " " << c.text;
        if (c.value != nullptr) {
            EXPECT_EQ(value, QString::fromLatin1(c.value)) << c.type << " " << c.text;
        }
    }
    // Rows without a scale keep the pieces joined.
    QString raw;
    // Without an attribute there is no scale to check against, so the text is kept with its
    // separators dropped.
    EXPECT_TRUE(TLumoOptData::CellValue(nullptr, "1;x;2", odtOne, raw));
    EXPECT_EQ(raw, "1x2");
    EXPECT_EQ(TLumoOptData::CellText(varnost, "13", odtText), "b;d");
    // CellText reverses the coding: 13 means values 1 and 3, shown one-based as 2;4.
    EXPECT_EQ(TLumoOptData::CellText(varnost, "13", odtOne), "2;4");
    // Undefined and any value keep apart.
    EXPECT_EQ(TLumoOptData::CellText(varnost, "", odtOne), "?");
    EXPECT_EQ(TLumoOptData::CellText(varnost, "*", odtText), "*");
}

TEST(OptionTable, EleventhValueInZeroFormIsAColonAndIsRefused) {
    auto m = std::make_unique<TLumoModel>();
    TLumoAttribute* x = AddAtt(m->Root(), "x", 12);
    m->AddOption("o");
    // Index 10 is the value that the zero form writes as a colon, as the exported line shows.
    x->SetOptValue(0, 10);
    m->Settings().SetOptDataType(odtZero);
    const QStringList lines = Export(*m);
    EXPECT_EQ(lines[1], "x\t:");
    TLumoOptData t;
    try {
        t.LoadFromStringList(lines, m.get());
        FAIL() << "no error";
    } catch (const ELumoError& e) {
        EXPECT_EQ(e.Message(),
                  "Error reading options around line 2: Napaka pri branju podatkov: "
                  "[Atribut 0, Varianta 0] Vrednost \":\" (atribut \"x\", varianta \"o\")");
    }
}

TEST(OptionTable, BasicRowsOnlyWhenNotAllAndSelectedOptionsOnly) {
    auto m = MakeModel();
    m->Settings().SetOptDataAll(false);
    m->Settings().SetOptLevels(false);
    // With aggregate rows off, only Cena, Varnost and Udobje are written, and without levels their
    // names lose the prefixes. The deselected option B drops out of the header and out of every
    // row.
    m->SetSelected(1, false);
    EXPECT_EQ(Export(*m), QStringList({QString::fromUtf8("\tA\tČebula"), "Cena\t3\t*",
                                       "Varnost\t4\t2", "Udobje\t2\t1"}));
}

TEST(OptionTable, ExportsOfEverySettingReadBackToTheSameValues) {
    // All 48 combinations of value form, rows, transposition, levels and file kind.
    for (TOptDataType type : {odtZero, odtOne, odtText})
        for (bool all : {true, false})
            for (bool transpose : {false, true})
                for (bool levels : {false, true})
                    for (bool csv : {false, true}) {
                        SCOPED_TRACE(testing::Message()
                                     << type << all << transpose << levels << csv);
                        auto m = MakeModel();
                        TLumoSettings& s = m->Settings();
                        s.SetOptDataType(type);
                        s.SetOptDataAll(all);
                        s.SetOptTranspose(transpose);
                        s.SetOptLevels(levels);
                        // Taken before the export. With all off, the file has no aggregate rows,
                        // so matching this afterwards requires SaveToModel to evaluate them again.
                        const QString before = Values(*m);
                        QTemporaryDir dir;
                        const QString fn = dir.filePath("o.txt");
                        TLumoOptData out;
                        out.LoadFromModel(m.get());
                        if (csv)
                            out.SaveToCSVFile(fn);
                        else
                            out.SaveToTabFile(fn);
                        // Wipe the basic values, then read them back.
                        m->ForEachAttribute([&](TLumoAttribute* a) {
                            for (int k = 0; k < m->OptCount(); ++k)
                                a->SetOptVal(k, "0");
                        });
                        TLumoOptData in;
                        if (csv)
                            in.LoadFromCSVFile(fn, m.get());
                        else
                            in.LoadFromTabFile(fn, m.get());
                        EXPECT_EQ(in.UnmatchedAttributes(), "");
                        EXPECT_EQ(in.UnmatchedOptions(), "");
                        in.SaveToModel(false);
                        // The three columns match the model's options by name, so nothing is
                        // appended.
                        EXPECT_EQ(m->OptCount(), 3);
                        EXPECT_EQ(Values(*m), before);
                    }
}

TEST(OptionTable, CsvDoublesInnerQuotesAndReadsThemBack) {
    auto m = MakeModel();
    QTemporaryDir dir;
    const QString fn = dir.filePath("o.csv");
    TLumoOptData out;
    out.LoadFromModel(m.get());
    out.SaveToCSVFile(fn);
    // The expected bytes show every cell quoted, an empty first header cell, the quotes of the
    // second name doubled, and the line ended with CR LF.
    const QByteArray bytes = ReadFileBytes(fn);
    EXPECT_TRUE(bytes.startsWith("\"\",\"A\",\"B \"\"x\"\", y\",\"\xc8"
                                 "ebula\"\r\n"))
        << bytes.toStdString();
    TLumoOptData in;
    in.LoadFromCSVFile(fn, m.get());
    // Reading undoes the doubling and keeps the comma that sits inside the quoted name.
    EXPECT_EQ(in.OptName(1), QString::fromUtf8("B \"x\", y"));
    EXPECT_EQ(in.OptName(2), QString::fromUtf8("Čebula"));
}

TEST(OptionTable, SplitsCellsLikeTheTabFormOfTheLine) {
    struct Case {
        const char* line;
        bool csv;
        QStringList cells;
    } cases[] = {
        {"a\tb\t", false, {"a", "b"}},     {"a\t\tb", false, {"a", "", "b"}},
        {"a\t\t", false, {"a", ""}},       {"", false, {}},
        {"\"a,b\",c", true, {"a,b", "c"}}, {"\"a\"\"b\",\"\"", true, {"a\"b"}},
        {"a,,", true, {"a", ""}},          {"x\"y,z\"w,v", true, {"xy,zw", "v"}},
        {"\"\"\"\"", true, {"\""}},
    };
    // Only the last cell is dropped when it is empty: "a", tab, tab splits into a, empty, empty
    // and keeps a and one empty cell, while an empty line gives no cells. In CSV a quote may open
    // or close inside a cell, and a doubled quote within quotes is one quote character.
    for (const Case& c : cases)
        EXPECT_EQ(TLumoOptData::SplitCells(QString::fromUtf8(c.line), c.csv), c.cells) << c.line;
}

TEST(OptionTable, ThirdLevelRowsCarryTwoPrefixesAndMatchAgain) {
    auto m = MakeModel();
    TLumoOptData in;
    // With levels on, a row name matches after its prefixes are stripped, whether there are two,
    // three or none, so Varnost matches twice. Nič gets no attribute and is listed in quotes.
    in.LoadFromStringList({"\tA", ". . Varnost\t1", "Varnost\t2", ". . . Udobje\t2", "Nič\t1"},
                          m.get());
    EXPECT_EQ(in.Att(0), m->AttributeByName("Varnost"));
    EXPECT_EQ(in.Att(1), m->AttributeByName("Varnost"));
    EXPECT_EQ(in.Att(2), m->AttributeByName("Udobje"));
    EXPECT_EQ(in.UnmatchedAttributes(), QString::fromUtf8("\"Nič\""));
    // Without levels the prefix is part of the name.
    m->Settings().SetOptLevels(false);
    in.LoadFromStringList({"\tA", ". . Varnost\t1"}, m.get());
    EXPECT_EQ(in.Att(0), nullptr);
}

TEST(OptionTable, SaveToModelMatchesNamesLetterCaseAsideOrAppendsEverything) {
    auto m = MakeModel();
    TLumoOptData in;
    // Option names match with letter case aside, so a is option A; NOVA and nova match no option,
    // and both are listed.
    in.LoadFromStringList({"\ta\tNOVA\tnova", "Cena\t1\t2\t3"}, m.get());
    EXPECT_EQ(in.UnmatchedOptions(), "\"NOVA\";\"nova\"");
    // Without appending, A is overwritten (Cena 1 one-based becomes code 0) and NOVA becomes a
    // fourth option.
    in.SaveToModel(false);
    ASSERT_EQ(m->OptCount(), 4);
    EXPECT_EQ(m->Options().Strings(0), "A");
    EXPECT_EQ(m->AttributeByName("Cena")->OptVal(0), "0");
    // The second "nova" column overwrote the option the first one made.
    EXPECT_EQ(m->Options().Strings(3), "NOVA");
    EXPECT_EQ(m->AttributeByName("Cena")->OptVal(3), "2");
    // With appending, every column becomes a new option, a included, so 4 + 3 = 7.
    in.SaveToModel(true);
    EXPECT_EQ(m->OptCount(), 7);
    EXPECT_EQ(m->Options().Strings(4), "a");
}

TEST(OptionTable, AggregateAndUnmatchedRowsAreNotWritten) {
    auto m = MakeModel();
    const QString before = Values(*m);
    TLumoOptData in;
    in.LoadFromStringList({"\tA", "Tehnika\t1", "Neznan\t7;x", ". Cena\t3"}, m.get());
    // Neznan matches no attribute and so has no scale; its cell is kept as text with the separator
    // dropped.
    EXPECT_EQ(in.Val(1, 0), "7x");
    in.SaveToModel(false);
    EXPECT_EQ(Values(*m), before); // Cena was 3 already, Tehnika is evaluated again
}

TEST(OptionTable, FailedImportNamesTheLineAndLeavesTheModel) {
    auto m = MakeModel();
    const QString before = Values(*m);
    TLumoOptData in;
    try {
        in.LoadFromStringList({"\tA\tB", "Cena\t1\t2", "Varnost\t2\tnič"}, m.get());
        FAIL() << "no error";
    } catch (const ELumoError& e) {
        EXPECT_EQ(e.Message(),
                  QString::fromUtf8("Error reading options around line 3: Napaka pri branju "
                                    "podatkov: [Atribut 1, Varianta 1] Vrednost \"nič\" "
                                    "(atribut \"Avto/Tehnika/Varnost\", varianta \"B\")"));
    }
    // The error came while loading, before SaveToModel, so the model is unchanged.
    EXPECT_EQ(Values(*m), before);
    EXPECT_EQ(in.Val(0, 1), "1"); // what was read stays in the table
    // Varnost for A was read as 2 one-based and kept as code 1.
    EXPECT_EQ(in.Val(1, 0), "1");
}

TEST(OptionTable, BlankLinesMakeNoRowAndNoOption) {
    for (bool transpose : {false, true}) {
        SCOPED_TRACE(transpose);
        auto m = MakeModel();
        m->Settings().SetOptTranspose(transpose);
        const QStringList lines =
            transpose ? QStringList{"\tCena\tUdobje", "", "X\t1\t2", " \t ", "Y\t2\t1", ""}
                      : QStringList{"\tX\tY", "", "Cena\t1\t2", " \t ", "Udobje\t2\t1", ""};
        TLumoOptData in;
        in.LoadFromStringList(lines, m.get());
        // Lines that are empty or hold only blanks and tabs make neither a row nor an option, so
        // two of each remain.
        EXPECT_EQ(in.AttCount(), 2);
        EXPECT_EQ(in.OptCount(), 2);
        EXPECT_EQ(in.UnmatchedAttributes(), "");
        // Udobje for Y is 1 one-based, which is code 0.
        EXPECT_EQ(in.Val(1, 1), "0");
        EXPECT_EQ(UnmatchedTableAttributes(*m, lines, false), QStringList());
        in.SaveToModel(false);
        // X and Y match no option, so they follow the model's three: 3 + 2 = 5.
        EXPECT_EQ(m->OptCount(), 5);
        // Errors still name the line of the file.
        QStringList bad = lines;
        bad[4] = transpose ? "Y\t2\tnič" : "Udobje\t2\tnič";
        try {
            in.LoadFromStringList(bad, m.get());
            FAIL() << "no error";
        } catch (const ELumoError& e) {
            EXPECT_TRUE(e.Message().startsWith("Error reading options around line 5:"))
                << e.Message().toStdString();
        }
    }
}

TEST(OptionTable, ReadsNothingWithoutModelOrText) {
    auto m = MakeModel();
    TLumoOptData in;
    in.LoadFromStringList({}, m.get());
    EXPECT_EQ(in.AttCount(), 0);
    // Without a model, no row is read even from valid lines, and neither a model nor unmatched
    // options remain.
    in.LoadFromStringList({"\tA", "Cena\t1"}, nullptr);
    EXPECT_EQ(in.AttCount(), 0);
    EXPECT_EQ(in.Model(), nullptr);
    EXPECT_EQ(in.UnmatchedOptions(), "");
}

TEST(OptionTable, TransposedGridPutsOptionsInRows) {
    auto m = MakeModel();
    m->Settings().SetOptTranspose(true);
    m->Settings().SetOptDataType(odtText);
    m->Settings().SetOptDataAll(false);
    const QStringList lines = Export(*m);
    // Transposed, the header holds the basic attributes with their level prefixes, and each line
    // is an option written with value names; B's Udobje set 01 is ne;da.
    EXPECT_EQ(lines, QStringList({"\t. Cena\t. . Varnost\t. . Udobje", "A\tnizka\td\tda",
                                  QString::fromUtf8("B \"x\", y\tvisoka\t*\tne;da"),
                                  QString::fromUtf8("Čebula\t*\tb\tne")}));
    TLumoOptData in;
    in.LoadFromStringList(lines, m.get());
    EXPECT_EQ(in.OptCount(), 3);
    EXPECT_EQ(in.AttCount(), 3);
    // Val takes the attribute first and the option second whatever the layout; here that is Udobje
    // of option B, back in codes.
    EXPECT_EQ(in.Val(2, 1), "01");
}

TEST(OptionTable, ClipboardTextEndsEveryLine) {
    auto m = MakeModel();
    TLumoOptData t;
    t.LoadFromModel(m.get());
    const QString text = t.SaveToClipboardText();
    EXPECT_TRUE(text.endsWith("\r\n"));
    TLumoOptData back;
    back.LoadFromClipboardText(text, m.get());
    EXPECT_EQ(back.OptCount(), 3);
    // Text keeps the display form. Row 4 is Udobje in the order Avto, Cena, Tehnika, Varnost,
    // Udobje, and B's set shows one-based as 1;2.
    EXPECT_EQ(back.Text(4, 1), "1;2");
}

// --- Evaluation in parts ---

// The table in parts, from its lines and from the bytes of its file (UTF-8 with a byte-order mark
// and CR LF, or the code page): both must give the same.
QByteArray Stream(TLumoModel& m, const QStringList& lines, bool csv, bool saveAll, int chunk) {
    TOptionStreamSettings s;
    s.Csv = csv;
    s.SaveAll = saveAll;
    s.Chunk = chunk;
    QByteArray out;
    {
        // The output from the decoded lines is the reference that each byte form must reproduce.
        TOptionTableWriter w(csv, TTextEncoding::Utf8, "\n");
        EvaluateOptionStream(m, lines, s, w);
        w.Finish([&](const QByteArray& b) { out += b; });
    }
    // A later change in this count shows that a run kept new options in the model, after which the
    // next run would not start from the same model.
    const int own = m.OptCount();
    for (const QByteArray& bytes :
         {QByteArray("\xEF\xBB\xBF") + lines.join("\r\n").toUtf8(), Encode8Bit(lines.join('\n'))}) {
        // Reading the parts again gives the same: the model's own options were only overwritten.
        TOptionTableWriter w(csv, TTextEncoding::Utf8, "\n");
        EvaluateOptionStream(m, bytes, s, w);
        QByteArray again;
        w.Finish([&](const QByteArray& b) { again += b; });
        EXPECT_EQ(again, out);
        // The rows left unmatched must be the same whether they are found in the bytes or in the
        // lines.
        EXPECT_EQ(UnmatchedTableAttributes(m, bytes, csv), UnmatchedTableAttributes(m, lines, csv));
        if (m.OptCount() != own)
            break; // read whole: the options were kept
    }
    return out;
}

// Reference result: reads the whole table, saves it into the model, then writes the model's grid.
// The header row (r = -1) and the name column (c = -1) come first, with the separator before every
// cell except the name and LF after each line.
QByteArray Whole(TLumoModel& m, const QStringList& lines, bool csv, bool saveAll) {
    TLumoOptData in;
    in.LoadFromLines(lines, &m, csv);
    in.SaveToModel(saveAll);
    TLumoOptData out;
    out.LoadFromModel(&m);
    QByteArray bytes;
    const QChar sep = csv ? u',' : u'\t';
    for (int r = -1; r < out.RowCount(); ++r) {
        QString line;
        for (int c = -1; c < out.ColCount(); ++c) {
            const QString cell = out.GridText(r, c);
            line +=
                (c >= 0 ? QString(sep) : QString()) + (csv ? TLumoOptData::CsvCell(cell) : cell);
        }
        bytes += line.toUtf8() + "\n";
    }
    return bytes;
}

TEST(OptionStream, PartsGiveWhatTheWholeImportGives) {
    const QStringList tables[] = {
        // new options, one existing (letter case aside), a column beyond the header, an empty
        // cell in the middle and a short line
        {"\tx1\ta\tx2\tx3", ". Cena\t1\t2\t\t3\t1", ". . Varnost\t1;2\t3\t4", ". . Udobje\t2"},
        // repeated new names: read whole
        {"\tn\tN\tm", ". Cena\t1\t2\t3", "Udobje\t1\t1\t2"},
        // nothing but the header
        {"\tp\tq"},
        {},
        // blank lines between and after the rows
        {"\tx1\tx2", ". Cena\t1\t2", "", ". . Udobje\t2\t1", "  ", "\t", ""},
    };
    for (bool transpose : {false, true})
        for (bool saveAll : {false, true})
            for (int chunk : {1, 2, 1000})
                for (int t = 0; t < static_cast<int>(std::size(tables)); ++t) {
                    SCOPED_TRACE(testing::Message() << transpose << saveAll << chunk << " " << t);
                    QStringList lines = tables[t];
                    auto whole = MakeModel();
                    auto parts = MakeModel();
                    whole->Settings().SetOptTranspose(transpose);
                    parts->Settings().SetOptTranspose(transpose);
                    if (transpose) {
                        // The same table read with options in rows.
                        TLumoOptData in;
                        // The lines are read in the plain layout and written out transposed, so
                        // both models get the same table with options in rows.
                        whole->Settings().SetOptTranspose(false);
                        in.LoadFromLines(lines, whole.get(), false);
                        whole->Settings().SetOptTranspose(true);
                        in.SaveToStringList(lines);
                        // An empty table stays empty, as the original is, whatever
                        // SaveToStringList wrote.
                        if (tables[t].isEmpty())
                            lines.clear();
                    }
                    EXPECT_EQ(Stream(*parts, lines, false, saveAll, chunk),
                              Whole(*whole, lines, false, saveAll));
                    // The parts leave only the model's own options behind.
                    if (t != 1 || saveAll) {
                        EXPECT_EQ(parts->OptCount(), 3);
                    }
                }
}

TEST(OptionStream, CsvPartsAndErrorsNameTheLine) {
    auto m = MakeModel();
    QStringList csv = {"\"\",\"x\",\"y\"", "\"Cena\",\"1\",\"2\"", "\"Udobje\",\"1\",\"2\""};
    auto whole = MakeModel();
    EXPECT_EQ(Stream(*m, csv, true, false, 1), Whole(*whole, csv, true, false));
    csv[2] = "\"Udobje\",\"1\",\"3\"";
    try {
        Stream(*m, csv, true, false, 1);
        FAIL() << "no error";
    } catch (const ELumoError& e) {
        EXPECT_EQ(e.Message(), "Error reading options around line 3: Napaka pri branju "
                               "podatkov: [Atribut 1, Varianta 1] Vrednost \"3\" "
                               "(atribut \"Avto/Tehnika/Udobje\", varianta \"y\")");
    }
    m->Settings().SetOptTranspose(true);
    try {
        Stream(*m, {"\tCena", "o1\t1", "o2\t1", "o3\t9"}, false, false, 2);
        FAIL() << "no error";
    } catch (const ELumoError& e) {
        EXPECT_EQ(e.Message(), "Error reading options around line 4: Napaka pri branju "
                               "podatkov: [Atribut 0, Varianta 2] Vrednost \"9\" "
                               "(atribut \"Avto/Cena\", varianta \"o3\")");
    }
}

TEST(OptionStream, WriterPutsTheModelsOwnOptionsFirst) {
    auto m = MakeModel();
    m->Settings().SetOptDataAll(false);
    m->Settings().SetOptLevels(false);
    // "a" is option "A": overwritten in place, not appended. N1 has no values for the rows the
    // table leaves out: they are undefined.
    const QByteArray out = Stream(*m, {"\tN1\ta", "Cena\t1\t2"}, false, false, 1);
    // The model's three options come first, then N1. Cena reads A = 2 from the a column and N1 =
    // 1, while B and Čebula keep their values.
    EXPECT_EQ(out, QString::fromUtf8("\tA\tB \"x\", y\tČebula\tN1\nCena\t2\t1\t*\t1\n"
                                     "Varnost\t4\t*\t2\t?\nUdobje\t2\t1;2\t1\t?\n")
                       .toUtf8());
}

TEST(OptionStream, LinesOfOptionsGoOutAsTheyCome) {
    for (bool touchOwn : {false, true}) {
        auto m = MakeModel();
        m->Settings().SetOptTranspose(true);
        // With a, the first line overwrites the model's own option A instead of adding one.
        const QStringList table = {"\t. Cena", touchOwn ? "a\t1" : "x\t1", "y\t2", "z\t3"};
        auto buffered = MakeModel();
        buffered->Settings().SetOptTranspose(true);
        const QByteArray expected = Stream(*buffered, table, false, false, 1);
        TOptionTableWriter w(false, TTextEncoding::Utf8, "\n");
        QByteArray streamed;
        int writesBeforeFinish = 0;
        // StreamTo receives output as it is produced; the count shows whether any came before
        // Finish.
        w.StreamTo([&](const QByteArray& b) {
            streamed += b;
            ++writesBeforeFinish;
        });
        TOptionStreamSettings s;
        s.Chunk = 1;
        EvaluateOptionStream(*m, table, s, w);
        const int early = writesBeforeFinish;
        w.Finish([&](const QByteArray& b) { streamed += b; });
        // Streaming and buffering must give the same bytes.
        EXPECT_EQ(streamed, expected);
        // Lines went out before the end (with the model's own options overwritten, only once
        // those are known, at the end of the table: still in order).
        EXPECT_GT(early, 0);
    }
}

TEST(OptionStream, DecodesUtf8OrTheCodePageLineByLine) {
    QByteArray utf8 = QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("a\tč\r\nb\n\nc\r").toUtf8();
    // The mark is dropped, and lines end at CR LF, LF or a lone CR. The empty line between b and c
    // is kept, but no empty line follows the final CR.
    EXPECT_EQ(DecodeTableLines(utf8), QStringList({"a\t" + QString::fromUtf8("č"), "b", "", "c"}));
    // DecodeTableLines consumes the bytes it decodes.
    EXPECT_TRUE(utf8.isEmpty());
    QByteArray cp("\xe8\r\nx");
    // Without the mark, the bytes are read in the code page.
    EXPECT_EQ(DecodeTableLines(cp), QStringList({QString::fromUtf8("č"), "x"}));
    // Only the file's first mark is one; further ones are characters of their lines and cells.
    QByteArray marks("\xEF\xBB\xBF\xEF\xBB\xBF"
                     "a\t\xEF\xBB\xBF\n\xEF\xBB\xBF"
                     "b");
    EXPECT_EQ(DecodeTableLines(marks),
              QStringList({QStringLiteral("\uFEFFa\t\uFEFF"), QStringLiteral("\uFEFFb")}));
}

} // namespace
