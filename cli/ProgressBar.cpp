#include "cli/ProgressBar.h"

#include <cstdio>
#include <unistd.h>

namespace lumo::cli {

TProgressBar::TProgressBar(QString ALabel, qint64 ATotal)
    : FLabel(std::move(ALabel)), FTotal(ATotal), FEnabled(isatty(STDERR_FILENO) != 0) {
    FClock.start();
}

TProgressBar::~TProgressBar() {
    if (FShown)
        std::fputs("\n", stderr);
}

void TProgressBar::Step(qint64 ADone) {
    if (!FEnabled)
        return;
    const qint64 now = FClock.elapsed();
    // Short work stays quiet; longer work redraws about five times a second.
    if (now < 1000 || now - FLastDraw < 200)
        return;
    FLastDraw = now;
    FShown = true;
    QString line;
    if (FTotal > 0) {
        const qint64 width = 30;
        const qint64 filled = qBound<qint64>(0, ADone * width / FTotal, width);
        line = QStringLiteral("\r%1 [%2%3] %4%")
                   .arg(FLabel, QString(int(filled), QLatin1Char('#')),
                        QString(int(width - filled), QLatin1Char(' ')))
                   .arg(ADone * 100 / FTotal);
    } else {
        line = QStringLiteral("\r%1 %2").arg(FLabel).arg(ADone);
    }
    std::fputs(line.toUtf8().constData(), stderr);
    std::fflush(stderr);
}

} // namespace lumo::cli
