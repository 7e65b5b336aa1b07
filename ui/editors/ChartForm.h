#pragma once
// The function chart window: a decision function of two or more arguments as a three-
// dimensional wire chart. Two arguments span the floor, the function's value is the height and
// every other argument is fixed at a value the user chooses. The tree at the side chooses the
// axes, the fixed values and the direction of each axis; the spin boxes set the view.

#include "model/LumoFunction.h"
#include "ui/editors/FunctionChartTree.h"

#include <QDialog>
#include <QString>

class QPushButton;
class QSpinBox;

namespace lumo {
class TLumoAttribute;
class TLumoModel;
} // namespace lumo

namespace lumo::ui {

class TFunctionChart;

/// "Grafikon funkcije".
class TChartForm : public QDialog {
    Q_OBJECT
public:
    explicit TChartForm(QWidget* AParent = nullptr);
    ~TChartForm() override;

    /// Shows AFnc, a function of AAtt (the function editor passes its working copy), modally.
    /// A function of fewer than two arguments is not shown.
    static void ShowFunction(QWidget* AParent, const TLumoModel& AModel, const TLumoAttribute* AAtt,
                             const TLumoFunction* AFnc);

    /// Prepares the window for AFnc of AAtt (none: the function's own attribute); AMod gives the
    /// bad and good colours. The first two arguments become the axes, every other argument is
    /// fixed at its first value, no axis is reversed and the view is the default one.
    void SetFunction(const TLumoFunction* AFnc, const TLumoModel* AMod,
                     const TLumoAttribute* AAtt = nullptr);
    /// The function shown, or none.
    const TLumoFunction* Function() const { return FFunction; }

    // --- The projection ---
    /// One character per argument: code 0 the first axis, code 1 the second, "0" + v an
    /// argument fixed at value v.
    const QString& ProjStr() const { return FProjStr; }
    int Att1Idx() const { return FAtt1Idx; }
    int Att2Idx() const { return FAtt2Idx; }
    bool Rev0() const { return FRev0; }
    bool Rev1() const { return FRev1; }
    bool Rev2() const { return FRev2; }
    int Indent() const { return FIndent; }
    /// The projection's cells: row r is value r of the first axis, column c value c of the
    /// second.
    const TRuleArray2& Data() const { return FData; }

    /// Draws the chart of the current projection.
    void DrawChart();
    /// A click on a node of the tree (the picture, the check picture or the label).
    void TreeClick(QTreeWidgetItem* ANode, TChartTreeHit AHit);
    /// The tree's node of argument AArg, or of the function's attribute for -1.
    QTreeWidgetItem* ArgNode(int AArg) const;
    /// The node of value AVal under fixed argument AArg, or none.
    QTreeWidgetItem* ValueNode(int AArg, int AVal) const;
    /// The fixed arguments one value on (Page Down) or back (Page Up), like an odometer: the
    /// first fixed argument fastest.
    void NextBtnClick();
    void PrevBtnClick();

    /// A drag of the chart by ADelta: the larger of the two distances turns the view, a tenth of
    /// a degree a pixel, into 0..360.
    static void DragView(int& ARotation, int& AElevation, const QPoint& ADelta);
    /// Copies the chart as SVG and PNG.
    void CopyChart();
    /// Asks for a file and saves the chart as PNG, BMP or SVG.
    void SaveChart();

    // --- Controls ---
    TFunctionChart* FncChart() const { return FFncChart; }
    TFunctionChartTree* ChartTreeView() const { return FChartTreeView; }
    QSpinBox* ZoomEdit() const { return FZoomEdit; }
    QSpinBox* RotEdit() const { return FRotEdit; }
    QSpinBox* ElevEdit() const { return FElevEdit; }
    QSpinBox* IndEdit() const { return FIndEdit; }
    QSpinBox* FontEdit() const { return FFontEdit; }

protected:
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void CreateControls();
    QSpinBox* NewSpin(const char* AName, int AMin, int AMax, int ADefault);
    void FillTree();
    /// Writes the axis markers into FProjStr.
    void WriteAxes();
    bool IsFixed(int AArg) const { return AArg != FAtt1Idx && AArg != FAtt2Idx; }
    int FixedValue(int AArg) const;
    void SetFixed(int AArg, int AVal);
    int ArgCount() const;
    /// Values of argument AArg, or of the function's own scale for -1.
    int ValueCount(int AArg) const;
    QString ValueName(int AArg, int AVal) const;
    QString ArgName(int AArg) const;
    QColor PointColor(const TRuleValue& ACell, bool AHigh) const;
    void ChartDragged(const QPoint& ADelta);
    void ChartDoubleClicked();

    const TLumoFunction* FFunction = nullptr;   // the function shown; not owned
    const TLumoModel* FModel = nullptr;         // gives the colours; not owned
    const TLumoAttribute* FAttribute = nullptr; // the function's attribute; not owned
    QString FProjStr;
    int FAtt1Idx = 0;
    int FAtt2Idx = 1;
    bool FRev0 = false;
    bool FRev1 = false;
    bool FRev2 = false;
    TRuleArray2 FData;
    int FIndent = 10;
    int FIniZoom = 60;
    bool FUpdating = false;

    // Widgets, all owned through their Qt parents.
    TFunctionChart* FFncChart = nullptr;
    TFunctionChartTree* FChartTreeView = nullptr;
    QPushButton* FPrevBtn = nullptr;
    QPushButton* FNextBtn = nullptr;
    QSpinBox* FZoomEdit = nullptr;
    QSpinBox* FRotEdit = nullptr;
    QSpinBox* FElevEdit = nullptr;
    QSpinBox* FIndEdit = nullptr;
    QSpinBox* FFontEdit = nullptr;
};

} // namespace lumo::ui
