#pragma once
// The progress bar of long lumo-cli work, on standard error.

#include <QElapsedTimer>
#include <QString>

namespace lumo::cli {

/// A progress bar on standard error for work that runs longer than about a second; silent when
/// standard error is not a terminal. Call Step with the amount done (of total; total 0 means
/// unknown) as often as convenient: the bar redraws at most a few times a second.
class TProgressBar {
public:
    TProgressBar(QString ALabel, qint64 ATotal = 0);
    ~TProgressBar();
    TProgressBar(const TProgressBar&) = delete;
    TProgressBar& operator=(const TProgressBar&) = delete;

    void Step(qint64 ADone);

private:
    QString FLabel;
    qint64 FTotal;
    bool FEnabled;
    bool FShown = false;
    QElapsedTimer FClock;
    qint64 FLastDraw = 0;
};

} // namespace lumo::cli
