/*
 * Sends every question and dialog through one replaceable TAsker, a TDialogAsker unless SetAsker
 * installs another. TDialogAsker builds Qt message boxes and Qt's own file dialogs with Slovenian
 * captions and maps the clicked button to a TAnswer. The filter helpers turn "Text|pattern"
 * filters into Qt name filters, find the chosen entry's index from 1 and add that entry's
 * extension to save names. The Confirm and Show helpers only choose a box kind and a button set
 * and call Asker(), so an installed test asker answers all of them.
 */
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

// The dialog asker is built on the first call; SetAsker swaps the pointer held here.
std::unique_ptr<TAsker>& CurrentAsker() {
    static std::unique_ptr<TAsker> asker = std::make_unique<TDialogAsker>();
    return asker;
}

// Shared by OpenFileDialog and SaveFileDialog; ASave picks the accept mode, the file mode and the
// accept caption.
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
    // Kept so that FilterIndexOf compares the dialog's chosen entry with the same strings the
    // dialog was given.
    const QStringList filters = QtNameFilters(ASpec.Filter);
    dlg.setNameFilters(filters);
    // No default suffix: the extension follows the filter entry chosen (WithFilterExtension).
    if (!ASpec.FileName.isEmpty())
        dlg.selectFile(ASpec.FileName);
    TFileChoice choice;
    // On cancel the result keeps Accepted false, an empty FileName and FilterIndex 1.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return choice;
    choice.Accepted = true;
    choice.FilterIndex = FilterIndexOf(filters, dlg.selectedNameFilter());
    choice.FileName = dlg.selectedFiles().constFirst();
    // Only save names get an extension added; an opened name is returned as chosen.
    if (ASave)
        choice.FileName = WithFilterExtension(choice.FileName, ASpec.Filter, choice.FilterIndex,
                                              ASpec.DefaultExt);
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

// Example with "Model|*.xml|All|*.*": entry 1 turns "a" into "a.xml", entry 2 gives "a." plus
// ADefaultExt, or just "a" when ADefaultExt is empty.
QString WithFilterExtension(const QString& AFileName, const QString& AFilter, int AFilterIndex,
                            const QString& ADefaultExt) {
    // A name that already has any suffix is kept, even when it differs from the filter's.
    if (!QFileInfo(AFileName).suffix().isEmpty())
        return AFileName;
    const QStringList parts = AFilter.split(QLatin1Char('|'));
    // Entries are text and pattern pairs, so the pattern of entry n sits at part 2n-1 (entry 1 at
    // part 1).
    const int pattern = 2 * AFilterIndex - 1;
    QString ext = ADefaultExt;
    // An index of 0 or below, or past the last pattern, leaves ADefaultExt.
    if (pattern > 0 && pattern < parts.size()) {
        // "*.xml" gives "xml"; "*.*" and "*" give nothing of their own.
        const QString first = parts[pattern].trimmed().section(QLatin1Char(';'), 0, 0);
        // Everything after the first dot: "*.tar.gz" gives "tar.gz", and "*" gives nothing.
        const QString candidate = first.section(QLatin1Char('.'), 1);
        if (!candidate.isEmpty() && !candidate.contains(QLatin1Char('*')))
            ext = candidate;
    }
    if (ext.isEmpty())
        return AFileName;
    return AFileName + QLatin1Char('.') + ext;
}

// Returns the index counted from 1, matching TFileChoice::FilterIndex.
int FilterIndexOf(const QStringList& AFilters, const QString& ASelected) {
    // The dialog may hand back the entry with its blanks simplified.
    const QString wanted = ASelected.simplified();
    for (int i = 0; i < AFilters.size(); ++i)
        if (AFilters[i].simplified() == wanted)
            return i + 1;
    // No match falls back to the first entry, the same value as an unaccepted choice.
    return 1;
}

QStringList QtNameFilters(const QString& AFilter) {
    const QStringList parts = AFilter.split(QLatin1Char('|'));
    QStringList result;
    // A trailing text with no pattern after it is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString text = parts[i].trimmed();
        const QString pattern = parts[i + 1].trimmed();
        // "Model (*.xml)|*.xml" stays "Model (*.xml)"; "Model|*.xml" becomes "Model (*.xml)".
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
    // Buttons not added stay null, which the answer mapping below relies on.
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
        if (AButtons == bbYesNoCancel || AButtons == bbYesNoCancelDefaultNo)
            cancel = box.addButton(QStringLiteral("Prekliči"), QMessageBox::RejectRole);
        const bool defaultNo = AButtons == bbYesNoDefaultNo || AButtons == bbYesNoCancelDefaultNo;
        box.setDefaultButton(defaultNo ? no : yes);
        // Escape answers Cancel when there is a Cancel button, otherwise No.
        box.setEscapeButton(cancel != nullptr ? cancel : no);
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // clickedButton() can be null when the box closes without a button, so each test also requires
    // that the button exists; otherwise a null click would equal an absent button.
    if (clicked == yes && yes != nullptr)
        return ansYes;
    if (clicked == no && no != nullptr)
        return ansNo;
    if (clicked == ok && ok != nullptr)
        return ansOk;
    // An Ok box answers Ok however it was closed.
    if (AButtons == bbOk)
        return ansOk;
    // A question box closed without a click counts as Cancel, or as No when it has no Cancel.
    return cancel == nullptr ? ansNo : ansCancel;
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

// An invalid colour from the dialog means it was cancelled, and AColor keeps its old value.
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

// Only Yes gives true; Enter answers No here.
bool ConfirmDestructive(QWidget* AParent, const QString& AText, TBoxKind AKind) {
    return Asker().MessageBox(AParent, AKind, AText, bbYesNoDefaultNo) == ansYes;
}

TAnswer ConfirmYesNoCancel(QWidget* AParent, const QString& AText) {
    return Asker().MessageBox(AParent, bkConfirmation, AText, bbYesNoCancel);
}

TAnswer ConfirmOverwriteFile(QWidget* AParent, const QString& AText) {
    return Asker().MessageBox(AParent, bkConfirmation, AText, bbYesNoCancelDefaultNo);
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

// No question is asked for a file that does not exist; No and Cancel both return false.
bool ConfirmOverwrite(QWidget* AParent, const QString& AFileName) {
    if (!QFileInfo::exists(AFileName))
        return true;
    return ConfirmOverwriteFile(
               AParent, QStringLiteral("Datoteka \"%1\" že obstaja. Ali jo želite prepisati?")
                            .arg(QDir::toNativeSeparators(AFileName))) == ansYes;
}

} // namespace lumo::ui
