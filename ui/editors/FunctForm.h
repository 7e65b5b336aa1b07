#pragma once
// The function editor: the decision rules of one aggregate attribute in a grid, on a working
// copy of the attribute's function. Values are entered one by one or in bulk; the function
// derives the rules not entered, checks their consistency and may use weights. The model window
// takes the copy only when the editor is closed with OK.

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace lumo {
class TLumoAttribute;
class TLumoDiscreteScale;
class TLumoFunction;
class TLumoModel;
class TReport;
} // namespace lumo

namespace lumo::ui {

class TFncGrid;
class TFncGridModel;
class TFrameServices;
class TWeiForm;

/// One state of the function undo: the rule that was current and a copy of the function.
struct TUndoItem {
    TUndoItem(int ARow, const TLumoFunction* AFunct);
    ~TUndoItem();
    int FRow;                              ///< the current rule (0-based) when taken
    std::unique_ptr<TLumoFunction> FFunct; ///< owned copy
};

/// "Odločitvena pravila": the modal editor of one function.
class TFunctForm : public QDialog {
    Q_OBJECT
public:
    /// Shows a report of the working copy (the report window takes it).
    using TReportHook = std::function<void(std::unique_ptr<TReport>)>;
    /// Shows the function chart of the working copy modally.
    using TChartHook = std::function<void(TLumoFunction&, TLumoModel&)>;

    /// AServices (may be none) gives the report font and the window-wide font size.
    explicit TFunctForm(TFrameServices* AServices, QWidget* AParent = nullptr);
    ~TFunctForm() override;

    /// The model whose settings give the undo switch, the protection and the clipboard format.
    /// Set before the attribute.
    void SetFunctModel(TLumoModel* AModel) { FModel = AModel; }
    TLumoModel* FunctModel() const { return FModel; }
    /// Prepares the editor for AAttribute's function (it must have one): a working copy, the
    /// grid, the controls that the attribute allows, a fresh undo list.
    void SetAttribute(TLumoAttribute* AAttribute);
    TLumoAttribute* Attribute() const { return FAttribute; }
    /// The working copy (none after a cancelled close).
    TLumoFunction* Funct() const { return FFunct.get(); }
    /// Hands the working copy to the caller (after OK).
    std::unique_ptr<TLumoFunction> TakeFunct();

    /// Where the report and the chart are shown; their buttons stay disabled without them.
    void SetReportHook(TReportHook AHook);
    void SetChartHook(TChartHook AHook);

    // --- The common steps ---
    /// After every change of the working copy: mark the weights for recalculation, recompute,
    /// redraw the values, record an undo entry (AUndo) and refresh the controls.
    void NewWeights(bool AUndo);
    void RecalcFunction();
    void RefreshValueColumn();
    /// Refreshes the controls for the current rule; asks about an entry that switched
    /// "Upoštevaj urejenost" off and takes it back on No.
    void UpdateEditor();

    // --- Commands ---
    /// Enters value entry AEntry of ValueEdit for the current rule: a scale value, or the last
    /// entry, which keeps the interval shown.
    void ValueEditChange(int AEntry);
    /// The current rule becomes derived again.
    void DeleteValue();
    /// The check boxes "Upoštevaj urejenost" and "Upoštevaj uteži" were clicked.
    void CheckBoxClick();
    void AutItemClick();
    void IncItemClick();
    void InconsistItemClick();
    void EntItemClick();
    void FncRptBtnClick();
    void FncChtBtnClick();
    void FncWeiBtnClick();
    void FncCopyBtnClick();
    void FncPasteBtnClick();
    void UndoBtnClick();
    void RedoBtnClick();
    /// The attribute information of column AColumn's attribute (the last column: the edited one).
    void ShowAttInfo(int AColumn);

    /// The current rule, 0-based.
    int CurrentRule() const;
    void GoToRule(int ARule);
    bool Freezed() const { return FFreezed; }

    // --- Function undo ---
    static constexpr int MaxUndo = 20;
    void SaveUndo();
    void TruncateUndo(int AIndex);
    void ResetUndo();
    int UndoCount() const { return static_cast<int>(FUndoList.size()); }
    int UndoPtr() const { return FUndoPtr; }

