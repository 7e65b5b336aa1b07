/*
 * Implements the attribute tree: each node owns its inputs, scale, function and a compact store of
 * per-option values. TOptionValues packs each option's text into a 32-bit cell: 0 for empty, a
 * single UTF-16 code unit stored directly, or a pool index offset by PoolBase for longer texts,
 * interned through FPoolIndex and cached per value mask in FMaskCells. Evaluation runs bottom-up:
 * EvaluateRange and EvalOpts recurse into links and inputs before EvalRange computes this node's
 * cells from its inputs through its function. Scale edits rewrite the stored texts through
 * MapValues, and removing the scale or changing it to an incompatible one drops this node's
 * function and the non-root parent's function and options.
 */
#include "model/LumoAttribute.h"

#include "base/Lists.h"
#include "model/LumoFunction.h"
#include "model/LumoScale.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

namespace lumo {

// ---------------------------------------------------------------------------------------------
// TOptionValues

QString TOptionValues::Get(int idx) const {
    // A cell of 0 is an empty text, a cell below PoolBase is the single UTF-16 code unit itself,
    // and any other cell indexes this store's pool.
    const std::uint32_t cell = Cell(idx);
    if (cell == 0)
        return QString();
    if (cell < PoolBase)
        return QString(QChar(static_cast<char16_t>(cell)));
    return FPool[cell - PoolBase];
}

// For a single-character cell the view points into buf, so the view stays valid only while the
// caller's buf lives and is not reused.
QStringView TOptionValues::View(std::uint32_t cell, char16_t& buf) const {
    if (cell == 0)
        return QStringView();
    if (cell < PoolBase) {
        buf = static_cast<char16_t>(cell);
        return QStringView(&buf, 1);
    }
    return QStringView(FPool[cell - PoolBase]);
}

std::uint32_t TOptionValues::CellOf(const QString& value) {
    if (value.isEmpty())
        return 0;
    // A lone NUL character cannot be stored directly because cell 0 already means empty, so it
    // goes to the pool.
    if (value.size() == 1 && value[0].unicode() != 0)
        return value[0].unicode();
    // Longer texts are interned: equal texts share one pool cell, and pool entries stay until
    // Clear.
    const auto it = FPoolIndex.constFind(value);
    if (it != FPoolIndex.constEnd())
        return it.value();
    const auto cell = static_cast<std::uint32_t>(PoolBase + FPool.size());
    FPool.push_back(value);
    FPoolIndex.insert(value, cell);
    return cell;
}

std::uint32_t TOptionValues::CellOfChars(const char16_t* chars, int n) {
    if (n == 1 && chars[0] != 0)
        return chars[0];
    return CellOf(QString(reinterpret_cast<const QChar*>(chars), n));
}

// Bit v of the mask stands for value v, written as character 48 + v. Mask 0b101 becomes the
// two-character text of values 0 and 2, while a single bit gives a direct cell. The cell of each
// mask is cached, so a repeated result skips building the text.
std::uint32_t TOptionValues::CellOfMask(std::uint64_t AMask) {
    if (AMask == 0)
        return 0;
    const auto it = FMaskCells.constFind(AMask);
    if (it != FMaskCells.constEnd())
        return it.value();
    char16_t chars[64];
    int n = 0;
    for (int v = 0; v < 64; ++v)
        if ((AMask >> v) & 1U)
            chars[n++] = static_cast<char16_t>(48 + v);
    const std::uint32_t cell = CellOfChars(chars, n);
    FMaskCells.insert(AMask, cell);
    return cell;
}

// Writing an empty cell past the end does nothing, so undefined trailing options do not lengthen
// the store; any other cell extends it with empty cells.
void TOptionValues::SetCell(int idx, std::uint32_t cell) {
    if (idx < 0)
        return;
    if (idx >= Count()) {
        if (cell == 0)
            return;
        FCells.resize(static_cast<size_t>(idx) + 1, 0);
    }
    FCells[static_cast<size_t>(idx)] = cell;
}

// Unlike SetCell, this pads to idx + 1 even for an empty value.
void TOptionValues::Set(int idx, const QString& value) {
    if (idx < 0)
        return;
    Pad(idx + 1);
    FCells[static_cast<size_t>(idx)] = CellOf(value);
}

void TOptionValues::Insert(int idx, const QString& value) {
    // idx may equal Count, which appends.
    if (idx < 0 || idx > Count())
        return;
    const std::uint32_t cell = CellOf(value);
    FCells.insert(FCells.begin() + idx, cell);
}

void TOptionValues::Delete(int idx) {
    if (idx >= 0 && idx < Count())
        FCells.erase(FCells.begin() + idx);
}

void TOptionValues::Exchange(int i, int j) {
    // Padding makes both positions exist before the swap; ExchangeOption keeps the indices
    // non-negative.
    Pad(std::max(i, j) + 1);
    std::swap(FCells[static_cast<size_t>(i)], FCells[static_cast<size_t>(j)]);
}

void TOptionValues::Pad(int n) {
    if (n > Count())
        FCells.resize(static_cast<size_t>(n), 0);
}

void TOptionValues::Clear() {
    // The pool and the mask cache go with the cells, since pool cells have meaning only inside
    // this store.
    FCells.clear();
    FPool.clear();
    FPoolIndex.clear();
    FMaskCells.clear();
}

QStringList TOptionValues::Texts() const {
    QStringList list;
    list.reserve(Count());
    for (int i = 0; i < Count(); ++i)
        list << Get(i);
    return list;
}

// ---------------------------------------------------------------------------------------------
// Structure

TLumoAttribute::TLumoAttribute(const QString& AName, const QString& ADesc) {
    SetName(AName);
    SetDescription(ADesc);
}

TLumoAttribute::~TLumoAttribute() {
    Clear();
}

void TLumoAttribute::Clear() {
    FInputs.reset();
    FFunction.reset();
    FScale.reset();
    FOptions.Clear();
}

int TLumoAttribute::InpCount() const {
    return FInputs ? FInputs->Count() : 0;
}

TLumoAttribute* TLumoAttribute::Inputs(int idx) const {
    if (!FInputs)
        ListIndexError(idx);
    return FInputs->Objects(idx);
}

// Counts the ancestors, so a node without a parent is at level 0.
int TLumoAttribute::Level() const {
    int level = 0;
    for (const TLumoAttribute* p = FParent; p != nullptr; p = p->FParent)
        ++level;
    return level;
}

namespace {

void PreOrder(TLumoAttribute* att, const std::function<void(TLumoAttribute*)>& fn) {
    fn(att);
    for (int i = 0; i < att->InpCount(); ++i)
        PreOrder(att->Inputs(i), fn);
}

bool HasNextSibling(const TLumoAttribute* att) {
    const TLumoAttribute* p = att->Parent();
    return p != nullptr && p->InpIndex(att) < p->InpCount() - 1;
}

} // namespace

// Returns the next attribute on the same level in a pre-order walk of the whole tree, which may be
// a cousin under another parent; nullptr when none follows. The walk starts from the topmost
// ancestor and keeps visiting after the result is found, only ignoring further nodes.
TLumoAttribute* TLumoAttribute::Right() const {
    TLumoAttribute* top = const_cast<TLumoAttribute*>(this);
    while (top->FParent != nullptr)
        top = top->FParent;
    const int level = Level();
    bool passed = false;
    TLumoAttribute* result = nullptr;
    PreOrder(top, [&](TLumoAttribute* att) {
        if (result != nullptr)
            return;
        if (att == this)
            passed = true;
        else if (passed && att->Level() == level)
            result = att;
    });
    return result;
}

// Includes every ancestor up to the top and this attribute, each preceded by a backslash: for top
// R, child A and grandchild B, B gives \R\A\B.
QString TLumoAttribute::ParentPath() const {
    QString path;
    for (const TLumoAttribute* a = this; a != nullptr; a = a->FParent)
        path.prepend(u'\\' + a->Name());
    return path;
}

// Stops before the parentless top attribute, so the same B gives A/B and the top itself gives an
// empty text.
QString AttributePath(const TLumoAttribute* AAtt) {
    QStringList names;
    for (; AAtt != nullptr && AAtt->Parent() != nullptr; AAtt = AAtt->Parent())
        names.prepend(AAtt->Name());
    return names.join(u'/');
}

// The last code is '*' when this attribute has a following sibling, else '+'; each ancestor above
// level 1 prepends '|' or '%' by the same test. Example: a level 3 last child whose parent has a
// following sibling gives |+.
QString TLumoAttribute::TreeIndent() const {
    if (Level() <= 1)
        return QString();
    QString codes = HasNextSibling(this) ? QStringLiteral("*") : QStringLiteral("+");
    // Intermediate ancestors, innermost first while walking up; top-level ones add nothing.
    for (const TLumoAttribute* a = FParent; a != nullptr && a->Level() > 1; a = a->FParent)
        codes.prepend(HasNextSibling(a) ? u'|' : u'%');
    return codes;
}

int TLumoAttribute::InpIndex(const TLumoAttribute* AAtr) const {
    return FInputs ? FInputs->IndexOf(AAtr) : -1;
}

// True when AAtr is a strict ancestor, so that this attribute feeds it through the tree; false for
// this attribute itself and for null.
bool TLumoAttribute::Affects(const TLumoAttribute* AAtr) const {
    if (AAtr == nullptr)
        return false;
    for (const TLumoAttribute* p = FParent; p != nullptr; p = p->FParent)
        if (p == AAtr)
            return true;
    return false;
}

bool TLumoAttribute::Depends(const TLumoAttribute* AAtr) const {
    return AAtr != nullptr && AAtr->Affects(this);
}

// The input list is created on first use, and the child's parent pointer is set to this attribute.
void TLumoAttribute::AddAttribute(TLumoAttribute* AAtt) {
    if (AAtt == nullptr)
        return;
    if (!FInputs)
        FInputs = std::make_unique<TLumoAttributeList>(true, false, dupAccept);
    FInputs->Add(AAtt);
    AAtt->FParent = this;
}

void TLumoAttribute::InsertAttribute(int Idx, TLumoAttribute* AAtt) {
    if (AAtt == nullptr)
        return;
    if (!FInputs)
        FInputs = std::make_unique<TLumoAttributeList>(true, false, dupAccept);
    FInputs->Insert(Idx, AAtt);
    AAtt->FParent = this;
}

void TLumoAttribute::DeleteChildren() {
    // The function reads the inputs' values, so it is dropped together with them.
    FFunction.reset();
    FInputs.reset();
}

// Without any input list the index goes to ListIndexError. An emptied list is released, so
// InpCount and the creation on first use in AddAttribute behave as for a fresh attribute.
void TLumoAttribute::DeleteChild(int Idx) {
    if (!FInputs)
        ListIndexError(Idx);
    FInputs->Delete(Idx);
    if (FInputs->Count() == 0)
        FInputs.reset();
}

void TLumoAttribute::DeleteChild(TLumoAttribute* AAtt) {
    const int idx = InpIndex(AAtt);
    if (idx >= 0)
        DeleteChild(idx);
}

// Takes the child out of the list through PullOut and returns it, where DeleteChild deletes it.
TLumoAttribute* TLumoAttribute::RemoveChild(int Idx) {
    if (!FInputs)
        ListIndexError(Idx);
    auto* att = static_cast<TLumoAttribute*>(FInputs->PullOut(Idx));
    if (FInputs->Count() == 0)
        FInputs.reset();
    return att;
}

TLumoAttribute* TLumoAttribute::RemoveChild(TLumoAttribute* AAtt) {
    const int idx = InpIndex(AAtt);
    return idx >= 0 ? RemoveChild(idx) : nullptr;
}

TLumoAttribute* TLumoAttribute::ReplaceChild(int Idx, TLumoAttribute* AAtt) {
    if (!FInputs)
        ListIndexError(Idx);
    // A null replacement is a plain removal, which shortens the list.
    if (AAtt == nullptr)
        return RemoveChild(Idx);
    auto* old = static_cast<TLumoAttribute*>(FInputs->PullOut(Idx));
    FInputs->Insert(Idx, AAtt);
    AAtt->FParent = this;
    return old;
}

void TLumoAttribute::MoveChildUp(int Idx) {
    if (!FInputs || Idx < 1 || Idx >= FInputs->Count())
        return;
    FInputs->Exchange(Idx - 1, Idx);
}

void TLumoAttribute::MoveChildDown(int Idx) {
    if (!FInputs || Idx < 0 || Idx + 1 >= FInputs->Count())
        return;
    FInputs->Exchange(Idx + 1, Idx);
}

// Walks all descendants (not this attribute) in pre-order. An attribute is added at most once, and
// the children of one that fails ACond are still visited. A null ACond accepts every attribute.
void TLumoAttribute::CollectInputs(TLumoAttributeList& AList,
                                   const TAttributeCondition& ACond) const {
    AList.Clear();
    std::unordered_set<const TLumoAttribute*> added;
    std::function<void(TLumoAttribute*)> walk = [&](TLumoAttribute* att) {
        if (added.count(att) != 0)
            return;
        if (!ACond || ACond(att)) {
            AList.Add(att);
            added.insert(att);
        }
        for (int i = 0; i < att->InpCount(); ++i)
            walk(att->Inputs(i));
    };
    for (int i = 0; i < InpCount(); ++i)
        walk(Inputs(i));
}

void TLumoAttribute::CollectBasic(TLumoAttributeList& AList) const {
    CollectInputs(AList, [](const TLumoAttribute* a) { return a->IsBasic(); });
}

void TLumoAttribute::CollectNonLinkedBasic(TLumoAttributeList& AList) const {
    CollectInputs(AList,
                  [](const TLumoAttribute* a) { return a->IsBasic() && a->Link() == nullptr; });
}

void TLumoAttribute::CollectAggregate(TLumoAttributeList& AList) const {
    CollectInputs(AList, [](const TLumoAttribute* a) { return a->IsAggregate(); });
}

// ---------------------------------------------------------------------------------------------
// Scale and function

TLumoDiscreteScale* TLumoAttribute::DiscreteScale() const {
    return dynamic_cast<TLumoDiscreteScale*>(FScale.get());
}

void TLumoAttribute::SetScale(std::unique_ptr<TLumoScale> AScale) {
    FScale = std::move(AScale);
}

std::unique_ptr<TLumoScale> TLumoAttribute::TakeScale() {
    return std::move(FScale);
}

void TLumoAttribute::SetFunct(std::unique_ptr<TLumoFunction> AFunct) {
    FFunction = std::move(AFunct);
}

std::unique_ptr<TLumoFunction> TLumoAttribute::TakeFunct() {
    return std::move(FFunction);
}

// Replaces any existing function with a new one linked back to this attribute.
TLumoFunction* TLumoAttribute::CreateFunct() {
    auto f = std::make_unique<TLumoFunction>();
    f->SetAttribute(this);
    FFunction = std::move(f);
    return FFunction.get();
}

void TLumoAttribute::FreeFunctions() {
    FFunction.reset();
}

bool TLumoAttribute::AffectsFunction() const {
    return FFunction != nullptr || (FParent != nullptr && FParent->FFunction != nullptr);
}

// A function needs at least one input, and this attribute's scale and every input's scale must
// each have at least two values.
bool TLumoAttribute::CanCreateFunction() const {
    if (!FScale || FScale->Count() <= 1 || InpCount() == 0)
        return false;
    for (int i = 0; i < InpCount(); ++i) {
        const TLumoScale* s = Inputs(i)->Scale();
        if (s == nullptr || s->Count() <= 1)
            return false;
    }
    return true;
}

bool TLumoAttribute::CanUseWeights() const {
    if (!CanCreateFunction())
        return false;
    for (int i = 0; i < InpCount(); ++i)
        if (Inputs(i)->Scale()->Order() != ordAscending)
            return false;
    return true;
}

int TLumoAttribute::FunctionSize() const {
    if (!CanCreateFunction())
        return -1;
    // The rule count is the product of the input scale sizes; for example, 3, 4 and 5 values give
    // 60. The product is capped at INT_MAX instead of overflowing.
    long long size = 1;
    for (int i = 0; i < InpCount(); ++i) {
        size *= Inputs(i)->Scale()->Count();
        if (size >= INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(size);
}

TTableSize TLumoAttribute::TableSize() const {
    const int n = FunctionSize();
    if (n < 0)
        return tsNone;
    if (n <= SmallTableRules)
        return tsSmall;
    return n <= MaxTableRules ? tsLarge : tsTooLarge;
}

// ---------------------------------------------------------------------------------------------
// Option values

void TLumoAttribute::SetOptVal(int AOpt, const QString& AVal) {
    if (AOpt < 0)
        return;
    // An empty value past the end is not stored, which keeps the option store from growing.
    if (AOpt >= FOptions.Count() && AVal.isEmpty())
        return;
    FOptions.Set(AOpt, AVal);
}

// Only the first character counts, so a multi-value text gives its first value; a character
// outside the scale gives -1.
int TLumoAttribute::OptValue(int AOpt) const {
    if (!FScale)
        return -1;
    const std::uint32_t cell = FOptions.Cell(AOpt);
    if (cell == 0)
        return -1;
    char16_t buf = 0;
    const QStringView v = FOptions.View(cell, buf);
    const int value = CharValue(v[0]);
    return value >= 0 && value < FScale->Count() ? value : -1;
}

void TLumoAttribute::SetOptValue(int AOpt, int AVal) {
    if (!FScale || AVal < 0 || AVal >= FScale->Count())
        SetOptVal(AOpt, QString());
    else
        SetOptVal(AOpt, QString(ValueChar(AVal)));
}

TByteSet TLumoAttribute::OptValues(int AOpt) const {
    TByteSet set;
    // Without a scale, every possible value 0..255 is allowed.
    if (!FScale) {
        for (int v = 0; v < 256; ++v)
            set.Include(v);
        return set;
    }
    const int count = FScale->Count();
    char16_t buf = 0;
    const QStringView v = FOptions.View(FOptions.Cell(AOpt), buf);
    // An empty text or '*' means every value of the scale.
    if (v.isEmpty() || v == u"*") {
        for (int i = 0; i < count; ++i)
            set.Include(i);
        return set;
    }
    for (QChar ch : v) {
        const int value = CharValue(ch);
        if (value >= 0 && value < count)
            set.Include(value);
    }
    return set;
}

void TLumoAttribute::SetOptValues(int AOpt, const TByteSet& AVal) {
    // A set covering all 256 values, or any set without a scale, is stored as empty.
    if (!FScale || AVal.Count() == 256) {
        SetOptVal(AOpt, QString());
        return;
    }
    const int count = FScale->Count();
    // A set of exactly the scale's values is stored as '*'. Otherwise the characters are written
    // in ascending value order: {0, 2} of a 3-value scale gives ValueChar(0) followed by
    // ValueChar(2). An empty set is written as an empty text, which OptValues reads back as every
    // value.
    bool whole = AVal.Count() == count;
    for (int i = 0; whole && i < count; ++i)
        whole = AVal.Contains(i);
    if (whole && count > 0) {
        SetOptVal(AOpt, QStringLiteral("*"));
        return;
    }
    QString s;
    for (int v = 0; v < 256; ++v)
        if (AVal.Contains(v))
            s += ValueChar(v);
    SetOptVal(AOpt, s);
}

intarray TLumoAttribute::OptValueArray(int AOpt) const {
    return ByteSetToIntArray(OptValues(AOpt));
}

void TLumoAttribute::InsertOption(int Idx) {
    FOptions.Insert(Idx, QString());
}

void TLumoAttribute::DeleteOption(int Idx) {
    FOptions.Delete(Idx);
}

void TLumoAttribute::ExchangeOption(int FIdx, int TIdx) {
    if (FIdx < 0 || TIdx < 0)
        return;
    FOptions.Exchange(FIdx, TIdx);
}

namespace {

// Rewrites every option value through fn, which maps the characters of one value.
template <class Fn> void MapValues(TOptionValues& values, Fn fn) {
    // done maps each old cell to its new one, so each distinct stored text is mapped by fn only
    // once however many options share it; '*' is left as it is.
    QHash<std::uint32_t, std::uint32_t> done;
    for (int i = 0; i < values.Count(); ++i) {
        const std::uint32_t cell = values.Cell(i);
        if (cell == 0)
            continue;
        const auto it = done.constFind(cell);
        if (it != done.constEnd()) {
            values.SetCell(i, it.value());
            continue;
        }
        char16_t buf = 0;
        const QString text = values.View(cell, buf).toString();
        const std::uint32_t mapped = text == u"*" ? cell : values.CellOf(fn(text));
        done.insert(cell, mapped);
        values.SetCell(i, mapped);
    }
}

} // namespace

// Values at or above Idx move up by one: inserting at 1 turns values 0 and 2 into 0 and 3.
void TLumoAttribute::InsertScaleValue(int Idx) {
    MapValues(FOptions, [Idx](const QString& s) {
        QString out = s;
        for (QChar& ch : out) {
            const int v = CharValue(ch);
            if (v >= 0 && v >= Idx)
                ch = ValueChar(v + 1);
        }
        return out;
    });
}

// Value Idx disappears and higher values move down: deleting 1 turns 0, 1, 2 into 0, 1, and a text
// left empty becomes undefined.
void TLumoAttribute::DeleteScaleValue(int Idx) {
    MapValues(FOptions, [Idx](const QString& s) {
        QString out;
        for (QChar ch : s) {
            const int v = CharValue(ch);
            if (v < 0 || v < Idx)
                out += ch;
            else if (v > Idx)
                out += ValueChar(v - 1);
        }
        return out;
    });
}

// Value v becomes count - 1 - v: with 4 values, 0 and 1 become 3 and 2, and sorting then orders
// the characters as 2, 3.
void TLumoAttribute::ReverseScaleValues() {
    if (!FScale)
        return;
    const int count = FScale->Count();
    MapValues(FOptions, [count](const QString& s) {
        QString out = s;
        for (QChar& ch : out) {
            const int v = CharValue(ch);
            if (v >= 0 && v < count)
                ch = ValueChar(count - 1 - v);
        }
        std::sort(out.begin(), out.end());
        return out;
    });
}

void TLumoAttribute::RemoveScale() {
    FScale.reset();
    FFunction.reset();
    FOptions.Clear();
    // The parent's table reads this attribute's values: without a scale it cannot stay.
    if (FParent != nullptr && !FParent->IsRoot()) {
        FParent->FFunction.reset();
        FParent->FOptions.Clear();
    }
}

void TLumoAttribute::ChangeScale(const TLumoScale* AScale) {
    if (AScale == FScale.get())
        return;
    if (AScale == nullptr) {
        RemoveScale();
        return;
    }
    std::unique_ptr<TLumoScale> copy = TLumoDiscreteScale::CopyOf(AScale);
    // Tables made for a scale of another size or order cannot serve the new one.
    if (!FScale || !FScale->Compatible(copy.get())) {
        FFunction.reset();
        if (FParent != nullptr && !FParent->IsRoot()) {
            FParent->FFunction.reset();
            FParent->FOptions.Clear();
        }
    }
    // Values the new scale does not have are dropped; a value left without any is undefined.
    const int count = copy->Count();
    MapValues(FOptions, [count](const QString& s) {
        QString out;
        for (QChar ch : s)
            if (CharValue(ch) < count)
                out += ch;
        return out;
    });
    FScale = std::move(copy);
}

void TLumoAttribute::ReverseScale() {
    if (!FScale)
        return;
    FScale->Reverse();
    // Everything that names a value of this scale by its index follows the new order.
    if (FFunction)
        FFunction->ReverseClass();
    // The parent's function sees this attribute as its argument at index InpIndex(this), which is
    // reversed there.
    if (FParent != nullptr && FParent->FFunction)
        FParent->FFunction->ReverseAttr(FParent->InpIndex(this));
    ReverseScaleValues();
}

void TLumoAttribute::ExchangeScaleValues(int Idx1, int Idx2) {
    if (Idx1 == Idx2)
        return;
    MapValues(FOptions, [Idx1, Idx2](const QString& s) {
        QString out = s;
        for (QChar& ch : out) {
            const int v = CharValue(ch);
            if (v == Idx1)
                ch = ValueChar(Idx2);
            else if (v == Idx2)
                ch = ValueChar(Idx1);
        }
        std::sort(out.begin(), out.end());
        return out;
    });
}

// ---------------------------------------------------------------------------------------------
// Evaluation

namespace {

// Marks an attribute as being evaluated for the duration of a scope; a link cycle that slipped
// past the linking rule then ends instead of recursing for ever.
class TEvalGuard {
public:
    // FEntered is true only when the flag was clear, and only that guard clears it again. A nested
    // guard on the same attribute therefore leaves the flag set and reports Entered false.
    explicit TEvalGuard(bool& flag) : FFlag(flag), FEntered(!flag) { FFlag = true; }
    ~TEvalGuard() {
        if (FEntered)
            FFlag = false;
    }
    bool Entered() const { return FEntered; }
    TEvalGuard(const TEvalGuard&) = delete;
    TEvalGuard& operator=(const TEvalGuard&) = delete;

private:
    bool& FFlag;
    bool FEntered;
};

} // namespace

void TLumoAttribute::EvalOpt(int AOpt) {
    EvalRange(AOpt, AOpt + 1);
}

// Computes this attribute's own cells for options AFrom..ATo-1 from its inputs' current cells. It
// does not evaluate the inputs; EvaluateRange and EvalOpts do that first.
void TLumoAttribute::EvalRange(int AFrom, int ATo) {
    if (IsBasic()) {
        if (FLink == nullptr)
            return;
        for (int k = AFrom; k < ATo; ++k) {
            // Cells below 0x10000 are copied as they are. Other cells index FLink's own pool, so
            // their text is interned again in this store.
            const std::uint32_t cell = FLink->FOptions.Cell(k);
            if (cell < 0x10000)
                FOptions.SetCell(k, cell);
            else
                SetOptVal(k, FLink->OptVal(k));
        }
        return;
    }
    // An aggregate without a scale or a function leaves every option in the range undefined.
    if (!FScale || !FFunction) {
        for (int k = AFrom; k < ATo; ++k)
            FOptions.SetCell(k, 0);
        return;
    }
    const int n = InpCount();
    // Per-argument scratch on the stack for the usual few inputs.
    constexpr int SmallArgs = 16;
    const TOptionValues* smallInputs[SmallArgs];
    QStringView smallViews[SmallArgs];
    char16_t smallBufs[SmallArgs];
    std::vector<const TOptionValues*> bigInputs;
    std::vector<QStringView> bigViews;
    std::vector<char16_t> bigBufs;
    const TOptionValues** inputs = smallInputs;
    QStringView* views = smallViews;
    char16_t* bufs = smallBufs;
    if (n > SmallArgs) {
        bigInputs.resize(static_cast<size_t>(n));
        bigViews.resize(static_cast<size_t>(n));
        bigBufs.resize(static_cast<size_t>(n));
        inputs = bigInputs.data();
        views = bigViews.data();
        bufs = bigBufs.data();
    }
    for (int i = 0; i < n; ++i)
        inputs[i] = &static_cast<TLumoAttribute*>(FInputs->Items(i))->FOptions;
    const int c = FFunction->ScaleCount();
    for (int k = AFrom; k < ATo; ++k) {
        // Each argument has its own buf slot because a single-character view points into it.
        for (int i = 0; i < n; ++i)
            views[i] = inputs[i]->View(inputs[i]->Cell(k), bufs[i]);
        TValueBits result;
        int low = 0, high = 0;
        if (FFunction->EvaluateCrisp(views, n, low, high) >= 0) {
            // One rule: its interval, or undefined when that is the whole scale.
            if (low == high && low >= 0 && low < 256 && c > 1) {
                FOptions.SetCell(k, static_cast<std::uint32_t>(48 + low));
                continue;
            }
            // A wider interval is kept unless it covers the whole scale.
            result.IncludeRange(low, high);
            if (result.Covers(c)) {
                FOptions.SetCell(k, 0);
                continue;
            }
        } else if (FFunction->EvaluateSet(views, n, result)) {
            FOptions.SetCell(k, 0);
            continue;
        }
        // Results that use only values below 64 go through the cached mask cells; larger values
        // build the text from characters 48 + v.
        if ((result.W[1] | result.W[2] | result.W[3]) == 0) {
            FOptions.SetCell(k, FOptions.CellOfMask(result.W[0]));
            continue;
        }
        char16_t chars[256];
        int count = 0;
        for (int v = 0; v < 256; ++v)
            if (result.Contains(v))
                chars[count++] = static_cast<char16_t>(48 + v);
        FOptions.SetCell(k, FOptions.CellOfChars(chars, count));
    }
}

void TLumoAttribute::EvalOpts(int AOpt) {
    // Evaluates a single option depth-first: first the linked attribute of a basic one, then each
    // input, then this attribute. The guard ends a cycle at the attribute already being evaluated.
    TEvalGuard guard(FEvaluating);
    if (!guard.Entered())
        return;
    if (FLink != nullptr && IsBasic())
        FLink->EvalOpts(AOpt);
    for (int i = 0; i < InpCount(); ++i)
        Inputs(i)->EvalOpts(AOpt);
    EvalOpt(AOpt);
}

void TLumoAttribute::Evaluate(int OptCount) {
    EvaluateRange(0, OptCount);
}

void TLumoAttribute::EvaluateRange(int AFrom, int ATo) {
    TEvalGuard guard(FEvaluating);
    if (!guard.Entered())
        return;
    if (FLink != nullptr && IsBasic())
        FLink->EvaluateRange(AFrom, ATo);
    for (int i = 0; i < InpCount(); ++i)
        Inputs(i)->EvaluateRange(AFrom, ATo);
    // Padding makes the store reach ATo even when the trailing results are undefined, since
    // SetCell does not extend the store for empty cells.
    FOptions.Pad(ATo);
    // A negative AFrom is clamped to 0.
    EvalRange(std::max(AFrom, 0), ATo);
}

void TLumoAttribute::ClearOptions() {
    FOptions.Clear();
}

void TLumoAttribute::GetOptVector(int AOpt, TStrList& AList) const {
    AList.Clear();
    // The first entry is this attribute's own value.
    AList.AddObject(OptVal(AOpt), const_cast<TLumoAttribute*>(this));
    std::unordered_set<const TLumoAttribute*> onPath;
    std::function<void(const TLumoAttribute*)> walk = [&](const TLumoAttribute* att) {
        // onPath holds the attributes on the current path, so a cycle through links stops. The
        // Contains check adds each leaf at most once, including this attribute when it is basic
        // and unlinked.
        if (!onPath.insert(att).second)
            return;
        // Aggregates and linked attributes contribute no entry of their own; the walk passes on to
        // their inputs or to the link.
        if (att->IsAggregate()) {
            for (int i = 0; i < att->InpCount(); ++i)
                walk(att->Inputs(i));
        } else if (att->Link() != nullptr) {
            walk(att->Link());
        } else if (!AList.Contains(att)) {
            AList.AddObject(att->OptVal(AOpt), const_cast<TLumoAttribute*>(att));
        }
        onPath.erase(att);
    };
    walk(this);
}

void TLumoAttribute::SetOptVector(int AOpt, const TStrList& AList) {
    // Writes each text back to the attribute attached to it; entries whose object is not an
    // attribute are skipped.
    for (int i = 0; i < AList.Count(); ++i)
        if (auto* att = dynamic_cast<TLumoAttribute*>(AList.Objects(i)))
            att->SetOptVal(AOpt, AList.Strings(i));
}

void TLumoAttribute::Sensitivity(int AOpt, TStrList& AVal, TStrList& ALow, TStrList& AHigh) {
    // For each leaf from GetOptVector, tries one step below its lowest current value and one step
    // above its highest. It records this attribute's resulting value ('*' when undefined) and
    // leaves the text empty where no step exists. Entry 0 of ALow and AHigh belongs to this
    // attribute and stays empty. Example: a leaf at value 2 of a 4-value scale is tried at 1 and
    // at 3.
    GetOptVector(AOpt, AVal);
    ALow.Clear();
    AHigh.Clear();
    ALow.Add(QString());
    AHigh.Add(QString());
    // Moves basic attribute b one step to value v, evaluates and takes this attribute's value.
    auto tryValue = [&](TLumoAttribute* b, int i, int v) {
        b->SetOptValue(AOpt, v);
        EvalOpts(AOpt);
        const QString result = OptVal(AOpt);
        // Only the leaf and this attribute are reset after each try. The full restore and
        // re-evaluation at the end, or on an exception before rethrowing, also resets the
        // intermediate aggregates.
        b->SetOptVal(AOpt, AVal.Strings(i));
        SetOptVal(AOpt, AVal.Strings(0));
        return result.isEmpty() ? QStringLiteral("*") : result;
    };
    try {
        for (int i = 1; i < AVal.Count(); ++i) {
            ALow.Add(QString());
            AHigh.Add(QString());
            auto* b = static_cast<TLumoAttribute*>(AVal.Objects(i));
            if (b->Scale() == nullptr)
                continue;
            const intarray members = b->OptValueArray(AOpt);
            const int lo = members.empty() ? -1 : members.front();
            const int hi = members.empty() ? -1 : members.back();
            // lo > 0 and hi below the top value keep each step inside the scale.
            if (lo > 0)
                ALow.SetStrings(i, tryValue(b, i, lo - 1));
            if (hi < b->Scale()->Count() - 1)
                AHigh.SetStrings(i, tryValue(b, i, hi + 1));
        }
    } catch (...) {
        SetOptVector(AOpt, AVal);
        EvalOpts(AOpt);
        throw;
    }
    SetOptVector(AOpt, AVal);
    EvalOpts(AOpt);
}

} // namespace lumo
