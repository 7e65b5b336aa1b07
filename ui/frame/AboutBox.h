#pragma once
// The about box: program name, description, picture and version.

#include <QDialog>

class QLabel;

namespace lumo::ui {

/// "O programu": the name "LUMO", "Program za večparametrsko odločanje", a picture and
/// "Verzija" with the version, and one button "V redu".
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* AParent = nullptr);

    QString VersionText() const;

private:
    QLabel* FVersionLabel; // owned by this dialog
};

/// The picture of the program: a small tree of attributes, drawn at the given size.
QPixmap ProgramPicture(int ASize);

} // namespace lumo::ui
