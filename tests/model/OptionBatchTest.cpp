// The batch evaluation of option tables writes, byte for byte, what the general reader and the
// option export (or the JSON form) write for the same table, for tables of every shape; where it
// cannot, it writes nothing and says so.

#include "model/OptionBatch.h"

#include "base/Encoding.h"
#include "base/Errors.h"
#include "model/LumoMod.h"
#include "model/LumoModelFile.h"
#include "model/OptionJsonWriter.h"
#include "model/OptionStream.h"
#include "model/OptionTable.h"

#include "ModelBuilders.h"
#include "support/Messages.h"

#include <gtest/gtest.h>

#include <random>

namespace lumo {
namespace {

using test::AddAtt;
using test::Enter;

// Scales with names of every kind: Slovenian letters, blanks, a name like a number.
TLumoAttribute* AddNamed(TLumoAttribute* AParent, const QString& AName,
                         std::initializer_list<const char*> AValues) {
    TLumoAttribute* att = AddAtt(AParent, AName, 0);
    auto scale = std::make_unique<TLumoDiscreteScale>();
    for (const char* v : AValues)
        scale->AddValue(QString::fromUtf8(v));
    att->SetScale(std::move(scale));
    return att;
}

// The models: a tree of two levels whose rules give single values, intervals and the whole
// scale; the same with two options of its own (one not selected); and one with linked attributes
// (which only the general evaluation takes).
QStringList Model(int AKind) {
    TLumoModel m;
    m.SetName(QStringLiteral("Preskus"));
    TLumoAttribute* top =
        AddNamed(m.Root(), QStringLiteral("Ocena"), {"slabo", "dobro", "odlično"});
    TLumoAttribute* mid = AddNamed(top, QStringLiteral("Cena"), {"visoka", "nizka"});
    AddNamed(mid, QStringLiteral("Nakup"), {"drag", "poceni", "3"});
    AddNamed(mid, QStringLiteral("Vzdrževanje"), {"veliko", "malo"});
    AddNamed(top, QStringLiteral("Varnost"), {"ni", "je", "zelo je"});
    if (AKind == 2) {
        m.Settings().SetLinking(true);
        AddNamed(top, QStringLiteral("Nakup"), {"drag", "poceni", "3"});
    }
    TLumoFunction* f = mid->CreateFunct();
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 2; ++b)
            Enter(f, {a, b}, a + b >= 2 ? 1 : 0);
    Enter(f, {2, 0}, 0, 1); // an interval: a set of two values
    TLumoFunction* g = top->CreateFunct();
    for (int r = 0; r < g->Count(); ++r)
        g->SetRuleValue(r, TRuleValue{r % 3, r % 3, true});
    g->SetRuleValue(1, TRuleValue{0, 2, false}); // the whole scale: undefined
    if (AKind == 1) {
        m.AddOption(QStringLiteral("Prvi"));
        m.AddOption(QStringLiteral("drugi"));
        m.SetSelected(1, false);
        mid->Inputs(0)->SetOptVal(0, QStringLiteral("1"));
        top->Inputs(1)->SetOptVal(1, QStringLiteral("02"));
    }
    QStringList lines;
    SaveAllToStringList(m, lines, xfUtf8);
    return lines;
}

struct TCase {
    int Kind = 0; // the model
    bool Transposed = true;
    bool Csv = false;
    bool Json = false;
    bool SaveAll = false;
    TOptDataType Type = odtText;
    TTextEncoding Encoding = TTextEncoding::Utf8;
    const char* LineEnd = "\n";
    int Threads = 1;
};

std::unique_ptr<TLumoModel> Load(const TCase& ACase) {
    auto m = std::make_unique<TLumoModel>();
    LoadAllFromStringList(*m, Model(ACase.Kind));
    m->Settings().SetOptTranspose(ACase.Transposed);
    m->Settings().SetOptDataType(ACase.Type);
    return m;
}

// What lumo-cli evaluate writes through the general reader; false when it fails.
bool Reference(const TCase& ACase, const QByteArray& ATable, QByteArray& AOut) {
    auto m = Load(ACase);
    std::unique_ptr<TOptionOutput> out;
    if (ACase.Json)
        out = std::make_unique<TOptionJsonWriter>();
    else
        out = std::make_unique<TOptionTableWriter>(ACase.Csv, ACase.Encoding,
                                                   QString::fromLatin1(ACase.LineEnd));
    TOptionStreamSettings settings;
    settings.Csv = ACase.Csv;
    settings.SaveAll = ACase.SaveAll;
    settings.Chunk = 7; // parts of a few options: the general reader's own way through a table
    try {
        EvaluateOptionStream(*m, ATable, settings, *out);
    } catch (const ELumoError&) {
        return false;
    }
    out->Finish([&AOut](const QByteArray& b) { AOut += b; });
    return true;
}

// With a sink that can take back what it was given, what it got is dropped on false.
bool Batch(const TCase& ACase, const QByteArray& ATable, QByteArray& AOut,
           bool ARewindable = false) {
    auto m = Load(ACase);
    TOptionBatchSettings settings;
    settings.Rewindable = ARewindable;
    settings.Csv = ACase.Csv;
    settings.SaveAll = ACase.SaveAll;
    settings.Json = ACase.Json;
    settings.Encoding = ACase.Encoding;
    settings.LineEnd = QString::fromLatin1(ACase.LineEnd);
    settings.Threads = ACase.Threads;
    const bool done =
        EvaluateOptionBatch(*m, ATable, settings, [&AOut](const QByteArray& b) { AOut += b; });
    if (!done && ARewindable)
        AOut.clear();
    return done;
}

// The cells a table can hold, in the value form of the case.
QString RandomCell(std::mt19937& ARng, TOptDataType AType, int ASize, const QStringList& ANames) {
    const int pick = static_cast<int>(ARng() % 20);
    if (pick == 0)
        return QString();
    if (pick == 1)
        return QStringLiteral("*");
    if (pick == 3)
        return QStringLiteral("?");
    auto one = [&](int v) {
        return AType == odtText ? ANames[v] : QString::number(v + (AType == odtOne ? 1 : 0));
    };
    const int v = static_cast<int>(ARng() % ASize);
    if (pick == 2 && ASize > 1)
        return one(v) + u';' + one((v + 1) % ASize);
    return one(v);
}

// A table of ARows options over the model's basic attributes (and a column of no attribute, and
// an attribute twice), with empty lines, short and long lines and names of every kind.
QByteArray RandomTable(const TCase& ACase, int ARows, unsigned ASeed, bool ARepeatNames,
                       bool ABadCell, const char* AEncoding) {
    std::mt19937 rng(ASeed);
    struct TColumn {
        QString Name;
        QStringList Values;
    };
    const QStringList nakup = {"drag", "poceni", "3"};
    const QStringList vzdr = {"veliko", "malo"};
    const QStringList varn = {"ni", "je", "zelo je"};
    const std::vector<TColumn> columns = {
        {". . Nakup", nakup}, {". . Vzdrževanje", vzdr}, {"Neznan", {"x", "y"}},
        {". Varnost", varn},  {"Vzdrževanje", vzdr},     {"Ocena/Cena/Nakup", nakup},
    };
    // Cells of a comma-separated table in quotes or not, quotes inside doubled.
    auto cell = [&](const QString& AText) {
        if (!ACase.Csv)
            return AText;
        const bool plain = !AText.contains(u'"') && !AText.contains(u',');
        if (plain && rng() % 2 == 0)
            return AText;
        return TLumoOptData::CsvCell(AText);
    };
    const QString sep = ACase.Csv ? QStringLiteral(",") : QStringLiteral("\t");
    std::vector<QStringList> grid; // [option][column], option -1 the header
    QStringList header{QString()};
    for (const TColumn& c : columns)
        header << c.Name;
    for (int k = 0; k < ARows; ++k) {
        QStringList row;
        QString name = QStringLiteral("Možnost %1").arg(k);
        if (k % 7 == 3)
            name = QStringLiteral("opt \"%1\", č").arg(k);
        if (ARepeatNames && k == ARows - 2)
            name = QStringLiteral("MOŽNOST 1");
        row << name;
        for (const TColumn& c : columns)
            row << RandomCell(rng, ACase.Type, static_cast<int>(c.Values.size()), c.Values);
        if (ABadCell && k == ARows / 2)
            row[2] = QStringLiteral("nič takega");
        if (k % 11 == 5)
            row = row.mid(0, 3); // a short line: the rest empty cells, any value
        if (k % 13 == 6)
            row << QStringLiteral("odveč"); // a cell beyond the header
        if (k == 8)
            row = QStringList(); // an empty line: no option
        if (k == 9)
            row = QStringList{QStringLiteral(" \u00A0"), QString()}; // a blank line
        if (k == 10 && ACase.Transposed)
            row[0].clear(); // an option without a name (beside the empty line's column)
        grid.push_back(row);
    }
    QStringList lines;
    if (ACase.Transposed) {
        QStringList cells;
        for (const QString& h : header)
            cells << cell(h);
        lines << cells.join(sep);
        for (const QStringList& row : grid) {
            QStringList out;
            for (const QString& c : row)
                out << cell(c);
            lines << out.join(sep);
        }
    } else {
        QStringList names{cell(QString())};
        for (const QStringList& row : grid)
            names << cell(row.value(0));
        lines << names.join(sep);
        for (size_t c = 0; c < columns.size(); ++c) {
            QStringList line{cell(columns[c].Name)};
            for (const QStringList& row : grid)
                line << cell(row.value(static_cast<int>(c) + 1));
            // Trailing empty cells are not read: the line ends where the values do.
            lines << line.join(sep);
        }
    }
    // Blank lines among the attributes' lines too: the import passes them over.
    if (lines.size() > 3) {
        lines.insert(2, QString());
        lines.insert(4, ACase.Csv ? QStringLiteral("\" \", ") : QStringLiteral(" \t\t"));
    }
    const QString text = lines.join(QString::fromLatin1(ASeed % 3 == 0   ? "\r\n"
                                                        : ASeed % 3 == 1 ? "\n"
                                                                         : "\r")) +
                         (ASeed % 2 == 0 ? QStringLiteral("\n") : QString());
    if (QByteArray(AEncoding) == "8bit")
        return Encode8Bit(text);
    if (QByteArray(AEncoding) == "bom")
        return "\xEF\xBB\xBF" + text.toUtf8();
    return text.toUtf8();
}

TEST(OptionBatch, WritesWhatTheGeneralReaderAndTheExportWrite) {
    int fast = 0;
    int cases = 0;
    unsigned seed = 1;
    for (const int kind : {0, 1, 2})
        for (const bool transposed : {true, false})
            for (const bool csv : {false, true})
                for (const bool json : {false, true})
                    for (const TOptDataType type : {odtText, odtOne, odtZero})
                        for (const char* encoding : {"utf8", "8bit", "bom"}) {
                            TCase c;
                            c.Kind = kind;
                            c.Transposed = transposed;
                            c.Csv = csv;
                            c.Json = json;
                            c.Type = type;
                            c.SaveAll = seed % 4 == 0;
                            c.Threads = 1 + static_cast<int>(seed % 3);
                            c.Encoding = seed % 5 == 0   ? TTextEncoding::EightBit
                                         : seed % 5 == 1 ? TTextEncoding::Utf8Bom
                                                         : TTextEncoding::Utf8;
                            c.LineEnd = seed % 2 == 0 ? "\r\n" : "\n";
                            const int rows =
                                seed % 6 == 0 ? 0 : 40 + static_cast<int>(seed % 5) * 1000;
                            const QByteArray table =
                                RandomTable(c, rows, seed, false, false, encoding);
                            ++seed;
                            ++cases;
                            QByteArray want, got;
                            const bool referenceDone = Reference(c, table, want);
                            const bool batchDone = Batch(c, table, got, seed % 2 == 0);
                            SCOPED_TRACE(testing::Message()
                                         << "kind " << kind << " transposed " << transposed
                                         << " csv " << csv << " json " << json << " type " << type
                                         << " " << encoding << " rows " << rows);
                            if (!batchDone) {
                                EXPECT_TRUE(got.isEmpty());
                                continue;
                            }
                            ++fast;
                            ASSERT_TRUE(referenceDone);
                            if (got != want) {
                                qsizetype at = 0;
                                while (at < got.size() && at < want.size() && got[at] == want[at])
                                    ++at;
                                ADD_FAILURE()
                                    << "differs at " << at << ":\n"
                                    << got.mid(std::max<qsizetype>(at - 80, 0), 200).toStdString()
                                    << "\n----\n"
                                    << want.mid(std::max<qsizetype>(at - 80, 0), 200).toStdString();
                                return;
                            }
                        }
    // Only linked attributes send a table the general way here, and they only the evaluation.
    EXPECT_EQ(fast, cases);
}

TEST(OptionBatch, LeavesToTheGeneralReaderWhatOnlyItDoes) {
    for (const bool transposed : {true, false}) {
        TCase c;
        c.Transposed = transposed;
        QByteArray got;
        QByteArray want;
        // A cell that gives no value: with options in rows the import's own error, after the
        // rows before it; with options in columns the general reader reports it.
        const QByteArray bad = RandomTable(c, 3000, 5, false, true, "utf8");
        EXPECT_FALSE(Reference(c, bad, want));
        if (transposed) {
            auto m = Load(c);
            QString reference;
            try {
                TOptionTableWriter out(false, TTextEncoding::Utf8, QStringLiteral("\n"));
                EvaluateOptionStream(*m, bad, TOptionStreamSettings(), out);
            } catch (const ELumoError& e) {
                reference = e.Message();
            }
            EXPECT_TRUE(reference.contains(u"Napaka pri branju podatkov"))
                << reference.toStdString();
            c.Threads = 2;
            EXPECT_EQ(test::MessageOf<ELumoError>([&] { Batch(c, bad, got); }), reference);
        } else {
            EXPECT_FALSE(Batch(c, bad, got));
            EXPECT_TRUE(got.isEmpty());
        }
        got.clear();
        // Two options of one name (letter case aside): the second writes into the first.
        for (const bool rewindable : {false, true}) {
            EXPECT_FALSE(Batch(c, RandomTable(c, 3000, 5, true, false, "utf8"), got, rewindable));
            EXPECT_TRUE(got.isEmpty());
        }
        // A table in the 8-bit code page taken for UTF-8 on the way.
        {
            const QByteArray eightBit = RandomTable(c, 3000, 7, false, false, "8bit");
            ASSERT_TRUE(Reference(c, eightBit, want));
            const bool done = Batch(c, eightBit, got, true);
            EXPECT_TRUE(!done || got == want);
            got.clear();
            want.clear();
        }
        // With every option a new one, names may repeat.
        c.SaveAll = true;
        const QByteArray table = RandomTable(c, 30, 5, true, false, "utf8");
        ASSERT_TRUE(Batch(c, table, got));
        ASSERT_TRUE(Reference(c, table, want));
        EXPECT_TRUE(got == want);
    }
    // A table naming an option of the model writes into it.
    TCase own;
    own.Kind = 1;
    QByteArray got;
    EXPECT_FALSE(Batch(own, "\tVarnost\nprvi\tje\n", got));
    EXPECT_TRUE(got.isEmpty());
}

// Comma-separated rows of every form: cells in quotes or not, empty ones at the end of a line,
// quotes inside cells and after them, a line end inside quotes, more cells than the header.
TEST(OptionBatch, ReadsCommaSeparatedRowsAsTheTableReaderDoes) {
    const char* const bodies[] = {
        "\"a\",\"drag\",\"veliko\",\"je\"\n",
        "a,drag,veliko,je\n",
        "\"a\",drag,\"veliko\",je",
        "a,\"\",veliko,\n",
        "a,drag,\"\"\r\nb,,malo,\"\"\r\n",
        "\"a\",\"drag\",\n\"b\",\r\"c\"\n",
        "\"a \"\"x\"\"\",drag,veliko,je\n",
        "\"a\"x,drag,veliko,je\n",
        "a\"b,drag,veliko,je\n",
        "\"a,b\",\"poceni\",malo,ni,\"odve\"\"č\",\"\n",
        "\"a\",\"drag\rb\",veliko\n",
        ",drag\nb,poceni,malo,\"zelo je\",x,y,\"z\"\n",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        TCase c;
        c.Csv = true;
        const QByteArray table = QByteArray(",Nakup,Vzdrževanje,Varnost\n") + body;
        QByteArray got;
        QByteArray want;
        ASSERT_TRUE(Reference(c, table, want));
        ASSERT_TRUE(Batch(c, table, got));
        EXPECT_EQ(got.toStdString(), want.toStdString());
    }
}

// Rows whose lines go on alike after their names are written alike: also when such rows come
// back after many that never repeat (a cell beyond the header's makes each of those its own),
// whatever ends the lines and however the names are written.
TEST(OptionBatch, RowsWrittenAlikeAfterTheirNamesGiveWhatTheirCellsGive) {
    for (const bool csv : {false, true})
        for (const bool json : {false, true}) {
            TCase c;
            c.Csv = csv;
            c.Json = json;
            const QByteArray sep = csv ? "," : "\t";
            QByteArray table = sep + "Nakup" + sep + "Vzdrževanje" + sep + "Varnost\n";
            const char* const ends[] = {"\n", "\r\n", "\r"};
            // Lines that differ in one cell anywhere, or only in an empty cell at the end.
            const char* const rests[] = {"drag|veliko|je",
                                         "drag|veliko|ni",
                                         "drag|veliko|zelo je",
                                         "poceni|veliko|je",
                                         "drag|malo|je",
                                         "3||je",
                                         "",
                                         "drag|veliko|je|"};
            for (int k = 0; k < 45000; ++k) {
                QByteArray name = "o" + QByteArray::number(k);
                if (csv && k % 3 == 0)
                    name = '"' + name + '"';
                QByteArray line = name + sep + QByteArray(rests[k % 8]).replace('|', sep);
                if (k >= 5000 && k < 40000)
                    line += sep + sep + sep + "x" + QByteArray::number(k);
                table += line + ends[k % 3];
            }
            QByteArray want;
            ASSERT_TRUE(Reference(c, table, want));
            for (const int threads : {1, 2}) {
                SCOPED_TRACE(testing::Message()
                             << "csv " << csv << " json " << json << " threads " << threads);
                c.Threads = threads;
                QByteArray got;
                ASSERT_TRUE(Batch(c, table, got));
                EXPECT_TRUE(got == want);
            }
        }
}

// Options in columns under a header of names over several parts of the work (ASCII names, and
// one that is not in a part that spans two stretches of the header), lines with more cells than
// the header (options whose names are empty) and, where names may repeat, an empty name among
// them: written as the general reader writes them, in either value form and on one or two
// threads.
TEST(OptionBatch, ColumnHeadersGiveTheNamesTheyHold) {
    for (const bool saveAll : {false, true})
        for (const bool json : {false, true})
            for (const int threads : {1, 2}) {
                SCOPED_TRACE(testing::Message() << "saveAll " << saveAll << " json " << json
                                                << " threads " << threads);
                TCase c;
                c.Transposed = false;
                c.SaveAll = saveAll;
                c.Json = json;
                c.Threads = threads;
                QByteArray header;
                QByteArray nakup = "Nakup";
                QByteArray varnost = "Varnost";
                const char* const values[] = {"drag", "poceni", "3", "*", ""};
                for (int k = 0; k < 70000; ++k) {
                    header += '\t';
                    if (k == 50000)
                        header += "\xC5\xBE"; // a name of a part that is not ASCII
                    if (!saveAll || k != 40000)
                        header += "o" + QByteArray::number(k);
                    nakup += QByteArray("\t") + values[k % 5];
                    varnost += k % 3 == 0 ? "\tje" : "\tni";
                }
                for (int k = 0; k < (saveAll ? 3 : 1); ++k)
                    varnost += "\tzelo je";
                const QByteArray table = header + "\n" + nakup + "\n" + varnost + "\n";
                QByteArray want;
                QByteArray got;
                ASSERT_TRUE(Reference(c, table, want));
                ASSERT_TRUE(Batch(c, table, got));
                EXPECT_TRUE(got == want);
            }
}

// The same table with options in rows or in columns: rows of ACells, the first row the header.
QByteArray Table(const std::vector<QStringList>& ARows, bool ATransposed) {
    QStringList lines;
    if (ATransposed) {
        for (const QStringList& row : ARows)
            lines << row.join(u'\t');
    } else {
        qsizetype columns = 0;
        for (const QStringList& row : ARows)
            columns = std::max(columns, row.size());
        for (qsizetype c = 0; c < columns; ++c) {
            QStringList line;
            for (const QStringList& row : ARows)
                line << row.value(c);
            while (!line.isEmpty() && line.last().isEmpty())
                line.removeLast();
            lines << line.join(u'\t');
        }
    }
    return (lines.join(u'\n') + u'\n').toUtf8();
}

// Options of the table that name each other, letter case aside, are for the general reader;
// names that only look alike are not.
TEST(OptionBatch, FindsRepeatedNamesLetterCaseAside) {
    const struct {
        const char* First;
        const char* Second;
        bool Repeated;
    } cases[] = {
        {"abc", "ABC", true},
        {"Možnost", "MOŽNOST", true},
        {"a long name@[z]`{", "A LONG NAME@[Z]`{", true},
        {"abc", "abd", false},
        {"a long name 1", "a long name 2", false},
        {"@[", "`{", false}, // next to the capitals, not folded
        {"ab", "ab ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.First);
        for (const bool transposed : {true, false}) {
            TCase t;
            t.Transposed = transposed;
            const QByteArray table =
                Table({{"", "Nakup"}, {c.First, "drag"}, {c.Second, "poceni"}}, transposed);
            QByteArray got;
            EXPECT_EQ(Batch(t, table, got), !c.Repeated);
        }
    }
}

// "?" is an undefined value and "*" any value; an empty cell, also one missing at the end of a
// line, is any value; an aggregate whose inputs are all known and that can be any value of its
// scale is any value, not undefined.
TEST(OptionBatch, KeepsUndefinedApartFromAnyValue) {
    const std::vector<QStringList> rows = {
        {"", "Nakup", "Vzdrževanje", "Varnost"},
        {"Neznan", "?", "*", "je"},
        {"Prazen", "", "veliko", "ni"},
        {"Kratek", "3"},
    };
    for (const bool transposed : {true, false})
        for (const bool json : {false, true}) {
            SCOPED_TRACE(testing::Message() << "transposed " << transposed << " json " << json);
            TCase c;
            c.Transposed = transposed;
            c.Json = json;
            const QByteArray table = Table(rows, transposed);
            QByteArray want, got;
            ASSERT_TRUE(Reference(c, table, want));
            ASSERT_TRUE(Batch(c, table, got));
            EXPECT_EQ(got, want);
            if (!json)
                continue;
            const QString text = QString::fromUtf8(got);
            // Undefined below: undefined; any value below, the whole scale: all its values.
            EXPECT_TRUE(
                text.contains(QStringLiteral("\"name\":\"Neznan\",\"values\":{\"Ocena\":null,"
                                             "\"Ocena/Cena\":null,\"Ocena/Cena/Nakup\":null,"
                                             "\"Ocena/Cena/Vzdrževanje\":[\"veliko\",\"malo\"]")))
                << text.toStdString();
            EXPECT_TRUE(
                text.contains(QStringLiteral("\"Ocena/Cena\":[\"visoka\",\"nizka\"],"
                                             "\"Ocena/Cena/Nakup\":[\"drag\",\"poceni\","
                                             "\"3\"],\"Ocena/Cena/Vzdrževanje\":[\"veliko\"]")))
                << text.toStdString();
            EXPECT_TRUE(
                text.contains(QStringLiteral("\"name\":\"Kratek\",\"values\":{\"Ocena\":[")))
                << text.toStdString();
        }
}

// Names that the code page of an 8-bit output cannot hold are counted in the order written: the
// model's own options first, then the table's.
TEST(OptionBatch, CountsTheOptionNamesAnEightBitOutputCannotHold) {
    const std::vector<QStringList> rows = {
        {"", "Varnost"}, {"Novo α", "je"}, {"čšž", "ni"}, {"Terenec 🚙", "je"}};
    for (const bool transposed : {true, false})
        for (const TTextEncoding encoding : {TTextEncoding::EightBit, TTextEncoding::Utf8})
            for (const bool json : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "transposed " << transposed << " json " << json << " 8-bit "
                             << (encoding == TTextEncoding::EightBit));
                TCase c;
                c.Kind = 1;
                c.Transposed = transposed;
                auto m = Load(c);
                m->Options().SetStrings(0, QStringLiteral("Prvi Ω"));
                TOptionBatchSettings settings;
                settings.Json = json;
                settings.Encoding = encoding;
                settings.Threads = 2;
                TLossyNames lossy;
                ASSERT_TRUE(EvaluateOptionBatch(
                    *m, Table(rows, transposed), settings, [](const QByteArray&) {}, &lossy));
                if (json || encoding != TTextEncoding::EightBit) {
                    EXPECT_EQ(lossy.Count, 0);
                    continue;
                }
                EXPECT_EQ(lossy.Count, 3);
                EXPECT_EQ(lossy.First, QStringLiteral("Prvi Ω"));
            }
}

} // namespace
} // namespace lumo
