#pragma once
// "Vnesi pravila": which derived rules the function editor marks as entered.

#include <QDialog>

class QRadioButton;

namespace lumo::ui {

/// Asks whether every rule or only the single-valued ones become entered.
class TFncEntForm : public QDialog {
    Q_OBJECT
public:
    explicit TFncEntForm(QWidget* AParent = nullptr);

    /// True when every rule is to be entered, false for the single-valued ones only.
    bool All() const;
    void SetAll(bool AAll);

private:
    QRadioButton* FAllBtn;    // owned through its Qt parent
    QRadioButton* FSingleBtn; // owned through its Qt parent
};

} // namespace lumo::ui
