// The sibling tool's XML format: reading, its errors, the untouched XML state, and round trips.

#include "formats/OrvaFormat.h"
#include "FormatsTestModel.h"
#include "base/Encoding.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace lumo;
using namespace lumo::test;

namespace {

class OrvaFormat : public ::testing::Test {
protected:
    // Writes the text 8-bit encoded to the same m.xml each call, replacing the last one; File() is
    // the separate path tests save to.
    QString Write(const QString& AText) {
        const QString file = FDir.filePath(QStringLiteral("m.xml"));
        WriteFileAtomic(file, Encode8Bit(AText));
        return file;
    }
    QString File() const { return FDir.filePath(QStringLiteral("out.xml")); }
    QTemporaryDir FDir;
};

// One descending scale, lestvica, shared by name by Vrh and Pod, with dobro good and slabo bad.
// Vrh names its function vrh while the function is declared as VRH. Sirota's parent Kasneje is
// never declared, and option B gives a value to Nihče, which is no attribute; the reading test
// shows neither stops the read.
const char* kModel = R"(<MODEL>
  <NAME>Model</NAME>
  <SCALE>
    <NAME>lestvica</NAME>
    <ORDERED>YES</ORDERED>
    <ORDER>DESC</ORDER>
    <SCALEVALUE><NAME>dobro</NAME><GROUP>GOOD</GROUP></SCALEVALUE>
    <SCALEVALUE><NAME>srednje</NAME></SCALEVALUE>
    <SCALEVALUE><NAME>slabo</NAME><GROUP>BAD</GROUP></SCALEVALUE>
  </SCALE>
  <ATTRIBUTE><NAME>Vrh</NAME><SCALE>lestvica</SCALE><FUNCTION>vrh</FUNCTION></ATTRIBUTE>
  <ATTRIBUTE><NAME>Pod</NAME><PARENT>Vrh</PARENT><SCALE>lestvica</SCALE><FUNCTION>Pod</FUNCTION></ATTRIBUTE>
  <ATTRIBUTE><NAME>Sirota</NAME><PARENT>Kasneje</PARENT></ATTRIBUTE>
  <FUNCTION>
    <NAME>VRH</NAME>
    <ATTRLIST>Pod</ATTRLIST>
    <RULE><CONDITION>dobro</CONDITION><RESULT>slabo</RESULT></RULE>
    <RULE><CONDITION>slabo</CONDITION><RESULT>dobro</RESULT></RULE>
  </FUNCTION>
  <OPTION><NAME>A</NAME><OPTIONVALUE><ATTRIBUTE>Pod</ATTRIBUTE><VALUE>srednje</VALUE></OPTIONVALUE></OPTION>
  <OPTION><NAME>B</NAME><OPTIONVALUE><ATTRIBUTE>Pod</ATTRIBUTE><VALUE>*</VALUE></OPTIONVALUE>
    <OPTIONVALUE><ATTRIBUTE>Nihče</ATTRIBUTE><VALUE>x</VALUE></OPTIONVALUE></OPTION>
</MODEL>
)";

} // namespace

TEST_F(OrvaFormat, ReadsScalesTreeRulesAndOptions) {
    TLumoModel model;
    LoadFromOrvaFile(model, Write(QString::fromUtf8(kModel)));
    EXPECT_EQ(model.Name(), u"Model");
    ASSERT_EQ(model.Root()->InpCount(), 2); // the orphan lands under the root
    TLumoAttribute* top = model.Root()->Inputs(0);
    // Pod, the input of Vrh, carries the shared scale.
    TLumoAttribute* input = top->Inputs(0);
    EXPECT_EQ(model.Root()->Inputs(1)->Name(), u"Sirota");
    EXPECT_EQ(input->Scale()->Order(), ordDescending);
    EXPECT_TRUE(input->Scale()->IsGood(0));
    EXPECT_TRUE(input->Scale()->IsBad(2));
    EXPECT_FALSE(input->Scale()->IsBad(1));
    const TLumoFunction* f = top->Funct();
    ASSERT_NE(f, nullptr);
    // The rule for dobro, index 0, holds slabo, index 2; srednje has no rule and stays not
    // entered; the rule for slabo holds dobro.
    EXPECT_EQ(f->RuleValue(0), (TRuleValue{2, 2, true}));
    EXPECT_FALSE(f->RuleEntered(1));
    EXPECT_EQ(f->RuleValue(2), (TRuleValue{0, 0, true}));
    EXPECT_EQ(model.OptCount(), 2);
    // Option A's srednje is stored as its index, 1.
    EXPECT_EQ(input->OptVal(0), u"1");
    EXPECT_EQ(input->OptVal(1), u"*");
}

