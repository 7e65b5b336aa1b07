/*
 * Reads and writes the sibling tool's XML model. Reading walks the children of MODEL in document
 * order: scales go into a name table, attributes go under parents found by name, functions go to
 * the attribute that recorded the function's name, and options are read last. A reference can only
 * be resolved to something read before it. Writing builds the same tree from the model's
 * attributes in pre-order. It emits one SCALE per distinct scale, then the attributes, then their
 * functions, then one value per basic attribute in each option.
 */
#include "formats/OrvaFormat.h"

#include "formats/AttributeNameIndex.h"
#include "formats/ScaleCategories.h"
#include "model/LumoModel.h"
#include "model/LumoModelFile.h"
#include "model/LumoStr.h"
#include "xml/XmlItem.h"

#include <QHash>
#include <QList>

#include <memory>
#include <vector>

namespace lumo {

namespace {

// A null attribute is named "NULL" in the message.
QString UnknownValue(const TLumoAttribute* AAtt, const QString& AName) {
    return LumoStr::UnknownAttributeValue().arg(AAtt ? AAtt->Name() : QStringLiteral("NULL"),
                                                AName);
}

// Index of the value named AName in the attribute's discrete scale; ELumoError when it lacks it.
int ValueIndex(const TLumoAttribute* AAtt, const QString& AName) {
    // Scans the scale from the first value, so the first value with a matching name wins.
    if (const TLumoDiscreteScale* scale = AAtt ? AAtt->DiscreteScale() : nullptr)
        for (int v = 0; v < scale->Count(); ++v)
            if (scale->Names(v) == AName)
                return v;
    // The attribute is passed only if it has a discrete scale; otherwise the message says "NULL".
    throw ELumoError(UnknownValue(AAtt && AAtt->DiscreteScale() ? AAtt : nullptr, AName));
}

QList<TLumoAttribute*> PreOrder(const TLumoModel& AModel) {
    QList<TLumoAttribute*> list;
    AModel.ForEachAttribute([&](TLumoAttribute* att) { list.append(att); });
    return list;
}

// Value indices by name, per attribute: the first value of each name, as ValueIndex finds it.
class TValueIndexes {
public:
    // Caches a name table per scale. The table is filled from the last value to the first, so for
    // duplicate names the lower index overwrites: names "a", "b", "a" map "a" to 0. A name that is
    // missing, or an attribute without a discrete scale, falls back to ValueIndex, which raises.
    int Index(const TLumoAttribute* AAtt, const QString& AName) {
        const TLumoDiscreteScale* scale = AAtt ? AAtt->DiscreteScale() : nullptr;
        if (scale == nullptr)
            return ValueIndex(AAtt, AName);
        auto it = FByScale.find(scale);
        if (it == FByScale.end()) {
            QHash<QString, int> names;
            for (int v = scale->Count() - 1; v >= 0; --v)
                names.insert(scale->Names(v), v);
            it = FByScale.insert(scale, names);
        }
        const auto found = it->constFind(AName);
        return found != it->constEnd() ? *found : ValueIndex(AAtt, AName);
    }

private:
    // Scales do not change while a file is read.
    QHash<const TLumoDiscreteScale*, QHash<QString, int>> FByScale;
};

// --- reading

class TOrvaReader {
public:
    explicit TOrvaReader(TLumoModel& AModel) : FModel(AModel) {}

