// The legacy interchange format: the section parser, the reader's warnings and errors, and round
// trips through the writer.

#include "formats/LifFormat.h"
#include "FormatsTestModel.h"
#include "base/Encoding.h"
#include "formats/LifParser.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace lumo;
using namespace lumo::test;

namespace {

// Splits on \n only, so a text without a final newline, like kSmallFile, yields no trailing empty
// line.
QStringList Lines(const char* AText) {
    return QString::fromUtf8(AText).split(QLatin1Char('\n'));
}

// Reads the lines as a file named test.lif, the name the unknown-format messages quote; errors
// propagate as exceptions, and warnings are dropped unless AWarn is given.
std::unique_ptr<TLumoModel> ReadLif(const QStringList& ALines, QString* AWarn = nullptr) {
    auto model = std::make_unique<TLumoModel>();
    QString warn;
    LoadFromLifStrings(*model, ALines, warn, QStringLiteral("test.lif"));
    if (AWarn)
        *AWarn = warn;
    return model;
}

// Skupno at level 1 over Prvi and the descending Drugi, one four-rule function for Skupno, and one
// option Prva. Values in R and V lines are one-based, and the lowercase r2:3 reads as a
// non-entered interval.
const char* kSmallFile = " LUM I1.5\n"
                         " DKB Model\n"
                         "DOpis modela\n"
                         "T1 t2 A3 a1 b2 v3 G1 O1 o4\n"
                         "PP- UDU MC* ME* MD*\n"
                         " ATT Skupno\n"
                         "L1 I1\n"
                         " DOM D+\n"
                         "Bslabo\n"
                         "Ndobro\n"
                         "Godlično\n"
                         " ATT Prvi\n"
                         "L2 I2\n"
                         " DOM D+\n"
                         "Bne\n"
                         "Gda\n"
                         " ATT Drugi\n"
                         "L2 I3\n"
                         " DOM D-\n"
                         "Gmalo\n"
                         "Bveliko\n"
                         " GRP\n"
                         " FNC DI I1\n"
                         "S4 d1.000000 MC* ME* MD*\n"
                         "R1 R2 r2:3 R3\n"
                         " OPT Prva\n"
                         " VAL * G1 I0\n"
                         " VAL E G1 I1\n"
                         "V3\n"
                         " VAL G1 I2\n"
                         "V2\n"
                         " VAL * G1 I3";

} // namespace

TEST(LifParser, CutsSectionsAndParameters) {
    const QStringList lines = Lines(" DKB Ime modela\nDOpis z   presledki\nT1 t2\n GRP\n"
                                    " DOM D+\nBslaba vrednost\nx1 y2");
    // A section begins at a line starting with a space and its name; the rest of that line is
    // parameter 0 with ID ' ', and later lines up to the next section add parameters. T1 t2 splits
    // at the space, while DOpis z   presledki and Bslaba vrednost stay whole.
    TLifParser parser(lines);
    ASSERT_TRUE(parser.NextSection());
    EXPECT_EQ(parser.Section(), u"DKB");
    ASSERT_EQ(parser.Count(), 4);
    EXPECT_EQ(parser.ID(0), u' ');
    EXPECT_EQ(parser.AsString(0), u"Ime modela");
    // AsString drops the leading ID character that Param keeps, and AsInteger reads the number
    // after it: t2 gives 2.
    EXPECT_EQ(parser.AsString(1), u"Opis z   presledki");
    EXPECT_EQ(parser.Param(2), u"T1");
    EXPECT_EQ(parser.AsInteger(3), 2);
    ASSERT_TRUE(parser.NextSection()); // " GRP" has fewer than five characters
    EXPECT_EQ(parser.Section(), u"GRP");
    ASSERT_TRUE(parser.NextSection());
    EXPECT_EQ(parser.Section(), u"DOM");
    EXPECT_EQ(parser.Param(1), u"Bslaba vrednost");
    EXPECT_EQ(parser.Param(2), u"x1");
    // An ID past the parameter count gives QChar(0) rather than an error.
    EXPECT_EQ(parser.ID(9), QChar(0));
    EXPECT_FALSE(parser.NextSection());
    // Once the lines run out, NextSection returns false and the section name becomes EOF.
    EXPECT_EQ(parser.Section(), u"EOF");
}

TEST(LifParser, UnknownSectionNamesTheLine) {
    const QStringList lines = Lines(" LUM I1\n XYZ abc");
    TLifParser parser(lines);
    parser.NextSection();
    try {
        parser.NextSection();
        FAIL() << "no error";
    } catch (const ELifError& e) {
        EXPECT_EQ(e.Message(), u"Error reading LIF around line 1: Unrecognized section \"XYZ\"");
    }
}

