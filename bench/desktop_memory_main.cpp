// The desktop program's memory with a model file open: the frame opens the file as the program
// does (offscreen by default), shows the model, option and evaluation pages in turn, and prints
// the time and the peak resident memory after each step.
//
//   bench_desktop_memory FILE
#include "ui/frame/MainForm.h"
#include "ui/modelwindow/ModelForm.h"
#include "ui/modelwindow/OptionsPage.h"
#include "ui/modelwindow/ValueGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

using namespace lumo;
using namespace lumo::ui;

namespace {

// The peak resident memory of the process so far, in MB (0 where the system does not tell).
long PeakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    auto step = [&clock](const char* AWhat) {
        QApplication::processEvents();
        std::printf("%-28s %8.2f s %8ld MB peak\n", AWhat,
                    static_cast<double>(clock.elapsed()) / 1000.0, PeakMegabytes());
        std::fflush(stdout);
    };
    step("started");
    TMainForm frame;
    frame.resize(1200, 800);
    frame.show();
    auto* form = qobject_cast<TModelForm*>(frame.OpenModel(QString::fromLocal8Bit(argv[1])));
    if (form == nullptr) {
        std::fprintf(stderr, "%s: cannot open %s\n", argv[0], argv[1]);
        return 1;
    }
    form->grab();
    step("opened (model page)");
    form->SetActivePage(TModelForm::pgOptions);
    form->grab();
    step("option page shown");
    const QAbstractItemModel* grid = form->OptionsPage()->OptGrid()->model();
    std::printf("  (its grid: %d rows, %d columns)\n", grid->rowCount(), grid->columnCount());
    form->SetActivePage(TModelForm::pgEvaluation);
    form->grab();
    step("evaluation page shown");
    form->SetActivePage(TModelForm::pgModel);
    form->grab();
    step("model page again");
    return 0;
}
