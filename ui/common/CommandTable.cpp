/*
 * Builds named QActions from TCommandSpec entries, connects each to its handler through the run
 * function given to the table, and keeps their enable rules and shortcuts apart from the actions.
 * UpdateEnabled reapplies the rules, and SetShortcutsActive attaches or removes the stored
 * shortcuts. PassKeysFrom installs a filter on a text box so that a command's shortcut reaches the
 * command instead of the box, except for the standard editing keys.
 */
#include "ui/common/CommandTable.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

namespace lumo::ui {

namespace {

/// Keys a text box keeps for itself whatever the window's commands say.
bool IsTextEditingKey(QKeyEvent* AKey) {
    // Returns true for copy, cut, paste, undo, redo and select-all, so the focused box keeps those
    // keys.
    for (QKeySequence::StandardKey key :
         {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo,
          QKeySequence::Redo, QKeySequence::SelectAll})
        if (AKey->matches(key))
            return AKey->key() != Qt::Key_Insert; // Ctrl+Insert is the window's "add"
    return false;
}

/// Lets the window's command keys through a focused text box (see PassKeysFrom).
class TCommandKeyFilter : public QObject {
public:
    // The filter is parented to the box and holds the table by reference, so the table must
    // outlive every box passed to PassKeysFrom.
    TCommandKeyFilter(const TCommandTable& ATable, QObject* AParent)
        : QObject(AParent), FTable(ATable) {}

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        // Qt sends ShortcutOverride before a shortcut fires; a widget that accepts it keeps the
        // key for itself.
        if (AEvent->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(AEvent);
            const QKeySequence sequence(key->keyCombination());
            if (!IsTextEditingKey(key) && FTable.IsCommandKey(sequence)) {
                // Not taken by the box: the shortcut goes to the command.
                AEvent->ignore();
                // Returning true stops the box's own handling, which would accept the event and
                // swallow the shortcut.
                return true;
            }
        }
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    const TCommandTable& FTable;
};

} // namespace

// A hint "Add|Adds a node" gives the icon text "Add" and the tooltip and status tip "Adds a node";
// a hint without a bar is used for all three.
void SetActionHint(QAction* AAction, const QString& AHint) {
    const int bar = AHint.indexOf(QLatin1Char('|'));
    AAction->setIconText(bar < 0 ? AHint : AHint.left(bar));
    // The tooltip says what the command does: the long hint where there is one.
    AAction->setToolTip(bar < 0 ? AHint : AHint.mid(bar + 1));
    AAction->setStatusTip(bar < 0 ? AHint : AHint.mid(bar + 1));
}

// ARun receives every handler call, so the owner decides how a command runs and how its errors are
// reported.
TCommandTable::TCommandTable(QObject* AOwner,
                             std::function<void(const std::function<void()>&)> ARun)
    : FOwner(AOwner), FRun(std::move(ARun)) {}

QAction* TCommandTable::Add(const TCommandSpec& ASpec) {
    auto* action = new QAction(QString::fromUtf8(ASpec.Caption), FOwner);
    const QString name = QString::fromUtf8(ASpec.Name);
    action->setObjectName(name);
    const QString hint = QString::fromUtf8(ASpec.Hint);
    if (!hint.isEmpty())
        SetActionHint(action, hint);
    // The shortcut is only stored here; it is set on the action by SetShortcutsActive(true).
    if (!ASpec.Shortcut.isEmpty())
        FShortcuts.insert(action, ASpec.Shortcut);
    if (ASpec.Handler) {
        QObject::connect(action, &QAction::triggered, FOwner,
                         [this, handler = ASpec.Handler] { FRun(handler); });
    } else {
        // A command without a handler starts disabled.
        action->setEnabled(false);
    }
    if (ASpec.Enabled)
        FRules.insert(action, ASpec.Enabled);
    FOrder << action;
    // A repeated name replaces the earlier entry here, so Action returns the last action added
    // under it, while FOrder keeps both.
    FByName.insert(name, action);
    return action;
}

void TCommandTable::Add(std::initializer_list<TCommandSpec> ASpecs) {
    for (const TCommandSpec& spec : ASpecs)
        Add(spec);
}

QAction* TCommandTable::Action(const QString& AName) const {
    return FByName.value(AName, nullptr);
}

// Only actions that were given an Enabled rule are touched.
void TCommandTable::UpdateEnabled() {
    for (auto it = FRules.constBegin(); it != FRules.constEnd(); ++it)
        it.key()->setEnabled(it.value()());
}

void TCommandTable::PassKeysFrom(QWidget* ABox) {
    ABox->installEventFilter(new TCommandKeyFilter(*this, ABox));
}

// Counts only an enabled action that currently carries this shortcut, so while shortcuts are
// inactive or the command is off the key stays with the text box.
bool TCommandTable::IsCommandKey(const QKeySequence& AKey) const {
    for (auto it = FShortcuts.constBegin(); it != FShortcuts.constEnd(); ++it)
        if (it.value() == AKey && it.key()->shortcut() == AKey && it.key()->isEnabled())
            return true;
    return false;
}

void TCommandTable::SetShortcutsActive(bool AActive) {
    for (auto it = FShortcuts.constBegin(); it != FShortcuts.constEnd(); ++it)
        it.key()->setShortcut(AActive ? it.value() : QKeySequence());
}

} // namespace lumo::ui
