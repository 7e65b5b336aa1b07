#pragma once
// The option history of a model window: the options after each recorded option change, with
// where the cursor stood in both grids, at most 20 entries.

#include "model/OptionSnapshot.h"

#include <vector>

namespace lumo::ui {

/// One state of the options and the current cells of the option grid and the evaluation grid
/// (row, column) when it was recorded.
struct TOptUndoItem {
    int FOptRow = -1;
    int FOptCol = -1;
    int FEvalRow = -1;
    int FEvalCol = -1;
    TOptionSnapshot FData;
};

/// The entries, oldest first, and the one that equals the current options.
class TOptionUndo {
public:
    static constexpr int MaxOptUndo = 20;

    int Count() const { return static_cast<int>(FItems.size()); }
    /// The entry that equals the current options; -1 when there is none.
    int Ptr() const { return FPtr; }
    const TOptUndoItem& Item(int AIndex) const { return FItems[static_cast<size_t>(AIndex)]; }
    /// The current entry, or none.
    const TOptUndoItem* Current() const {
        return FPtr >= 0 && FPtr < Count() ? &Item(FPtr) : nullptr;
    }

    bool CanUndo() const { return Count() > 0 && FPtr >= 1; }
    bool CanRedo() const { return Count() > 0 && FPtr < Count() - 1; }

    /// Drops the entries from AIndex on; the current entry becomes the one before.
    void Truncate(int AIndex);
    /// Drops what follows the current entry and the oldest entries beyond MaxOptUndo - 1, then
    /// appends AItem as the current entry.
    void Append(TOptUndoItem AItem);
    /// Makes the previous (next) entry current; false when there is none.
    bool StepBack();
    bool StepForward();

private:
    std::vector<TOptUndoItem> FItems;
    int FPtr = -1;
};

} // namespace lumo::ui
