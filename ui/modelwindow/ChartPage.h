#pragma once
// The "&Grafikoni" page of the model window: chosen options charted over chosen attributes.
// The attribute tree and the option list at the left choose what is charted; the chart at the
// right is horizontal bars for one attribute, points and arrows for two and a radar (or four
// radars side by side) for three or more.

#include "ui/modelwindow/ModelPage.h"

#include <QImage>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QChartView;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPainter;
class QStackedLayout;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumo {
class TCanvas;
class TLumoAttribute;
struct TReportChart;
} // namespace lumo

namespace lumo::ui {

/// "&Grafikoni".
class TChartPage : public TModelPage {
    Q_OBJECT
public:
    /// The chart the page shows.
    enum TChartKind { ckNone, ckBars, ckArrows, ckRadar, ckFourRadars };

    explicit TChartPage(TModelForm& AForm);
    ~TChartPage() override;

    QList<QMenu*> Menus() const override { return {FChartMenu}; }
    void UpdatePage() override;
    void FillPage() override { FillChartPage(); }
    void ModelReplaced() override;

    /// Rebuilds the tree and the option list from the model (evaluating it when needed), keeps
    /// the chosen attributes that still exist, and draws.
    void FillChartPage();
    /// Fills the chart that the chosen attributes and the four-charts switch call for.
    void DrawCharts();

    // --- What is shown ---
    TChartKind ShownChart() const;
    /// The chosen attributes in the order they were chosen (not owned).
    const std::vector<TLumoAttribute*>& ChartList() const { return FChartList; }
    bool FullNames() const { return FFullNames; }
    bool OptNames() const { return FOptNames; }
    bool FourCharts() const { return FFourCharts; }
    /// The option of the single radar: the first selected option from the highlighted entry of
    /// the option list on, else the first selected one; -1 when none is selected.
    int FirstChartOption() const;
    /// The options of the four radars (-1 for an empty chart): up to four selected options from
    /// the highlighted entry on, completed with the selected ones before it.
    std::array<int, 4> FourChartOptions() const;

    // --- Pictures ---
    /// The shown chart at its size on the panel's background (the four radars as they are
    /// arranged); a null image when no chart is shown.
    QImage GetChartBitmap();
    /// Paints the shown chart fitted to its proportions into ARect (the model report's chart
    /// section): one chart stretched into the fitted rectangle, four radars into its quarters.
    void DrawChartPicture(QPainter& APainter, const QRect& ARect);
    /// The model report's chart section, or none when no chart is shown. APainterOf gives the
    /// painter of a report device's canvas. The callbacks do nothing once the page is gone.
    std::optional<TReportChart> ReportChart(std::function<QPainter*(TCanvas*)> APainterOf);

    // --- Commands ---
    void ChartSelAllItemClick();
    void ChartClrAllItemClick();
    void ChartFullNamesItemClick();
    void ChartOptNamesItemClick();
    void Chart4ItemClick();
    void ChartCopyItemClick();
    /// Adds AAtt to the chosen attributes, or takes it out when it is there.
    void ToggleChartAttribute(TLumoAttribute* AAtt);

    // --- Controls ---
    QTreeWidget* ChartTreeView() const { return FChartTreeView; }
    QListWidget* ChartListBox() const { return FChartListBox; }
    QChartView* Chart1() const { return FChart1; }
    QChartView* Chart2() const { return FChart2; }
    QChartView* Chart3() const { return FChart3; }
    QWidget* Chart4Panel() const { return FChart4Panel; }
    /// Chart4A..Chart4D for 0..3.
    QChartView* Chart4(int AIdx) const { return FChart4[static_cast<size_t>(AIdx)]; }
    QLabel* ChartTitLabel() const { return FChartTitLabel; }
    QMenu* ChartMenu() const { return FChartMenu; }
    QMenu* ChartPopupMenu() const { return FChartPopupMenu; }
    /// The tree node of an attribute, or none.
    QTreeWidgetItem* FindChartNode(const TLumoAttribute* AAtt) const;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void CreateCommands();
    void CreateControls();
    void CreateMenus();
    QChartView* NewChartView(const char* AName, bool APolar);
    void AddNodes(TLumoAttribute* AAtt, QTreeWidgetItem* AParentNode);
    void OnNodeChanged(QTreeWidgetItem* ANode);
    void OnOptionChanged(QListWidgetItem* AItem);
    /// Keeps only the chosen attributes that the model still has.
    void PruneChartList();
    /// DrawCharts when the page's charts may no longer show the model (it changed while the
    /// page was not shown): a picture is always of the current model.
    void RefreshIfStale();
    /// Paints the shown chart (or the four) into ARect without fitting.
    void PaintShown(QPainter& APainter, const QRect& ARect);
    QSize ShownSize() const;
    bool Quiet() const;

    std::vector<TLumoAttribute*> FChartList; // chosen attributes; not owned
    bool FFullNames = true;
    bool FOptNames = true;
    bool FFourCharts = false;
    bool FSelfUpdating = false;
    bool FStale = true;
    const QString FChartTitText;

    // Widgets, all owned through their Qt parents.
    QTabWidget* FChartPageControl = nullptr;
    QTreeWidget* FChartTreeView = nullptr;
    QListWidget* FChartListBox = nullptr;
    QWidget* FChartTitPanel = nullptr;
    QStackedLayout* FChartStack = nullptr;
    QLabel* FChartTitLabel = nullptr;
    QChartView* FChart1 = nullptr;
    QChartView* FChart2 = nullptr;
    QChartView* FChart3 = nullptr;
    QWidget* FChart4Panel = nullptr;
    std::array<QChartView*, 4> FChart4{};
    QMenu* FChartMenu = nullptr;
    QMenu* FChartPopupMenu = nullptr;
};

} // namespace lumo::ui
