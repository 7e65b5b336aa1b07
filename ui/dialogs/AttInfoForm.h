#pragma once
// "Podatki o atributu": an attribute's name, description and scale values with their
// descriptions, the bad values red and the good ones green.

#include <QDialog>

class QPushButton;
class QTextEdit;

namespace lumo {
class TLumoAttribute;
} // namespace lumo

namespace lumo::ui {

class TFrameServices;

/// A sizable window that shows one attribute. Its text follows the window-wide font size when
/// the frame's services are given.
class TAttInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TAttInfoForm(TFrameServices* AServices, QWidget* AParent = nullptr);
    ~TAttInfoForm() override;

    TLumoAttribute* Attribute() const { return FAttribute; }
    /// Shows AAttribute (not owned).
    void SetAttribute(TLumoAttribute* AAttribute);

    QTextEdit* Edit() const { return FEdit; }

private:
    TFrameServices* FServices;            // not owned; may be none
    TLumoAttribute* FAttribute = nullptr; // not owned
    QTextEdit* FEdit;                     // owned through its Qt parent
    QPushButton* FOKBtn;                  // owned through its Qt parent
};

} // namespace lumo::ui
