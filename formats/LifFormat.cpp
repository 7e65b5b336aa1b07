/*
 * Reads and writes models in the LIF text format. A reader object walks the parser's sections in a
 * fixed order: the header, then attributes (each optionally followed by its scale), then function
 * groups, then options with their values. It builds the tree from the level numbers and keeps a
 * map from the format's attribute numbers to attributes, which functions and option values use to
 * refer to them. Rule tables are stored in the file with the first argument varying fastest and
 * are translated to and from the function's own rule index. Saving numbers attributes in pre-order
 * from 1 and writes the same sections back.
 */
#include "formats/LifFormat.h"

#include "base/Encoding.h"
#include "base/Utils.h"
#include "formats/LifParser.h"
#include "formats/ScaleCategories.h"
#include "model/LumoModel.h"
#include "model/LumoModelFile.h"

#include <QHash>

#include <algorithm>
#include <set>

namespace lumo {

namespace LifWarning {
// The trailing carriage return separates warnings, since Warn concatenates them into one string.
QString ChainAttributes() {
    return QStringLiteral("Vhodna datoteka vsebuje verižne (chain) atribute, ki jih LUMO ne bo "
                          "samodejno povezal.\r");
}
QString FunctionGroups() {
    return QStringLiteral("Vhodna datoteka vsebuje več skupin funkcij; LUMO bo upošteval samo "
                          "prvo.\r");
}
QString DistributedValues() {
    return QStringLiteral("Vhodna datoteka vsebuje porazdeljene ocene variant, ki jih bo LUMO "
                          "upošteval samo delno.\r");
}
} // namespace LifWarning

namespace {

QString UnknownFormat(const QString& AFileName) {
    return QStringLiteral("Nepoznan format datoteke \"%1\"").arg(AFileName);
}

// The parser's current LineIndex names the place of the error, so the position is wherever parsing
// had reached when it failed.
QString LineError(const TLifParser& AParser, const QString& AMessage) {
    return QStringLiteral("Error reading LIF around line %1: %2")
        .arg(AParser.LineIndex())
        .arg(AMessage);
}

// Attributes in tree pre-order below the root (the numbering of the format, from 1).
QList<TLumoAttribute*> PreOrder(const TLumoModel& AModel) {
    QList<TLumoAttribute*> list;
    AModel.ForEachAttribute([&](TLumoAttribute* att) { list.append(att); });
    return list;
}

// The standard rule index of the k-th rule in the order with the first argument fastest.
int FirstFastestToIndex(const TLumoFunction& AFnc, int k) {
    // Decodes k as a mixed-radix number with the first argument as the least significant digit.
    // For sizes 3 and 2 and k = 4: args[0] = 4 % 3 = 1, k becomes 1, args[1] = 1 % 2 = 1, giving
    // RuleIndex({1,1}).
    intarray args(static_cast<size_t>(AFnc.ArgCount()));
    for (int a = 0; a < AFnc.ArgCount(); ++a) {
        args[static_cast<size_t>(a)] = k % AFnc.ArgSize(a);
        k /= AFnc.ArgSize(a);
    }
    return AFnc.RuleIndex(args);
}

class TLifReader {
public:
    TLifReader(TLumoModel& AModel, const QStringList& ALines, QString& AWarn,
               const QString& AFileName)
        : FModel(AModel), FParser(ALines), FWarn(AWarn), FFileName(AFileName) {}

    // Only conversion errors are rewrapped here; the ELumoError texts raised by the reader already
    // carry the line through LineError.
    void Read() {
        try {
            ReadSections();
        } catch (const EConvertError& e) {
            // A number that does not convert: name the place, as the other errors do.
            throw EConvertError(LineError(FParser, e.Message()));
        }
    }

private:
    void ReadSections() {
        // Warnings from an earlier load into the same string are dropped.
        FWarn.clear();
        ReadHeader();
        while (FParser.Section() == u"ATT")
            ReadAttribute();
        int groups = 0;
        // Only the first group's functions are read. The second group raises the warning once, and
        // the FNC sections of later groups are still stepped over so that the OPT sections after
        // them are reached.
        while (FParser.Section() == u"GRP") {
            if (++groups == 2)
                Warn(LifWarning::FunctionGroups());
            FParser.NextSection();
            while (FParser.Section() == u"FNC") {
                if (groups == 1)
                    ReadFunction();
                FParser.NextSection();
            }
        }
        while (FParser.Section() == u"OPT")
            ReadOption();
        FModel.SetLoadedFromLIF(true);
    }