    // --- Controls ---
    TFncGrid* FncGrid() const { return FFncGrid; }
    TFncGridModel* GridModel() const { return FGridModel; }
    QComboBox* ValueEdit() const { return FValueEdit; }
    QCheckBox* FncCstChk() const { return FFncCstChk; }
    QCheckBox* FncWeiChk() const { return FFncWeiChk; }
    QMenu* FncEditMenu() const { return FFncEditMenu; }
    QAction* AutItem() const { return FAutItem; }
    QAction* IncItem() const { return FIncItem; }
    QAction* InconsistItem() const { return FInconsistItem; }
    QAction* EntItem() const { return FEntItem; }
    /// The value entries of FncEditMenu, in value order, then "&*".
    const QList<QAction*>& FncItems() const { return FFncItems; }
    QLabel* StatusLabel() const { return FStatusLabel; }
    TWeiForm* WeiForm() const { return FWeiForm.get(); }

protected:
    void showEvent(QShowEvent* AEvent) override;
    void done(int AResult) override;
    bool event(QEvent* AEvent) override;

private:
    void CreateControls();
    void CreateMenu();
    QToolButton* NewButton(const char* AName, const QString& ACaption, const QString& AHint);
    void ShowButtons();
    void RevertEntry(int ARule);
    void RestoreUndo();
    void RuleSelected(int ARule);
    void FncItemClick(int AVal);
    bool Undoing() const;
    bool IsProtected() const;
    QString RuleValueText(int ALow, int AHigh) const;

    TFrameServices* FServices;             // not owned; may be none
    TLumoModel* FModel = nullptr;          // not owned
    TLumoAttribute* FAttribute = nullptr;  // not owned
    TLumoFunction* FBkpFunct = nullptr;    // the attribute's own function; not owned
    std::unique_ptr<TLumoFunction> FFunct; // the working copy
    TLumoDiscreteScale* FScale = nullptr;  // the attribute's scale; not owned
    std::unique_ptr<TWeiForm> FWeiForm;    // for this use of the editor, when weights apply
    std::vector<std::unique_ptr<TUndoItem>> FUndoList;
    int FUndoPtr = -1;
    TReportHook FReportHook;
    TChartHook FChartHook;

    bool FUpdating = false;
    int FLastLow = 0;
    int FLastHigh = 0;
    bool FLastEntered = false;
    int FPrevLow = 0;
    int FPrevHigh = 0;
    bool FPrevEntered = false;
    int FNewRow = -1;
    bool FJustEntered = false;
    bool FFreezed = true;
    bool FShowWeights = false; // FncWeiBtn and FncWeiChk are shown
    bool FShowConsist = false; // FncCstChk is shown
    bool FShowChart = false;   // FncChtBtn is shown

    // Widgets, all owned through their Qt parents.
    TFncGridModel* FGridModel;
    TFncGrid* FFncGrid;
    QComboBox* FValueEdit = nullptr;
    QToolButton* FFncDelBtn = nullptr;
    QToolButton* FFncRptBtn = nullptr;
    QToolButton* FFncChtBtn = nullptr;
    QToolButton* FFncWeiBtn = nullptr;
    QCheckBox* FFncCstChk = nullptr;
    QCheckBox* FFncWeiChk = nullptr;
    QStatusBar* FStatusBar = nullptr;
    QLabel* FStatusLabel = nullptr;
    QToolButton* FUndoBtn = nullptr;
    QToolButton* FRedoBtn = nullptr;
    QToolButton* FFncCopyBtn = nullptr;
    QToolButton* FFncPasteBtn = nullptr;
    QPushButton* FOKBtn = nullptr;
    QPushButton* FCancelBtn = nullptr;
    QMenu* FFncEditMenu = nullptr;
    QAction* FFncItemsEnd = nullptr; // the separator after the value entries
    QList<QAction*> FFncItems;
    QAction* FAutItem = nullptr;
    QAction* FIncItem = nullptr;
    QAction* FInconsistItem = nullptr;
    QAction* FEntItem = nullptr;
};

} // namespace lumo::ui