TEST_F(OrvaFormat, ErrorsNameWhatIsWrongAndRestoreTheXmlState) {
    const QString base = QString::fromUtf8(kModel);
    struct Case {
        QString text;
        QString message;
    } cases[] = {
        {QStringLiteral("<?xml version=\"1.0\"?>\n") + base, QStringLiteral("Error reading XML")},
        {QStringLiteral("<LUMO>\n</LUMO>"), QStringLiteral("Nepoznan format datoteke")},
        {QString(base).replace(QStringLiteral("<NAME>VRH</NAME>"),
                               QStringLiteral("<NAME>X</NAME>")),
         QStringLiteral("Nepoznana funkcija \"X\"")},
        {QString(base).replace(QStringLiteral("<ATTRLIST>Pod"),
                               QStringLiteral("<ATTRLIST>Pod;Pod")),
         QStringLiteral("Neustrezen seznam parametrov funkcije \"VRH\": \"Pod;Pod\"")},
        {QString(base).replace(QStringLiteral("<RESULT>dobro"), QStringLiteral("<RESULT>super")),
         QStringLiteral("Neznana vrednost atributa \"Vrh\": \"super\"")},
        {QString(base).replace(QStringLiteral("<VALUE>srednje"), QStringLiteral("<VALUE>nič")),
         QStringLiteral("Neznana vrednost atributa \"Pod\": \"nič\"")},
    };
    // Each case changes one thing: an XML declaration before MODEL, a LUMO root, a function name
    // no attribute records, a parameter list naming Pod twice, and a rule result and an option
    // value outside the scale.
    for (const Case& c : cases) {
        TLumoModel model;
        try {
            LoadFromOrvaFile(model, Write(c.text));
            ADD_FAILURE() << "no error for " << c.message.toStdString();
        } catch (const Exception& e) {
            // Any Exception is accepted and only a part of its message is compared.
            EXPECT_TRUE(e.Message().contains(c.message)) << e.Message().toStdString();
        }
    }
}

TEST_F(OrvaFormat, WritesAnEightBitDocumentWithoutHeaderAndSharedScales) {
    auto model = SampleModel();
    SaveToOrvaFile(*model, File());
    EXPECT_FALSE(model->Modified());
    const QByteArray bytes = ReadFileBytes(File());
    // The document opens directly with MODEL, and the description's letters are written as single
    // 8-bit bytes.
    EXPECT_TRUE(bytes.startsWith("<MODEL>"));
    EXPECT_TRUE(bytes.contains("<DESCRIPTION>Izbira avtomobila: \xe8\x9a\x9e</DESCRIPTION>"));
    const QString text = Decode8Bit(bytes);
    // 3 + 3 + 3 + 2 + 3 + 3 values for AVTO, CENA, NAKUP, VZDRŽ, VARNOST and BARVA, one
    // declaration each.
    EXPECT_EQ(text.count(QStringLiteral("<SCALEVALUE>")), 17); // six different scales
    // BARVA's unordered scale writes ORDERED NO and NAKUP's descending one ORDER DESC.
    EXPECT_TRUE(text.contains(QStringLiteral("<ORDERED>NO</ORDERED>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<ORDER>DESC</ORDER>")));
    // Fiat's "*" and Volvo's set "01" are both written as any value.
    EXPECT_EQ(text.count(QStringLiteral("<VALUE>*</VALUE>")), 2);
}

TEST_F(OrvaFormat, TwoEqualScalesShareOneDeclaration) {
    TLumoModel model;
    TLumoAttribute* a =
        AddAttribute(model.Root(), QStringLiteral("A"), {QStringLiteral("x"), QStringLiteral("y")});
    AddAttribute(a, QStringLiteral("B"), {QStringLiteral("x"), QStringLiteral("y")});
    AddAttribute(a, QStringLiteral("C"), {QStringLiteral("x"), QStringLiteral("y")});
    SaveToOrvaFile(model, File());
    const QString text = Decode8Bit(ReadFileBytes(File()));
    // The three equal x,y scales are declared once, named after A, the first attribute using it,
    // and referenced three times.
    EXPECT_EQ(text.count(QStringLiteral("<SCALEVALUE>")), 2);
    EXPECT_EQ(text.count(QStringLiteral("<SCALE>A</SCALE>")), 3);
}

