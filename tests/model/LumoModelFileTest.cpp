/*
 * Tests reading and writing models. A rich model built in code must survive saving and loading
 * through files in the UTF-8 and the older 8-bit form, through whole-model string lists and
 * through subtree lists, and must be written byte for byte as fixed data files expect. Other tests
 * pin the exact element layout and which values are omitted, and how short rule tables, unknown
 * content, broken XML and out-of-scale values are read, warned about or refused, each error naming
 * its line. The ModelFile fixture gives each test a temporary folder and text helpers. Compact
 * undo snapshots close the file.
 */
#include "model/LumoModelFile.h"

#include "base/Encoding.h"
#include "base/Errors.h"
#include "model/LumoMod.h"
#include "model/ModelSnapshot.h"
#include "xml/XmlError.h"
#include "xml/XmlItem.h"

#include "ModelBuilders.h"
#include "support/Messages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace lumo {
namespace {

using test::AddAtt;
using test::AddFunct;
using test::Enter;
using test::MessageOf;

/// Gives a folder for files.
class ModelFile : public ::testing::Test {
protected:
    // Files go into FDir, a temporary folder removed when the fixture ends.
    QString Path(const QString& AName) const { return FDir.filePath(AName); }

    // Writes AText as UTF-8, with line breaks as given. A failed open is reported but the path is
    // still returned, and the file is closed when QFile goes out of scope.
    QString WriteText(const QString& AName, const QString& AText) const {
        const QString path = Path(AName);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(AText.toUtf8());
        return path;
    }

    /// The file's lines without the creation time, which differs from save to save.
    static QStringList Lines(const QString& APath) {
        // The encoding is detected from the bytes, so files of either form can be compared. Lines
        // are matched after trimming, whatever their indentation.
        QStringList lines = SplitLines(DecodeText(ReadFileBytes(APath), TTextEncoding::Auto));
        lines.removeIf([](const QString& s) { return s.trimmed().startsWith(u"<CREATED>"); });
        return lines;
    }

    /// A model document with the given content under "LUMO", as lines.
    static QStringList Document(const QString& ABody) {
        return SplitLines(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LUMO>\n") +
                          ABody + QStringLiteral("\n</LUMO>"));
    }

    QTemporaryDir FDir;

private:
    QString FHeader;
    bool FUtf8 = true;
};

// A model that uses every part of the vocabulary: settings away from their defaults, line breaks
// in descriptions, every kind of scale and rule, weights, and option values of every form.
void BuildRichModel(TLumoModel& m) {
    // A name with a letter outside ASCII, so the two forms encode it differently.
    m.SetName(QStringLiteral("Izbira čevljev"));
    // CR LF pairs, an empty line and the XML special characters <, & and " exercise line splitting
    // and escaping.
    m.SetDescription(QStringLiteral("Prva vrstica\r\n\r\nTretja <vrstica> & \"narekovaji\""));
    // Three options, the second with an empty name.
    for (const char* name : {"Prvi", "", "Tretji š"})
        m.AddOption(QString::fromUtf8(name));
    TLumoSettings& s = m.Settings();
    s.SetLinking(true);
    s.SetUndoing(false);
    s.SetRptHtml(true);
    s.SetDefBrowser(true);
    // Written as "0;3;7"; the empty set below is written as an empty WEIGHTS element.
    s.SetSelectedReports(TByteSet{0, 3, 7});
    s.SetSelectedWeights(TByteSet{});
    s.SetPageBreak(true);
    // Colors are written in hexadecimal: 0x123456 as 123456, and the negative int made from
    // 0xFF00FF00 as FF00FF00.
    s.SetBadColor(0x123456);
    s.SetGoodColor(static_cast<int>(0xFF00FF00u));
    s.SetBadFontStyle(fsUnderline);
    // A zero style is written as an empty element.
    s.SetGoodFontStyle(0);
    s.SetWeightDec(2);
    s.SetEvalColumns(7);
    s.SetEvalTrim(12);
    s.SetFncShowWeights(false);
    s.SetFncShowNum(false);
    s.SetFncComplex(false);
    s.SetFncEntered(true);
    s.SetFontSize(14);
    s.SetFontName(QStringLiteral("Courier New"));
    s.SetOptDataType(odtText);
    s.SetOptDataAll(false);
    s.SetOptTranspose(true);
    s.SetOptLevels(false);
    s.SetFncDataType(odtZero);
    s.SetFncDataAll(false);
    s.SetFncFormatType(fftSgn);
    s.SetFncStatus(true);
    s.SetModelProtect(true);

    TLumoAttribute* top = AddAtt(m.Root(), QStringLiteral("Ocena"), 3);
    top->SetDescription(QStringLiteral("Opis\r\nz dvema vrsticama"));
    TLumoAttribute* a = AddAtt(top, QStringLiteral("Cena"), 15, ordDescending);
    TLumoAttribute* b = AddAtt(top, QStringLiteral("Barva"), 2, ordNone);
    // b gets a scale that is not an interval and a description on its second value, both checked
    // after reading.
    b->Scale()->SetIsInterval(false);
    static_cast<TLumoDiscreteScale*>(b->Scale())->SetDescriptions(1, QStringLiteral("svetla"));
    // Default categories: on Cena's descending scale the test below finds value 14 bad and value 0
    // good.
    static_cast<TLumoDiscreteScale*>(a->Scale())->DefaultCategory();
    static_cast<TLumoDiscreteScale*>(top->Scale())->DefaultCategory();
    // Top has 15×2 = 30 rules. Enter with two values gives an interval; rule {5,1} is set by hand
    // as the unentered interval 0..1.
    TLumoFunction* f = AddFunct(top);
    f->SetDescription(QStringLiteral("Pravila\r\nza oceno"));
    Enter(f, {0, 0}, 0);
    Enter(f, {13, 1}, 2);
    Enter(f, {12, 0}, 1, 2);
    f->SetRuleValue(f->RuleIndex({5, 1}), TRuleValue{0, 1, false});
    f->SetUseWeights(true);
    f->RequiredWeights = {62.5, 37.5};
    // Written with two decimals, these are read back as 60.12 and 39.88.
    f->ActualWeights = {60.123, 39.877};
    f->NormActualWeights = {61, 39};
    f->SetUseConsist(false);
    // A negative rounding is kept as it is.
    f->SetRounding(-3);
    // The thirteenth and fifteenth values are written as entities.
    a->SetOptVal(0, QStringLiteral("<"));
    a->SetOptVal(1, QStringLiteral(">"));
    a->SetOptVal(2, QStringLiteral("01<"));
    b->SetOptVal(0, QStringLiteral("*"));
    b->SetOptVal(2, QStringLiteral("1"));
    // An attribute at the top level with no name and no values.
    TLumoAttribute* empty = AddAtt(m.Root(), QString(), 0);
    empty->Options().Set(2, QString()); // three empty entries
}

TEST_F(ModelFile, SaveLoadSaveGivesTheSameFile) {
    TLumoModel m;
    BuildRichModel(m);
    // Saving to a file clears the Modified flag, and loading leaves it clear.
    SaveToFile(m, Path("a.lmo"), xfUtf8);
    EXPECT_FALSE(m.Modified());

    TLumoModel read;
    LoadFromFile(read, Path("a.lmo"));
    EXPECT_FALSE(read.Modified());
    // What was read must evaluate.
    EXPECT_TRUE(read.Evaluate());
    SaveToFile(read, Path("b.lmo"), xfUtf8);
    // The two files may differ only in their CREATED line, which Lines drops.
    EXPECT_EQ(Lines(Path("a.lmo")), Lines(Path("b.lmo")));

    // The snapshots agree too, and they hold the same model.
    QStringList s1, s2;
    // Whole-model string lists of the built and the read model must match too.
    SaveAllToStringList(m, s1);
    SaveAllToStringList(read, s2);
    EXPECT_EQ(s1, s2);
    EXPECT_EQ(read.Name(), m.Name());
    EXPECT_EQ(read.Description(), m.Description());
    EXPECT_EQ(read.Options().Texts(), m.Options().Texts());
    const TLumoAttribute* top = read.First();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Description(), QStringLiteral("Opis\r\nz dvema vrsticama"));
    EXPECT_EQ(top->Inputs(0)->Options().Texts(), QStringList({"<", ">", "01<"}));
    EXPECT_EQ(top->Inputs(1)->Options().Texts(), QStringList({"*", "", "1"}));
    // The unnamed top-level attribute keeps its three empty option entries.
    EXPECT_EQ(read.Root()->Inputs(1)->OptionCount(), 3);
    const TLumoFunction* f = top->Funct();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Description(), QStringLiteral("Pravila\r\nza oceno"));
    EXPECT_EQ(f->RuleValue(f->RuleIndex({12, 0})), (TRuleValue{1, 2, true}));
    EXPECT_EQ(f->RuleValue(f->RuleIndex({5, 1})), (TRuleValue{0, 1, false}));
    EXPECT_EQ(f->RequiredWeights, floatarray({62.5, 37.5}));
    EXPECT_EQ(f->ActualWeights, floatarray({60.12, 39.88}));
    EXPECT_FALSE(f->UseConsist());
    EXPECT_EQ(f->Rounding(), -3);
    const auto* scale = top->Inputs(0)->DiscreteScale();
    EXPECT_EQ(scale->Order(), ordDescending);
    EXPECT_TRUE(scale->IsBad(14));
    EXPECT_TRUE(scale->IsGood(0));
    EXPECT_FALSE(top->Inputs(1)->Scale()->IsInterval());
    EXPECT_EQ(top->Inputs(1)->DiscreteScale()->Descriptions(1), "svetla");
}

