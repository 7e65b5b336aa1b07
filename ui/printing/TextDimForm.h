#pragma once
// "Text Dimensions": the page size in characters and lines for saving a report as text.

#include <QDialog>

class QSpinBox;

namespace lumo::ui {

/// Asks for the width and height of text pages; keeps the last confirmed values.
class TTextDimForm : public QDialog {
    Q_OBJECT
public:
    explicit TTextDimForm(QWidget* AParent = nullptr);

    /// Characters per line (80 at first).
    int TextWidth() const { return FWidth; }
    /// Lines per page; 0 gives one page (0 at first).
    int TextHeight() const { return FHeight; }
    QSpinBox* EditWidth() const { return FEditWidth; }
    QSpinBox* EditHeight() const { return FEditHeight; }

    /// Confirms the values of the edits.
    void accept() override;
    /// The edits go back to the last confirmed values.
    void reject() override;

private:
    QSpinBox* FEditWidth;
    QSpinBox* FEditHeight;
    int FWidth = 80;
    int FHeight = 0;
};

} // namespace lumo::ui
