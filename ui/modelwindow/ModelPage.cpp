/*
 * Routes each page's command handlers through the window's RunPageCommand, which shows errors and
 * refreshes afterwards.
 */
#include "ui/modelwindow/ModelPage.h"

#include "ui/modelwindow/ModelForm.h"

namespace lumo::ui {

TModelPage::TModelPage(TModelForm& AForm)
    : QWidget(nullptr), FForm(AForm),
      FCommands(this,
                [this](const std::function<void()>& AHandler) { FForm.RunPageCommand(AHandler); }) {
}

TModelPage::~TModelPage() = default;

} // namespace lumo::ui