TEST_F(ModelFile, EverySettingTravels) {
    TLumoModel m;
    BuildRichModel(m);
    QStringList list;
    // A string list carries all settings, so a round trip through it must give each back.
    SaveAllToStringList(m, list);
    TLumoModel read;
    LoadAllFromStringList(read, list);
    const TLumoSettings& a = m.Settings();
    const TLumoSettings& b = read.Settings();
    EXPECT_EQ(b.Linking(), a.Linking());
    EXPECT_EQ(b.Undoing(), a.Undoing());
    EXPECT_EQ(b.RptHtml(), a.RptHtml());
    EXPECT_EQ(b.DefBrowser(), a.DefBrowser());
    EXPECT_TRUE(b.SelectedReports() == a.SelectedReports());
    EXPECT_TRUE(b.SelectedWeights() == a.SelectedWeights());
    EXPECT_EQ(b.PageBreak(), a.PageBreak());
    EXPECT_EQ(b.BadColor(), a.BadColor());
    EXPECT_EQ(b.GoodColor(), a.GoodColor());
    EXPECT_EQ(b.BadFontStyle(), a.BadFontStyle());
    EXPECT_EQ(b.GoodFontStyle(), a.GoodFontStyle());
    EXPECT_EQ(b.WeightDec(), a.WeightDec());
    EXPECT_EQ(b.EvalColumnsValue(), a.EvalColumnsValue());
    EXPECT_EQ(b.EvalTrim(), a.EvalTrim());
    EXPECT_EQ(b.FncShowWeights(), a.FncShowWeights());
    EXPECT_EQ(b.FncShowNum(), a.FncShowNum());
    EXPECT_EQ(b.FncComplex(), a.FncComplex());
    EXPECT_EQ(b.FncEntered(), a.FncEntered());
    EXPECT_EQ(b.FontSize(), a.FontSize());
    EXPECT_EQ(b.FontName(), a.FontName());
    EXPECT_EQ(b.OptDataType(), a.OptDataType());
    EXPECT_EQ(b.OptDataAll(), a.OptDataAll());
    EXPECT_EQ(b.OptTranspose(), a.OptTranspose());
    EXPECT_EQ(b.OptLevels(), a.OptLevels());
    EXPECT_EQ(b.FncDataType(), a.FncDataType());
    EXPECT_EQ(b.FncDataAll(), a.FncDataAll());
    EXPECT_EQ(b.FncFormatType(), a.FncFormatType());
    EXPECT_EQ(b.FncStatus(), a.FncStatus());
    EXPECT_EQ(b.ModelProtect(), a.ModelProtect());
    // Colors appear in hex, sets as semicolon lists, and empty values as empty elements.
    EXPECT_TRUE(list.contains(QStringLiteral("    <BADCOLOR>123456</BADCOLOR>")));
    EXPECT_TRUE(list.contains(QStringLiteral("    <GOODCOLOR>FF00FF00</GOODCOLOR>")));
    EXPECT_TRUE(list.contains(QStringLiteral("    <REPORTS>0;3;7</REPORTS>")));
    EXPECT_TRUE(list.contains(QStringLiteral("    <WEIGHTS/>")));
    EXPECT_TRUE(list.contains(QStringLiteral("    <GOODFONTSTYLE/>")));
}

