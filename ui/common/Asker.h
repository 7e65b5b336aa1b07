#pragma once
// Every question, message box, file dialog and modal dialog of the program goes through one
// asker, so that tests can answer them without blocking.

#include "base/Errors.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <memory>

class QColor;
class QDialog;
class QWidget;
class QUrl;

namespace lumo::ui {

/// The button a message box returned.
enum TAnswer { ansOk, ansYes, ansNo, ansCancel };

/// The look of a message box.
enum TBoxKind { bkConfirmation, bkWarning, bkError, bkInformation };

/// The buttons of a message box. The "DefaultNo" forms are for questions whose Yes destroys
/// something (delete, cut, overwrite): Enter then answers No.
enum TBoxButtons { bbOk, bbYesNo, bbYesNoCancel, bbYesNoDefaultNo, bbYesNoCancelDefaultNo };

/// A file dialog: title, filter in the form "Text|pattern|Text|pattern", default extension
/// (without the dot, may be empty) and the proposed file name.
struct TFileDialogSpec {
    QString Title;
    QString Filter;
    QString DefaultExt;
    QString FileName;
};

/// The outcome of a file dialog; FilterIndex counts the filter entries from 1.
struct TFileChoice {
    bool Accepted = false;
    QString FileName;
    int FilterIndex = 1;
};

/// Shows questions and dialogs. The program uses TDialogAsker; tests install their own.
class TAsker {
public:
    virtual ~TAsker() = default;
    virtual TAnswer MessageBox(QWidget* AParent, TBoxKind AKind, const QString& AText,
                               TBoxButtons AButtons) = 0;
    virtual TFileChoice OpenFileDialog(QWidget* AParent, const TFileDialogSpec& ASpec) = 0;
    virtual TFileChoice SaveFileDialog(QWidget* AParent, const TFileDialogSpec& ASpec) = 0;
    /// Runs a modal dialog; true when it was confirmed (accepted).
    virtual bool ExecDialog(QDialog* ADialog) = 0;
    /// Opens a document in the system's usual program (the help, reports in the system's
    /// browser); false when no program could be started.
    virtual bool OpenUrl(const QUrl& AUrl) = 0;
    /// The colour dialog preset to AColor; true and the chosen colour in AColor on OK.
    virtual bool ChooseColor(QWidget* AParent, QColor& AColor) = 0;
};

/// The real asker: Qt message boxes with Slovenian button captions, Qt file dialogs, exec().
class TDialogAsker : public TAsker {
public:
    TAnswer MessageBox(QWidget* AParent, TBoxKind AKind, const QString& AText,
                       TBoxButtons AButtons) override;
    TFileChoice OpenFileDialog(QWidget* AParent, const TFileDialogSpec& ASpec) override;
    TFileChoice SaveFileDialog(QWidget* AParent, const TFileDialogSpec& ASpec) override;
    bool ExecDialog(QDialog* ADialog) override;
    bool OpenUrl(const QUrl& AUrl) override;
    bool ChooseColor(QWidget* AParent, QColor& AColor) override;
};

/// The asker in use (a TDialogAsker unless replaced).
TAsker& Asker();
/// Installs AAsker and returns the one it replaces (null restores the dialog asker).
std::unique_ptr<TAsker> SetAsker(std::unique_ptr<TAsker> AAsker);

/// The file name with the extension of filter entry AFilterIndex (from 1) added when the name
/// has none; an entry whose pattern has no extension ("*.*") adds ADefaultExt.
QString WithFilterExtension(const QString& AFileName, const QString& AFilter, int AFilterIndex,
                            const QString& ADefaultExt);

/// The entry (from 1) of the Qt name filters AFilters that ASelected names; 1 when none does.
int FilterIndexOf(const QStringList& AFilters, const QString& ASelected);

/// "Text|pattern|..." as Qt name filters: "Text (pattern)", the pattern added only when the text
/// does not already end with it in parentheses.
QStringList QtNameFilters(const QString& AFilter);

/// Shortcuts for the common boxes.
bool ConfirmYesNo(QWidget* AParent, const QString& AText, TBoxKind AKind = bkConfirmation);
/// A question whose Yes destroys something: No is the default answer.
bool ConfirmDestructive(QWidget* AParent, const QString& AText, TBoxKind AKind = bkConfirmation);
TAnswer ConfirmYesNoCancel(QWidget* AParent, const QString& AText);
/// "Datoteka ... že obstaja. Ali jo želite prepisati?": Yes, No or Cancel, No the default.
TAnswer ConfirmOverwriteFile(QWidget* AParent, const QString& AText);
void ShowError(QWidget* AParent, const QString& AText);
void ShowWarning(QWidget* AParent, const QString& AText);
void ShowInformation(QWidget* AParent, const QString& AText);
/// The question before a file is overwritten (Yes, No, Cancel); true when AFileName does not
/// exist or the answer is Yes.
bool ConfirmOverwrite(QWidget* AParent, const QString& AFileName);

/// Runs a command handler; an error it raises is shown in an error box with its message.
/// Returns false when it raised.
template <class F> bool RunCommand(QWidget* AParent, F&& ACommand) {
    try {
        ACommand();
        return true;
    } catch (const Exception& e) {
        ShowError(AParent, e.Message());
    } catch (const std::exception& e) {
        ShowError(AParent, QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace lumo::ui
