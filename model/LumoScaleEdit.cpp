/*
 * Implements the scale editor: a working copy of an attribute's scale, plus copies of its own and
 * its parent's functions, which each value operation changes together and only Apply hands to the
 * attribute. Value operations run inside WithWorkingScale. It swaps the working scale into the
 * attribute for the step and swaps it back afterwards, also when the step throws, so between calls
 * the attribute keeps its original scale. The option values are changed in place, and the
 * destructor restores them from the backup unless Apply has run.
 */
#include "model/LumoScaleEdit.h"

#include "model/LumoAttribute.h"
#include "model/LumoFunction.h"
#include "model/LumoModel.h"
#include "model/LumoStr.h"

#include <algorithm>

namespace lumo {

namespace {

// None stays none; otherwise the result is a new function carrying the source's name, description
// and function contents.
std::unique_ptr<TLumoFunction> CopyFunction(const TLumoFunction* AFunct) {
    if (AFunct == nullptr)
        return nullptr;
    auto copy = std::make_unique<TLumoFunction>();
    copy->AssignObject(AFunct);
    copy->AssignFunction(AFunct);
    return copy;
}

} // namespace

TLumoScaleEdit::TLumoScaleEdit(TLumoAttribute* AAttribute)
    : FAttribute(AAttribute), FScale(std::make_unique<TLumoDiscreteScale>()),
      FBkpScale(AAttribute->Scale()) {
    // AssignScale appends the source's values to the newly made, empty working copy. Without a
    // scale, the one value added gives a one-value scale with default thresholds, so nothing is
    // bad or good.
    if (FBkpScale != nullptr) {
        FScale->AssignObject(FBkpScale);
        FScale->AssignScale(FBkpScale);
    } else {
        FScale->AddValue(LumoStr::NewScaleValue());
    }
    FFunct = CopyFunction(AAttribute->Funct());
    if (const TLumoAttribute* parent = AAttribute->Parent())
        FParentFunct = CopyFunction(parent->Funct());
    // Kept as texts so the destructor can rebuild the option values when the edit is dropped.
    FBkpOptions = AAttribute->Options().Texts();
}

TLumoScaleEdit::~TLumoScaleEdit() {
    if (!Active())
        return;
    // Not applied: the option values go back to what they were.
    TOptionValues& options = FAttribute->Options();
    // Cleared, padded to the backed-up count and refilled entry by entry, so the count also
    // returns to what it was.
    options.Clear();
    options.Pad(static_cast<int>(FBkpOptions.size()));
    for (int k = 0; k < FBkpOptions.size(); ++k)
        options.Set(k, FBkpOptions[k]);
}

template <class Step> void TLumoScaleEdit::WithWorkingScale(Step AStep) {
    // The reference is taken before FScale is moved out; the object stays alive inside the
    // attribute, so AStep can use it.
    TLumoDiscreteScale& scale = *FScale;
    std::unique_ptr<TLumoScale> own = FAttribute->TakeScale();
    FAttribute->SetScale(std::move(FScale));
    // Whatever happens in the step, each scale goes back to its holder.
    struct TRestore {
        TLumoScaleEdit* Edit;
        std::unique_ptr<TLumoScale>& Own;
        // Runs on a normal return and when AStep throws, so the attribute never keeps the working
        // copy and FScale never stays empty. The static_cast holds only while the attribute still
        // has the scale installed above.
        ~TRestore() {
            Edit->FScale.reset(
                static_cast<TLumoDiscreteScale*>(Edit->FAttribute->TakeScale().release()));
            Edit->FAttribute->SetScale(std::move(Own));
        }
    } restore{this, own};
    AStep(scale);
}

int TLumoScaleEdit::ParentArg() const {
    const TLumoAttribute* parent = FAttribute->Parent();
    return parent != nullptr ? parent->InpIndex(FAttribute) : -1;
}

void TLumoScaleEdit::InsertValue(int AIdx, const QString& AName) {
    // Checked on the working copy before anything is swapped; AIdx equal to Count appends.
    if (AIdx < 0 || AIdx > FScale->Count())
        ListIndexError(AIdx);
    WithWorkingScale([&](TLumoDiscreteScale& AScale) {
        // The parent's table grows first: the only step that can refuse (a table too large),
        // and it refuses before anything has changed.
        if (FParentFunct != nullptr)
            FParentFunct->InsertArgValue(ParentArg(), AIdx);
        AScale.InsertValue(AIdx, AName);
        FAttribute->InsertScaleValue(AIdx);
        if (FFunct != nullptr)
            FFunct->InsertFunctionValue(AIdx);
    });
}

bool TLumoScaleEdit::CanDeleteValue(int AIdx) const {
    // Count > 2 keeps at least two values: with three values one may go, with two none may.
    return AIdx >= 0 && AIdx < FScale->Count() && FScale->Count() > 2;
}

bool TLumoScaleEdit::DeleteValue(int AIdx) {
    if (!CanDeleteValue(AIdx))
        return false;
    WithWorkingScale([&](TLumoDiscreteScale& AScale) {
        if (FParentFunct != nullptr)
            FParentFunct->DeleteArgValue(ParentArg(), AIdx);
        AScale.DeleteValue(AIdx);
        FAttribute->DeleteScaleValue(AIdx);
        if (FFunct != nullptr)
            FFunct->DeleteFunctionValue(AIdx);
    });
    return true;
}

bool TLumoScaleEdit::MoveValueUp(int AIdx) {
    if (AIdx <= 0 || AIdx >= FScale->Count())
        return false;
    // Moving AIdx up is the same exchange as moving AIdx - 1 down: AIdx 2 exchanges values 1 and
    // 2.
    return MoveValueDown(AIdx - 1);
}

bool TLumoScaleEdit::MoveValueDown(int AIdx) {
    if (AIdx < 0 || AIdx >= FScale->Count() - 1)
        return false;
    WithWorkingScale([&](TLumoDiscreteScale& AScale) {
        // The value objects change places; the thresholds stay, so the categories stay with
        // the positions.
        AScale.MoveDown(AIdx);
        FAttribute->ExchangeScaleValues(AIdx, AIdx + 1);
        if (FFunct != nullptr)
            FFunct->ExchangeFunctionValues(AIdx, AIdx + 1);
        if (FParentFunct != nullptr)
            FParentFunct->ExchangeArgValues(ParentArg(), AIdx, AIdx + 1);
    });
    return true;
}

void TLumoScaleEdit::SetOrder(TLumoOrder AOrder) {
    FScale->SetOrder(AOrder);
    // No value changes position, so this runs without WithWorkingScale. DefaultCategory comes
    // after the order is set because it picks the thresholds by IsOrdered; ordNone gets the
    // extreme defaults.
    for (TLumoFunction* f : {FFunct.get(), FParentFunct.get()})
        if (f != nullptr)
            f->AffectsWeights();
    FScale->DefaultCategory();
}

void TLumoScaleEdit::MarkBad(int AIdx) {
    // The index itself becomes the threshold: ascending, MarkBad(2) makes values 0 to 2 bad.
    if (FScale->IsOrdered())
        FScale->SetBadValue(AIdx);
}

void TLumoScaleEdit::MarkGood(int AIdx) {
    if (FScale->IsOrdered())
        FScale->SetGoodValue(AIdx);
}

void TLumoScaleEdit::MarkNeutral(int AIdx) {
    if (!FScale->IsOrdered())
        return;
    // Example: ascending, five values, Bad 2 and Good 3. MarkNeutral(2) lowers Bad to 1.5, leaving
    // 0 and 1 bad; Good stays 3 because 2.5 is below it. The min and max only ever shrink the
    // groups.
    const double below = AIdx - 0.5;
    const double above = AIdx + 0.5;
    if (FScale->Order() == ordAscending) {
        FScale->SetBadValue(std::min(FScale->Bad(), below));
        FScale->SetGoodValue(std::max(FScale->Good(), above));
    } else {
        FScale->SetBadValue(std::max(FScale->Bad(), above));
        FScale->SetGoodValue(std::min(FScale->Good(), below));
    }
}

void TLumoScaleEdit::Apply(TLumoModel& AModel, bool AMakeDefault) {
    if (!Active())
        return;
    TLumoDiscreteScale* scale = FScale.get();
    // The raw pointer is taken before FScale moves into the attribute; it names the same object
    // afterwards. Without AMakeDefault, a model default that names the scale the attribute is
    // about to replace is cleared.
    if (AMakeDefault)
        AModel.SetDefaultScale(scale);
    else if (FBkpScale != nullptr && AModel.DefaultScale() == FBkpScale)
        AModel.SetDefaultScale(nullptr);
    // Moving FScale out makes Active false, so the destructor no longer restores the option
    // values.
    FAttribute->SetScale(std::move(FScale));
    FBkpScale = nullptr;
    FAttribute->SetFunct(std::move(FFunct));
    if (TLumoFunction* f = FAttribute->Funct())
        f->UpdateFunction(false);
    if (TLumoAttribute* parent = FAttribute->Parent()) {
        // The parent's function becomes the copy, which is none when the parent had no function
        // when the edit began.
        parent->SetFunct(std::move(FParentFunct));
        if (TLumoFunction* f = parent->Funct())
            f->UpdateFunction(false);
    }
}

} // namespace lumo