TEST_F(ModelFile, WritesTheElementsInOrderAndOnlyWhatDiffers) {
    TLumoModel m;
    m.AddOption(QStringLiteral("A"));
    // New scales of two ordered values have the worse one bad and the better one good.
    TLumoAttribute* top = AddAtt(m.Root(), QStringLiteral("Y"), 2);
    AddAtt(top, QStringLiteral("X"), 2);
    TLumoFunction* f = AddFunct(top);
    Enter(f, {0}, 0);
    Enter(f, {1}, 1);
    top->Inputs(0)->SetOptVal(0, QStringLiteral("1"));
    // Both EvalColumns values give the same lines, so neither is written and SETTINGS stays empty.
    for (int evalCol : {0, 5}) {
        m.Settings().SetEvalColumns(evalCol);
        QStringList list;
        SaveAllToStringList(m, list, xfUtf8);
        // A string list holds no VERSION or CREATED. The function writes only LOW "01", since both
        // rules are entered single values, and Y's undefined value gives no OPTION.
        EXPECT_EQ(list, QStringList({
                            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                            "<LUMO>",
                            "  <OPTION>A</OPTION>",
                            "  <SETTINGS/>",
                            "  <ATTRIBUTE>",
                            "    <NAME>Y</NAME>",
                            "    <SCALE>",
                            "      <SCALEVALUE>",
                            "        <NAME>v0</NAME>",
                            "        <GROUP>BAD</GROUP>",
                            "      </SCALEVALUE>",
                            "      <SCALEVALUE>",
                            "        <NAME>v1</NAME>",
                            "        <GROUP>GOOD</GROUP>",
                            "      </SCALEVALUE>",
                            "    </SCALE>",
                            "    <FUNCTION>",
                            "      <LOW>01</LOW>",
                            "    </FUNCTION>",
                            "    <ATTRIBUTE>",
                            "      <NAME>X</NAME>",
                            "      <SCALE>",
                            "        <SCALEVALUE>",
                            "          <NAME>v0</NAME>",
                            "          <GROUP>BAD</GROUP>",
                            "        </SCALEVALUE>",
                            "        <SCALEVALUE>",
                            "          <NAME>v1</NAME>",
                            "          <GROUP>GOOD</GROUP>",
                            "        </SCALEVALUE>",
                            "      </SCALE>",
                            "      <OPTION>1</OPTION>",
                            "    </ATTRIBUTE>",
                            "  </ATTRIBUTE>",
                            "</LUMO>",
                        }))
            << "EVALCOL " << evalCol;
    }
    SaveToFile(m, Path("m.lmo"), xfUtf8);
    const QStringList lines = SplitLines(DecodeUtf8(ReadFileBytes(Path("m.lmo"))));
    ASSERT_GE(lines.size(), 4);
    // The file adds VERSION as its third line and CREATED, a date and time, as its fourth.
    EXPECT_EQ(lines[2], "  <VERSION>5.05</VERSION>");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^  <CREATED>\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:"
                                                  "\\d\\d</CREATED>$"))
                    .match(lines[3])
                    .hasMatch())
        << lines[3].toStdString();
}

TEST_F(ModelFile, RulesWithoutHighAndWithShortEnteredCountAsEntered) {
    TLumoModel m;
    // X and Z have two values each, so Y has four rules. Without HIGH, each rule's high equals its
    // low. ENTERED covers only the first two rules, and the rest count as entered.
    LoadAllFromStringList(m, Document(R"(
  <ATTRIBUTE><NAME>Y</NAME>
    <SCALE><SCALEVALUE/><SCALEVALUE/><SCALEVALUE/></SCALE>
    <FUNCTION><LOW>0122</LOW><ENTERED>+-</ENTERED></FUNCTION>
    <ATTRIBUTE><NAME>X</NAME><SCALE><SCALEVALUE/><SCALEVALUE/></SCALE></ATTRIBUTE>
    <ATTRIBUTE><NAME>Z</NAME><SCALE><SCALEVALUE/><SCALEVALUE/></SCALE></ATTRIBUTE>
  </ATTRIBUTE>)"));
    const TLumoFunction* f = m.First()->Funct();
    ASSERT_EQ(f->Count(), 4);
    EXPECT_EQ(f->RuleValue(0), (TRuleValue{0, 0, true}));
    EXPECT_EQ(f->RuleValue(1), (TRuleValue{1, 1, false}));
    EXPECT_EQ(f->RuleValue(2), (TRuleValue{2, 2, true}));
    EXPECT_EQ(f->RuleValue(3), (TRuleValue{2, 2, true}));
}

TEST_F(ModelFile, AFunctionBeforeTheInputsStillGetsItsWholeTable) {
    TLumoModel m;
    // FUNCTION stands before Y's SCALE and before Z, yet the table gets all 2×2 = 4 rules. LOW
    // gives only three, so the fourth keeps its initial state although HIGH and ENTERED are
    // longer.
    LoadAllFromStringList(m, Document(R"(
  <ATTRIBUTE><NAME>Y</NAME>
    <FUNCTION><LOW>012</LOW><HIGH>1223</HIGH><ENTERED>-+x+++++</ENTERED></FUNCTION>
    <ATTRIBUTE><NAME>X</NAME><SCALE><SCALEVALUE/><SCALEVALUE/></SCALE></ATTRIBUTE>
    <SCALE><SCALEVALUE/><SCALEVALUE/><SCALEVALUE/></SCALE>
    <ATTRIBUTE><NAME>Z</NAME><SCALE><SCALEVALUE/><SCALEVALUE/></SCALE></ATTRIBUTE>
  </ATTRIBUTE>)"));
    const TLumoFunction* f = m.First()->Funct();
    ASSERT_EQ(f->Count(), 4);
    EXPECT_EQ(f->RuleValue(0), (TRuleValue{0, 1, false}));
    EXPECT_EQ(f->RuleValue(1), (TRuleValue{1, 2, true}));
    EXPECT_EQ(f->RuleValue(2), (TRuleValue{2, 2, false})) << "any mark but + is not entered";
    // Rules beyond "LOW" keep their initial state: undefined, not entered.
    EXPECT_EQ(f->RuleValue(3), (TRuleValue{0, 2, false}));
}

TEST_F(ModelFile, DescriptionLinesInTheFileOneElementInTheSnapshot) {
    struct TCase {
        const char* Desc;
        const char* Back; // read back from the file
    };
    const TCase cases[] = {
        {"a\r\nb", "a\r\nb"},     {"a\r\n\r\nb", "a\r\n\r\nb"},
        {"\r\na", "a"},           // a leading empty line is lost in the LINE form
        {"a\r\nb\r\n", "a\r\nb"}, // and so is a final line break
        {"a\nb", "a\nb"},         // no CR LF pair: one element
    };
    // The file form splits the description at CR LF into LINE elements, which loses a leading
    // empty line and a final break. The string list keeps it as one element, read back unchanged.
    for (const TCase& c : cases) {
        TLumoModel m;
        m.SetDescription(QString::fromLatin1(c.Desc));
        SaveToFile(m, Path("d.lmo"), xfUtf8);
        TLumoModel fromFile;
        LoadFromFile(fromFile, Path("d.lmo"));
        EXPECT_EQ(fromFile.Description(), QString::fromLatin1(c.Back)) << c.Desc;
        QStringList list;
        SaveAllToStringList(m, list);
        EXPECT_FALSE(list.join(u'\n').contains(u"<LINE>")) << c.Desc;
        TLumoModel fromList;
        LoadAllFromStringList(fromList, list);
        EXPECT_EQ(fromList.Description(), m.Description()) << c.Desc;
    }
    TLumoModel m;
    m.SetDescription(QStringLiteral("a\r\nb"));
    SaveToFile(m, Path("d.lmo"), xfUtf8);
    // In the file form, the second line of "a\r\nb" stands as its own LINE element.
    EXPECT_TRUE(Lines(Path("d.lmo")).contains(QStringLiteral("    <LINE>b</LINE>")));
}

TEST_F(ModelFile, TheOlderEightBitFormReadsBackToTheSameModel) {
    TLumoModel m;
    BuildRichModel(m);
    // The 8-bit form writes a header without encoding and CR LF line ends, with the name's
    // non-ASCII letter as a single byte.
    SaveToFile(m, Path("old.lmo"), xf8Bit);
    const QByteArray bytes = ReadFileBytes(Path("old.lmo"));
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\"?>\r\n<LUMO>\r\n"));
    EXPECT_TRUE(bytes.contains("<NAME>Izbira \xE8"
                               "evljev</NAME>"));
    TLumoModel read;
    // LoadFromFile returns the form it found.
    EXPECT_EQ(LoadFromFile(read, Path("old.lmo")), xf8Bit);
    QStringList s1, s2;
    SaveAllToStringList(m, s1);
    SaveAllToStringList(read, s2);
    // Both models give the same string list.
    EXPECT_EQ(s1, s2);
}

