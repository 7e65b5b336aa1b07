/*
 * Returns the build-time text LUMO_VERSION_TEXT as a QString.
 */
#include "ui/UiVersion.h"

namespace lumo::ui {

QString ProgramVersionString() {
    return QStringLiteral(LUMO_VERSION_TEXT);
}

} // namespace lumo::ui
