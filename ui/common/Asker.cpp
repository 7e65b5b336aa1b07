#include "ui/common/Asker.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace lumo::ui {

namespace {

std::unique_ptr<TAsker>& CurrentAsker() {
    static std::unique_ptr<TAsker> asker = std::make_unique<TDialogAsker>();
    return asker;
}

TFileChoice RunFileDialog(QWidget* AParent, const TFileDialogSpec& ASpec, bool ASave) {
    QFileDialog dlg(AParent, ASpec.Title);
    dlg.setAcceptMode(ASave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(ASave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The overwrite question is the program's own, asked after the dialog.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    // Qt's own dialog, so that its captions can be Slovenian.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setLabelText(QFileDialog::LookIn, QStringLiteral("Mapa:"));
    dlg.setLabelText(QFileDialog::FileName, QStringLiteral("Ime datoteke:"));
    dlg.setLabelText(QFileDialog::FileType, QStringLiteral("Vrsta datoteke:"));
    dlg.setLabelText(QFileDialog::Accept,
                     ASave ? QStringLiteral("&Shrani") : QStringLiteral("&Odpri"));
    dlg.setLabelText(QFileDialog::Reject, QStringLiteral("Prekliči"));
    const QStringList filters = QtNameFilters(ASpec.Filter);
    dlg.setNameFilters(filters);
    if (!ASpec.DefaultExt.isEmpty())
        dlg.setDefaultSuffix(ASpec.DefaultExt);
    if (!ASpec.FileName.isEmpty())
        dlg.selectFile(ASpec.FileName);
    TFileChoice choice;
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return choice;
    choice.Accepted = true;
    choice.FileName = dlg.selectedFiles().constFirst();
    choice.FilterIndex =
        std::max(1, static_cast<int>(filters.indexOf(dlg.selectedNameFilter())) + 1);
    return choice;
}

} // namespace

TAsker& Asker() {
    return *CurrentAsker();
}

std::unique_ptr<TAsker> SetAsker(std::unique_ptr<TAsker> AAsker) {
    if (!AAsker)
        AAsker = std::make_unique<TDialogAsker>();
    std::swap(CurrentAsker(), AAsker);
    return AAsker;
}

QStringList QtNameFilters(const QString& AFilter) {
    const QStringList parts = AFilter.split(QLatin1Char('|'));
    QStringList result;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString text = parts[i].trimmed();
        const QString pattern = parts[i + 1].trimmed();
        if (text.endsWith(QStringLiteral("(%1)").arg(pattern)))
            result << text;
        else
            result << QStringLiteral("%1 (%2)").arg(text, pattern);
    }
    return result;
}

TAnswer TDialogAsker::MessageBox(QWidget* AParent, TBoxKind AKind, const QString& AText,
                                 TBoxButtons AButtons) {
    QMessageBox box(AParent);
    box.setWindowTitle(QStringLiteral("LUMO"));
    // A "\r" inside a message is a line break.
    box.setText(QString(AText).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    switch (AKind) {
    case bkConfirmation:
        box.setIcon(QMessageBox::Question);
        break;
    case bkWarning:
        box.setIcon(QMessageBox::Warning);
        break;
    case bkError:
        box.setIcon(QMessageBox::Critical);
        break;
    case bkInformation:
        box.setIcon(QMessageBox::Information);
        break;
    }
    QPushButton* ok = nullptr;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    QPushButton* cancel = nullptr;
    if (AButtons == bbOk) {
        ok = box.addButton(QStringLiteral("V redu"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
    } else {
        yes = box.addButton(QStringLiteral("&Da"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("&Ne"), QMessageBox::NoRole);
        if (AButtons == bbYesNoCancel)
            cancel = box.addButton(QStringLiteral("Prekliči"), QMessageBox::RejectRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(cancel != nullptr ? cancel : no);
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (clicked == yes && yes != nullptr)
        return ansYes;
    if (clicked == no && no != nullptr)
        return ansNo;
    if (clicked == ok && ok != nullptr)
        return ansOk;
    return AButtons == bbYesNo ? ansNo : (AButtons == bbOk ? ansOk : ansCancel);
}

TFileChoice TDialogAsker::OpenFileDialog(QWidget* AParent, const TFileDialogSpec& ASpec) {
    return RunFileDialog(AParent, ASpec, false);
}

TFileChoice TDialogAsker::SaveFileDialog(QWidget* AParent, const TFileDialogSpec& ASpec) {
    return RunFileDialog(AParent, ASpec, true);
}

bool TDialogAsker::ExecDialog(QDialog* ADialog) {
    return ADialog->exec() == QDialog::Accepted;
}

bool TDialogAsker::OpenUrl(const QUrl& AUrl) {
    return QDesktopServices::openUrl(AUrl);
}

bool TDialogAsker::ChooseColor(QWidget* AParent, QColor& AColor) {
    const QColor chosen = QColorDialog::getColor(AColor, AParent);
    if (!chosen.isValid())
        return false;
    AColor = chosen;
    return true;
}

bool ConfirmYesNo(QWidget* AParent, const QString& AText, TBoxKind AKind) {
    return Asker().MessageBox(AParent, AKind, AText, bbYesNo) == ansYes;
}

TAnswer ConfirmYesNoCancel(QWidget* AParent, const QString& AText) {
    return Asker().MessageBox(AParent, bkConfirmation, AText, bbYesNoCancel);
}

void ShowError(QWidget* AParent, const QString& AText) {
    Asker().MessageBox(AParent, bkError, AText, bbOk);
}

void ShowWarning(QWidget* AParent, const QString& AText) {
    Asker().MessageBox(AParent, bkWarning, AText, bbOk);
}

void ShowInformation(QWidget* AParent, const QString& AText) {
    Asker().MessageBox(AParent, bkInformation, AText, bbOk);
}

bool ConfirmOverwrite(QWidget* AParent, const QString& AFileName) {
    if (!QFileInfo::exists(AFileName))
        return true;
    return ConfirmYesNoCancel(AParent,
                              QStringLiteral("Datoteka \"%1\" že obstaja. Ali jo želite prepisati?")
                                  .arg(QDir::toNativeSeparators(AFileName))) == ansYes;
}

} // namespace lumo::ui