TEST_F(ModelFile, EachFileReportsItsOwnForm) {
    TLumoModel m;
    BuildRichModel(m);
    SaveToFile(m, Path("old.lmo"), xf8Bit);
    SaveToFile(m, Path("new.lmo"), xfUtf8);
    // Reading one form does not decide how the other is read or how anything is written.
    TLumoModel a, b, c;
    EXPECT_EQ(LoadFromFile(a, Path("old.lmo")), xf8Bit);
    EXPECT_EQ(LoadFromFile(b, Path("new.lmo")), xfUtf8);
    EXPECT_EQ(LoadFromFile(c, Path("old.lmo")), xf8Bit);
    // The UTF-8 file starts with the UTF-8 header even after an 8-bit file was read.
    EXPECT_TRUE(ReadFileBytes(Path("new.lmo")).startsWith(XmlHeaderUtf8.toLatin1()));
    EXPECT_EQ(a.ModelName(), b.ModelName());

    // Snapshots carry the older header unless told otherwise, and read back either way.
    QStringList snapshot;
    // Without a form, a string list gets the plain header; with xfUtf8 it gets the UTF-8 one, and
    // such a list reads back as xfUtf8.
    SaveAllToStringList(a, snapshot);
    EXPECT_EQ(snapshot.first(), XmlHeaderPlain);
    SaveAllToStringList(a, snapshot, xfUtf8);
    EXPECT_EQ(snapshot.first(), XmlHeaderUtf8);
    TLumoModel d;
    EXPECT_EQ(LoadAllFromStringList(d, snapshot), xfUtf8);
}

TEST_F(ModelFile, AFileWithoutHeaderIsNotWritten) {
    TLumoModel m;
    BuildRichModel(m);
    // xfNoHeader is refused with ELumoError before anything is written, so no file exists
    // afterwards.
    EXPECT_THROW(SaveToFile(m, Path("none.lmo"), xfNoHeader), ELumoError);
    EXPECT_FALSE(QFile::exists(Path("none.lmo")));
}

TEST_F(ModelFile, ClonedSubtreeKeepsItsNamesAndContent) {
    TLumoModel m;
    BuildRichModel(m);
    const TLumoAttribute* top = m.First();
    // CloneSubtree gives a parentless copy owned by the caller.
    std::unique_ptr<TLumoAttribute> copy = CloneSubtree(m, top);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), nullptr);
    EXPECT_EQ(copy->Name(), top->Name());
    EXPECT_EQ(copy->InpCount(), 2);
    EXPECT_EQ(copy->Funct()->Description(), top->Funct()->Description());
    EXPECT_EQ(copy->Inputs(0)->Options().Texts(), top->Inputs(0)->Options().Texts());
    for (const TXmlForm form : {xfUtf8, xf8Bit}) {
        QStringList a, b;
        // The original and the copy write the same lines in either form, each starting with that
        // form's header, and read back as a subtree of the same name.
        SaveToStringList(m, top, a, form);
        SaveToStringList(m, copy.get(), b, form);
        EXPECT_EQ(a, b);
        EXPECT_EQ(a.first(), XmlHeaderOf(form));
        // A subtree in either form reads back to the same names.
        std::unique_ptr<TLumoAttribute> back = LoadFromStringList(m, a);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Name(), top->Name());
    }
    // A null subtree clones from the root: the copy is named "Root" and has Ocena and the unnamed
    // attribute as its two inputs.
    std::unique_ptr<TLumoAttribute> named = CloneSubtree(m, nullptr);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->Name(), "Root");
    EXPECT_EQ(named->InpCount(), 2);

    QStringList list;
    SaveToStringList(m, top, list, xfUtf8);
    // Subtree lists have SUBTREE as their root element, on the line after the header.
    EXPECT_EQ(list[1], "<SUBTREE>");
    EXPECT_EQ(m.OptCount(), 3) << "the model is not changed";
}