    // A repeated warning text is added only once, so many chain attributes still give a single
    // warning.
    void Warn(const QString& AText) {
        if (!FWarn.contains(AText))
            FWarn += AText;
    }

    void ReadHeader() {
        FParser.NextSection();
        if (FParser.Section() != u"LUM" && FParser.ID(0) != u'I')
            throw ELumoError(UnknownFormat(FFileName));
        FParser.NextSection();
        if (FParser.Section() != u"DKB" && FParser.ID(0) != u' ')
            throw ELumoError(UnknownFormat(FFileName));
        FModel.SetName(FParser.AsString(0));
        if (FParser.ID(1) == u'D')
            FModel.SetDescription(FParser.AsString(1));
        // An M parameter starting with C sets the default consistency mark, which functions whose
        // own mark is '*' take over.
        for (int i = 1; i < FParser.Count(); ++i)
            if (FParser.ID(i) == u'M' && FParser.AsString(i).startsWith(QLatin1Char('C')))
                FDefaultMark = CharAt(FParser.AsString(i), 2);
        FParser.NextSection();
    }

    void ReadAttribute() {
        auto att = std::make_unique<TLumoAttribute>();
        int number = -1;
        int level = FLevel;
        for (int i = 0; i < FParser.Count(); ++i) {
            switch (FParser.ID(i).unicode()) {
            case u' ':
                att->SetName(FParser.AsString(i));
                break;
            case u'D':
                att->SetDescription(FParser.AsString(i));
                break;
            case u'I':
                number = FParser.AsInteger(i);
                break;
            case u'L':
                level = FParser.AsInteger(i);
                break;
            case u'C':
                Warn(LifWarning::ChainAttributes());
                break;
            default:
                break;
            }
        }
        // Level 1 is directly below the root, so the depth counted from the top is level - 1.
        if (level - 1 > MaxAttributeDepth) // level 1 is the top
            throw ELumoError(
                LineError(FParser, QStringLiteral("Attributes are nested deeper than %1 levels")
                                       .arg(MaxAttributeDepth)));
        FLevel = level;
        // Climbs from the previous attribute until it reaches one with a lower level. Example: the
        // previous attribute is at level 3 and the new one has L2. The walk passes level 3, then
        // level 2, and stops at the level-1 ancestor, which becomes the parent.
        TLumoAttribute* parent = FPrevious ? FPrevious : FModel.Root();
        while (parent != FModel.Root() && parent->Level() >= level)
            parent = parent->Parent();
        // The unique_ptr gives up the attribute before it is handed to its parent, so it is not
        // freed at scope end.
        TLumoAttribute* added = att.release();
        parent->AddAttribute(added);
        FPrevious = added;
        FAttributes.insert(number, added);
        FParser.NextSection();
        // A DOM section directly after an ATT section is that attribute's scale; without one the
        // attribute keeps no scale.
        if (FParser.Section() == u"DOM") {
            ReadScale(*added);
            FParser.NextSection();
        }
    }

    void ReadScale(TLumoAttribute& AAtt) {
        auto scale = std::make_unique<TLumoDiscreteScale>();
        // These hold the first and last indices of the values tagged G and B, and stay -1 when a
        // tag is absent.
        int firstGood = -1, lastGood = -1, firstBad = -1, lastBad = -1;
        for (int i = 0; i < FParser.Count(); ++i) {
            const QChar tag = FParser.ID(i);
            // Only a D in the first position gives the order: '-' means descending, '~' means
            // none, and any other character leaves the scale's default. Later D parameters
            // describe the value added last, and a D before any value is ignored.
            if (tag == u'D' && i == 0) {
                const QChar order = CharAt(FParser.AsString(i), 1);
                if (order == u'-')
                    scale->SetOrder(ordDescending);
                else if (order == u'~')
                    scale->SetOrder(ordNone);
            } else if (tag == u'B' || tag == u'G' || tag == u'N') {
                const int index = scale->Count();
                scale->AddValue(FParser.AsString(i));
                if (tag == u'G') {
                    lastGood = index;
                    if (firstGood < 0)
                        firstGood = index;
                } else if (tag == u'B') {
                    lastBad = index;
                    if (firstBad < 0)
                        firstBad = index;
                }
            } else if (tag == u'D' && scale->Count() > 0) {
                scale->SetDescriptions(scale->Count() - 1, FParser.AsString(i));
            }
        }
        SetCategoryBounds(*scale, TCategoryMarks{firstBad, lastBad, firstGood, lastGood});
        AAtt.SetScale(std::move(scale));
    }

