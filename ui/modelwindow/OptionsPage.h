#pragma once
// The "&Variante" page of the model window: the options with their values on the non-linked
// basic attributes, one column per option, and the option commands. The page also keeps the
// window's option history, which the evaluation page shares.

#include "ui/modelwindow/ModelPage.h"
#include "ui/modelwindow/OptionUndo.h"

class QComboBox;
class QLineEdit;
class QMenu;
class QToolButton;

namespace lumo {
class TLumoAttribute;
} // namespace lumo

namespace lumo::ui {

class TOptionsTableModel;
class TValueGrid;

/// "&Variante". Rows are the attributes of TModelForm::BasicList, columns the options; the
/// option name box and the value drop-down above the grid edit the current column's name and
/// the current cell's value.
class TOptionsPage : public TModelPage {
    Q_OBJECT
public:
    explicit TOptionsPage(TModelForm& AForm);
    ~TOptionsPage() override;

    QList<QMenu*> Menus() const override { return {FOptMenu}; }
    void UpdatePage() override;
    void FillPage() override { FillOptGrid(); }
    void ModelReplaced() override;

    // --- The grid ---
    /// Rebuilds the attribute lists and the grid, keeps the current cell where it still exists
    /// and focuses the grid.
    void FillOptGrid();
    TValueGrid* OptGrid() const { return FOptGrid; }
    TOptionsTableModel* GridModel() const { return FGridModel; }
    /// The current option (grid column) and attribute row; -1 when none.
    int CurrentOption() const;
    int CurrentRow() const;
    /// Makes a cell current; a cell outside the grid is ignored.
    void SetCurrentCell(int ARow, int AOpt);
    /// The attribute whose value the current cell shows, when there is one (the value box is
    /// shown then).
    TLumoAttribute* ValueAttribute() const;

    // --- Entering values and names ---
    /// Sets option AOpt of row ARow's attribute to drop-down entry AEntry (the last, "*",
    /// leaves it undefined) and records it.
    void EnterValue(int ARow, int AOpt, int AEntry);
    /// Entry AEntry chosen in the value box (or in the popup menu) for the current cell.
    void OptValEditChange(int AEntry);
    /// The name box changed: the current option is renamed (one history step per change).
    void OptNameEditChange(const QString& AText);

    // --- Commands ---
    /// Adds an option named "Nova": from the button after the current one, from the menu in its
    /// place.
    void OptAddBtnClick(bool AFromButton);
    void OptDelBtnClick();
    void OptCutBtnClick();
    void OptCopyBtnClick();
    void OptPasteBtnClick();
    void OptDupBtnClick();
    void OptLeftBtnClick();
    void OptRightBtnClick();
    void OptUndoBtnClick();
    void OptRedoBtnClick();

    // --- Option history (the evaluation page uses the same) ---
    /// Records the options as they are now (when the model's undo setting is on).
    void SaveOptUndo();
    /// Puts back the options of the current history entry and moves to its cell.
    void RestoreOptUndo();
    /// The history starts anew with the options as they are now (every model undo snapshot).
    void ResetOptUndo();
    void TruncateOptUndo(int AIndex);
    const TOptionUndo& OptUndo() const { return FOptUndo; }
    /// The options differ from the state the history started from (edits after the last
    /// model undo snapshot).
    bool OptionsEdited() const { return FOptUndo.Ptr() > 0; }

    QLineEdit* OptNameEdit() const { return FOptNameEdit; }
    QComboBox* OptValEdit() const { return FOptValEdit; }
    QMenu* OptMenu() const { return FOptMenu; }
    QMenu* ValEditMenu() const { return FValEditMenu; }
    QToolButton* OptAddBtn() const { return FOptAddBtn; }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void CreateCommands();
    void CreateControls();
    void CreateMenus();
    void UpdateValueBox();
    /// A key typed on the grid or the value box: "1".."n" and "*" enter a value.
    bool ValueKey(const QString& AText);
    bool Quiet() const;

    TOptionUndo FOptUndo;
    QString FBkpOptName;
    bool FSelfUpdating = false;
    bool FColumnsFitted = false;
    const TLumoAttribute* FValueBoxAtt = nullptr; // whose values the value box lists; not owned

    // Widgets, all owned through their Qt parents.
    TValueGrid* FOptGrid = nullptr;
    TOptionsTableModel* FGridModel = nullptr;
    QLineEdit* FOptNameEdit = nullptr;
    QComboBox* FOptValEdit = nullptr;
    QToolButton* FOptAddBtn = nullptr;
    QList<QToolButton*> FUndoButtons;
    QMenu* FOptMenu = nullptr;
    QMenu* FValEditMenu = nullptr;
};

} // namespace lumo::ui
