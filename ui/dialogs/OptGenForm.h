#pragma once
// The option generator dialog: chooses the option, the goal and the attributes that may change,
// runs the generator off the window's thread and hands its solutions to the model window.

#include "engines/GeneratorRun.h"
#include "model/LumoAttribute.h"
#include "model/LumoModel.h"

#include <QDialog>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QCheckBox;
class QSpinBox;
class QThread;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumo::ui {

/// "Generirator variant". Keeps its selection of attributes while it is set up for the same
/// model. "&Generiraj" starts the search on a worker thread; the dialog shows its progress,
/// "&Prekini" ends it at its next emission check, and a run with solutions closes the dialog
/// with OK. The dialog is modal: the model is not changed while the search reads it.
class TOptGenForm : public QDialog {
    Q_OBJECT
public:
    explicit TOptGenForm(QWidget* AParent = nullptr);
    /// Ends a running search and waits for it.
    ~TOptGenForm() override;

    /// Prepares the dialog for AModel (evaluated here), proposing goal AAtt and option AAlt.
    /// A new model gets every basic attribute selected; the same model keeps the last selection.
    void SetUp(TLumoModel* AModel, TLumoAttribute* AAtt, int AAlt);
    TLumoAttribute* Goal() const { return FGoal; }
    int AltIndex() const { return FAlt; }
    /// The last successful run (its generator, constants and at most max(ShownEdit, 1)
    /// solutions); null when there is none.
    TGenerateResult* Results() const { return FResults.get(); }
    const TLumoGenerator* Generator() const;
    /// Frees the results; the caller runs it after every use of the dialog.
    void ClearResults();

    /// The attributes whose values the generator may change (not owned; those freed since they
    /// were selected are left out).
    std::vector<TLumoAttribute*> SelectedAttributes() const;
    bool IsSelected(const TLumoAttribute* AAtt) const;
    /// The aggregate attributes offered as goals, in the order of GoalCombo.
    const TLumoAttributeList& Goals() const { return FGoals; }
    /// The tick rules of a click on AAtt's check picture.
    void ToggleAttribute(TLumoAttribute* AAtt);
    /// "Izberi vse osnovne atribute".
    void SelectAllBasic();
    /// Whether AAtt's node shows the ticked picture.
    bool IsTicked(const TLumoAttribute* AAtt) const;
    /// The goal value's text and whether it contains a bad, a good value.
    QString GoalValueText() const;
    bool IsBad() const { return FIsBad; }
    bool IsGood() const { return FIsGood; }

    /// "&Generiraj": starts the search (nothing when one runs or the button is disabled).
    void GenerateClick();
    /// "&Prekini": asks the running search to end at its next emission check.
    void StopClick();
    bool Running() const { return FThread != nullptr; }
    /// Runs the event loop until the running search has ended and its outcome was handled.
    void WaitRun();
    /// Called on the search's thread with the number of complete assignments, before the
    /// search looks at the stop request.
    void SetRunHook(std::function<void(std::int64_t)> AHook) { FRunHook = std::move(AHook); }

    QComboBox* AltCombo() const { return FAltCombo; }
    QComboBox* GoalCombo() const { return FGoalCombo; }
    QLabel* MainValue() const { return FMainValue; }
    QRadioButton* ImproveCheck() const { return FImproveCheck; }
    QRadioButton* DegradeCheck() const { return FDegradeCheck; }
    QTreeWidget* TreeView() const { return FTreeView; }
    QSpinBox* MaxStepEdit() const { return FMaxStepEdit; }
    QCheckBox* UnidirectionalCheck() const { return FUnidirectionalCheck; }
    QSpinBox* GenEdit() const { return FGenEdit; }
    QSpinBox* ShownEdit() const { return FShownEdit; }
    QPushButton* OKBtn() const { return FOKBtn; }
    QPushButton* CancelBtn() const { return FCancelBtn; }
    QPushButton* StopBtn() const { return FStopBtn; }
    QLabel* ProgressLabel() const { return FProgressLabel; }

public Q_SLOTS:
    void reject() override;

protected:
    /// A dialog kept between uses opens with "&Generiraj" for Enter, whichever button was
    /// pressed last.
    void showEvent(QShowEvent* AEvent) override;
    /// Passes the hints of the goal's tree (the attributes' descriptions) on to the window that
    /// opened the dialog, whose status line shows them.
    bool event(QEvent* AEvent) override;

Q_SIGNALS:
    /// A search ended and its outcome was handled (the dialog closed or stayed open).
    void RunEnded();

private:
    void CreateControls();
    void ShowGoalValue();
    void FillGoalTree();
    void ShowTicks();
    void UpdateGenerateBtn();
    void AltComboChange(int AIndex);
    void GoalComboChange(int AIndex);
    void ShowProgress(std::int64_t AEmitted, std::int64_t AFound);
    void RunFinished();
    void SetRunning(bool ARunning);
    /// The attributes of the ticked nodes, each with its link target, every one once.
    std::vector<TLumoAttribute*> TickedAttributes() const;
    QTreeWidgetItem* NodeOf(const TLumoAttribute* AAtt) const;
    void Remove(TLumoAttribute* AAtt);
    void Add(TLumoAttribute* AAtt);

    // The selection outlives the model's undo and tree changes: references read as none once
    // their object is freed.
    TLumoModel* FModel = nullptr; // not owned
    TLumoObjectRef<TLumoModel> FModelRef;
    TLumoAttribute* FGoal = nullptr; // not owned
    int FAlt = 0;
    bool FUpdate = false;
    bool FIsBad = false;
    bool FIsGood = false;
    std::vector<TLumoObjectRef<TLumoAttribute>> FSelectedAttributes;
    TLumoAttributeList FGoals{false};
    std::unique_ptr<TGenerateResult> FResults;

    // The running search: its thread, its stop request and what it left behind.
    QThread* FThread = nullptr; // owned; deleted when the search has ended
    std::atomic<bool> FStop = false;
    bool FCloseAfterRun = false;
    int FShownLimit = 10;
    std::unique_ptr<TGenerateResult> FRunResult;
    QString FRunError;
    std::function<void(std::int64_t)> FRunHook;

    QComboBox* FAltCombo;
    QComboBox* FGoalCombo;
    QLabel* FMainValue;
    QRadioButton* FImproveCheck;
    QRadioButton* FDegradeCheck;
    QTreeWidget* FTreeView;
    QSpinBox* FMaxStepEdit;
    QCheckBox* FUnidirectionalCheck;
    QSpinBox* FGenEdit;
    QSpinBox* FShownEdit;
    QPushButton* FOKBtn;
    QPushButton* FCancelBtn;
    QPushButton* FStopBtn;
    QLabel* FProgressLabel;
};

} // namespace lumo::ui