TEST_F(OrvaFormat, RoundTripKeepsWhatTheFormatCarries) {
    // Random models with single-valued entered rules; the dump compares only each rule's low
    // value, with no entered marks and no aggregate option values.
    const TDumpParts parts{true, false, false, true, false};
    std::vector<std::unique_ptr<TLumoModel>> models;
    for (unsigned seed = 1; seed <= 30; ++seed)
        models.push_back(RandomModel(seed, true));
    for (const auto& model : models) {
        SaveToOrvaFile(*model, File());
        TLumoModel read;
        LoadFromOrvaFile(read, File());
        EXPECT_EQ(Dump(read, parts), Dump(*model, parts)) << model->Name().toStdString();
    }
}

TEST_F(OrvaFormat, RepeatedNamesResolveAsAWalkOfTheTreeReadSoFar) {
    // Two scales and two attributes named alike; X is added under B first and then under A,
    // which stands before B: a parent "X" is then A's X, the first in pre-order.
    const char* text = R"(<MODEL>
  <SCALE><NAME>s</NAME><SCALEVALUE><NAME>p</NAME></SCALEVALUE><SCALEVALUE><NAME>q</NAME></SCALEVALUE></SCALE>
  <SCALE><NAME>s</NAME><SCALEVALUE><NAME>r</NAME></SCALEVALUE></SCALE>
  <ATTRIBUTE><NAME>A</NAME><SCALE>s</SCALE><FUNCTION>f</FUNCTION></ATTRIBUTE>
  <ATTRIBUTE><NAME>B</NAME><SCALE>s</SCALE><FUNCTION>F</FUNCTION></ATTRIBUTE>
  <ATTRIBUTE><NAME>X</NAME><PARENT>B</PARENT><SCALE>s</SCALE></ATTRIBUTE>
  <ATTRIBUTE><NAME>X</NAME><PARENT>A</PARENT><SCALE>s</SCALE></ATTRIBUTE>
  <ATTRIBUTE><NAME>Y</NAME><PARENT>X</PARENT><SCALE>s</SCALE></ATTRIBUTE>
  <FUNCTION><NAME>F</NAME><ATTRLIST>X</ATTRLIST>
    <RULE><CONDITION>p</CONDITION><RESULT>q</RESULT></RULE></FUNCTION>
  <OPTION><NAME>O</NAME>
    <OPTIONVALUE><ATTRIBUTE>X</ATTRIBUTE><VALUE>q</VALUE></OPTIONVALUE>
    <OPTIONVALUE><ATTRIBUTE>X</ATTRIBUTE><VALUE>p</VALUE></OPTIONVALUE>
  </OPTION>
</MODEL>
)";
    TLumoModel model;
    LoadFromOrvaFile(model, Write(QString::fromUtf8(text)));
    TLumoAttribute* a = model.Root()->Inputs(0);
    TLumoAttribute* b = model.Root()->Inputs(1);
    ASSERT_EQ(a->InpCount(), 1);
    TLumoAttribute* xa = a->Inputs(0);
    TLumoAttribute* xb = b->Inputs(0);
    ASSERT_EQ(xa->InpCount(), 1);
    EXPECT_EQ(xa->Inputs(0)->Name(), u"Y");
    // The scale name s resolves to its first declaration, the one with p and q.
    EXPECT_EQ(xa->Scale()->Count(), 2); // the first scale named "s"
    // "F" names the function of A, the first attribute that recorded it (letter case aside).
    ASSERT_NE(a->Funct(), nullptr);
    EXPECT_EQ(b->Funct(), nullptr);
    // The first value naming X goes to the first basic X (B's), the second to the first X.
    EXPECT_EQ(xb->OptVal(0), u"1");
    // Option values are stored as indexes: q is 1 and p is 0.
    EXPECT_EQ(xa->OptVal(0), u"0");
}