    // Unknown element names are skipped. Because elements are handled in document order, a parent,
    // scale or function attribute must appear before whatever refers to it.
    void Read(const TXmlItem& ARoot) {
        for (int i = 0; i < ARoot.ItemCount(); ++i) {
            const TXmlItem& item = *ARoot.Item(i);
            const QString& name = item.Name();
            if (name == u"NAME")
                FModel.SetName(item.Text());
            else if (name == u"DESCRIPTION")
                FModel.SetDescription(item.Text());
            else if (name == u"SCALE")
                ReadScale(item);
            else if (name == u"ATTRIBUTE")
                ReadAttribute(item);
            else if (name == u"FUNCTION")
                ReadFunction(item);
            else if (name == u"OPTION")
                ReadOption(item);
        }
    }

private:
    void ReadScale(const TXmlItem& AItem) {
        auto scale = std::make_unique<TLumoDiscreteScale>();
        scale->SetName(AItem.ItemAsString(QStringLiteral("NAME")));
        scale->SetDescription(AItem.ItemAsString(QStringLiteral("DESCRIPTION")));
        TCategoryMarks marks;
        for (int i = 0; i < AItem.ItemCount(); ++i) {
            const TXmlItem& item = *AItem.Item(i);
            // "ORDERED NO" clears the order and "ORDER" sets the direction. Whichever comes later
            // in the element wins; "ORDERED YES" alone changes nothing.
            if (item.Name() == u"ORDERED" && item.Text() == u"NO") {
                scale->SetOrder(ordNone);
            } else if (item.Name() == u"ORDER") {
                if (item.Text() == u"ASC")
                    scale->SetOrder(ordAscending);
                else if (item.Text() == u"DESC")
                    scale->SetOrder(ordDescending);
            } else if (item.Name() == u"SCALEVALUE") {
                // Taken before AddValue, so this is the index the new value will get.
                const int index = scale->Count();
                scale->AddValue(item.ItemAsString(QStringLiteral("NAME")),
                                item.ItemAsString(QStringLiteral("DESCRIPTION")));
                for (int g = 0; g < item.ItemCount(); ++g) {
                    const TXmlItem& group = *item.Item(g);
                    if (group.Name() != u"GROUP")
                        continue;
                    // Tracks the first and last value marked GOOD and BAD. For example, GOOD on
                    // values 3 and 4 gives FirstGood 3 and LastGood 4.
                    if (group.Text() == u"GOOD") {
                        marks.LastGood = index;
                        if (marks.FirstGood < 0)
                            marks.FirstGood = index;
                    } else if (group.Text() == u"BAD") {
                        marks.LastBad = index;
                        if (marks.FirstBad < 0)
                            marks.FirstBad = index;
                    }
                }
            }
        }
        SetCategoryBounds(*scale, marks);
        // Only the first scale declared under a name is used for lookups. Later scales of the same
        // name are still kept in FScales.
        if (!FScaleByName.contains(scale->Name()))
            FScaleByName.insert(scale->Name(), scale.get());
        // Attributes receive copies, so FScales only has to keep the originals alive while the
        // file is read.
        FScales.push_back(std::move(scale));
    }

    void ReadAttribute(const TXmlItem& AItem) {
        auto att =
            std::make_unique<TLumoAttribute>(AItem.ItemAsString(QStringLiteral("NAME")),
                                             AItem.ItemAsString(QStringLiteral("DESCRIPTION")));
        TLumoAttribute* parent = nullptr;
        QString function;
        for (int i = 0; i < AItem.ItemCount(); ++i) {
            const TXmlItem& item = *AItem.Item(i);
            // The parent is the first attribute of that name read so far. When no parent is found,
            // the attribute goes under the root.
            if (item.Name() == u"PARENT" && !item.Text().isEmpty()) {
                parent = FNames.First(item.Text());
            } else if (item.Name() == u"SCALE") {
                // An unknown scale name leaves the attribute without a scale. A known one is
                // copied, so each attribute owns its own scale.
                if (const TLumoDiscreteScale* scale = FScaleByName.value(item.Text(), nullptr)) {
                    auto copy = std::make_unique<TLumoDiscreteScale>();
                    copy->AssignObject(scale);
                    copy->AssignScale(scale);
                    att->SetScale(std::move(copy));
                }
            } else if (item.Name() == u"FUNCTION") {
                function = item.Text();
            }
        }
        // The depth is checked on the parent before the child is added.
        if (parent != nullptr && parent->Level() > MaxAttributeDepth)
            throw ELumoError(QStringLiteral("Attributes are nested deeper than %1 levels")
                                 .arg(MaxAttributeDepth));
        // The pointer is kept before release, because ownership passes to the parent.
        TLumoAttribute* added = att.get();
        (parent ? parent : FModel.Root())->AddAttribute(att.release());
        FNames.Added(added);
        // The first attribute that records a name (letter case aside) owns it.
        const QString key = function.toCaseFolded();
        if (!FFunctionNames.contains(key))
            FFunctionNames.insert(key, added);
    }

