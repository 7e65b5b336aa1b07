/*
 * Builds the frame: an owned QMdiArea as central widget, the title LUMO and a 1000 by 700 size.
 */
#include "ui/FMain.h"

#include <QMdiArea>

namespace lumo::ui {

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), FMdiArea(new QMdiArea(this)) {
    setWindowTitle(QStringLiteral("LUMO"));
    setObjectName(QStringLiteral("MainForm"));
    FMdiArea->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(FMdiArea);
    resize(1000, 700);
}

} // namespace lumo::ui
