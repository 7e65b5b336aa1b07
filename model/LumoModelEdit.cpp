// The tree editing operations of TLumoModel: adding, deleting, copying, moving and joining
// attributes. Each leaves the model consistent: a function whose table no longer fits its inputs
// is freed, a function whose inputs only change places follows them, and no attribute keeps a link
// to an attribute that is gone. The caller marks the change with Modify.

#include "model/LumoModel.h"

#include "model/LumoModelFile.h"
#include "model/LumoStr.h"

namespace lumo {

TLumoAttribute* TLumoModel::AddNewAttribute(TLumoAttribute* AParent) {
    if (AParent == nullptr)
        return nullptr;
    auto att = std::make_unique<TLumoAttribute>(LumoStr::NewAttributeName());
    if (const TLumoDiscreteScale* def = DefaultScale())
        att->SetScale(TLumoDiscreteScale::CopyOf(def));
    // A new input changes the parent's table: the old one no longer fits.
    AParent->FreeFunctions();
    TLumoAttribute* added = att.get();
    AParent->AddAttribute(std::move(att));
    return added;
}

void TLumoModel::DeleteAttribute(TLumoAttribute* AAtt) {
    if (AAtt == nullptr || AAtt->Parent() == nullptr)
        return;
    TLumoAttribute* parent = AAtt->Parent();
    ForgetLinksInto(AAtt, true);
    parent->FreeFunctions();
    parent->DeleteChild(AAtt);
}

void TLumoModel::DeleteInputs(TLumoAttribute* AAtt) {
    if (AAtt == nullptr || AAtt->IsBasic())
        return;
    for (int i = 0; i < AAtt->InpCount(); ++i)
        ForgetLinksInto(AAtt->Inputs(i), true);
    AAtt->DeleteChildren();
}

TLumoAttribute* TLumoModel::PasteSubtree(TLumoAttribute* AParent, const TLumoAttribute* ASource) {
    if (AParent == nullptr || ASource == nullptr)
        return nullptr;
    // The copy is made first, so that a failure leaves the model as it was.
    std::unique_ptr<TLumoAttribute> copy = CloneSubtree(*this, ASource);
    if (!copy)
        return nullptr;
    AParent->FreeFunctions();
    TLumoAttribute* pasted = copy.get();
    AParent->AddAttribute(std::move(copy));
    return pasted;
}

TLumoAttribute* TLumoModel::DuplicateSubtree(const TLumoAttribute* AAtt) {
    return PasteSubtree(FRoot.get(), AAtt);
}

bool TLumoModel::MoveAttributeUp(TLumoAttribute* AAtt) {
    TLumoAttribute* parent = AAtt != nullptr ? AAtt->Parent() : nullptr;
    const int idx = parent != nullptr ? parent->InpIndex(AAtt) : -1;
    if (idx < 1)
        return false;
    // The function first: it checks its arguments before it changes anything.
    if (TLumoFunction* f = parent->Funct())
        f->ExchangeArgs(idx + 1, idx);
    parent->MoveChildUp(idx);
    return true;
}

bool TLumoModel::MoveAttributeDown(TLumoAttribute* AAtt) {
    TLumoAttribute* parent = AAtt != nullptr ? AAtt->Parent() : nullptr;
    const int idx = parent != nullptr ? parent->InpIndex(AAtt) : -1;
    if (idx < 0 || idx >= parent->InpCount() - 1)
        return false;
    if (TLumoFunction* f = parent->Funct())
        f->ExchangeArgs(idx + 1, idx + 2);
    parent->MoveChildDown(idx);
    return true;
}

bool TLumoModel::CanJoinAttributes(const TLumoAttribute* Antec, const TLumoAttribute* Desc) const {
    if (Antec == nullptr || Desc == nullptr || Antec->InpCount() != 1 || Antec->Inputs(0) != Desc)
        return false;
    const TLumoAttribute* parent = Antec->Parent();
    if (parent == nullptr || parent->InpIndex(Antec) < 0)
        return false;
    // The joined attribute keeps Desc's scale, or takes Antec's: in Antec's place it must fit.
    return Antec->Scale() == nullptr || Desc->Scale() == nullptr ||
           Antec->Scale()->Compatible(Desc->Scale());
}

TLumoAttribute* TLumoModel::JoinAttributes(TLumoAttribute* Antec, TLumoAttribute* Desc) {
    if (Antec == nullptr || Desc == nullptr || Antec->InpCount() != 1 || Antec->Inputs(0) != Desc)
        return nullptr;
    TLumoAttribute* parent = Antec->Parent();
    const int idx = parent != nullptr ? parent->InpIndex(Antec) : -1;
    if (idx < 0)
        return nullptr;
    // The parent's function reads this argument on Antec's scale; a scale that differs breaks it.
    const TLumoScale* before = Antec->Scale();
    const bool fits =
        before == nullptr || Desc->Scale() == nullptr || before->Compatible(Desc->Scale());
    // Links to Antec would dangle; links into Desc's subtree stay valid.
    ForgetLinksInto(Antec, false);
    Antec->RemoveChild(0);
    std::unique_ptr<TLumoAttribute> old(parent->ReplaceChild(idx, Desc));
    if (Desc->Name().isEmpty()) {
        Desc->SetName(Antec->Name());
        Desc->SetDescription(Antec->Description());
    }
    if (Desc->Scale() == nullptr)
        Desc->SetScale(Antec->TakeScale());
    if (!fits)
        parent->FreeFunctions();
    return Desc; // old (Antec) is freed with its function and any scale left
}

bool TLumoModel::CanMoveAttribute(const TLumoAttribute* AAtt, const TLumoAttribute* ATarget) const {
    if (AAtt == nullptr || AAtt->Parent() == nullptr)
        return false;
    if (ATarget == nullptr || ATarget == FRoot.get())
        return true;
    if (ATarget == AAtt || AAtt->Depends(ATarget))
        return false;
    // A drop on the own parent means joining the two; otherwise it would change nothing.
    if (ATarget == AAtt->Parent())
        return CanJoinAttributes(ATarget, AAtt);
    return true;
}

std::vector<TLumoAttribute*> TLumoModel::FunctionsFreedByMove(const TLumoAttribute* AAtt,
                                                              TLumoAttribute* ATarget) const {
    std::vector<TLumoAttribute*> freed;
    if (!CanMoveAttribute(AAtt, ATarget))
        return freed;
    if (ATarget == FRoot.get())
        ATarget = nullptr;
    if (ATarget != nullptr && ATarget->Funct() != nullptr)
        freed.push_back(ATarget);
    TLumoAttribute* parent = AAtt->Parent();
    if (parent != ATarget && parent->Funct() != nullptr)
        freed.push_back(parent);
    return freed;
}

TLumoAttribute* TLumoModel::MoveAttribute(TLumoAttribute* AAtt, TLumoAttribute* ATarget) {
    if (!CanMoveAttribute(AAtt, ATarget))
        return nullptr;
    if (ATarget == FRoot.get())
        ATarget = nullptr;
    TLumoAttribute* parent = AAtt->Parent();
    // The parent's function goes with the parent.
    if (ATarget == parent)
        return JoinAttributes(parent, AAtt);
    // Both tables lose or gain an input.
    if (ATarget != nullptr)
        ATarget->FreeFunctions();
    parent->FreeFunctions();
    parent->RemoveChild(AAtt);
    (ATarget != nullptr ? ATarget : FRoot.get())->AddAttribute(AAtt);
    return AAtt;
}

void TLumoModel::ForgetLinksInto(const TLumoAttribute* AAtt, bool AWithInputs) {
    ForEachAttribute([&](TLumoAttribute* att) {
        const TLumoAttribute* link = att->Link();
        if (link != nullptr && (link == AAtt || (AWithInputs && link->Affects(AAtt))))
            att->SetLink(nullptr);
    });
}

} // namespace lumo