    // The function is found by its case-folded name. Its ATTRLIST must name the attribute's inputs
    // exactly and in order: "A;B" matches only inputs named A then B.
    void ReadFunction(const TXmlItem& AItem) {
        const QString name = AItem.ItemAsString(QStringLiteral("NAME"));
        TLumoAttribute* att = FFunctionNames.value(name.toCaseFolded(), nullptr);
        if (att == nullptr)
            throw ELumoError(QStringLiteral("Nepoznana funkcija \"%1\"").arg(name));
        const QString list = AItem.ItemAsString(QStringLiteral("ATTRLIST"));
        const QStringList inputs = list.split(QLatin1Char(';'));
        bool matches = inputs.size() == att->InpCount();
        for (int i = 0; matches && i < inputs.size(); ++i)
            matches = inputs[i] == att->Inputs(i)->Name();
        if (!matches)
            throw ELumoError(QStringLiteral("Neustrezen seznam parametrov funkcije \"%1\": \"%2\"")
                                 .arg(name, list));
        if (!att->CanCreateFunction())
            throw ELumoError(QStringLiteral("Funkcije \"%1\" ni mogoče zgraditi").arg(name));
        auto fnc = std::make_unique<TLumoFunction>();
        fnc->SetAttribute(att);
        for (int r = 0; r < AItem.ItemCount(); ++r) {
            const TXmlItem& rule = *AItem.Item(r);
            if (rule.Name() != u"RULE")
                continue;
            const QStringList condition =
                rule.ItemAsString(QStringLiteral("CONDITION")).split(QLatin1Char(';'));
            intarray args;
            for (int a = 0; a < att->InpCount(); ++a)
                args.push_back(FValues.Index(att->Inputs(a), condition.value(a)));
            const int value = FValues.Index(att, rule.ItemAsString(QStringLiteral("RESULT")));
            const int index = fnc->RuleIndex(args);
            // A rule whose arguments give no rule index is ignored. Otherwise low and high are
            // both set to the single RESULT value.
            if (index >= 0)
                fnc->SetRuleValue(index, TRuleValue{value, value, true});
        }
        // The function is attached only after all its rules are read, so a raise partway through
        // leaves the attribute without it.
        att->SetFunct(std::move(fnc));
    }

    // The attribute an option value names: the n-th value naming X goes to the n-th basic
    // attribute named X (the writer lists the basic attributes in pre-order), else to the first
    // attribute of that name.
    TLumoAttribute* OptionAttribute(const QString& AName, int AOccurrence) const {
        // Falls back to the first attribute of the name when there are fewer basic attributes of
        // that name than occurrences.
        TLumoAttribute* found = FNames.Basic(AName, AOccurrence);
        return found ? found : FNames.First(AName);
    }

    void ReadOption(const TXmlItem& AItem) {
        FModel.Options().Add(AItem.ItemAsString(QStringLiteral("NAME")));
        // The option was just added, so it is the last one.
        const int option = FModel.Options().Count() - 1;
        // Counts the OPTIONVALUEs per attribute name in this option. Two values naming "Price" go
        // to the first and the second basic attribute named Price.
        QHash<QString, int> occurrences;
        for (int i = 0; i < AItem.ItemCount(); ++i) {
            const TXmlItem& item = *AItem.Item(i);
            if (item.Name() != u"OPTIONVALUE")
                continue;
            const QString attName = item.ItemAsString(QStringLiteral("ATTRIBUTE"));
            const QString value = item.ItemAsString(QStringLiteral("VALUE"));
            // Values with no attribute name or no value are skipped, as are names that match no
            // attribute.
            if (attName.isEmpty() || value.isEmpty())
                continue;
            TLumoAttribute* att = OptionAttribute(attName, occurrences[attName]++);
            if (att == nullptr)
                continue;
            // "*" is stored as it is. Any other value becomes the one-character code of its index,
            // and an unknown value name raises.
            const QString code =
                value == u"*" ? value
                              : QString(TLumoAttribute::ValueChar(FValues.Index(att, value)));
            // Stored at this option's place, so that a value left out does not shift the others.
            att->SetOptVal(option, code);
        }
    }

