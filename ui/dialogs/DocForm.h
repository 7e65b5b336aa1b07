#pragma once
// The model description dialog: the model's name and its description.

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace lumo::ui {

/// "Opis modela": a sizable window with the name on top and a growing description below.
class TDocForm : public QDialog {
    Q_OBJECT
public:
    explicit TDocForm(QWidget* AParent = nullptr);

    QString Name() const;
    void SetName(const QString& AName);
    QString Desc() const;
    void SetDesc(const QString& ADesc);

    QLineEdit* NameEdit() const { return FNameEdit; }
    QPlainTextEdit* DescEdit() const { return FDescEdit; }

private:
    QLineEdit* FNameEdit;
    QPlainTextEdit* FDescEdit;
};

} // namespace lumo::ui