TEST(LifFormat, ReadsTreeScalesRulesAndOptions) {
    QString warn;
    auto model = ReadLif(Lines(kSmallFile), &warn);
    EXPECT_TRUE(warn.isEmpty());
    EXPECT_TRUE(model->LoadedFromLIF());
    EXPECT_EQ(model->Name(), u"Model");
    EXPECT_EQ(model->Description(), u"Opis modela");
    TLumoAttribute* top = model->Root()->Inputs(0);
    ASSERT_EQ(top->InpCount(), 2);
    EXPECT_EQ(top->Inputs(1)->Name(), u"Drugi");
    const TLumoScale* descending = top->Inputs(1)->Scale();
    EXPECT_EQ(descending->Order(), ordDescending);
    // The G and B letters before Drugi's values mark them good and bad, in descending order.
    EXPECT_TRUE(descending->IsGood(0));
    EXPECT_TRUE(descending->IsBad(1));
    // Rules come first argument fastest: (0,0) (1,0) (0,1) (1,1).
    const TLumoFunction* f = top->Funct();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->RuleValue(0), (TRuleValue{0, 0, true}));
    EXPECT_EQ(f->RuleValue(2), (TRuleValue{1, 1, true}));
    // The file's second rule, r2:3, comes back as the interval 1-2 in zero-based values, not
    // entered.
    EXPECT_EQ(f->RuleValue(1), (TRuleValue{1, 2, false}));
    EXPECT_EQ(f->RuleValue(3), (TRuleValue{2, 2, true}));
    EXPECT_EQ(model->OptCount(), 1);
    EXPECT_EQ(top->OptVal(0), u"2");
    EXPECT_EQ(top->Inputs(0)->OptVal(0), u"1");
    EXPECT_EQ(top->Inputs(1)->OptVal(0), u"*");
}

TEST(LifFormat, WarnsOncePerKindAndKeepsDistributionsAsSets) {
    QStringList lines = Lines(kSmallFile);
    // Index 7 falls right after Skupno's L1 I1 line, inside its ATT section.
    lines.insert(7, QStringLiteral("C1")); // a chain attribute
    // These two lines replace Prvi's V2 with the distribution V1 V2=0.5; the old line sits two
    // below the header once the new one is in.
    lines.insert(lines.indexOf(QStringLiteral(" VAL G1 I2")) + 1, QStringLiteral("V1 V2=0.5"));
    lines.removeAt(lines.indexOf(QStringLiteral(" VAL G1 I2")) + 2);
    // A second GRP ahead of the option brings the function groups warning.
    lines.insert(lines.indexOf(QStringLiteral(" OPT Prva")), QStringLiteral(" GRP"));
    QString warn;
    auto model = ReadLif(lines, &warn);
    EXPECT_EQ(warn, LifWarning::ChainAttributes() + LifWarning::FunctionGroups() +
                        LifWarning::DistributedValues())
        << warn.toStdString();
    // The distribution keeps its values 1 and 2 as the zero-based set 01 and drops the weight.
    EXPECT_EQ(model->Root()->Inputs(0)->Inputs(0)->OptVal(0), u"01");
}

TEST(LifFormat, RefusesWhatIsNotTheFormat) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {" DKB x\n DKB y", "Nepoznan format datoteke \"test.lif\""},
        {" LUM I1\n VAL x", "Nepoznan format datoteke \"test.lif\""},
        {" LUM I1\n DKB m\n ATT a\nL1 I1\n DOM D+\nNx\nNy\n ATT b\nL2 I2\n DOM D+\nNx\nNy\n"
         " GRP\n FNC DI I1\nR1 R3",
         "Error reading LIF around line 14: Rule value \"3\" is outside the scale of \"a\""},
        {" LUM I1\n DKB m\n ATT a\nL1 I1\n DOM D+\nNx\n OPT o\n VAL G1 I1\nV7",
         "Error reading LIF around line 8: Value 7 is outside the scale of \"a\""},
        {" LUM I1\n DKB m\n ATT a\nLx I1", "\"x\""},
    };
    // Two DKB sections without a LUM header, and a VAL straight after LUM, are an unknown format;
    // R3 leaves a two-value scale (line index 14), V7 a one-value scale (index 8), and Lx holds no
    // number.
    for (const Case& c : cases) {
        try {
            ReadLif(Lines(c.text));
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.message)))
                << e.Message().toStdString();
        }
    }
}

