#pragma once
// Small fixed models for the fuzz targets of the exchange texts.

#include "model/LumoMod.h"

#include <initializer_list>
#include <memory>

namespace lumo::fuzz {

inline TLumoAttribute* AddNamed(TLumoAttribute* parent, const char* name,
                                std::initializer_list<const char*> values) {
    auto* att = new TLumoAttribute(QString::fromUtf8(name));
    auto scale = std::make_unique<TLumoDiscreteScale>();
    for (const char* v : values)
        scale->AddValue(QString::fromUtf8(v));
    att->SetScale(std::move(scale));
    if (parent != nullptr)
        parent->AddAttribute(att);
    return att;
}

/// Ocena (5 values) over Cena (2), Kakovost (3, one named "1") and Rok (4); its function has a few
/// entered rules. (No value is named "+" or "-": in a text of entered rules only such a value would
/// be taken for the entered mark.)
inline std::unique_ptr<TLumoAttribute> FunctionTree() {
    std::unique_ptr<TLumoAttribute> y(
        AddNamed(nullptr, "Ocena", {"slabo", "srednje", "dobro", "odlično", "izvrstno"}));
    AddNamed(y.get(), "Cena", {"nizka", "visoka"});
    AddNamed(y.get(), "Kakovost", {"slaba", "1", "dobra"});
    AddNamed(y.get(), "Rok", {"a", "b", "c", "d"});
    TLumoFunction* f = y->CreateFunct();
    f->SetRuleValue(0, TRuleValue{0, 0, true});
    f->SetRuleValue(5, TRuleValue{1, 3, true});
    f->SetRuleValue(23, TRuleValue{4, 4, true});
    return y;
}

/// Avto over Cena and Tehnika (over Varnost and Udobje), with a link-free tree and no options.
inline std::unique_ptr<TLumoModel> OptionModel() {
    auto m = std::make_unique<TLumoModel>();
    TLumoAttribute* avto = AddNamed(m->Root(), "Avto", {"slab", "dober", "odličen"});
    AddNamed(avto, "Cena", {"visoka", "srednja", "nizka"});
    TLumoAttribute* teh = AddNamed(avto, "Tehnika", {"slaba", "dobra"});
    AddNamed(teh, "Varnost", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"});
    AddNamed(teh, "Udobje", {"ne", "da"});
    TLumoFunction* ft = teh->CreateFunct();
    for (int r = 0; r < ft->Count(); ++r)
        ft->SetRuleValue(r, TRuleValue{r % 2, r % 2, true});
    TLumoFunction* fa = avto->CreateFunct();
    for (int r = 0; r < fa->Count(); ++r)
        fa->SetRuleValue(r, TRuleValue{r / 2, r / 2, true});
    return m;
}

} // namespace lumo::fuzz
