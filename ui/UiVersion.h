#pragma once
// The version text the windows show.

#include <QString>

namespace lumo::ui {

/// The model layer's version text (shown in the about box).
QString ProgramVersionString();

} // namespace lumo::ui
