#pragma once
// The commands of one window or page: actions by name with their captions, hints, shortcuts and
// enabling rules, created from one table so that menus, buttons and tests find them by name.

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <functional>

class QAction;
class QObject;
class QWidget;

namespace lumo::ui {

/// One entry of a command table. The hint is "short|long": the short part is the tooltip, the
/// long part the status line text; a hint without "|" is both.
struct TCommandSpec {
    const char* Name;
    const char* Caption;
    const char* Hint;
    QKeySequence Shortcut;
    std::function<void()> Handler;
    /// Whether the command may run now; none: always.
    std::function<bool()> Enabled;
};

/// Actions owned by a Qt parent, each created from a TCommandSpec.
class TCommandTable {
public:
    /// AOwner owns the actions (Qt parent). ARun runs every handler (it may catch and show
    /// errors and refresh the window afterwards).
    TCommandTable(QObject* AOwner, std::function<void(const std::function<void()>&)> ARun);

    QAction* Add(const TCommandSpec& ASpec);
    void Add(std::initializer_list<TCommandSpec> ASpecs);

    /// The action of that name, or none.
    QAction* Action(const QString& AName) const;
    QList<QAction*> Actions() const { return FOrder; }

    /// Applies every enabling rule.
    void UpdateEnabled();
    /// Shortcuts are live only where the commands belong to the active window and page (the
    /// same key may belong to several windows at once).
    void SetShortcutsActive(bool AActive);
    /// The commands' keys reach the commands also while ABox (a text box of the window) has the
    /// focus, but for the keys a text box is expected to keep: copy, cut, paste, undo, redo,
    /// select all.
    void PassKeysFrom(QWidget* ABox);
    /// Whether a key belongs to a command of this table that is live now.
    bool IsCommandKey(const QKeySequence& AKey) const;

private:
    QObject* FOwner; // not owned
    std::function<void(const std::function<void()>&)> FRun;
    QList<QAction*> FOrder;
    QHash<QString, QAction*> FByName;
    QHash<QAction*, QKeySequence> FShortcuts;
    QHash<QAction*, std::function<bool()>> FRules;
};

/// Sets an action's tooltip and status line text from a "short|long" hint.
void SetActionHint(QAction* AAction, const QString& AHint);

} // namespace lumo::ui