    void ReadFunction() {
        auto fnc = std::make_unique<TLumoFunction>();
        TLumoAttribute* att = nullptr;
        int rule = 0;
        int weight = 0;
        for (int i = 0; i < FParser.Count(); ++i) {
            const QChar tag = FParser.ID(i);
            const QString text = FParser.AsString(i);
            if (tag == u'I') {
                att = FAttributes.value(FParser.AsInteger(i), nullptr);
                if (att == nullptr || !TLumoFunction::CanSetAttribute(att))
                    throw ELumoError(LineError(
                        FParser, QStringLiteral("No attribute %1 can have a function").arg(text)));
                fnc->SetAttribute(att);
            } else if (tag == u'M' && text.startsWith(QLatin1Char('C'))) {
                QChar mark = CharAt(text, 2);
                // '*' defers to the mark read from the header, and only '-' turns off the
                // consistency use.
                if (mark == u'*')
                    mark = FDefaultMark;
                if (mark == u'-')
                    fnc->SetUseConsist(false);
            } else if ((tag == u'R' || tag == u'r') && att != nullptr) {
                // Rules beyond the function's count are counted but dropped. The rule at file
                // position k goes to the rule index of the first-fastest order, and an upper-case
                // R marks an entered rule.
                if (rule < fnc->Count())
                    SetRule(*fnc, FirstFastestToIndex(*fnc, rule), text, tag == u'R');
                ++rule;
            } else if (tag == u'W' && att != nullptr && weight < fnc->ArgCount()) {
                // Weights fill RequiredWeights in argument order; any beyond the argument count
                // are skipped.
                fnc->SetUseWeights(true);
                fnc->RequiredWeights[static_cast<size_t>(weight++)] = FParser.AsFloat(i);
            }
        }
        if (att != nullptr)
            att->SetFunct(std::move(fnc));
    }

    void SetRule(TLumoFunction& AFnc, int AIndex, const QString& AText, bool AEntered) {
        const int colon = AText.indexOf(QLatin1Char(':'));
        // The text is "low" or "low:high", counted from 1 in the file. "2:3" gives low 1 and high
        // 2; "2" gives low = high = 1. Both ends must fall inside the attribute's scale.
        const int low = TextToInt(colon < 0 ? AText : AText.left(colon)) - 1;
        const int high = colon < 0 ? low : TextToInt(AText.mid(colon + 1)) - 1;
        if (low < 0 || high < low || high >= AFnc.ScaleCount())
            throw ELumoError(LineError(
                FParser, QStringLiteral("Rule value \"%1\" is outside the scale of \"%2\"")
                             .arg(AText, AFnc.Attribute()->Name())));
        AFnc.SetRuleValue(AIndex, TRuleValue{low, high, AEntered});
    }

    void ReadOption() {
        // An OPT section without parameters adds an option with an empty name; its index is the
        // last one.
        FModel.AddOption(FParser.Count() > 0 ? FParser.AsString(0) : QString());
        const int option = FModel.OptCount() - 1;
        FParser.NextSection();
        while (FParser.Section() == u"VAL") {
            ReadValue(option);
            FParser.NextSection();
        }
    }

