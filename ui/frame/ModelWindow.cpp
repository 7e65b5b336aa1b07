#include "ui/frame/ModelWindow.h"

#include "ui/common/Asker.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <utility>

namespace lumo::ui {

void TModelWindow::SetCaption(const QString& ACaption) {
    FCaption = ACaption;
    // A doubled placeholder shows as one.
    setWindowTitle(QString(ACaption).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

void TModelWindow::Maximize() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->showMaximized();
    else
        FMaximizePending = true;
}

void TModelWindow::ApplyPendingMaximize() {
    if (std::exchange(FMaximizePending, false))
        Maximize();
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