TEST(LifFormat, WritesTheDocumentedLines) {
    auto model = SampleModel();
    const QStringList lines = SaveToLifStrings(*model);
    EXPECT_EQ(lines.mid(0, 6),
              (QStringList{" LUM I1.5", " DKB Avto", "DIzbira avtomobila: čšž",
                           "T2 t2 A6 a2 b4 v3 G1 O3 o7", "PP- UDU MC* ME* MD*", "=4000"}));
    // NAKUP's descending scale is written as D- and BARVA's unordered one as D~.
    EXPECT_TRUE(lines.contains(QStringLiteral(" DOM D-")));
    EXPECT_TRUE(lines.contains(QStringLiteral(" DOM D~")));
    const int fnc = lines.indexOf(QStringLiteral(" FNC DI I2"));
    ASSERT_GT(fnc, 0);
    EXPECT_EQ(lines[fnc + 1], u"S6 d0.916667 MC* ME* MD*");
    // CENA over NAKUP (3) and VZDRŽ (2), first argument fastest; rule (2,0) holds 1-2.
    EXPECT_EQ(lines[fnc + 2], u"R1 R1 R2:3 R1 R2 R3");
    const int opt = lines.indexOf(QStringLiteral(" OPT Volvo"));
    ASSERT_GT(opt, 0);
    EXPECT_EQ(lines[opt + 1], u" VAL * G1 I0");
    // Volvo's VZDRŽ set 01 is written as the one-based values V1 V2.
    EXPECT_TRUE(lines.mid(opt).contains(QStringLiteral("V1 V2")));
}

TEST(LifFormat, RoundTripKeepsWhatTheFormatCarries) {
    // The dump leaves out option values of aggregate attributes, so only those may differ after
    // the file.
    const TDumpParts parts{true, true, true, true, false};
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("m.lif"));
    std::vector<std::unique_ptr<TLumoModel>> models;
    models.push_back(SampleModel());
    for (unsigned seed = 1; seed <= 30; ++seed)
        models.push_back(RandomModel(seed));
    for (const auto& model : models) {
        SaveToLIFFile(*model, file);
        auto read = std::make_unique<TLumoModel>();
        QString warn;
        LoadFromLifFile(*read, file, warn);
        EXPECT_EQ(Dump(*read, parts), Dump(*model, parts)) << model->Name().toStdString();
    }
}

TEST(LifFormat, DescendingScaleKeepsAllItsBadAndGoodValues) {
    auto model = std::make_unique<TLumoModel>();
    TLumoAttribute* att =
        AddAttribute(model->Root(), QStringLiteral("X"),
                     {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                      QStringLiteral("d"), QStringLiteral("e")},
                     ordDescending);
    att->Scale()->SetGoodValue(1); // a, b good
    att->Scale()->SetBadValue(3);  // d, e bad
    QString warn;
    auto read = ReadLif(SaveToLifStrings(*model), &warn);
    const TLumoScale* scale = read->Root()->Inputs(0)->Scale();
    // Every value keeps its group after the round trip: good at 0 and 1, bad at 3 and 4, neither
    // at 2.
    for (int v = 0; v < 5; ++v) {
        EXPECT_EQ(scale->IsGood(v), v <= 1) << v;
        EXPECT_EQ(scale->IsBad(v), v >= 3) << v;
    }
}

TEST(LifFormat, LineBreaksInTextsDoNotBreakTheFile) {
    auto model = SampleModel();
    model->Root()->Inputs(0)->SetDescription(QStringLiteral("prva vrstica\r\nL9 I99"));
    auto read = ReadLif(SaveToLifStrings(*model));
    // The CR LF pair becomes one space, so the text that looks like an L line stays inside the
    // description and AVTO keeps its two inputs.
    EXPECT_EQ(read->Root()->Inputs(0)->Description(), u"prva vrstica L9 I99");
    EXPECT_EQ(read->Root()->Inputs(0)->InpCount(), 2);
}

TEST(LifFormat, EightBitFileReplacesWhatTheCodePageLacks) {
    auto model = SampleModel();
    model->SetName(QStringLiteral("Model €ž≠"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("m.lif"));
    SaveToLIFFile(*model, file);
    // The name line ends in CR LF, and the character the code page lacks is written as ?.
    EXPECT_TRUE(ReadFileBytes(file).contains(QByteArray(" DKB Model \x80\x9e?\r\n")));
    auto read = std::make_unique<TLumoModel>();
    QString warn;
    LoadFromLifFile(*read, file, warn);
    // Reading back keeps the ?, not the lost character.
    EXPECT_EQ(read->Name(), u"Model €ž?");
}
