#pragma once
// Rebuilding a scale's bad and good values from per-value marks, for the readers of formats that
// mark each value instead of storing the scale's thresholds.

namespace lumo {

class TLumoScale;

/// The values a file marked bad and good (-1 when none was).
struct TCategoryMarks {
    int FirstBad = -1;
    int LastBad = -1;
    int FirstGood = -1;
    int LastGood = -1;
};

/// Sets the scale's thresholds so that the marked values are bad and good. The thresholds sit at
/// the marked value nearest the middle of the scale: on an ascending scale at the last bad and
/// the first good value, on a descending scale (where the worse values have the higher indices)
/// at the first bad and the last good value. Without marks nothing is bad or good.
void SetCategoryBounds(TLumoScale& AScale, const TCategoryMarks& AMarks);

} // namespace lumo
