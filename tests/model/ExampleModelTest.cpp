// The example model that ships with the program loads, evaluates and saves as it should.
#include "model/LumoMod.h"
#include "model/LumoModelFile.h"

#include "base/Encoding.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace lumo {
namespace {

const QString ExamplePath = QStringLiteral(LUMO_EXAMPLES_DIR "/Avto.lmo");

// The evaluated value of an attribute for an option, as value names joined by ";".
QString ValueNames(const TLumoModel& m, const QString& AAtt, int AOpt) {
    const TLumoAttribute* att = m.AttributeByName(AAtt);
    const TLumoDiscreteScale* scale = att->DiscreteScale();
    const QString codes = att->OptVal(AOpt);
    if (codes.isEmpty())
        return QStringLiteral("<undefined>");
    if (codes == u"*")
        return QStringLiteral("*");
    QStringList names;
    for (QChar c : codes)
        names << scale->Names(TLumoAttribute::CharValue(c));
    return names.join(u';');
}

TEST(ExampleModel, CarModelLoadsAndEvaluates) {
    TLumoModel m;
    LoadFromFile(m, ExamplePath);
    EXPECT_FALSE(m.LoadedFormatWarning());
    EXPECT_EQ(m.Name(), QStringLiteral("Izbira avtomobila"));
    EXPECT_EQ(m.OptCount(), 6);
    const TLumoModelStatistics stat = m.Statistics();
    EXPECT_EQ(stat.Attributes, 14);
    EXPECT_EQ(stat.LinkedAttributes, 2) << "OSEB and VARN under AVTO are linked";
    EXPECT_EQ(stat.Functions, 5);
    EXPECT_TRUE(m.AttributeByName(QStringLiteral("CENA"))->Funct()->UseWeights());

    m.Evaluation();
    // Option 0, "Mestni": cheap (CENA nizka) but small and uncomfortable: KOMF rule (4, 3,
    // majhen) is majhno, which with srednja VARN makes TEHN slabe and the car unacceptable.
    EXPECT_EQ(ValueNames(m, QStringLiteral("CENA"), 0), QStringLiteral("nizka"));
    EXPECT_EQ(ValueNames(m, QStringLiteral("KOMF"), 0), QStringLiteral("majhno"));
    EXPECT_EQ(ValueNames(m, QStringLiteral("TEHN"), 0), QStringLiteral("slabe"));
    EXPECT_EQ(ValueNames(m, QStringLiteral("AVTO"), 0), QStringLiteral("nesprejemljiv"));
    // Option 1, "Družinski": middle prices, roomy and safe.
    EXPECT_EQ(ValueNames(m, QStringLiteral("CENA"), 1), QStringLiteral("srednja"));
    EXPECT_EQ(ValueNames(m, QStringLiteral("TEHN"), 1), QStringLiteral("odlične"));
    EXPECT_EQ(ValueNames(m, QStringLiteral("AVTO"), 1), QStringLiteral("dober"));
    EXPECT_EQ(ValueNames(m, QStringLiteral("DRUŽINA"), 1), QStringLiteral("zelo primeren"));
    // Option 5, "Rabljeni": unknown safety (*) spreads into TEHN and AVTO as value sets.
    EXPECT_EQ(ValueNames(m, QStringLiteral("TEHN"), 5), QStringLiteral("slabe;sprejemljive;dobre"));
    EXPECT_EQ(ValueNames(m, QStringLiteral("AVTO"), 5),
              QStringLiteral("nesprejemljiv;dober;odličen"));
    EXPECT_EQ(ValueNames(m, QStringLiteral("BARVA"), 5), QStringLiteral("<undefined>"));
}

TEST(ExampleModel, CarModelSavesAsItWasRead) {
    TLumoModel m;
    LoadFromFile(m, ExamplePath);
    QTemporaryDir dir;
    SaveToFile(m, dir.filePath("Avto.lmo"), xfUtf8);
    auto lines = [](const QString& path) {
        QStringList l = SplitLines(DecodeUtf8(ReadFileBytes(path)));
        l.removeIf([](const QString& s) { return s.contains(u"<CREATED>"); });
        // Empty option values are written as empty elements; the example spells them out.
        for (QString& s : l)
            s.replace(QStringLiteral("<OPTION></OPTION>"), QStringLiteral("<OPTION/>"));
        return l;
    };
    EXPECT_EQ(lines(ExamplePath), lines(dir.filePath("Avto.lmo")));
}

} // namespace
} // namespace lumo
