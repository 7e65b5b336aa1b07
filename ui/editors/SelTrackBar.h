#pragma once
// A horizontal slider that also shows a highlighted range along its groove, from its minimum to
// a second value that the program sets (the slider's own position is the user's).

#include <QSlider>

namespace lumo::ui {

/// A slider whose groove is highlighted from the minimum to SelEnd.
class TSelTrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TSelTrackBar(QWidget* AParent = nullptr);

    int SelEnd() const { return FSelEnd; }
    /// Highlights the groove up to AValue (clamped to the slider's range).
    void SetSelEnd(int AValue);

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    int FSelEnd = 0;
};

} // namespace lumo::ui
