/*
 * Builds three text exports of a model and writes each as 8-bit lines. The GML and script exports
 * first build a TUniqueNames list, so that every attribute has an id no other attribute shares,
 * even ignoring letter case. GML writes a node for each unlinked attribute, then an edge for each
 * input. The script export recurses from the root's inputs through TJsWriter, which tracks
 * indentation and trailing commas. The tab outline writes one line per attribute. Each Save
 * function only passes a line builder's result to Write8Bit.
 */
#include "formats/TreeExports.h"

#include "base/Encoding.h"
#include "model/LumoModel.h"

#include <QDateTime>
#include <QList>
#include <QLocale>

namespace lumo {

namespace {

// Pairs an export text with the model attribute it names; the list only points at attributes, so
// it must not outlive the model.
struct TNamedAttribute {
    QString Text;
    const TLumoAttribute* Att;
};

// The unique name list: a text per attribute in pre-order; a repeated base text (letter case
// ignored) gets the first free suffix "_1", "_2", ...
class TUniqueNames {
public:
    // Tries the base text, then base_1, base_2 and so on, until Contains finds no case-insensitive
    // match among the texts already given. Example: bases "Cena", "cena", "Cena" become "Cena",
    // "cena_1" and "Cena_2", because "Cena_1" matches "cena_1".
    template <class BaseFn> TUniqueNames(const TLumoModel& AModel, BaseFn ABase) {
        AModel.ForEachAttribute([&](TLumoAttribute* att) {
            const QString base = ABase(att);
            QString text = base;
            for (int n = 1; Contains(text); ++n)
                text = base + QLatin1Char('_') + QString::number(n);
            FList.append({text, att});
        });
    }
    const QList<TNamedAttribute>& List() const { return FList; }
    // Linear search over the list. An attribute that is not in the list, such as a null pointer,
    // gives an empty text.
    QString TextOf(const TLumoAttribute* AAtt) const {
        for (const TNamedAttribute& pair : FList)
            if (pair.Att == AAtt)
                return pair.Text;
        return QString();
    }

private:
    bool Contains(const QString& AText) const {
        for (const TNamedAttribute& pair : FList)
            if (pair.Text.compare(AText, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    QList<TNamedAttribute> FList;
};

// GML strings cannot hold a double quote; it is written as the usual GML escape.
QString GmlKey(const QString& AKey, const QString& AText) {
    QString text = AText;
    text.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return QStringLiteral(" %1 \"%2\"").arg(AKey, text);
}

// Turns every character that is neither a letter nor a digit into an underscore, then lowercases
// with the default locale. For example, "Cena (EUR)" becomes "cena__eur_". TUniqueNames then
// resolves any clashes.
QString JsBase(const TLumoAttribute* AAtt) {
    QString base = AAtt->Name();
    for (QChar& c : base)
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    return QLocale().toLower(base);
}

// Script lines with the indentation rule of the export: +2 after a line that opens an object or
// array, -2 before the line that closes it.
class TJsWriter {
public:
    // Prefixes the current indentation as blanks. Open and Close change the indentation only for
    // later lines.
    void Line(const QString& AText) { FLines << QString(FIndent, QLatin1Char(' ')) + AText; }
    void String(const QString& AKey, const QString& AText, bool AComma = true) {
        Line(AKey + QStringLiteral(": ") + JsString(AText) + Comma(AComma));
    }
    void Raw(const QString& AKey, const QString& AText, bool AComma = true) {
        Line(AKey + QStringLiteral(": ") + AText + Comma(AComma));
    }
    void Open(const QString& AText) {
        Line(AText);
        FIndent += 2;
    }
    // Lowers the indentation before writing, so the closing text lines up with its opener. AComma
    // adds a trailing comma when a sibling follows.
    void Close(const QString& AText, bool AComma) {
        FIndent -= 2;
        Line(AText + Comma(AComma));
    }
    QStringList& Lines() { return FLines; }

private:
    static QString Comma(bool AComma) { return AComma ? QStringLiteral(",") : QString(); }
    QStringList FLines;
    int FIndent = 0;
};

QString JoinInts(const intarray& AValues, const QString& ASep) {
    QStringList parts;
    for (int v : AValues)
        parts << QString::number(v);
    return parts.join(ASep);
}

// Without a scale, this writes an empty "scale" object. Only discrete scales list their values;
// any other scale gives an empty values array. A value that is both bad and good is reported as
// bad, because IsBad is tested first.
void WriteJsScale(TJsWriter& AOut, const TLumoScale* AScale) {
    AOut.Open(QStringLiteral("scale: {"));
    if (AScale) {
        AOut.String(QStringLiteral("order"),
                    AScale->Order() == ordAscending    ? QStringLiteral("ascending")
                    : AScale->Order() == ordDescending ? QStringLiteral("descending")
                                                       : QStringLiteral("none"));
        AOut.Open(QStringLiteral("values: ["));
        const auto* discrete = dynamic_cast<const TLumoDiscreteScale*>(AScale);
        const int count = discrete ? discrete->Count() : 0;
        for (int v = 0; v < count; ++v) {
            AOut.Open(QStringLiteral("{"));
            AOut.String(QStringLiteral("name"), discrete->Names(v));
            AOut.String(QStringLiteral("description"), discrete->Descriptions(v));
            AOut.String(QStringLiteral("group"), AScale->IsBad(v)    ? QStringLiteral("bad")
                                                 : AScale->IsGood(v) ? QStringLiteral("good")
                                                                     : QStringLiteral("neutral"));
            AOut.Close(QStringLiteral("}"), v < count - 1);
        }
        AOut.Close(QStringLiteral("]"), true);
    }
    AOut.Close(QStringLiteral("}"), true);
}

// "dimensions" holds each input's value count (0 for an input without a scale). Each rule is
// written as a single number, or as a bracketed list of every value in its interval. For example,
// Low 1 and High 3 give "[1,2,3]". "auto" lists the indices of rules that were not entered. The
// object closes without a comma because it is the attribute's last member.
void WriteJsFunction(TJsWriter& AOut, const TLumoAttribute* AAtt) {
    AOut.Open(QStringLiteral("funct: {"));
    if (const TLumoFunction* fnc = AAtt->Funct()) {
        AOut.String(QStringLiteral("description"), fnc->Description());
        intarray dims;
        for (int i = 0; i < AAtt->InpCount(); ++i)
            dims.push_back(AAtt->Inputs(i)->Scale() ? AAtt->Inputs(i)->Scale()->Count() : 0);
        AOut.Raw(QStringLiteral("dimensions"),
                 QLatin1Char('[') + JoinInts(dims, QStringLiteral(", ")) + QLatin1Char(']'));
        QStringList values;
        intarray automatic;
        for (int r = 0; r < fnc->Count(); ++r) {
            const TRuleValue rule = fnc->RuleValue(r);
            if (rule.Low == rule.High) {
                values << QString::number(rule.Low);
            } else {
                intarray range;
                for (int v = rule.Low; v <= rule.High; ++v)
                    range.push_back(v);
                values << QLatin1Char('[') + JoinInts(range, QStringLiteral(",")) +
                              QLatin1Char(']');
            }
            if (!rule.Entered)
                automatic.push_back(r);
        }
        AOut.Raw(QStringLiteral("values"),
                 QLatin1Char('[') + values.join(QStringLiteral(", ")) + QLatin1Char(']'));
        AOut.Raw(QStringLiteral("auto"),
                 QLatin1Char('[') + JoinInts(automatic, QStringLiteral(", ")) + QLatin1Char(']'),
                 false);
    }
    AOut.Close(QStringLiteral("}"), false);
}

// Writes the attribute's members, then its inputs recursively, then its scale and function. "id"
// and "link" both come from the unique-name list, so a link refers to the linked attribute's id.
void WriteJsAttribute(TJsWriter& AOut, const TUniqueNames& ANames, const TLumoAttribute* AAtt) {
    AOut.Open(QStringLiteral("{"));
    AOut.String(QStringLiteral("id"), ANames.TextOf(AAtt));
    AOut.String(QStringLiteral("name"), AAtt->Name());
    AOut.String(QStringLiteral("description"), AAtt->Description());
    AOut.String(QStringLiteral("indent"), AAtt->TreeIndent());
    if (AAtt->Link())
        AOut.String(QStringLiteral("link"), ANames.TextOf(AAtt->Link()));
    AOut.Open(QStringLiteral("attributes: ["));
    for (int i = 0; i < AAtt->InpCount(); ++i)
        WriteJsAttribute(AOut, ANames, AAtt->Inputs(i));
    AOut.Close(QStringLiteral("]"), true);
    WriteJsScale(AOut, AAtt->Scale());
    WriteJsFunction(AOut, AAtt);
    // The closing brace gets a comma only when a later input of the same parent follows. The
    // root's last input therefore closes without one, as the array's closer expects.
    const TLumoAttribute* parent = AAtt->Parent();
    AOut.Close(QStringLiteral("}"), parent && parent->InpIndex(AAtt) < parent->InpCount() - 1);
}

// Outline texts stay on their line: a line break inside them would start a bogus outline line.
QString OneLine(QString AText) {
    // CR LF is replaced first, so that a Windows line break becomes one blank and not two.
    AText.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    AText.replace(QLatin1Char('\r'), QLatin1Char(' '));
    AText.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return AText;
}

void Write8Bit(const QString& AFileName, const QStringList& ALines) {
    WriteTextFileLines(AFileName, ALines, TTextEncoding::EightBit);
}

} // namespace

QString JsString(const QString& AText) {
    QString out = QStringLiteral("\"");
    for (const QChar c : AText) {
        const char16_t u = c.unicode();
        switch (u) {
        case 8:
            out += QStringLiteral("\\b");
            break;
        case 9:
            out += QStringLiteral("\\t");
            break;
        case 10:
            out += QStringLiteral("\\n");
            break;
        case 12:
            out += QStringLiteral("\\f");
            break;
        case 13:
            out += QStringLiteral("\\r");
            break;
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'/':
            out += QStringLiteral("\\/");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        default:
            if (u < 32 || u > 126)
                out += QStringLiteral("\\u") +
                       QString::number(u, 16).toUpper().rightJustified(4, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

// Node ids come from attribute names made unique. Linked attributes get no node, and an input that
// is linked is replaced by its link as the edge target. Each edge therefore points at a written
// node.
QStringList GmlLines(const TLumoModel& AModel) {
    const TUniqueNames names(AModel, [](const TLumoAttribute* att) { return att->Name(); });
    QStringList out{QStringLiteral("graph [")};
    for (const TNamedAttribute& pair : names.List()) {
        if (pair.Att->Link())
            continue;
        out << QStringLiteral("node [") << GmlKey(QStringLiteral("id"), pair.Text)
            << GmlKey(QStringLiteral("label"), pair.Att->Name()) << QStringLiteral("]");
    }
    for (const TNamedAttribute& pair : names.List())
        for (int i = 0; i < pair.Att->InpCount(); ++i) {
            const TLumoAttribute* input = pair.Att->Inputs(i);
            const TLumoAttribute* target = input->Link() ? input->Link() : input;
            out << QStringLiteral("edge [") << GmlKey(QStringLiteral("source"), pair.Text)
                << GmlKey(QStringLiteral("target"), names.TextOf(target)) << QStringLiteral("]");
        }
    out << QStringLiteral("]");
    return out;
}

// The "created" value is the current local time, so two exports of the same model differ in that
// line. The root itself is not written; its inputs form the top-level "attributes" array.
QStringList JsLines(const TLumoModel& AModel) {
    const TUniqueNames names(AModel, JsBase);
    TJsWriter out;
    // The model's members stand at indentation 0, between the first and the last line.
    out.Line(QStringLiteral("LUMO.model = {"));
    out.String(QStringLiteral("name"), AModel.Name());
    out.String(QStringLiteral("description"), AModel.Description());
    out.String(QStringLiteral("version"), TLumoModel::VersionString());
    out.String(QStringLiteral("created"),
               QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    out.Open(QStringLiteral("attributes: ["));
    for (int i = 0; i < AModel.Root()->InpCount(); ++i)
        WriteJsAttribute(out, names, AModel.Root()->Inputs(i));
    out.Close(QStringLiteral("]"), false);
    out.Line(QStringLiteral("}"));
    return out.Lines();
}

QStringList TreeTabLines(const TLumoModel& AModel) {
    QStringList out;
    // The aggregate mark is tested before the link mark. Level 1 attributes get no leading blanks,
    // because the count is Level() - 1.
    AModel.ForEachAttribute([&](TLumoAttribute* att) {
        const QString mark = att->IsAggregate() ? QStringLiteral("*")
                             : att->Link()      ? QStringLiteral(">")
                                                : QStringLiteral(":");
        const QString scale =
            att->Scale() ? att->Scale()->ScaleString() : QStringLiteral("<nedefinirana>");
        out << QString(att->Level() - 1, QLatin1Char(' ')) + OneLine(att->Name()) +
                   QLatin1Char('\t') + mark + QLatin1Char('\t') + OneLine(scale) +
                   QLatin1Char('\t') + OneLine(att->Description());
    });
    return out;
}

// Each Save function builds its lines in full before writing. The model is only read.
void SaveToGMLFile(const TLumoModel& AModel, const QString& AFileName) {
    Write8Bit(AFileName, GmlLines(AModel));
}

void SaveToJSFile(const TLumoModel& AModel, const QString& AFileName) {
    Write8Bit(AFileName, JsLines(AModel));
}

void SaveTreeToTabFile(const TLumoModel& AModel, const QString& AFileName) {
    Write8Bit(AFileName, TreeTabLines(AModel));
}

} // namespace lumo