TEST_F(ModelFile, WrongRootsAreRefused) {
    TLumoModel m;
    // A file whose root element is not LUMO is refused with the unknown-format message, which
    // names the file path.
    const QString path = WriteText(
        "x.lmo", QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MODEL/>\n"));
    EXPECT_EQ(MessageOf<ELumoError>([&] { LoadFromFile(m, path); }),
              QStringLiteral("Nepoznan format datoteke \"%1\"").arg(path));
    // A header with no root element gets the same message.
    const QString empty =
        WriteText("e.lmo", QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
    EXPECT_EQ(MessageOf<ELumoError>([&] { LoadFromFile(m, empty); }),
              QStringLiteral("Nepoznan format datoteke \"%1\"").arg(empty));
    // A subtree list loaded as a whole model is refused, and a string list is named "SavedList" in
    // the message.
    const QStringList subtree =
        SplitLines(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SUBTREE/>"));
    EXPECT_EQ(MessageOf<ELumoError>([&] { LoadAllFromStringList(m, subtree); }),
              "Nepoznan format datoteke \"SavedList\"");
    // A model document loaded as a subtree list throws another message. An empty SUBTREE gives
    // nullptr rather than an error.
    EXPECT_EQ(MessageOf<ELumoError>([&] { LoadFromStringList(m, Document("")); }),
              "Nepoznan format seznama nizov");
    EXPECT_EQ(LoadFromStringList(m, subtree), nullptr);
}

TEST_F(ModelFile, ContentReadOnlyPartlySetsTheWarning) {
    struct TCase {
        const char* Body;
        bool Warning;
    };
    const TCase cases[] = {
        {"<ATTRIBUTE><NAME>A</NAME></ATTRIBUTE>", false},
        {"<ATTRIBUTE><SCALE><CONTINUOUS/></SCALE></ATTRIBUTE>", true},
        {"<ATTRIBUTE><ALTERNATIVE>x</ALTERNATIVE></ATTRIBUTE>", true},
        {"<FORMAT>LumoLibrary</FORMAT>", true},
        {"<FORMAT>Other</FORMAT><UNKNOWN>x</UNKNOWN>", false},
    };
    // A continuous scale, an ALTERNATIVE within an attribute and the library FORMAT each set
    // LoadedFormatWarning. A plain name, and an unknown element after another FORMAT, do not.
    for (const TCase& c : cases) {
        TLumoModel m;
        LoadAllFromStringList(m, Document(QString::fromLatin1(c.Body)));
        EXPECT_EQ(m.LoadedFormatWarning(), c.Warning) << c.Body;
    }
    TLumoModel m;
    // A top-level ALTERNATIVE becomes an option named by its NAME. The continuous scale leaves the
    // attribute without a scale. The attribute's OPTION and its empty ALTERNATIVE give two values,
    // and LINKING and EVALCOL directly under LUMO are still read as settings.
    LoadAllFromStringList(m, Document(R"(<ALTERNATIVE><NAME>Prva</NAME></ALTERNATIVE>
      <ATTRIBUTE><SCALE><CONTINUOUS/></SCALE><OPTION>0</OPTION><ALTERNATIVE/></ATTRIBUTE>
      <LINKING>True</LINKING><EVALCOL>3</EVALCOL>)"));
    EXPECT_EQ(m.Options().Texts(), QStringList({"Prva"}));
    EXPECT_EQ(m.First()->Scale(), nullptr);
    EXPECT_EQ(m.First()->Options().Texts(), QStringList({"0", ""}));
    EXPECT_TRUE(m.Settings().Linking());
    EXPECT_EQ(m.Settings().EvalColumns(), 3);
}

TEST_F(ModelFile, OptionValuesAreKeptAsSets) {
    TLumoModel m;
    LoadAllFromStringList(m, Document(R"(<ATTRIBUTE>
      <OPTION>20</OPTION><OPTION>1</OPTION><OPTION>*</OPTION><OPTION>110</OPTION><OPTION/>
      <SCALE><SCALEVALUE/><SCALEVALUE/><SCALEVALUE/></SCALE></ATTRIBUTE>)"));
    // Codes are sorted and duplicates merged: "20" becomes "02" and "110" becomes "01".
    EXPECT_EQ(m.First()->Options().Texts(), QStringList({"02", "1", "*", "01", ""}));
}

// Broken content: every case names what is wrong and the line where it stands.
TEST_F(ModelFile, BrokenContentIsRefusedWithItsLine) {
    // A three-value scale, so only codes 0, 1 and 2 are valid.
    const QString scale3 = QStringLiteral("<SCALE><SCALEVALUE/><SCALEVALUE/><SCALEVALUE/></SCALE>");
    // Two inputs of three values each give Y's table 3×3 = 9 rules and two weights.
    const QString inputs =
        QStringLiteral(
            "<ATTRIBUTE><NAME>X</NAME>%1</ATTRIBUTE>\n<ATTRIBUTE><NAME>Z</NAME>%1</ATTRIBUTE>")
            .arg(scale3);
    struct TCase {
        QString Body;
        QString Message;
    };
    const TCase cases[] = {
        {"<ATTRIBUTE><NAME>A</NAME>" + scale3 + "\n<OPTION>1</OPTION>\n<OPTION>03</OPTION>" +
             "</ATTRIBUTE>",
         "Error reading XML around line 5: Value code \"3\" of option 2 of attribute \"A\" is "
         "outside its scale"},
        {"<ATTRIBUTE><NAME>A</NAME>" + scale3 + "<OPTION>/</OPTION></ATTRIBUTE>",
         "Error reading XML around line 3: Value code \"/\" of option 1 of attribute \"A\" is "
         "outside its scale"},
        {"<ATTRIBUTE><NAME>Y</NAME>" + scale3 + "\n<FUNCTION>\n<LOW>000011112</LOW>\n" +
             "<HIGH>00001111:</HIGH></FUNCTION>\n" + inputs + "</ATTRIBUTE>",
         "Error reading XML around line 6: Value code \":\" of rule 9 in \"HIGH\" of attribute "
         "\"Y\" is outside its scale"},
        {"<ATTRIBUTE><NAME>Y</NAME>" + scale3 + "\n<FUNCTION><LOW>3</LOW></FUNCTION>\n" + inputs +
             "</ATTRIBUTE>",
         "Error reading XML around line 4: Value code \"3\" of rule 1 in \"LOW\" of attribute "
         "\"Y\" is outside its scale"},
        {"<ATTRIBUTE><NAME>Y</NAME>" + scale3 + "\n<FUNCTION><LOW>2</LOW><HIGH>1</HIGH>" +
             "</FUNCTION>\n" + inputs + "</ATTRIBUTE>",
         "Error reading XML around line 4: Rule 1 of attribute \"Y\" has a low value above its "
         "high value"},
        {"<ATTRIBUTE><NAME>Y</NAME>" + scale3 + "\n<FUNCTION><LOW>0</LOW>\n<WEIGHTS>1;2;3" +
             "</WEIGHTS></FUNCTION>\n" + inputs + "</ATTRIBUTE>",
         "Error reading XML around line 5: \"WEIGHTS\" of the function of attribute \"Y\" has 3 "
         "numbers instead of 2"},
        {"<ATTRIBUTE><NAME>Y</NAME>" + scale3 + "\n<FUNCTION><LOW>0</LOW>\n<WEIGHTS>1;1e999" +
             "</WEIGHTS></FUNCTION>\n" + inputs + "</ATTRIBUTE>",
         "Error reading XML around line 5: \"1e999\" is not a valid floating point value in "
         "\"WEIGHTS\""},
        {"<SETTINGS>\n<FONTSIZE>99999999999</FONTSIZE></SETTINGS>",
         "Error reading XML around line 4: \"99999999999\" is not a valid integer value in "
         "\"FONTSIZE\""},
        {"<SETTINGS><LINKING>perhaps</LINKING></SETTINGS>",
         "Error reading XML around line 3: \"perhaps\" is not a valid Boolean value in "
         "\"LINKING\""},
        {"<SETTINGS><BADCOLOR>red</BADCOLOR></SETTINGS>",
         "Error reading XML around line 3: \"red\" is not a valid hexadecimal value in "
         "\"BADCOLOR\""},
        {"<ATTRIBUTE><FUNCTION><ROUNDING>1.5</ROUNDING></FUNCTION></ATTRIBUTE>",
         "Error reading XML around line 3: \"1.5\" is not a valid integer value in \"ROUNDING\""},
    };
    for (const TCase& c : cases) {
        TLumoModel m;
        // Each case expects the exact message of the Exception thrown.
        EXPECT_EQ(MessageOf<Exception>([&] { LoadAllFromStringList(m, Document(c.Body)); }),
                  c.Message)
            << c.Body.toStdString();
    }
}

TEST_F(ModelFile, DeepTreesAndTruncatedFilesGiveErrors) {
    QString deep;
    // MaxAttributeDepth+2 nested attributes, one opening tag per line. The k-th stands on line
    // k+2, so the one too deep is on line MaxAttributeDepth+4.
    for (int i = 0; i <= MaxAttributeDepth + 1; ++i)
        deep += QStringLiteral("<ATTRIBUTE>\n");
    for (int i = 0; i <= MaxAttributeDepth + 1; ++i)
        deep += QStringLiteral("</ATTRIBUTE>\n");
    TLumoModel m;
    EXPECT_EQ(MessageOf<ELumoError>([&] { LoadAllFromStringList(m, Document(deep)); }),
              QStringLiteral("Error reading XML around line %1: Attributes are nested deeper "
                             "than 1000 levels")
                  .arg(MaxAttributeDepth + 4));

    // As deep as allowed: read, written and freed without trouble.
    QString allowed;
    // MaxAttributeDepth+1 nested attributes are allowed, and Statistics reports their depth as
    // MaxAttributeDepth.
    for (int i = 0; i <= MaxAttributeDepth; ++i)
        allowed += QStringLiteral("<ATTRIBUTE><NAME>a</NAME>");
    for (int i = 0; i <= MaxAttributeDepth; ++i)
        allowed += QStringLiteral("</ATTRIBUTE>");
    TLumoModel ok;
    LoadAllFromStringList(ok, Document(allowed));
    EXPECT_EQ(ok.Statistics().Depth, MaxAttributeDepth);
    QStringList list;
    SaveAllToStringList(ok, list);
    // Each attribute writes three lines: its opening tag, NAME and closing tag. The document adds
    // four more: the header, LUMO, an empty SETTINGS and the closing LUMO.
    EXPECT_EQ(list.size(), 3 * (MaxAttributeDepth + 1) + 4);

    TLumoModel full;
    BuildRichModel(full);
    SaveToFile(full, Path("full.lmo"), xfUtf8);
    const QByteArray bytes = ReadFileBytes(Path("full.lmo"));
    // Cuts at 0 and 10 bytes, at a third and at all but the last three bytes. Each must throw
    // either an XML error or the unknown-format message.
    for (qsizetype cut : {qsizetype(0), qsizetype(10), bytes.size() / 3, bytes.size() - 3}) {
        QFile file(Path("cut.lmo"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.left(cut));
        file.close();
        TLumoModel cutModel;
        const QString message =
            MessageOf<Exception>([&] { LoadFromFile(cutModel, Path("cut.lmo")); });
        EXPECT_TRUE(message.startsWith(u"Error reading XML around line ") ||
                    message.startsWith(u"Nepoznan format datoteke"))
            << cut << ": " << message.toStdString();
    }
}

TEST_F(ModelFile, AFailedSaveKeepsTheOldFile) {
    TLumoModel m;
    BuildRichModel(m);
    // A name so long that no temporary file can be made beside it.
    const QString path = WriteText(QString(250, QChar('n')), QStringLiteral("old content"));
    // The save fails with EFileError. The old content stays, and Modified stays set because
    // nothing was saved.
    EXPECT_THROW(SaveToFile(m, path, xfUtf8), EFileError);
    EXPECT_EQ(ReadFileBytes(path), "old content");
    EXPECT_TRUE(m.Modified());
    // A folder that does not exist also gives EFileError.
    EXPECT_THROW(SaveToFile(m, Path("no/such/dir.lmo"), xfUtf8), EFileError);
}

TEST_F(ModelFile, ValuesBeyondTheScaleCannotReachEvaluation) {
    // A file whose option values and rules fit their scales evaluates; the same file with one
    // code beyond the scale is refused rather than evaluated on a value that does not exist.
    const QString good = R"(<OPTION>a</OPTION>
  <ATTRIBUTE><NAME>Y</NAME>
    <SCALE><SCALEVALUE/><SCALEVALUE/></SCALE>
    <FUNCTION><LOW>01</LOW></FUNCTION>
    <ATTRIBUTE><NAME>X</NAME><SCALE><SCALEVALUE/><SCALEVALUE/></SCALE><OPTION>%1</OPTION></ATTRIBUTE>
  </ATTRIBUTE>)";
    TLumoModel m;
    // Code 1 fits X's two values and evaluates; code 7 does not, and loading throws.
    LoadAllFromStringList(m, Document(good.arg("1")));
    m.Evaluation();
    EXPECT_EQ(m.First()->OptVal(0), "1");
    TLumoModel bad;
    EXPECT_THROW(LoadAllFromStringList(bad, Document(good.arg("7"))), ELumoError);
}

} // namespace
} // namespace lumo

namespace lumo {
namespace {

QString DataFile(const char* AName) {
    // Path of a fixed test data file, under the folder given by LUMO_TEST_DATA_DIR at build time.
    return QStringLiteral(LUMO_TEST_DATA_DIR "/model/") + QString::fromLatin1(AName);
}

// features.lmo uses every element of the vocabulary; features-written*.lmo are what the writer
// that built the whole element tree first wrote for it, in both forms.
TEST_F(ModelFile, WritesByteForByteWhatTheTreeWriterWrote) {
    struct TCase {
        TXmlForm Form;
        const char* Written;
    };
    for (const TCase& c :
         {TCase{xfUtf8, "features-written.lmo"}, TCase{xf8Bit, "features-written-8bit.lmo"}}) {
        TLumoModel m;
        LoadFromFile(m, DataFile("features.lmo"));
        SaveToFile(m, Path("out.lmo"), c.Form);
        const QByteArray want = ReadFileBytes(DataFile(c.Written));
        const QByteArray got = ReadFileBytes(Path("out.lmo"));
        // All but the time of writing, on the fourth line.
        auto withoutTime = [](const QByteArray& ABytes) {
            QList<QByteArray> lines = ABytes.split('\n');
            EXPECT_TRUE(lines.value(3).startsWith("  <CREATED>"));
            lines.removeAt(3);
            return lines.join('\n');
        };
        EXPECT_EQ(withoutTime(got), withoutTime(want)) << c.Written;
        // And the file written reads as the file the tree writer wrote.
        TLumoModel again;
        // The written file and the reference file are both read, and their string lists must
        // match.
        LoadFromFile(again, Path("out.lmo"));
        TLumoModel before;
        LoadFromFile(before, DataFile(c.Written));
        QStringList a, b;
        SaveAllToStringList(before, a);
        SaveAllToStringList(again, b);
        EXPECT_EQ(a, b);
    }
}

// The documents written line by line are those of the element trees of the same model.
TEST_F(ModelFile, SnapshotAndSubtreeAreTheLinesOfTheirTrees) {
    TLumoModel m;
    BuildRichModel(m);
    for (const TXmlForm form : {xfUtf8, xf8Bit}) {
        QStringList snapshot;
        SaveAllToStringList(m, snapshot, form);
        QStringList fromTree;
        // The element tree of the snapshot-mode document writes the same lines as
        // SaveAllToStringList.
        TLumoModelFile(m)
            .ModelDocument(TLumoModelFile::smSnapshot)
            ->SaveToStringList(fromTree, form);
        EXPECT_EQ(snapshot, fromTree);
        QStringList subtree;
        SaveToStringList(m, m.First(), subtree, form);
        // fromTree is reused, and the subtree's lines must replace its content for the equality to
        // hold.
        TLumoModelFile(m).SubtreeDocument(m.First())->SaveToStringList(fromTree, form);
        EXPECT_EQ(subtree, fromTree);
    }
}

// A document is read to its end before its content is judged: where it is not well formed, the
// XML reader's message is given, whatever the content before that point.
TEST_F(ModelFile, BrokenXmlIsToldBeforeBrokenContent) {
    struct TCase {
        QStringList Lines;
        QString Message;
    };
    const QString header = XmlHeaderUtf8;
    const TCase cases[] = {
        {{header, "<LUMO>", "<SETTINGS><LINKING>maybe</LINKING></SETTINGS>", "<NAME>x</NAMe>",
          "</LUMO>"},
         "Error reading XML around line 5: Expecting terminating tag \"</NAME>\" instead of "
         "\"</NAMe>\""},
        {{header, "<LUMO>", "<ATTRIBUTE><SCALE><SCALEVALUE/></SCALE><OPTION>5</OPTION>",
          "<ATTRIBUTE><NAME>b</NAME></ATTRIBUTE></ATTRIBUTE>", "<OPTION>x"},
         "Error reading XML around line 6: Missing tag \"</OPTION>\""},
        {{header, "<MODEL>", "<A>", "</MODEL>"},
         "Error reading XML around line 5: Expecting terminating tag \"</A>\" instead of "
         "\"</MODEL>\""},
        {{header, "<LUMO>", "<SETTINGS><LINKING>maybe</LINKING></SETTINGS>", "</LUMO>"},
         "Error reading XML around line 3: \"maybe\" is not a valid Boolean value in "
         "\"LINKING\""},
        {{header, "<MODEL/>"}, "Nepoznan format datoteke \"SavedList\""},
        {{header}, "Nepoznan format datoteke \"SavedList\""},
    };
    for (const TCase& c : cases) {
        TLumoModel m;
        EXPECT_EQ(MessageOf<Exception>([&] { LoadAllFromStringList(m, c.Lines); }), c.Message)
            << c.Lines.join(u'|').toStdString();
    }
}

// Option values are checked against the attribute's scale as it stands once the attribute is
// read, each error naming the value's own line.
TEST_F(ModelFile, OptionValuesAreCheckedAgainstTheLastScaleAtTheirLines) {
    struct TCase {
        const char* Body;
        const char* Message;
    };
    const TCase cases[] = {
        // Values before their scale.
        {"<ATTRIBUTE><NAME>A</NAME><OPTION>1</OPTION>\n<OPTION>2</OPTION>\n"
         "<SCALE><SCALEVALUE/><SCALEVALUE/></SCALE></ATTRIBUTE>",
         "Error reading XML around line 4: Value code \"2\" of option 2 of attribute \"A\" is "
         "outside its scale"},
        // A second scale replaces the first: its size decides.
        {"<ATTRIBUTE><NAME>A</NAME><SCALE><SCALEVALUE/><SCALEVALUE/><SCALEVALUE/></SCALE>\n"
         "<OPTION>2</OPTION><SCALE><SCALEVALUE/></SCALE></ATTRIBUTE>",
         "Error reading XML around line 4: Value code \"2\" of option 1 of attribute \"A\" is "
         "outside its scale"},
        {"<ATTRIBUTE><NAME>A</NAME><SCALE><SCALEVALUE/></SCALE>\n<OPTION>2</OPTION>"
         "<SCALE><SCALEVALUE/><SCALEVALUE/><SCALEVALUE/></SCALE></ATTRIBUTE>",
         "<no exception>"},
        // Values on lines out of a run: each keeps its own line.
        {"<ATTRIBUTE><NAME>A</NAME><SCALE><SCALEVALUE/></SCALE>\n<OPTION>0</OPTION>\n"
         "<OPTION>0</OPTION><OPTION>0</OPTION>\n\n<OPTION>0</OPTION>\n<OPTION>1</OPTION>"
         "</ATTRIBUTE>",
         "Error reading XML around line 8: Value code \"1\" of option 5 of attribute \"A\" is "
         "outside its scale"},
        // An inner attribute's error comes first, as it stands before the values are checked.
        {"<ATTRIBUTE><NAME>A</NAME><SCALE><SCALEVALUE/></SCALE>\n<OPTION>1</OPTION>\n"
         "<ATTRIBUTE><NAME>B</NAME><SCALE><SCALEVALUE/></SCALE><OPTION>7</OPTION></ATTRIBUTE>"
         "</ATTRIBUTE>",
         "Error reading XML around line 5: Value code \"7\" of option 1 of attribute \"B\" is "
         "outside its scale"},
    };
    for (const TCase& c : cases) {
        TLumoModel m;
        EXPECT_EQ(MessageOf<Exception>(
                      [&] { LoadAllFromStringList(m, Document(QString::fromLatin1(c.Body))); }),
                  QString::fromLatin1(c.Message))
            << c.Body;
    }
}

TEST_F(ModelFile, AScaleTooLargeNamesItsAttributeWhereverTheNameStands) {
    QString values;
    // One value more than MaxScaleValues.
    for (int i = 0; i <= MaxScaleValues; ++i)
        values += QStringLiteral("<SCALEVALUE/>");
    TLumoModel m;
    EXPECT_EQ(MessageOf<ELumoError>([&] {
                  LoadAllFromStringList(m, Document("<ATTRIBUTE>\n<SCALE>" + values +
                                                    "</SCALE>\n<OPTION>x</OPTION><NAME>Pozni"
                                                    "</NAME><NAME>drugi</NAME></ATTRIBUTE>"));
              }),
              QStringLiteral("Error reading XML around line 4: The scale of attribute \"Pozni\" "
                             "has more than %1 values")
                  .arg(MaxScaleValues));
}

// A rule table longer or shorter than the function's is read as far as it goes, and the model
// tells that it was read only partly.
TEST_F(ModelFile, RuleTablesOfAnotherLengthSetTheWarning) {
    struct TCase {
        const char* Function;
        bool Warning;
    };
    const TCase cases[] = {
        {"<LOW>0120</LOW>", false},
        {"<LOW>0120</LOW><HIGH>1221</HIGH><ENTERED>+-++</ENTERED>", false},
        {"<LOW>012</LOW>", true},
        {"<LOW>01201</LOW>", true},
        {"<LOW>0120</LOW><HIGH>12212</HIGH>", true},
        {"<LOW>0120</LOW><ENTERED>+-</ENTERED>", true},
        {"<LOW>0120</LOW><ENTERED/>", true},
        {"<CONSIST>False</CONSIST>", true},
    };
    // Y's table has 2×2 = 4 rules. A LOW of 3 or 5 codes, a HIGH of 5, an ENTERED of 2 codes or
    // none, and no LOW at all each set the warning, while full-length tables do not. The table
    // keeps 4 rules in every case.
    for (const TCase& c : cases) {
        TLumoModel m;
        LoadAllFromStringList(
            m, Document(QStringLiteral("<ATTRIBUTE><NAME>Y</NAME><SCALE><SCALEVALUE/><SCALEVALUE/>"
                                       "<SCALEVALUE/></SCALE><FUNCTION>%1</FUNCTION>"
                                       "<ATTRIBUTE><NAME>X</NAME><SCALE><SCALEVALUE/><SCALEVALUE/>"
                                       "</SCALE></ATTRIBUTE><ATTRIBUTE><NAME>Z</NAME><SCALE>"
                                       "<SCALEVALUE/><SCALEVALUE/></SCALE></ATTRIBUTE>"
                                       "</ATTRIBUTE>")
                            .arg(QString::fromLatin1(c.Function))));
        EXPECT_EQ(m.LoadedFormatWarning(), c.Warning) << c.Function;
        EXPECT_EQ(m.First()->Funct()->Count(), 4);
    }
}

} // namespace
} // namespace lumo

namespace lumo {
namespace {

// The compact undo snapshot gives back the model that the whole snapshot's lines give, for the
// rich model (with its options' values of every form) and the example (linked attributes).
TEST_F(ModelFile, ModelSnapshotRestoresWhatTheWholeSnapshotReads) {
    std::vector<std::unique_ptr<TLumoModel>> models;
    // The rich model, and an example model read from the examples folder and evaluated.
    models.push_back(std::make_unique<TLumoModel>());
    BuildRichModel(*models.back());
    models.push_back(std::make_unique<TLumoModel>());
    LoadFromFile(*models.back(), QStringLiteral(LUMO_EXAMPLES_DIR "/Avto.lmo"));
    models.back()->Evaluation();
    for (const auto& m : models) {
        QStringList whole;
        SaveAllToStringList(*m, whole);
        // Modified is set so that Take can be seen to leave it alone.
        m->SetModified(true);
        const TModelSnapshot snapshot = TModelSnapshot::Take(*m);
        EXPECT_TRUE(m->Modified()); // taking a snapshot changes nothing
        EXPECT_EQ(snapshot.OptCount(), m->OptCount());
        // The lines hold no option.
        EXPECT_FALSE(snapshot.Structure().join(QString()).contains(u"<OPTION>"));
        // Restore builds a new, unmodified model. It must write the same lines as the original,
        // and evaluate and warn as the model read from those lines does.
        const std::unique_ptr<TLumoModel> restored = snapshot.Restore();
        EXPECT_FALSE(restored->Modified());
        QStringList again;
        SaveAllToStringList(*restored, again);
        EXPECT_EQ(again, whole);
        TLumoModel read;
        LoadAllFromStringList(read, whole);
        EXPECT_EQ(restored->Evaluate(), read.Evaluate());
        EXPECT_EQ(restored->LoadedFormatWarning(), read.LoadedFormatWarning());
    }
}

// Snapshots taken one after the other (the later sharing what did not change with the earlier)
// each keep their own state.
TEST_F(ModelFile, ModelSnapshotsInARowKeepTheirOwnState) {
    TLumoModel m;
    BuildRichModel(m);
    // First snapshot of the unchanged model; afterwards the top is renamed and option 1 of Cena
    // changes from ">" to "3".
    const TModelSnapshot first = TModelSnapshot::Take(m);
    m.First()->SetName(QStringLiteral("Skupaj"));
    m.First()->Inputs(0)->SetOptVal(1, QStringLiteral("3"));
    // The second snapshot is taken against the first, sharing with it what did not change.
    const TModelSnapshot second = TModelSnapshot::Take(m, &first);
    QStringList lines;
    // Each restore gives its own state: the first still has Ocena and ">", the second Skupaj and
    // "3".
    SaveAllToStringList(*first.Restore(), lines);
    EXPECT_TRUE(lines.join(QString()).contains(u"<NAME>Ocena</NAME>"));
    SaveAllToStringList(*second.Restore(), lines);
    EXPECT_TRUE(lines.join(QString()).contains(u"<NAME>Skupaj</NAME>"));
    const std::unique_ptr<TLumoModel> restored = second.Restore();
    EXPECT_EQ(restored->First()->Inputs(0)->OptVal(1), QStringLiteral("3"));
    EXPECT_EQ(first.Restore()->First()->Inputs(0)->OptVal(1), QStringLiteral(">"));
}

} // namespace
} // namespace lumo
