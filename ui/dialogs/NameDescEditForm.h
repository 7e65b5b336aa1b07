#pragma once
// The name and description dialog: one name and its description, each on a single line.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace lumo::ui {

/// Edits a name and a description (a scale value's, in the scale editor). The caller sets the
/// caption and both texts, runs the dialog and reads the texts back on OK.
class TNameDescEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TNameDescEditForm(QWidget* AParent = nullptr);

    /// The texts as entered, each on one line (line breaks read as blanks).
    QString Name() const;
    void SetName(const QString& AName);
    QString Desc() const;
    void SetDesc(const QString& ADesc);

    QLineEdit* NameEdit() const { return FNameEdit; }
    QLineEdit* DescEdit() const { return FDescEdit; }
    QPushButton* OKBtn() const { return FOKBtn; }
    QPushButton* CancelBtn() const { return FCancelBtn; }

private:
    QLineEdit* FNameEdit;
    QLineEdit* FDescEdit;
    QPushButton* FOKBtn;
    QPushButton* FCancelBtn;
};

} // namespace lumo::ui
