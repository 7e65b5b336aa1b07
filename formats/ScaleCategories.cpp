/*
 * Resets the scale's background bounds to their defaults, then takes the good and bad thresholds
 * from the marks chosen by the scale's order, setting each only where that mark is not -1.
 */
#include "formats/ScaleCategories.h"

#include "model/LumoScale.h"

namespace lumo {

void SetCategoryBounds(TLumoScale& AScale, const TCategoryMarks& AMarks) {
    AScale.SetBGLow(TLumoScale::DefaultBGLow);
    AScale.SetBGHigh(TLumoScale::DefaultBGHigh);
    const bool descending = AScale.Order() == ordDescending;
    const int good = descending ? AMarks.LastGood : AMarks.FirstGood;
    const int bad = descending ? AMarks.FirstBad : AMarks.LastBad;
    if (good >= 0)
        AScale.SetGoodValue(good);
    if (bad >= 0)
        AScale.SetBadValue(bad);
}

} // namespace lumo
