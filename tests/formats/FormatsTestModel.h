/*
 * Builds the models the format tests save and read, and turns a model into text lines for
 * comparison. SampleModel assembles one fixed tree by hand and RandomModel grows trees from a
 * seed; both go through AddAttribute and AddFunction, fill rules only once the tree is complete,
 * and call Evaluation last. Dump walks the attributes with ForEachAttribute and prints one line
 * per attribute, then optional description, rule and value lines, so a test compares the dump of a
 * read model with the dump of the model it wrote. TDumpParts switches off the lines a format does
 * not carry, so losing them is not a difference.
 */
#pragma once
// Models for the format tests: a small hand-made one with the features the formats carry, random
// ones of any shape, and a text dump that compares what a format keeps.

#include "model/LumoModel.h"

#include <QStringList>

#include <memory>
#include <random>

namespace lumo::test {

/// What a dump shows beyond the tree, names and scales.
struct TDumpParts {
    // Gates the model description, each attribute's description and the description after every
    // scale value.
    bool Descriptions = true;
    bool RuleIntervals = true; // else only the low value of each rule
    // When set, a rule that is not entered gets a trailing question mark.
    bool Entered = true;
    bool Options = true;
    // Only matters when Options is set: without it, value lines are printed for basic attributes
    // only.
    bool AggregateValues = true;
};

// Prints a discrete scale as its order as an integer, then one name/group entry per value, with
// the description appended when kept. Any other scale prints as no scale, and so does a null one,
// since dynamic_cast of a null pointer yields null.
inline QString DumpScale(const TLumoScale* AScale, const TDumpParts& AParts) {
    const auto* scale = dynamic_cast<const TLumoDiscreteScale*>(AScale);
    if (!scale)
        return QStringLiteral("no scale");
    QStringList values;
    for (int v = 0; v < scale->Count(); ++v) {
        // A value that is both bad and good prints as B, since badness is tested first.
        const QString group = scale->IsBad(v)    ? QStringLiteral("B")
                              : scale->IsGood(v) ? QStringLiteral("G")
                                                 : QStringLiteral("N");
        values << scale->Names(v) + QLatin1Char('/') + group +
                      (AParts.Descriptions ? QLatin1Char('/') + scale->Descriptions(v) : QString());
    }
    return QStringLiteral("order %1: %2")
        .arg(int(scale->Order()))
        .arg(values.join(QStringLiteral(", ")));
}

/// One line per attribute and per option: everything the chosen parts name.
inline QStringList Dump(const TLumoModel& AModel, const TDumpParts& AParts = {}) {
    QStringList out;
    out << QStringLiteral("model %1").arg(AModel.Name());
    if (AParts.Descriptions)
        out << QStringLiteral("desc %1").arg(AModel.Description());
    // Each attribute line is indented by one dot per Level, so the dump records the tree's shape
    // as well as the names in walk order.
    AModel.ForEachAttribute([&](TLumoAttribute* att) {
        out << QStringLiteral("%1%2 [%3]")
                   .arg(QString(att->Level(), QLatin1Char('.')), att->Name(),
                        DumpScale(att->Scale(), AParts));
        if (AParts.Descriptions)
            out << QStringLiteral("  desc %1").arg(att->Description());
        if (const TLumoFunction* f = att->Funct()) {
            QStringList rules;
            for (int r = 0; r < f->Count(); ++r) {
                const TRuleValue v = f->RuleValue(r);
                // A rule prints its low value, then -high when intervals are kept and the two
                // differ, then ? when entries are kept and it is not entered: TRuleValue{1, 2,
                // false} prints 1-2?, or 1? with RuleIntervals off.
                QString text = QString::number(v.Low);
                if (AParts.RuleIntervals && v.High != v.Low)
                    text += QLatin1Char('-') + QString::number(v.High);
                if (AParts.Entered && !v.Entered)
                    text += QLatin1Char('?');
                rules << text;
            }
            out << QStringLiteral("  rules %1").arg(rules.join(QLatin1Char(' ')));
        }
        // Values follow option order and are joined by |, so a model with no options still prints
        // an empty values line for each attribute that qualifies.
        if (AParts.Options && (att->IsBasic() || AParts.AggregateValues)) {
            QStringList values;
            for (int o = 0; o < AModel.OptCount(); ++o)
                values << att->OptVal(o);
            out << QStringLiteral("  values %1").arg(values.join(QLatin1Char('|')));
        }
    });
    if (AParts.Options)
        for (int o = 0; o < AModel.OptCount(); ++o)
            out << QStringLiteral("option %1").arg(AModel.Options().Strings(o));
    return out;
}

// Appends a new attribute to AParent. With values it gets a discrete scale in AOrder whose values
// are described as opis plus the value name; DefaultCategory runs only after the last value is
// added, so it sees the full count. With no values no scale is set here.
inline TLumoAttribute* AddAttribute(TLumoAttribute* AParent, const QString& AName,
                                    const QStringList& AValues, TLumoOrder AOrder = ordAscending,
                                    const QString& ADesc = QString()) {
    auto* att = new TLumoAttribute(AName, ADesc);
    if (!AValues.isEmpty()) {
        auto scale = std::make_unique<TLumoDiscreteScale>();
        scale->SetOrder(AOrder);
        for (const QString& v : AValues)
            scale->AddValue(v, QStringLiteral("opis ") + v);
        scale->DefaultCategory();
        att->SetScale(std::move(scale));
    }
    AParent->AddAttribute(att);
    return att;
}

// Binds the new function to its attribute before ownership moves into the attribute, and returns
// the raw pointer so callers can fill the rules.
inline TLumoFunction* AddFunction(TLumoAttribute* AAtt) {
    auto f = std::make_unique<TLumoFunction>();
    f->SetAttribute(AAtt);
    TLumoFunction* raw = f.get();
    AAtt->SetFunct(std::move(f));
    return raw;
}

/// Car model: three levels, a descending and an unordered scale, an interval rule, a
/// non-entered rule, set and "*" option values, Slovenian letters.
inline std::unique_ptr<TLumoModel> SampleModel() {
    auto model = std::make_unique<TLumoModel>();
    model->SetName(QStringLiteral("Avto"));
    model->SetDescription(QStringLiteral("Izbira avtomobila: čšž"));
    TLumoAttribute* root = model->Root();
    TLumoAttribute* car =
        AddAttribute(root, QStringLiteral("AVTO"),
                     {QStringLiteral("slab"), QStringLiteral("dober"), QStringLiteral("odličen")},
                     ordAscending, QStringLiteral("Skupna ocena"));
    TLumoAttribute* price = AddAttribute(
        car, QStringLiteral("CENA"),
        {QStringLiteral("visoka"), QStringLiteral("srednja"), QStringLiteral("nizka")});
    TLumoAttribute* buy =
        AddAttribute(price, QStringLiteral("NAKUP"),
                     {QStringLiteral("nizka"), QStringLiteral("srednja"), QStringLiteral("visoka")},
                     ordDescending);
    TLumoAttribute* keep = AddAttribute(price, QStringLiteral("VZDRŽ"),
                                        {QStringLiteral("drago"), QStringLiteral("poceni")});
    TLumoAttribute* safety = AddAttribute(
        car, QStringLiteral("VARNOST"),
        {QStringLiteral("majhna"), QStringLiteral("srednja"), QStringLiteral("velika")});
    AddAttribute(root, QStringLiteral("BARVA"),
                 {QStringLiteral("rdeča"), QStringLiteral("modra"), QStringLiteral("bela")},
                 ordNone);

    // CENA has three by two argument combinations, so the table's six entries set rules 0 to 5 to
    // 0,0,0,1,1,2, and rule 4 is then widened to 1-2. With the last argument running fastest, rule
    // 4 is NAKUP value 2 with VZDRŽ value 0.
    TLumoFunction* fp = AddFunction(price);
    const int pv[] = {0, 0, 0, 1, 1, 2};
    for (int r = 0; r < fp->Count(); ++r)
        fp->SetRuleValue(r, TRuleValue{pv[r], pv[r], true});
    fp->SetRuleValue(4, TRuleValue{1, 2, true});
    TLumoFunction* fc = AddFunction(car);
    for (int r = 0; r < fc->Count(); ++r) {
        // AVTO over CENA and VARNOST: each rule gets the rounded-down mean of its two argument
        // values, capped at 2, so arguments 1 and 2 give 1. Every rule but 4 is entered, and rule
        // 4 then becomes the non-entered interval 0-2.
        const int v = std::min(2, (fc->ArgVal(0, r) + fc->ArgVal(1, r)) / 2);
        fc->SetRuleValue(r, TRuleValue{v, v, r != 4});
    }
    fc->SetRuleValue(4, TRuleValue{0, 2, false});

    const QStringList options{QStringLiteral("Škoda"), QStringLiteral("Fiat"),
                              QStringLiteral("Volvo")};
    for (const QString& name : options)
        model->AddOption(name);
    // Per option Škoda, Fiat, Volvo: single values, except Fiat's * for VARNOST and Volvo's set 01
    // for VZDRŽ.
    const QStringList buyValues{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("1")};
    const QStringList keepValues{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("01")};
    const QStringList safetyValues{QStringLiteral("2"), QStringLiteral("*"), QStringLiteral("1")};
    for (int o = 0; o < 3; ++o) {
        buy->SetOptVal(o, buyValues[o]);
        keep->SetOptVal(o, keepValues[o]);
        safety->SetOptVal(o, safetyValues[o]);
        // Inputs(1) of the root is BARVA, which gets the digit of the option's index, 0 to 2.
        root->Inputs(1)->SetOptVal(o, QString(QChar(u'0' + o)));
    }
    model->Evaluation();
    return model;
}

/// A random tree of up to three levels with random scales, rules and option values. Names are
/// unique when AUniqueNames, else may repeat.
inline std::unique_ptr<TLumoModel> RandomModel(unsigned ASeed, bool ASingleValues = false) {
    std::mt19937 rng(ASeed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto model = std::make_unique<TLumoModel>();
    model->SetName(QStringLiteral("Naključni %1").arg(ASeed));
    model->SetDescription(QStringLiteral("Opis %1").arg(ASeed));
    int serial = 0;
    // Grows depth first: the root gets one or two inputs, depths one and two get zero to three,
    // depth three none, so no attribute lies more than three levels below the root. serial counts
    // attributes in creation order, so A5's values are v5_0 and so on, and every name is unique.
    std::function<void(TLumoAttribute*, int)> grow = [&](TLumoAttribute* parent, int depth) {
        const int inputs = depth == 0 ? pick(1, 2) : depth < 3 ? pick(0, 3) : 0;
        for (int i = 0; i < inputs; ++i) {
            QStringList values;
            const int count = pick(2, 4);
            for (int v = 0; v < count; ++v)
                values << QStringLiteral("v%1_%2").arg(serial).arg(v);
            // Picks one of the TLumoOrder values 0 to 2 by its integer value.
            const TLumoOrder order = static_cast<TLumoOrder>(pick(0, 2));
            TLumoAttribute* att =
                AddAttribute(parent, QStringLiteral("A%1").arg(serial++), values, order);
            grow(att, depth + 1);
        }
    };
    grow(model->Root(), 0);
    const int options = pick(0, 4);
    for (int o = 0; o < options; ++o)
        model->AddOption(QStringLiteral("Varianta %1").arg(o));
    // Runs after the tree is complete, so CanCreateFunction sees every input. Functions get rules
    // with low at most high; with ASingleValues high equals low and every rule is entered,
    // otherwise pick(0, 3) leaves about one rule in four not entered. Basic attributes get one
    // random value per option, written by ValueChar.
    model->ForEachAttribute([&](TLumoAttribute* att) {
        const int count = att->Scale()->Count();
        if (att->CanCreateFunction()) {
            TLumoFunction* f = AddFunction(att);
            for (int r = 0; r < f->Count(); ++r) {
                int low = pick(0, count - 1);
                int high = ASingleValues ? low : pick(low, count - 1);
                f->SetRuleValue(r, TRuleValue{low, high, ASingleValues || pick(0, 3) > 0});
            }
        } else if (att->IsBasic()) {
            for (int o = 0; o < options; ++o) {
                const int v = pick(0, count - 1);
                att->SetOptVal(o, QString(TLumoAttribute::ValueChar(v)));
            }
        }
    });
    model->Evaluation();
    return model;
}

} // namespace lumo::test
