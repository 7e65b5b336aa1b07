#pragma once
// The model window: one open model with its four pages. The model page shows the attribute
// tree and the selected attribute's name, description, scale and function, and carries the
// structural commands and the model undo.

#include "model/LumoAttribute.h"
#include "ui/ModelWindow.h"

#include <QHash>
#include <QKeySequence>
#include <QStringList>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QTreeWidgetItem;

namespace lumo {
class TLumoFunction;
class TLumoModel;
struct TLumoModelStatistics;
} // namespace lumo

namespace lumo::ui {

class TModelForm;

/// The attribute tree: nodes carry their attributes, pictures are chosen when drawn, and drag
/// and drop of nodes inside the tree is decided by the model window.
class TModTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TModTreeView(TModelForm* AForm);

protected:
    void dragEnterEvent(QDragEnterEvent* AEvent) override;
    void dragMoveEvent(QDragMoveEvent* AEvent) override;
    void dropEvent(QDropEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;

private:
    TModelForm* FForm; // the window this view belongs to; not owned
};

/// The function editor as the model window calls it: edits AFunct, a working copy of AAtt's
/// function, and returns true on OK. Not set until the editor exists; the command is then off.
using TFunctionEditor = std::function<bool(TLumoModel&, TLumoAttribute*, TLumoFunction*)>;

/// The window of one open model.
class TModelForm : public TModelWindow {
    Q_OBJECT
public:
    /// The model window's pages.
    enum TPage { pgModel = 0, pgOptions = 1, pgEvaluation = 2, pgCharts = 3 };

    explicit TModelForm(QWidget* AParent = nullptr);
    ~TModelForm() override;

    TLumoModel* Model() const { return FModel.get(); }

    // --- The frame's commands ---
    void NewModel() override;
    void LoadFromFile(const QString& FN) override;
    bool CheckFileSave() override;
    void SaveFile() override;
    void SaveFileAs() override;
    /// The save dialog with FN proposed; the chosen filter entry decides the writer.
    void SaveToFile(const QString& FN);
    void SaveOptions() override;
    void LoadOptions() override;
    void SaveFunction() override;
    void LoadFunction() override;
    void SaveTree() override;
    bool CanExportFunct() const override;
    bool CanImportFunct() const override;
    void Settings(int AMain) override;
    void EditModelDoc() override;
    QList<QMenu*> PageMenus() const override;
    QString StatusText() const override { return FStatusText; }
    void SetShortcutsActive(bool AActive) override;

    /// Refreshes everything shown from the model.
    void UpdateForm() override;

    // --- The tree ---
    QTreeWidget* ModTreeView() const { return FModTreeView; }
    QTreeWidgetItem* SelectedNode() const;
    TLumoAttribute* SelectedAttribute() const;
    static TLumoAttribute* NodeAttribute(const QTreeWidgetItem* ANode);
    QTreeWidgetItem* FindModNode(const TLumoAttribute* AAtt) const;
    /// A node for AAtt as the last child of AParentNode (top level for none), with the nodes
    /// of its inputs below it, expanded.
    QTreeWidgetItem* AddSubtreeNodes(TLumoAttribute* AAtt, QTreeWidgetItem* AParentNode);
    void FillSubtreeNodes(TLumoAttribute* AAtt, QTreeWidgetItem* ANode);
    /// Selects ANode so that the selection handling always runs.
    void ReselectNode(QTreeWidgetItem* ANode);
    /// The picture kind (TNodeKind) of an attribute's node.
    static int NodeKind(const TLumoAttribute* AAtt);

    // --- Commands of the model page ---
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
    void ModUndoBtnClick();
    void ModRedoBtnClick();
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

    /// The collapse level and the expand level of the visible nodes (-1 when none).
    std::pair<int, int> TreeLevels() const;
    /// Selects the next node after the selected one that matches the find dialog's settings.
    void FindNextInTree();
    /// Agrees to a function table for AAtt: silently up to 200 rules, after a question up to
    /// 1000, never above.
    bool ConfirmTableSize(const TLumoAttribute* AAtt);

    // --- Model undo ---
    void SaveModUndo();
    void RestoreModUndo();
    void ResetModUndo();
    void TruncateModUndo(int AIndex);
    int ModUndoCount() const { return static_cast<int>(FModUndoList.size()); }
    int ModUndoPtr() const { return FModUndoPtr; }
    static constexpr int MaxModUndo = 20;

    /// The page shown.
    TPage ActivePage() const;
    void SetActivePage(TPage APage);

    /// A command of the model page by its name ("ModAddItem", "ModUndoItem", ...).
    QAction* Action(const QString& AName) const;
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

    static void SetFunctionEditor(TFunctionEditor AEditor);

protected:
    /// Long hints of the window's own controls go to its status bar.
    bool event(QEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;

private:
    QAction* NewCommand(const QString& AName, const QString& ACaption, const QString& AHint,
                        const QKeySequence& AShortcut, void (TModelForm::*AHandler)());
    void CreateModelPage();
    void CreateMenus();
    void FillTree();
    void RebuildLists();
    void Command(void (TModelForm::*AHandler)());
    /// Modify, SaveModUndo and UpdateForm: the end of every recorded change.
    void Changed();
    void UpdateModelPage(const TLumoModelStatistics& AStat);
    void UpdateScaleList(TLumoAttribute* AAtt);
    bool IsProtected() const;
    bool ConfirmReverse(TLumoAttribute* AAtt);
    bool AttributeMatches(const TLumoAttribute* AAtt) const;
    void SelectAfterDelete(TLumoAttribute* AParent);
    void OnNameEdited(const QString& AText);
    void OnDescEdited(const QString& AText);
    void OnFncDescEdited(const QString& AText);
    bool ConfirmOverwrite(const QString& AFileName);

    std::unique_ptr<TLumoModel> FModel;
    bool FUpdating = false;
    TLumoAttributeList FBasicList{false};
    TLumoAttributeList FAllList{false};
    TLumoAttributeList FChartList{false};
    std::vector<QStringList> FModUndoList;
    int FModUndoPtr = -1;
    QString FModAttText;
    QString FModDescText;
    QString FModFncText;
    QString FStatusText;

    // Widgets, all owned through their Qt parents.
    QTabWidget* FPages;
    QSplitter* FSplitter;
    TModTreeView* FModTreeView;
    QLineEdit* FAtrNameEdit;
    QLineEdit* FAtrDescEdit;
    QComboBox* FAtrScaleEdit;
    QGroupBox* FFncGroup;
    QLineEdit* FAtrFncEdit;
    QLineEdit* FFncDescEdit;
    QStatusBar* FModStatusBar;
    QToolButton* FModUndoBtn = nullptr;
    QToolButton* FModRedoBtn = nullptr;
    QMenu* FModMenu;
    QMenu* FModPopupMenu;
    QHash<QAction*, QKeySequence> FShortcuts;
};

} // namespace lumo::ui
