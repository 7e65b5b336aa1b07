#include "formats/AttributeNameIndex.h"

#include "model/LumoAttribute.h"

#include <algorithm>

namespace lumo {

void TAttributeNameIndex::Added(TLumoAttribute* AAtt) {
    TLumoAttribute* parent = AAtt->Parent();
    FPlace.insert(AAtt, parent->InpCount() - 1);
    // Its first input makes a recorded parent an aggregate attribute.
    if (parent->InpCount() == 1 && FPlace.contains(parent)) {
        auto it = FBasic.find(parent->Name());
        if (it != FBasic.end())
            it->erase(std::remove(it->begin(), it->end(), parent), it->end());
    }
    auto first = FFirst.find(AAtt->Name());
    if (first == FFirst.end())
        FFirst.insert(AAtt->Name(), AAtt);
    else if (Precedes(AAtt, *first))
        *first = AAtt;
    // A new attribute usually comes last in pre-order; otherwise it moves ahead of those after it.
    std::vector<TLumoAttribute*>& basic = FBasic[AAtt->Name()];
    auto at = basic.end();
    while (at != basic.begin() && Precedes(AAtt, *(at - 1)))
        --at;
    basic.insert(at, AAtt);
}

TLumoAttribute* TAttributeNameIndex::First(const QString& AName) const {
    return FFirst.value(AName, nullptr);
}

TLumoAttribute* TAttributeNameIndex::Basic(const QString& AName, int AOccurrence) const {
    const auto it = FBasic.constFind(AName);
    if (it == FBasic.constEnd() || AOccurrence < 0 || AOccurrence >= static_cast<int>(it->size()))
        return nullptr;
    return (*it)[static_cast<size_t>(AOccurrence)];
}

bool TAttributeNameIndex::Precedes(const TLumoAttribute* A, const TLumoAttribute* B) const {
    // The two paths from the root, compared from the top: the first inputs in which they part
    // decide; an ancestor comes before its descendants.
    auto path = [](const TLumoAttribute* att) {
        std::vector<const TLumoAttribute*> up;
        for (; att->Parent() != nullptr; att = att->Parent())
            up.push_back(att);
        return up;
    };
    const std::vector<const TLumoAttribute*> a = path(A);
    const std::vector<const TLumoAttribute*> b = path(B);
    auto ia = a.rbegin();
    auto ib = b.rbegin();
    for (; ia != a.rend() && ib != b.rend(); ++ia, ++ib)
        if (*ia != *ib)
            return FPlace.value(*ia) < FPlace.value(*ib);
    return ia == a.rend() && ib != b.rend();
}

} // namespace lumo