    void ReadValue(int AOption) {
        // Only group 1 is used. '*' means any value, and each V parameter gives a member counted
        // from 1 before '='. For example "V3=0.5" adds member 2; the set sorts the members and
        // drops repeats.
        int group = 0;
        TLumoAttribute* att = nullptr;
        bool any = false;
        std::set<int> members;
        for (int i = 0; i < FParser.Count(); ++i) {
            const QChar tag = FParser.ID(i);
            if (tag == u'G')
                group = FParser.AsInteger(i);
            else if (tag == u'I')
                att = FAttributes.value(FParser.AsInteger(i), nullptr);
            else if (tag == u'*')
                any = true;
            else if (tag == u'V')
                members.insert(TextToInt(FParser.AsString(i).section(QLatin1Char('='), 0, 0)) - 1);
        }
        // A value with no usable attribute, another group, or neither '*' nor members leaves the
        // option's value untouched.
        if (group != 1 || att == nullptr || (!any && members.empty()))
            return;
        if (any) {
            att->SetOptVal(AOption, QStringLiteral("*"));
            return;
        }
        const int count = att->Scale() ? att->Scale()->Count() : 0;
        QString value;
        for (int m : members) {
            if (m < 0 || m >= count)
                throw ELumoError(
                    LineError(FParser, QStringLiteral("Value %1 is outside the scale of \"%2\"")
                                           .arg(m + 1)
                                           .arg(att->Name())));
            // Members are encoded in ascending order, because the set is sorted.
            value += TLumoAttribute::ValueChar(m);
        }
        // A distribution over several values is kept as the set of its members.
        if (value.size() > 1 && att->IsBasic())
            Warn(LifWarning::DistributedValues());
        att->SetOptVal(AOption, value);
    }

