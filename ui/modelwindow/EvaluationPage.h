#pragma once
// The "V&rednotenje" page of the model window: every option's evaluated value on every
// attribute, entering basic values, copying and pasting whole option tables, finding
// attributes, and the analyses of an option.

#include "base/Utils.h"
#include "ui/modelwindow/ModelPage.h"

#include <functional>

class QComboBox;
class QMenu;
class QToolButton;

namespace lumo {
class TLumoAttribute;
class TLumoModel;
struct TGenerateResult;
} // namespace lumo

namespace lumo::ui {

class TCompOptForm;
class TEvaluationTableModel;
class TOptGenForm;
class TValueGrid;

/// The comparison dialog: fills AOptions with the reference option and then the options compared
/// with it (ascending); false when it was cancelled.
using TCompareDialog =
    std::function<bool(QWidget* AParent, TLumoModel& AModel, intarray& AOptions)>;
/// The option generator dialog, set up for goal AGoal and option AOption: on OK it gives the
/// option the search started from (in AOption) and the search's result.
using TGeneratorDialog =
    std::function<bool(QWidget* AParent, TLumoModel& AModel, TLumoAttribute* AGoal, int& AOption,
                       TGenerateResult& AResult)>;

/// "V&rednotenje". Rows are the attributes of TModelForm::AllList (names preceded by ". " once
/// per level), columns the options. Reports of the analyses go to TModelForm::ShowReport.
class TEvaluationPage : public TModelPage {
    Q_OBJECT
public:
    explicit TEvaluationPage(TModelForm& AForm);
    ~TEvaluationPage() override;

    QList<QMenu*> Menus() const override { return {FEvalMenu, FAnalysisMenu}; }
    void UpdatePage() override;
    void FillPage() override { FillEvalGrid(); }
    void ModelReplaced() override;

    // --- The grid ---
    /// Evaluates the model when it needs it, rebuilds the attribute lists and the grid, keeps the
    /// current cell where it still exists and focuses the grid.
    void FillEvalGrid();
    TValueGrid* EvalGrid() const { return FEvalGrid; }
    TEvaluationTableModel* GridModel() const { return FGridModel; }
    int CurrentOption() const;
    int CurrentRow() const;
    void SetCurrentCell(int ARow, int AOpt);
    /// The attribute of the current row when its value can be entered there (basic and not
    /// linked; the value box is shown then).
    TLumoAttribute* ValueAttribute() const;
    /// The attribute of the current row when an option column is current and its value cannot
    /// be entered (aggregate or linked): plus/minus-1 and the generator work on it.
    TLumoAttribute* AnalysisAttribute() const;

    // --- Entering values ---
    void EnterValue(int ARow, int AOpt, int AEntry);
    void EvalValEditChange(int AEntry);

    // --- Commands ---
    /// The options as a table on the system clipboard (tab-separated, as the option export
    /// writes it).
    void EvalCopyBtnClick();
    /// A table from the system clipboard: options of the same names are overwritten, others
    /// appended.
    void EvalPasteBtnClick();
    void EvalFindItemClick();
    void EvalFindNextItemClick();
    /// Makes the next attribute after the current row that the find settings match current,
    /// visiting the attributes cyclically.
    void FindNextInEval();
    void SelExplBtnClick();
    void PlusMinusBtnClick();
    void OptGenBtnClick();
    void CompareBtnClick();

    /// Replace the comparison and generator dialogs (TCompOptForm and TOptGenForm, created on
    /// first use and kept, with their state, for the window's life).
    void SetCompareDialog(TCompareDialog ADialog) { FCompareDialog = std::move(ADialog); }
    void SetGeneratorDialog(TGeneratorDialog ADialog) { FGeneratorDialog = std::move(ADialog); }

    QComboBox* EvalValEdit() const { return FEvalValEdit; }
    QMenu* EvalMenu() const { return FEvalMenu; }
    QMenu* AnalysisMenu() const { return FAnalysisMenu; }
    QMenu* ValEditMenu() const { return FValEditMenu; }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void CreateCommands();
    void CreateControls();
    void CreateMenus();
    void UpdateValueBox();
    bool ValueKey(const QString& AText);
    /// Evaluates what an edit of option AOpt changed and tells the grid.
    void Reevaluate(int AOpt, bool AWasEvaluated);
    bool Quiet() const;
    void ShowGeneratorReport(int AOption, const TGenerateResult& AResult);
    TOptGenForm& OptGenForm();
    TCompOptForm& CompOptForm();

    TCompareDialog FCompareDialog;
    TGeneratorDialog FGeneratorDialog;
    TOptGenForm* FOptGenForm = nullptr;   // owned through its Qt parent
    TCompOptForm* FCompOptForm = nullptr; // owned through its Qt parent
    bool FSelfUpdating = false;
    bool FColumnsFitted = false;
    const TLumoAttribute* FValueBoxAtt = nullptr; // whose values the value box lists; not owned

    // Widgets, all owned through their Qt parents.
    TValueGrid* FEvalGrid = nullptr;
    TEvaluationTableModel* FGridModel = nullptr;
    QComboBox* FEvalValEdit = nullptr;
    QList<QToolButton*> FUndoButtons;
    QMenu* FEvalMenu = nullptr;
    QMenu* FAnalysisMenu = nullptr;
    QMenu* FValEditMenu = nullptr;
};

} // namespace lumo::ui
