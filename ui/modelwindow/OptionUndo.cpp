/*
 * Keeps the history as a vector with a current index. Appending cuts off the redo tail; undo and
 * redo only move the index.
 */
#include "ui/modelwindow/OptionUndo.h"

#include <algorithm>

namespace lumo::ui {

void TOptionUndo::Truncate(int AIndex) {
    AIndex = std::clamp(AIndex, 0, Count());
    FItems.erase(FItems.begin() + AIndex, FItems.end());
    FPtr = AIndex - 1;
}

void TOptionUndo::Append(TOptUndoItem AItem) {
    Truncate(FPtr + 1);
    // With 20 entries the oldest one goes, which leaves room for AItem.
    while (Count() > MaxOptUndo - 1)
        FItems.erase(FItems.begin());
    FItems.push_back(std::move(AItem));
    FPtr = Count() - 1;
}

bool TOptionUndo::StepBack() {
    if (FPtr > 0 && FPtr < Count()) {
        --FPtr;
        return true;
    }
    return false;
}

bool TOptionUndo::StepForward() {
    if (FPtr >= -1 && FPtr < Count() - 1) {
        ++FPtr;
        return true;
    }
    return false;
}

} // namespace lumo::ui