    TLumoModel& FModel;
    TLifParser FParser;
    QString& FWarn;
    QString FFileName;
    // '*' until the header gives a default mark.
    QChar FDefaultMark = u'*';
    QHash<int, TLumoAttribute*> FAttributes;
    TLumoAttribute* FPrevious = nullptr;
    // Level of the previous attribute; 1 before any attribute is read.
    int FLevel = 1;
};

// Texts of the format stay on their line: a line break would open a bogus parameter line.
QString OneLine(QString AText) {
    AText.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    AText.replace(QLatin1Char('\r'), QLatin1Char(' '));
    AText.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return AText;
}

// The bad test comes first, so a value that lies in both categories is written as B.
QString ValueTag(const TLumoDiscreteScale& AScale, int AIdx) {
    if (AScale.IsBad(AIdx))
        return QStringLiteral("B");
    if (AScale.IsGood(AIdx))
        return QStringLiteral("G");
    return QStringLiteral("N");
}

// Inverse of SetRule: indices go back to counting from 1, and the colon appears only for a range.
QString RuleText(const TRuleValue& ARule) {
    QString text = ARule.Entered ? QStringLiteral("R") : QStringLiteral("r");
    text += QString::number(ARule.Low + 1);
    if (ARule.High != ARule.Low)
        text += QLatin1Char(':') + QString::number(ARule.High + 1);
    return text;
}

} // namespace

void LoadFromLifStrings(TLumoModel& AModel, const QStringList& ALines, QString& AWarn,
                        const QString& AFileName) {
    TLifReader(AModel, ALines, AWarn, AFileName).Read();
}

void LoadFromLifFile(TLumoModel& AModel, const QString& AFileName, QString& AWarn) {
    const QStringList lines = ReadTextFileLines(AFileName, TTextEncoding::Auto);
    LoadFromLifStrings(AModel, lines, AWarn, AFileName);
}

QStringList SaveToLifStrings(const TLumoModel& AModel) {
    const QList<TLumoAttribute*> atts = PreOrder(AModel);
    QHash<const TLumoAttribute*, int> numbers;
    for (int i = 0; i < atts.size(); ++i)
        numbers.insert(atts[i], i + 1);
    const TLumoModelStatistics stat = AModel.Statistics();
    int maxInputs = 0, maxValues = 0;
    for (const TLumoAttribute* att : atts) {
        maxInputs = std::max(maxInputs, att->InpCount());
        if (att->Scale())
            maxValues = std::max(maxValues, att->Scale()->Count());
    }
    const QString name = AModel.Name().isEmpty() ? AModel.ModelName() : AModel.Name();
    const QString desc = AModel.Description().isEmpty() ? name : AModel.Description();

    QStringList out;
    // The parameter line after the description carries counts from the model's statistics, the
    // option count, and the largest input count and scale size over all attributes.
    out << QStringLiteral(" LUM I1.5") << QStringLiteral(" DKB ") + OneLine(name)
        << QStringLiteral("D") + OneLine(desc)
        << QStringLiteral("T%1 t%2 A%3 a%4 b%5 v%6 G1 O%7 o%8")
               .arg(AModel.Root()->InpCount())
               .arg(maxInputs)
               .arg(stat.Attributes)
               .arg(stat.AggregateAttributes)
               .arg(stat.BasicAttributes + stat.LinkedAttributes)
               .arg(maxValues)
               .arg(AModel.OptCount())
               .arg(stat.Attributes + 1)
        << QStringLiteral("PP- UDU MC* ME* MD*") << QStringLiteral("=4000");

    for (const TLumoAttribute* att : atts) {
        out << QStringLiteral(" ATT ") + OneLine(att->Name());
        if (!att->Description().isEmpty())
            out << QStringLiteral("D") + OneLine(att->Description());
        out << QStringLiteral("L%1 I%2").arg(att->Level()).arg(numbers.value(att));
        // Only attributes with a discrete scale get a DOM section.
        if (const TLumoDiscreteScale* scale = att->DiscreteScale()) {
            const QString order = scale->Order() == ordAscending    ? QStringLiteral("+")
                                  : scale->Order() == ordDescending ? QStringLiteral("-")
                                                                    : QStringLiteral("~");
            out << QStringLiteral(" DOM D") + order;
            for (int v = 0; v < scale->Count(); ++v) {
                out << ValueTag(*scale, v) + OneLine(scale->Names(v));
                if (!scale->Descriptions(v).isEmpty())
                    out << QStringLiteral("D") + OneLine(scale->Descriptions(v));
            }
        }
    }

    // Every function goes into the single GRP section. Rules are written in first-fastest order,
    // twelve to a line.
    out << QStringLiteral(" GRP");
    for (const TLumoAttribute* att : atts) {
        const TLumoFunction* fnc = att->Funct();
        if (fnc == nullptr)
            continue;
        out << QStringLiteral(" FNC DI I%1").arg(numbers.value(att));
        out << QStringLiteral("S%1 d%2 MC* ME* MD*")
                   .arg(fnc->Count())
                   .arg(FloatToTextDec(fnc->Determined(), 6));
        QStringList line;
        for (int k = 0; k < fnc->Count(); ++k) {
            line << RuleText(fnc->RuleValue(FirstFastestToIndex(*fnc, k)));
            if (line.size() == 12) {
                out << line.join(QLatin1Char(' '));
                line.clear();
            }
        }
        if (!line.isEmpty())
            out << line.join(QLatin1Char(' '));
    }

    for (int o = 0; o < AModel.OptCount(); ++o) {
        // Each option starts with a VAL line for I0 marked as any, followed by one VAL line per
        // attribute in pre-order.
        out << QStringLiteral(" OPT ") + OneLine(AModel.Options().Strings(o))
            << QStringLiteral(" VAL * G1 I0");
        for (const TLumoAttribute* att : atts) {
            const QString value = att->OptVal(o);
            QString line = QStringLiteral(" VAL");
            if (att->IsAggregate() && AModel.Evaluate())
                line += QStringLiteral(" E");
            // An empty value is written as any. Otherwise the members follow on their own line,
            // counted from 1.
            const bool any = value.isEmpty() || value == u"*";
            line += (any ? QStringLiteral(" * G1 I%1") : QStringLiteral(" G1 I%1"))
                        .arg(numbers.value(att));
            out << line;
            if (!any) {
                QStringList members;
                for (int m : att->OptValueArray(o))
                    members << QStringLiteral("V%1").arg(m + 1);
                out << members.join(QLatin1Char(' '));
            }
        }
    }
    return out;
}

void SaveToLIFFile(const TLumoModel& AModel, const QString& AFileName) {
    // Loading detects the encoding automatically, while saving always writes eight-bit text.
    WriteTextFileLines(AFileName, SaveToLifStrings(AModel), TTextEncoding::EightBit);
}

} // namespace lumo
