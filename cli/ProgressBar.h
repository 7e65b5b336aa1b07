#pragma once
// The progress bar of long lumo-cli work, on standard error.

#include <QElapsedTimer>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace lumo::cli {

/// A progress bar on standard error for work that runs longer than about a second; silent when
/// standard error is not a terminal. Call Step with the amount done (of the total; a total of 0
/// means unknown) as often as convenient: the bar shows the share done, the rate and the time
/// left, redrawn at most a few times a second. Work that cannot count (reading a file) still
/// shows that it runs and for how long. The bar is cleared when the work ends.
class TProgressBar {
public:
    explicit TProgressBar(QString ALabel, qint64 ATotal = 0);
    ~TProgressBar();
    TProgressBar(const TProgressBar&) = delete;
    TProgressBar& operator=(const TProgressBar&) = delete;

    /// The amount done so far.
    void Step(qint64 ADone);
    /// The total, when it becomes known while the work runs.
    void SetTotal(qint64 ATotal);
    /// Starts a new stage of the work with its own label and total.
    void Restart(QString ALabel, qint64 ATotal = 0);
    /// Clears the bar; the work is over.
    void Finish();

private:
    void Draw(bool AForce); // with FLock held
    void Tick();

    std::mutex FLock;
    std::condition_variable FWake;
    std::thread FTicker; // redraws work that does not step
    bool FStop = false;
    QString FLabel;
    qint64 FTotal;
    qint64 FDone = 0;
    bool FEnabled;
    bool FShown = false;
    QElapsedTimer FClock;
    qint64 FLastDraw = 0;
};

} // namespace lumo::cli
