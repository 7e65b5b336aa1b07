// Analyses of a decision function that do not change it: influence of the arguments, the status
// report, compact rules, actual orders and symmetry.

#include "model/LumoFunction.h"

#include "base/Lists.h"

namespace lumo {

// ---------------------------------------------------------------------------------------------
// Influence, status report, compact rules, actual orders and symmetry. Placeholders that give
// the neutral answer until these analyses are written.

bool TLumoFunction::ArgAffects(int) const {
    return true;
}

bool TLumoFunction::ArgValuePairEqual(int, int, int) const {
    return false;
}

void TLumoFunction::FunctionStatusReport(TStrList& ARpt) const {
    ARpt.Clear();
}

void TLumoFunction::ComplexRules(const TLumoFunction*, int, TStrList& AList, const TLumoSettings*) {
    AList.Clear();
}

TActualScaleOrder TLumoFunction::ArgActualOrder(int) const {
    return asoConstant;
}

bool TLumoFunction::IsActuallyMonotone() const {
    return true;
}

bool TLumoFunction::ArgIsSymmetricWith(int i, int j) const {
    return i == j;
}

bool TLumoFunction::ArgIsSymmetric(int i) const {
    for (int j = 0; j < ArgCount(); ++j)
        if (!ArgIsSymmetricWith(i, j))
            return false;
    return true;
}

bool TLumoFunction::IsSymmetric() const {
    for (int i = 0; i < ArgCount(); ++i)
        if (!ArgIsSymmetric(i))
            return false;
    return true;
}

double TLumoFunction::ArgSymmetricity(int a) const {
    if (ArgCount() <= 1)
        return 1.0;
    int n = 0;
    for (int j = 0; j < ArgCount(); ++j)
        if (j != a && ArgIsSymmetricWith(a, j))
            ++n;
    return static_cast<double>(n) / (ArgCount() - 1);
}

} // namespace lumo
