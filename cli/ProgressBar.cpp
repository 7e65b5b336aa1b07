/*
 * Draws a one-line progress bar on standard error. It is fed by the caller's Step and Restart
 * calls and by a ticker thread that redraws every RedrawTime when no step comes. Both paths hold
 * FLock and go through Draw, which stays silent during the first QuietTime and allows at most one
 * unforced redraw per RedrawTime. Finish stops the ticker, joins it and erases the line; the
 * destructor calls it too.
 */
#include "cli/ProgressBar.h"

#include <cstdio>
#include <unistd.h>

namespace lumo::cli {

namespace {

// Shown only for work that is not over within this time (ms), then redrawn at this pace.
constexpr qint64 QuietTime = 1000;
constexpr qint64 RedrawTime = 200;
constexpr int BarWidth = 24;

QString Duration(qint64 ASeconds) {
    // For example, 3725 seconds gives "1:02:05", while 75 seconds gives "1:15".
    return ASeconds >= 3600 ? QStringLiteral("%1:%2:%3")
                                  .arg(ASeconds / 3600)
                                  .arg(ASeconds / 60 % 60, 2, 10, QLatin1Char('0'))
                                  .arg(ASeconds % 60, 2, 10, QLatin1Char('0'))
                            : QStringLiteral("%1:%2")
                                  .arg(ASeconds / 60)
                                  .arg(ASeconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

TProgressBar::TProgressBar(QString ALabel, qint64 ATotal)
    : FLabel(std::move(ALabel)), FTotal(ATotal), FEnabled(isatty(STDERR_FILENO) != 0) {
    FClock.start();
    if (FEnabled)
        FTicker = std::thread([this] { Tick(); });
}

TProgressBar::~TProgressBar() {
    Finish();
}

void TProgressBar::Tick() {
    std::unique_lock<std::mutex> lock(FLock);
    while (!FStop) {
        // wait_for releases FLock while it waits, and Finish's notify_all wakes it early. FStop is
        // checked after waking, so no line is drawn once Finish has run.
        FWake.wait_for(lock, std::chrono::milliseconds(RedrawTime));
        if (!FStop)
            Draw(false);
    }
}

void TProgressBar::Step(qint64 ADone) {
    if (!FEnabled)
        return;
    std::lock_guard<std::mutex> lock(FLock);
    FDone = ADone;
    Draw(false);
}

void TProgressBar::SetTotal(qint64 ATotal) {
    std::lock_guard<std::mutex> lock(FLock);
    FTotal = ATotal;
}

void TProgressBar::Restart(QString ALabel, qint64 ATotal) {
    std::lock_guard<std::mutex> lock(FLock);
    FLabel = std::move(ALabel);
    FTotal = ATotal;
    FDone = 0;
    // The draw is forced so that the new label appears at once, past the quiet time, without
    // waiting for the redraw pace.
    Draw(true);
}

void TProgressBar::Finish() {
    {
        std::lock_guard<std::mutex> lock(FLock);
        FStop = true;
        if (FShown) {
            // Back to the start of the line and erase it: the terminal is as it was.
            std::fputs("\r\033[K", stderr);
            std::fflush(stderr);
            FShown = false;
        }
    }
    FWake.notify_all();
    // Finish may run twice, explicitly and then from the destructor. The second call finds FShown
    // false and the thread already joined.
    if (FTicker.joinable())
        FTicker.join();
}

void TProgressBar::Draw(bool AForce) {
    if (!FEnabled || FStop)
        return;
    const qint64 now = FClock.elapsed();
    // For example, at 500 ms nothing is drawn. At 1300 ms, an unforced draw happens only if the
    // last one was at 1100 ms or earlier.
    if (now < QuietTime || (!AForce && now - FLastDraw < RedrawTime))
        return;
    FLastDraw = now;
    FShown = true;
    const double seconds = now / 1000.0;
    const qint64 rate = seconds > 0 ? static_cast<qint64>(FDone / seconds) : 0;
    QString line;
    if (FTotal > 0) {
        // For example, with a total of 200, 50 done and 10 s elapsed: filled = 50 * 24 / 200 = 6
        // and the share is 25%. The time left is 10 * 150 / 50 = 30 s, shown as "0:30".
        const qint64 done = qBound<qint64>(0, FDone, FTotal);
        const int filled = static_cast<int>(done * BarWidth / FTotal);
        line = QStringLiteral("%1 [%2%3] %4% %5/s")
                   .arg(FLabel, QString(filled, QLatin1Char('#')),
                        QString(BarWidth - filled, QLatin1Char('-')))
                   .arg(done * 100 / FTotal, 3)
                   .arg(rate);
        if (done > 0)
            line += QStringLiteral(" %1 left")
                        .arg(Duration(static_cast<qint64>(seconds * (FTotal - done) / done + 0.5)));
    } else if (FDone > 0) {
        line = QStringLiteral("%1 %2 done %3/s %4")
                   .arg(FLabel)
                   .arg(FDone)
                   .arg(rate)
                   .arg(Duration(static_cast<qint64>(seconds)));
    } else {
        line = QStringLiteral("%1 %2").arg(FLabel, Duration(static_cast<qint64>(seconds)));
    }
    // Each line starts with a carriage return and an erase to the end of the line, so it
    // overwrites the previous one in place.
    std::fputs(("\r\033[K" + line).toUtf8().constData(), stderr);
    std::fflush(stderr);
}

} // namespace lumo::cli
