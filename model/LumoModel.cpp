/*
 * Implements the model container: font-style letter codes, settings defaults, and TLumoModel's
 * operations on options, linking, evaluation, lookups and tree reports. Most operations walk the
 * attribute tree below an invisible root in pre-order through ForEachAttribute, and the root
 * itself is handled separately where needed. Option edits change the name list, the selection
 * string and every attribute's option values together, so that index k means the same option
 * everywhere. Links are rebuilt by Modify and before each evaluation, so they follow the current
 * names and scales. Edits and Clear set the needs-evaluation flag, and only Evaluation clears it.
 */
#include "model/LumoModel.h"

#include "model/LumoStr.h"

#include <QHash>
#include <algorithm>
#include <unordered_set>
#include <vector>

namespace lumo {

// ---------------------------------------------------------------------------------------------
// Settings

QString FontStyleToText(TFontStyles AStyle) {
    // Letters are appended in the fixed order B, I, U. For example, bold with underline gives
    // "BU", and no style gives an empty string.
    QString s;
    if (AStyle & fsBold)
        s += u'B';
    if (AStyle & fsItalic)
        s += u'I';
    if (AStyle & fsUnderline)
        s += u'U';
    return s;
}

TFontStyles TextToFontStyle(const QString& AText) {
    TFontStyles style = 0;
    // Letters are matched in either case and OR-ed in, so repeats do no harm; for example, "bxu"
    // gives bold with underline.
    for (QChar ch : AText) {
        const QChar up = ch.toUpper();
        if (up == u'B')
            style |= fsBold;
        else if (up == u'I')
            style |= fsItalic;
        else if (up == u'U')
            style |= fsUnderline;
    }
    return style;
}

void TLumoSettings::Clear() {
    *this = TLumoSettings();
}

TByteSet TLumoSettings::FullByteSet() {
    TByteSet set;
    // All 256 byte values are included, so by default every report and every weight is selected.
    for (int i = 0; i < 256; ++i)
        set.Include(i);
    return set;
}

// ---------------------------------------------------------------------------------------------
// Model

TLumoModel::TLumoModel()
    : FOptions(std::make_unique<TStrList>(false, false, dupAccept)),
      FSettings(std::make_unique<TLumoSettings>()) {
    // Clear builds the root. Many methods dereference FRoot without checking it, so it must exist
    // from construction on.
    Clear();
}

TLumoModel::~TLumoModel() {
    // FRoot is declared first and would otherwise be destroyed last; resetting it here frees the
    // tree before the options, the settings and the default-scale reference go.
    FRoot.reset();
}

QString TLumoModel::VersionString() {
    // The minor version is padded to two digits, so 5 and 5 give "5.05".
    return QStringLiteral("%1.%2").arg(MajorVersion).arg(MinorVersion, 2, 10, QChar(u'0'));
}

void TLumoModel::Clear() {
    // The old tree is freed before the new root is made. Options, selection and settings are
    // untouched.
    FRoot.reset();
    FRoot = std::make_unique<TLumoAttribute>(LumoStr::RootName());
    FModified = true;
    FEvaluate = true;
}

void TLumoModel::Modify() {
    FModified = true;
    FEvaluate = true;
    // The model is re-linked after every edit, because names, scales or the tree shape may have
    // changed.
    LinkAttributes();
}

TLumoAttribute* TLumoModel::First() const {
    return FRoot->InpCount() > 0 ? FRoot->Inputs(0) : nullptr;
}

QString TLumoModel::ModelName() const {
    const TLumoAttribute* first = First();
    return first != nullptr ? first->Name() : QString();
}

void TLumoModel::ForEachAttribute(const std::function<void(TLumoAttribute*)>& AFn) const {
    // std::function lets the lambda call itself. Each attribute is visited before its inputs, and
    // the root is never passed to AFn.
    std::function<void(TLumoAttribute*)> walk = [&](TLumoAttribute* att) {
        AFn(att);
        for (int i = 0; i < att->InpCount(); ++i)
            walk(att->Inputs(i));
    };
    for (int i = 0; i < FRoot->InpCount(); ++i)
        walk(FRoot->Inputs(i));
}

// ---------------------------------------------------------------------------------------------
// Options

void TLumoModel::AddOption(const QString& AName) {
    // Only the name list grows here. No attribute is visited, and the selection string is not
    // extended; Selected already treats options beyond it as selected.
    FOptions->Add(AName);
}

void TLumoModel::InsertOption(int Idx, const QString& AName) {
    FOptions->Insert(Idx, AName);
    ForEachAttribute([Idx](TLumoAttribute* att) { att->InsertOption(Idx); });
    // The new option is inserted as selected, and only when the string reaches past Idx. For
    // example, "010" with Idx 1 becomes "0110". Shorter strings already count it as selected.
    if (FSelected.size() > Idx)
        FSelected.insert(Idx, u'1');
}

void TLumoModel::DeleteOption(int Idx) {
    FOptions->Delete(Idx);
    ForEachAttribute([Idx](TLumoAttribute* att) { att->DeleteOption(Idx); });
    // Nothing is removed when the selection string ends before Idx.
    if (FSelected.size() > Idx)
        FSelected.remove(Idx, 1);
}

QStringList TLumoModel::OptionRecord(int Idx, const TLumoAttributeList& ABasic) const {
    QStringList record{FOptions->Strings(Idx)};
    for (int i = 0; i < ABasic.Count(); ++i)
        record << ABasic.Objects(i)->OptVal(Idx);
    return record;
}

void TLumoModel::SetOptionRecord(int Idx, const TLumoAttributeList& ABasic,
                                 const QStringList& ARecord) {
    if (ARecord.isEmpty())
        return;
    FOptions->SetStrings(Idx, ARecord[0]);
    // The loop stops at whichever runs out first. For example, a record of 3 entries on 5
    // attributes sets only the first two attributes.
    for (int i = 0; i < ABasic.Count() && i + 1 < ARecord.size(); ++i)
        ABasic.Objects(i)->SetOptVal(Idx, ARecord[i + 1]);
}

void TLumoModel::ExchangeOption(int FIdx, int TIdx) {
    FOptions->Exchange(FIdx, TIdx);
    // Both selections are read before either is written; SetSelected may also pad the string with
    // '1's.
    const bool fromSel = Selected(FIdx);
    const bool toSel = Selected(TIdx);
    SetSelected(FIdx, toSel);
    SetSelected(TIdx, fromSel);
    ForEachAttribute([FIdx, TIdx](TLumoAttribute* att) { att->ExchangeOption(FIdx, TIdx); });
}

void TLumoModel::MoveOptionUp(int Idx) {
    if (Idx > 0)
        ExchangeOption(Idx, Idx - 1);
}

void TLumoModel::MoveOptionDown(int Idx) {
    // With no options the bound is -1, so nothing moves.
    if (Idx < OptCount() - 1)
        ExchangeOption(Idx, Idx + 1);
}

void TLumoModel::CopyOption(int FIdx, int TIdx) {
    // Only the attribute values are copied; the option's name and selection stay.
    ForEachAttribute(
        [FIdx, TIdx](TLumoAttribute* att) { att->SetOptVal(TIdx, att->OptVal(FIdx)); });
}

void TLumoModel::SetOptionName(int Idx, const QString& AName) {
    FOptions->SetStrings(Idx, AName);
}

void TLumoModel::ClearOptions() {
    FOptions->Clear();
    FSelected.clear();
    // The root is cleared explicitly, because ForEachAttribute skips it.
    FRoot->ClearOptions();
    ForEachAttribute([](TLumoAttribute* att) { att->ClearOptions(); });
}

bool TLumoModel::Selected(int Idx) const {
    if (Idx < 0)
        return false;
    // For example, with "10", Selected(0) is true, Selected(1) is false and Selected(5) is true.
    return Idx >= FSelected.size() || FSelected[Idx] == u'1';
}

void TLumoModel::SetSelected(int Idx, bool ASel) {
    if (Idx < 0)
        return;
    if (FSelected.size() <= Idx)
        FSelected += QString(Idx + 1 - FSelected.size(), u'1');
    FSelected[Idx] = ASel ? u'1' : u'0';
}

// ---------------------------------------------------------------------------------------------
// Linking and evaluation

namespace {

// True when evaluating AFrom needs ATarget: ATarget is reachable through inputs and links.
bool Reaches(const TLumoAttribute* AFrom, const TLumoAttribute* ATarget) {
    // This is a depth-first walk over inputs and links. The target is tested before the seen
    // check, so AFrom == ATarget gives true, and seen stops shared or circular paths from being
    // walked again.
    std::unordered_set<const TLumoAttribute*> seen;
    std::vector<const TLumoAttribute*> stack{AFrom};
    while (!stack.empty()) {
        const TLumoAttribute* att = stack.back();
        stack.pop_back();
        if (att == ATarget)
            return true;
        if (!seen.insert(att).second)
            continue;
        if (att->Link() != nullptr)
            stack.push_back(att->Link());
        for (int i = 0; i < att->InpCount(); ++i)
            stack.push_back(att->Inputs(i));
    }
    return false;
}

bool ScalesMatch(const TLumoAttribute* a, const TLumoAttribute* b) {
    // Two missing scales count as matching, one missing scale does not, and otherwise Equal
    // decides.
    if (a->Scale() == nullptr || b->Scale() == nullptr)
        return a->Scale() == nullptr && b->Scale() == nullptr;
    return a->Scale()->Equal(b->Scale());
}

// The link candidate among same-named attributes (in pre-order): the only non-linked aggregate,
// otherwise the last non-linked basic attribute, otherwise none.
TLumoAttribute* Candidate(const std::vector<TLumoAttribute*>& named) {
    // For example, [basic X, aggregate Y] gives Y. Two non-linked aggregates fall back to the last
    // basic attribute, which may be none.
    TLumoAttribute* aggregate = nullptr;
    int aggregates = 0;
    TLumoAttribute* basic = nullptr;
    for (TLumoAttribute* att : named) {
        if (att->Link() != nullptr)
            continue;
        if (att->IsAggregate()) {
            aggregate = att;
            ++aggregates;
        } else {
            basic = att;
        }
    }
    return aggregates == 1 ? aggregate : basic;
}

} // namespace

void TLumoModel::LinkAttributes() {
    // The root is never linked.
    FRoot->SetLink(nullptr);
    if (!Linking()) {
        ForEachAttribute([](TLumoAttribute* att) { att->SetLink(nullptr); });
        return;
    }
    QHash<QString, std::vector<TLumoAttribute*>> byName;
    std::vector<TLumoAttribute*> order;
    // One pre-order pass fills both maps, so each name's vector is in pre-order and "last basic"
    // means last in pre-order.
    ForEachAttribute([&](TLumoAttribute* att) {
        byName[att->Name()].push_back(att);
        order.push_back(att);
    });
    // Only a basic attribute takes values from a link. One that has since received inputs
    // would keep a reference to an attribute that may be deleted later.
    for (TLumoAttribute* att : order)
        if (att->IsAggregate())
            att->SetLink(nullptr);
    for (TLumoAttribute* att : order) {
        if (!att->IsBasic())
            continue;
        // Candidate runs before att's own link is cleared, and it skips attributes already linked
        // earlier in this pass. A candidate is rejected when it is att itself, when att affects
        // it, or when their scales differ.
        TLumoAttribute* cand = Candidate(byName[att->Name()]);
        if (cand == att || (cand != nullptr && att->Affects(cand)) ||
            (cand != nullptr && !ScalesMatch(att, cand)))
            cand = nullptr;
        // A link whose target needs this attribute would make evaluation go round for ever.
        att->SetLink(nullptr);
        // The link was cleared first so that Reaches does not follow att's old link.
        if (cand != nullptr && Reaches(cand, att))
            cand = nullptr;
        att->SetLink(cand);
    }
}

void TLumoModel::Evaluation() {
    LinkAttributes();
    FRoot->Evaluate(OptCount());
    FEvaluate = false;
    FModified = true;
}

void TLumoModel::EvaluationRange(int AFrom, int ATo) {
    LinkAttributes();
    // ATo is clipped to the option count. Unlike Evaluation, the needs-evaluation flag is left as
    // it is.
    FRoot->EvaluateRange(AFrom, std::min(ATo, OptCount()));
    FModified = true;
}

// ---------------------------------------------------------------------------------------------
// Lookups

TLumoAttribute* TLumoModel::AttributeByName(const QString& AName) const {
    TLumoAttribute* found = nullptr;
    ForEachAttribute([&](TLumoAttribute* att) {
        // The first match in pre-order wins; later matches are ignored.
        if (found == nullptr && att->Name() == AName)
            found = att;
    });
    return found;
}

TLumoAttribute* TLumoModel::LinkAttributeByName(const QString& AName) const {
    std::vector<TLumoAttribute*> named;
    ForEachAttribute([&](TLumoAttribute* att) {
        if (att->Name() == AName)
            named.push_back(att);
    });
    // This uses the same choice as LinkAttributes, so it names the attribute a basic one of this
    // name would link to.
    return Candidate(named);
}

TLumoAttribute* TLumoModel::InputAttributeByName(const QString& AName) const {
    TLumoAttribute* basic = nullptr;
    TLumoAttribute* other = nullptr;
    ForEachAttribute([&](TLumoAttribute* att) {
        if (att->Name() != AName)
            return;
        // The last non-linked basic match is preferred; otherwise the last other match (linked or
        // aggregate) is returned, or none.
        if (att->IsBasic() && att->Link() == nullptr)
            basic = att;
        else
            other = att;
    });
    return basic != nullptr ? basic : other;
}

int TLumoModel::ValueIndexByName(const TLumoAttribute* AAtt, const QString& AName) {
    const TLumoDiscreteScale* scale = AAtt != nullptr ? AAtt->DiscreteScale() : nullptr;
    if (scale != nullptr)
        for (int i = 0; i < scale->Count(); ++i)
            if (scale->Names(i) == AName)
                return i;
    // A missing attribute or a non-discrete scale is reported under the name "NULL".
    const QString attName =
        AAtt != nullptr && scale != nullptr ? AAtt->Name() : QStringLiteral("NULL");
    throw ELumoError(LumoStr::UnknownAttributeValue().arg(attName, AName));
}

// ---------------------------------------------------------------------------------------------
// Tree

void TLumoModel::SetTreeView(TAttributeTreeSink& ATV, TLumoAttribute* ARoot) const {
    ATV.ClearTree();
    std::function<void(void*, TLumoAttribute*)> add = [&](void* parentNode, TLumoAttribute* att) {
        void* node = ATV.AddNode(parentNode, att->Name(), att);
        for (int i = 0; i < att->InpCount(); ++i)
            add(node, att->Inputs(i));
    };
    // With ARoot given, only its subtree is shown. Otherwise every top-level attribute is added
    // with no parent node.
    if (ARoot != nullptr) {
        add(nullptr, ARoot);
        return;
    }
    for (int i = 0; i < FRoot->InpCount(); ++i)
        add(nullptr, FRoot->Inputs(i));
}

void TLumoModel::GetScaleStrings(TStrList& Str, TLumoAttribute* Attr,
                                 const TLumoScale* CompScale) const {
    Str.Clear();
    // Without a comparison scale, the undefined-scale entry comes first and every scale is
    // eligible.
    if (CompScale == nullptr)
        Str.Add(LumoStr::UndefinedScale());
    std::function<void(TLumoAttribute*)> walk = [&](TLumoAttribute* att) {
        TLumoScale* scale = att->Scale();
        if (scale != nullptr && (CompScale == nullptr || scale->Compatible(CompScale))) {
            const QString text = scale->ScaleString();
            if (Str.IndexOf(text) < 0)
                Str.AddObject(text, scale);
        }
        for (int i = 0; i < att->InpCount(); ++i)
            walk(att->Inputs(i));
    };
    // Attr's subtree is walked first, so its scales lead the list. The whole tree follows, and a
    // scale text already listed is skipped.
    if (Attr != nullptr)
        walk(Attr);
    for (int i = 0; i < FRoot->InpCount(); ++i)
        walk(FRoot->Inputs(i));
}

void TLumoModel::GetDifferentScales(TStrList& Str) const {
    Str.Clear();
    ForEachAttribute([&](TLumoAttribute* att) {
        TLumoScale* scale = att->Scale();
        if (scale == nullptr)
            return;
        for (int i = 0; i < Str.Count(); ++i)
            if (static_cast<TLumoScale*>(Str.Objects(i))->Equal(scale))
                return;
        // Each scale not Equal to one already listed is added under the name of the first
        // attribute in pre-order that carries it.
        Str.AddObject(att->Name(), scale);
    });
}

void TLumoModel::Statistics(TLumoModelStatistics& ModStat) const {
    ModStat = TLumoModelStatistics();
    ModStat.Options = OptCount();
    int inputs = 0;
    std::function<void(const TLumoAttribute*, int)> walk = [&](const TLumoAttribute* att,
                                                               int depth) {
        ++ModStat.Attributes;
        // Linked basic attributes are counted apart from the other basic ones, and only aggregates
        // add to the input total.
        if (att->IsBasic()) {
            if (att->Link() != nullptr)
                ++ModStat.LinkedAttributes;
            else
                ++ModStat.BasicAttributes;
        } else {
            ++ModStat.AggregateAttributes;
            inputs += att->InpCount();
        }
        if (att->Scale() != nullptr)
            ++ModStat.Scales;
        if (att->Funct() != nullptr)
            ++ModStat.Functions;
        // Top-level attributes have depth 0.
        ModStat.Depth = std::max(ModStat.Depth, depth);
        for (int i = 0; i < att->InpCount(); ++i)
            walk(att->Inputs(i), depth + 1);
    };
    for (int i = 0; i < FRoot->InpCount(); ++i)
        walk(FRoot->Inputs(i), 0);
    // Width is the mean number of inputs per aggregate. For example, two aggregates with 3 and 2
    // inputs give 2.5; with no aggregates it is 0.
    ModStat.Width = ModStat.AggregateAttributes > 0
                        ? static_cast<double>(inputs) / ModStat.AggregateAttributes
                        : 0.0;
}

TLumoModelStatistics TLumoModel::Statistics() const {
    TLumoModelStatistics stat;
    Statistics(stat);
    return stat;
}

} // namespace lumo
