// The desktop program LUMO.

#include "ui/frame/AboutBox.h"
#include "ui/frame/MainForm.h"

#include "model/LumoObject.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>

int main(int argc, char** argv) {
    // The inner block destroys the frame window and the application before CheckAtExit runs; its
    // report, when not empty, goes to standard error, and the exit code is still the one exec
    // returned.
    int result = 0;
    {
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("LUMO"));
        // The installed icon (and, on Wayland, the desktop entry's) when there is one.
        QApplication::setDesktopFileName(QStringLiteral("lumo"));
        QApplication::setWindowIcon(
            QIcon::fromTheme(QStringLiteral("lumo"), QIcon(lumo::ui::ProgramPicture(64))));
        lumo::ui::TMainForm mainForm;
        // The first argument is the program itself, so only the rest are passed on as files to
        // open.
        mainForm.SetLoadFiles(QApplication::arguments().mid(1));
        mainForm.show();
        result = QApplication::exec();
    }
    const QString pending = lumo::ObjectRegistry().CheckAtExit();
    if (!pending.isEmpty())
        std::fprintf(stderr, "%s\n", pending.toUtf8().constData());
    return result;
}
