#include "ui/frame/ModelWindow.h"

#include "ui/common/Asker.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

namespace lumo::ui {

void TModelWindow::Maximize() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->showMaximized();
}

void TModelWindow::closeEvent(QCloseEvent* AEvent) {
    bool proceed = false;
    // An error while saving keeps the window open with its model.
    RunCommand(this, [&] { proceed = CheckFileSave(); });
    if (proceed)
        AEvent->accept();
    else
        AEvent->ignore();
}

} // namespace lumo::ui
