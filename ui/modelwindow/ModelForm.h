#pragma once
// The model window: one open model with its four pages (tree, options, evaluation, charts). The
// window itself is the shell: page switching, caption and status line, the model undo and the
// file commands; each page is a class of its own.

#include "model/LumoAttribute.h"
#include "model/ModelSnapshot.h"
#include "ui/frame/ModelWindow.h"
#include "xml/XmlForm.h"

#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QTabWidget;

namespace lumo {
class TLumoModel;
class TReport;
struct TReportContext;
} // namespace lumo

namespace lumo::ui {

class TChartPage;
class TEvaluationPage;
class TFrameServices;
class TModelPage;
class TOptionsPage;
class TTreePage;

/// The window of one open model.
class TModelForm : public TModelWindow {
    Q_OBJECT
public:
    /// The model window's pages.
    enum TPage { pgModel = 0, pgOptions = 1, pgEvaluation = 2, pgCharts = 3 };

    explicit TModelForm(TFrameServices& AServices, QWidget* AParent = nullptr);
    ~TModelForm() override;

    TLumoModel* Model() const { return FModel.get(); }
    TFrameServices& Services() const { return FServices; }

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
    /// "Poročilo...": the report dialog, then the model report with the chosen parts.
    void Report() override;
    bool CanReport() const override { return FModel != nullptr; }
    QList<QMenu*> PageMenus() const override;
    QString StatusText() const override { return FStatusText; }
    void SetShortcutsActive(bool AActive) override;

    /// Refreshes everything shown from the model.
    void UpdateForm() override;

    // --- For the pages ---
    /// Modify, SaveModUndo and UpdateForm: the end of every recorded change.
    void Changed();
    /// Runs a page command: an error it raises is shown; the window is refreshed afterwards.
    void RunPageCommand(const std::function<void()>& AHandler);
    /// True while the window refreshes itself or replaces its model: controls that report
    /// changes must not treat what they show then as edits.
    bool Updating() const { return FUpdating; }
    /// The model's settings forbid editing.
    bool IsProtected() const;
    /// Every attribute in tree order, and the non-linked basic attributes (the option columns).
    const TLumoAttributeList& AllList() const { return FAllList; }
    const TLumoAttributeList& BasicList() const { return FBasicList; }
    /// Rebuilds the two attribute lists after a structural change.
    void RebuildLists();

    TTreePage* TreePage() const { return FTreePage; }
    TOptionsPage* OptionsPage() const { return FOptionsPage; }
    TEvaluationPage* EvaluationPage() const { return FEvaluationPage; }
    TChartPage* ChartPage() const { return FChartPage; }

    // --- Model undo ---
    void SaveModUndo();
    void RestoreModUndo();
    void ResetModUndo();
    void TruncateModUndo(int AIndex);
    void ModUndoBtnClick();
    void ModRedoBtnClick();
    int ModUndoCount() const { return static_cast<int>(FModUndoList.size()); }
    int ModUndoPtr() const { return FModUndoPtr; }
    bool CanUndo() const { return ModUndoCount() > 0 && FModUndoPtr >= 1; }
    bool CanRedo() const { return ModUndoCount() > 0 && FModUndoPtr < ModUndoCount() - 1; }
    static constexpr int MaxModUndo = 20;

    /// The page shown.
    TPage ActivePage() const;
    void SetActivePage(TPage APage);

    /// A command of any page by its name ("ModAddItem", "ModUndoItem", ...).
    QAction* Action(const QString& AName) const;

    // --- Reports ---
    /// Where the window's reports go: the report window (ShowReportSequence) unless this is set
    /// (tests keep the reports).
    using TReportViewer = std::function<void(std::unique_ptr<TReport>)>;
    void SetReportViewer(TReportViewer AViewer) { FReportViewer = std::move(AViewer); }
    /// Shows a report the window built (the analyses of the evaluation page); a missing report
    /// (a builder that had nothing to show) is ignored.
    void ShowReport(std::unique_ptr<TReport> AReport);
    /// What the report builders need from the window: the title is the model file's name.
    TReportContext ReportContext() const;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;

private:
    void AddPage(TModelPage* APage, const QString& ATitle, const char* AName);
    void PageChanged();
    /// Puts AModel in place of the window's model; the pages drop their pointers first.
    void ReplaceModel(std::unique_ptr<TLumoModel> AModel);
    bool ConfirmOverwrite(const QString& AFileName);
    /// The model as an undo snapshot (the modified flag stays as it was), sharing what is
    /// unchanged with APrevious.
    TModelSnapshot ModelSnapshot(const TModelSnapshot* APrevious);
    /// Option edits are not model undo steps: before a model undo or redo leaves the current
    /// state, its snapshot takes them, so that coming back to it brings them back.
    void KeepOptionEdits();
    /// The active page shows options: its grid is built anew (import, settings).
    void RefillOptionPage();

    TFrameServices& FServices;
    std::unique_ptr<TLumoModel> FModel;
    bool FUpdating = false;
    /// The native form the file was read or last saved in; Save keeps it.
    TXmlForm FFileForm = xfUtf8;
    bool FShortcutsActive = false;
    TLumoAttributeList FBasicList{false};
    TLumoAttributeList FAllList{false};
    std::vector<TModelSnapshot> FModUndoList;
    int FModUndoPtr = -1;
    QString FStatusText;
    TReportViewer FReportViewer;

    // Widgets, all owned through their Qt parents.
    QTabWidget* FPages;
    TTreePage* FTreePage;
    TOptionsPage* FOptionsPage;
    TEvaluationPage* FEvaluationPage;
    TChartPage* FChartPage;
    std::array<TModelPage*, 4> FPageList{};
};

} // namespace lumo::ui