    TLumoModel& FModel;
    std::vector<std::unique_ptr<TLumoDiscreteScale>> FScales;
    QHash<QString, const TLumoDiscreteScale*> FScaleByName; // the first declared of each name
    QHash<QString, TLumoAttribute*> FFunctionNames;         // case-folded function names
    TAttributeNameIndex FNames;
    TValueIndexes FValues;
};

// --- writing

void AddIf(TXmlItem& AItem, const QString& AName, const QString& AText) {
    // Writes an element only for non-empty text, so the reader finds nothing instead of an empty
    // element.
    if (!AText.isEmpty())
        AItem.AddTextItem(AName, AText);
}

struct TNamedScale {
    QString Name;
    const TLumoScale* Scale;
};

// An ordered scale gets "ORDERED YES" plus an ORDER of ASC, or DESC when reversed. Only discrete
// scales list their values. BAD is checked before GOOD, so a value marked as both is written as
// BAD.
void WriteScale(TXmlItem& ARoot, const TNamedScale& AScale) {
    TXmlItem* item = ARoot.NewItem(QStringLiteral("SCALE"));
    item->AddTextItem(QStringLiteral("NAME"), AScale.Name);
    const TLumoScale& scale = *AScale.Scale;
    if (!scale.IsOrdered()) {
        item->AddTextItem(QStringLiteral("ORDERED"), QStringLiteral("NO"));
    } else {
        item->AddTextItem(QStringLiteral("ORDERED"), QStringLiteral("YES"));
        item->AddTextItem(QStringLiteral("ORDER"),
                          scale.IsReverse() ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    }
    const auto* discrete = dynamic_cast<const TLumoDiscreteScale*>(&scale);
    for (int v = 0; discrete && v < discrete->Count(); ++v) {
        TXmlItem* value = item->NewItem(QStringLiteral("SCALEVALUE"));
        AddIf(*value, QStringLiteral("NAME"), discrete->Names(v));
        AddIf(*value, QStringLiteral("DESCRIPTION"), discrete->Descriptions(v));
        if (scale.IsBad(v))
            value->AddTextItem(QStringLiteral("GROUP"), QStringLiteral("BAD"));
        else if (scale.IsGood(v))
            value->AddTextItem(QStringLiteral("GROUP"), QStringLiteral("GOOD"));
    }
}

QString ValueName(const TLumoAttribute* AAtt, int AValue) {
    const TLumoDiscreteScale* scale = AAtt->DiscreteScale();
    // Returns an empty name when the attribute has no discrete scale or the index is out of range.
    return scale && AValue >= 0 && AValue < scale->Count() ? scale->Names(AValue) : QString();
}

std::unique_ptr<TXmlItem> BuildDocument(const TLumoModel& AModel) {
    auto root = std::make_unique<TXmlItem>(QStringLiteral("MODEL"));
    AddIf(*root, QStringLiteral("NAME"), AModel.Name());
    AddIf(*root, QStringLiteral("DESCRIPTION"), AModel.Description());
    const QList<TLumoAttribute*> atts = PreOrder(AModel);

    std::vector<TNamedScale> scales;
    // Returns the name of the first collected scale that is Equal to the given one, or a null
    // string when there is none.
    auto scaleName = [&](const TLumoScale* AScale) {
        for (const TNamedScale& s : scales)
            if (s.Scale->Equal(AScale))
                return s.Name;
        return QString();
    };
    // One SCALE per distinct scale, named after the first attribute in pre-order that uses it. If
    // A and B have equal scales, both refer to SCALE "A".
    for (const TLumoAttribute* att : atts)
        if (att->Scale() && scaleName(att->Scale()).isNull())
            scales.push_back({att->Name(), att->Scale()});
    for (const TNamedScale& scale : scales)
        WriteScale(*root, scale);

    for (const TLumoAttribute* att : atts) {
        TXmlItem* item = root->NewItem(QStringLiteral("ATTRIBUTE"));
        AddIf(*item, QStringLiteral("NAME"), att->Name());
        AddIf(*item, QStringLiteral("DESCRIPTION"), att->Description());
        if (!att->Parent()->IsRoot())
            item->AddTextItem(QStringLiteral("PARENT"), att->Parent()->Name());
        if (att->Scale())
            item->AddTextItem(QStringLiteral("SCALE"), scaleName(att->Scale()));
        // Each attribute records its own name as its function name, which is the name ReadFunction
        // looks up.
        item->AddTextItem(QStringLiteral("FUNCTION"), att->Name());
    }

    for (const TLumoAttribute* att : atts) {
        const TLumoFunction* fnc = att->Funct();
        if (!fnc)
            continue;
        TXmlItem* item = root->NewItem(QStringLiteral("FUNCTION"));
        item->AddTextItem(QStringLiteral("NAME"), att->Name());
        QStringList inputs;
        for (int i = 0; i < att->InpCount(); ++i)
            inputs << att->Inputs(i)->Name();
        item->AddTextItem(QStringLiteral("ATTRLIST"), inputs.join(QLatin1Char(';')));
        for (int r = 0; r < fnc->Count(); ++r) {
            TXmlItem* rule = item->NewItem(QStringLiteral("RULE"));
            QStringList condition;
            for (int a = 0; a < fnc->ArgCount(); ++a)
                condition << ValueName(att->Inputs(a), fnc->ArgVal(a, r));
            rule->AddTextItem(QStringLiteral("CONDITION"), condition.join(QLatin1Char(';')));
            rule->AddTextItem(QStringLiteral("RESULT"), ValueName(att, fnc->RuleValLow(r)));
        }
    }

    for (int o = 0; o < AModel.OptCount(); ++o) {
        TXmlItem* item = root->NewItem(QStringLiteral("OPTION"));
        item->AddTextItem(QStringLiteral("NAME"), AModel.Options().Strings(o));
        for (const TLumoAttribute* att : atts) {
            // Every basic attribute gets one OPTIONVALUE per option, in pre-order, which is the
            // order OptionAttribute relies on when reading back.
            if (!att->IsBasic())
                continue;
            TXmlItem* value = item->NewItem(QStringLiteral("OPTIONVALUE"));
            value->AddTextItem(QStringLiteral("ATTRIBUTE"), att->Name());
            const QString stored = att->OptVal(o);
            // Only a single stored code other than "*" is written as a value name. Anything else,
            // or a code with no name, is written as "*".
            const bool single = stored.size() == 1 && stored != u"*";
            const QString name = single ? ValueName(att, att->OptValue(o)) : QString();
            value->AddTextItem(QStringLiteral("VALUE"),
                               name.isEmpty() ? QStringLiteral("*") : name);
        }
    }
    return root;
}

} // namespace

void LoadFromOrvaFile(TLumoModel& AModel, const QString& AFileName) {
    // The sibling tool's files have no header line and are 8-bit text.
    TXmlItem root;
    // The sibling tool's files have no header line.
    root.LoadFromFile(AFileName, xfNoHeader);
    if (root.Name() != u"MODEL")
        throw ELumoError(QStringLiteral("Nepoznan format datoteke \"%1\"").arg(AFileName));
    // The model is cleared before reading and marked modified afterwards.
    AModel.Clear();
    TOrvaReader(AModel).Read(root);
    AModel.Modify();
}

void SaveToOrvaFile(TLumoModel& AModel, const QString& AFileName) {
    BuildDocument(AModel)->SaveToFile(AFileName, xfNoHeader);
    // The modified flag is cleared only after SaveToFile returns, so a failed write leaves it set.
    AModel.SetModified(false);
}

} // namespace lumo
