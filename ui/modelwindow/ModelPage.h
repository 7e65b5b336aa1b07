#pragma once
// One page of the model window (tree, options, evaluation, charts). The window is the shell:
// it owns the model, the model undo and the file commands; a page shows the model its way and
// changes it only through core operations, ending each change with TModelForm::Changed.

#include "ui/common/CommandTable.h"

#include <QList>
#include <QWidget>
#include <memory>

class QMenu;

namespace lumo::ui {

class TModelForm;

/// A page of TModelForm.
class TModelPage : public QWidget {
    Q_OBJECT
public:
    explicit TModelPage(TModelForm& AForm);
    ~TModelPage() override;

    /// The page's menus, shown in the frame's menu bar while the page is active.
    virtual QList<QMenu*> Menus() const { return {}; }
    /// Refreshes what the page shows from the model, enabling rules included. Runs after every
    /// change and whenever the window is refreshed, so it should be cheap.
    virtual void UpdatePage() {}
    /// Fills the page from the model when it becomes the active page.
    virtual void FillPage() {}
    /// The model was replaced (undo, redo, load): every pointer into the old one is gone.
    virtual void ModelReplaced() {}
    /// An edit still open in a control (a name being typed) becomes an undo step now: runs
    /// before undo and redo.
    virtual void CommitEdit() {}

    /// A command of this page by its name, or none.
    QAction* Action(const QString& AName) const { return FCommands.Action(AName); }
    TCommandTable& Commands() { return FCommands; }
    /// The page's shortcuts are live only on the active page of the active window.
    void SetShortcutsActive(bool AActive) { FCommands.SetShortcutsActive(AActive); }

protected:
    TModelForm& Form() const { return FForm; }

private:
    TModelForm& FForm;
    TCommandTable FCommands;
};

} // namespace lumo::ui
