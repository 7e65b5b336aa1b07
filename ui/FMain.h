#pragma once
// The frame window: a multiple-document area that holds one model window per open model.

#include <QMainWindow>
#include <QStringList>

class QMdiArea;

namespace lumo::ui {

/// The program's frame window, titled "LUMO".
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);

    QMdiArea* MdiArea() const { return FMdiArea; }
    /// The files named on the command line, opened when the frame is first shown.
    void SetLoadFiles(const QStringList& files) { FLoadFiles = files; }

private:
    QMdiArea* FMdiArea; // owned by this window
    QStringList FLoadFiles;
};

} // namespace lumo::ui
