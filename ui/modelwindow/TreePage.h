#pragma once
// The model page of the model window: the attribute tree beside the selected attribute's
// name, description, scale and function, with the structural commands.

#include "ui/modelwindow/ModelPage.h"

#include <QTreeWidget>
#include <utility>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QSplitter;
class QToolButton;
class QTreeWidgetItem;

namespace lumo {
class TLumoAttribute;
} // namespace lumo

namespace lumo::ui {

class TTreePage;

/// The attribute tree: nodes carry their attributes, pictures are chosen when drawn, and drag
/// and drop of nodes inside the tree is decided by the page.
class TModTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TModTreeView(TTreePage* APage);

protected:
    void dragEnterEvent(QDragEnterEvent* AEvent) override;
    void dragMoveEvent(QDragMoveEvent* AEvent) override;
    void dropEvent(QDropEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;

private:
    TTreePage* FPage; // the page this view belongs to; not owned
};

/// "&Model": the tree and the attribute panel.
class TTreePage : public TModelPage {
    Q_OBJECT
public:
    explicit TTreePage(TModelForm& AForm);
    ~TTreePage() override;

    QList<QMenu*> Menus() const override { return {FModMenu}; }
    void UpdatePage() override;
    void ModelReplaced() override;
    void CommitEdit() override;

    // --- The tree ---
    QTreeWidget* ModTreeView() const { return FModTreeView; }
    QTreeWidgetItem* SelectedNode() const;
    TLumoAttribute* SelectedAttribute() const;
    static TLumoAttribute* NodeAttribute(const QTreeWidgetItem* ANode);
    QTreeWidgetItem* FindModNode(const TLumoAttribute* AAtt) const;
    /// Fills the tree from the model, fully expanded, the first node selected.
    void FillTree();
    /// Selects ANode so that the selection handling always runs.
    void ReselectNode(QTreeWidgetItem* ANode);
    /// The picture kind (TNodeKind) of an attribute's node.
    static int NodeKind(const TLumoAttribute* AAtt);
    /// The collapse level and the expand level of the visible nodes (-1 when none).
    std::pair<int, int> TreeLevels() const;

    // --- Commands ---
    void ModAddBtnClick();
    void ModDelBtnClick();
    void ModCutBtnClick();
    void ModCopyBtnClick();
    void ModPasteBtnClick();
    void ModDupBtnClick();
    void ModUpBtnClick();
    void ModDnBtnClick();
    void ModCollapseBtnClick();
    void ModExpandBtnClick();
    void ModFindItemClick();
    void ModFindNextItemClick();
    /// Edits the selected attribute's scale in the scale editor.
    void ModScaleBtnClick();
    void ModDelScaleItemClick();
    void ModRevScaleItemClick();
    void ModFncBtnClick();
    void ModDelFncItemClick();
    /// Chooses entry AIndex of the scale list as the selected attribute's scale.
    void AtrScaleEditChange(int AIndex);
    /// Whether the selected node may be dropped on ATarget (none: empty space).
    bool DragOverAccept(QTreeWidgetItem* ATarget) const;
    /// Drops the selected node on ATarget (none: empty space).
    void DragDrop(QTreeWidgetItem* ATarget);
    /// Selects the next node after the selected one that matches the find dialog's settings.
    void FindNextInTree();
    /// Agrees to a function table for AAtt: silently up to 200 rules, after a question up to
    /// 1000, never above.
    bool ConfirmTableSize(const TLumoAttribute* AAtt);

    QLineEdit* AtrNameEdit() const { return FAtrNameEdit; }
    QLineEdit* AtrDescEdit() const { return FAtrDescEdit; }
    QComboBox* AtrScaleEdit() const { return FAtrScaleEdit; }
    QLineEdit* AtrFncEdit() const { return FAtrFncEdit; }
    QLineEdit* FncDescEdit() const { return FFncDescEdit; }
    QGroupBox* FncGroup() const { return FFncGroup; }
    QMenu* ModMenu() const { return FModMenu; }
    QMenu* ModPopupMenu() const { return FModPopupMenu; }
    QToolButton* ModUndoBtn() const { return FModUndoBtn; }
    QToolButton* ModRedoBtn() const { return FModRedoBtn; }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void CreateCommands();
    void CreateControls();
    void CreateMenus();
    QTreeWidgetItem* AddSubtreeNodes(TLumoAttribute* AAtt, QTreeWidgetItem* AParentNode);
    void FillSubtreeNodes(TLumoAttribute* AAtt, QTreeWidgetItem* ANode);
    void UpdateScaleList(TLumoAttribute* AAtt);
    bool ConfirmReverse(TLumoAttribute* AAtt);
    bool AttributeMatches(const TLumoAttribute* AAtt) const;
    void SelectAfterDelete(TLumoAttribute* AParent);
    /// Moves the selected attribute one place up (-1) or down (+1) among its parent's inputs.
    void MoveSelected(int ADelta);
    void OnNameEdited(const QString& AText);
    void OnDescEdited(const QString& AText);
    void OnFncDescEdited(const QString& AText);
    /// Changes that come from the page's own controls are ignored while the window refreshes.
    bool Quiet() const;

    bool FSelfUpdating = false;
    /// The focused text box changed the model since it got the focus.
    bool FBoxEdited = false;
    /// The text box being visited (between its focus in and out), or none; not owned.
    QObject* FEditingBox = nullptr;

    // Widgets, all owned through their Qt parents.
    QSplitter* FSplitter = nullptr;
    TModTreeView* FModTreeView = nullptr;
    QLineEdit* FAtrNameEdit = nullptr;
    QLineEdit* FAtrDescEdit = nullptr;
    QComboBox* FAtrScaleEdit = nullptr;
    QGroupBox* FFncGroup = nullptr;
    QLineEdit* FAtrFncEdit = nullptr;
    QLineEdit* FFncDescEdit = nullptr;
    QToolButton* FModUndoBtn = nullptr;
    QToolButton* FModRedoBtn = nullptr;
    QMenu* FModMenu = nullptr;
    QMenu* FModPopupMenu = nullptr;
};

} // namespace lumo::ui
