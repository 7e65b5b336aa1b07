#include "ui/modelwindow/EvaluationPage.h"

namespace lumo::ui {

TEvaluationPage::TEvaluationPage(TModelForm& AForm) : TModelPage(AForm) {}

} // namespace lumo::ui
