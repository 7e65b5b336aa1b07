#include "ui/modelwindow/OptionsPage.h"

namespace lumo::ui {

TOptionsPage::TOptionsPage(TModelForm& AForm) : TModelPage(AForm) {}

} // namespace lumo::ui
