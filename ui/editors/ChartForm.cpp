/*
 * Shows a function of at least two arguments as a 3D wire chart: two arguments span the horizontal
 * axes, the function's value is vertical, and every other argument is held at one fixed value.
 * FProjStr holds one character per argument and is the state shared by the tree, the Page Up/Down
 * stepping and the drawing; each change goes through SetFixed or WriteAxes, then FillTree and
 * DrawChart. The spin boxes drive the chart view, and FUpdating mutes their handlers while
 * showEvent loads them. SetFunction must run before the dialog is shown; ShowFunction does that
 * and skips the dialog when the function is rejected.
 */
#include "ui/editors/ChartForm.h"

#include "model/LumoAttribute.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"
#include "ui/common/Asker.h"
#include "ui/common/PictureExport.h"
#include "ui/dialogs/SettingsForm.h"
#include "ui/editors/FunctionChart.h"

#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

namespace lumo::ui {

namespace {

// Used both when the indent and font boxes are created and when a double click resets them.
constexpr int DefaultIndent = 10;
constexpr int DefaultFontSize = 11;

// FillTree reads these back to restore the current node, and TreeClick reads them to find a value
// node's argument.
constexpr int ArgRole = Qt::UserRole + 1;   // argument of a node; -1 the function's attribute
constexpr int ValueRole = Qt::UserRole + 2; // value of a value node; -1 other nodes

// Colour of points whose cell was never entered and of the interval bars.
const QColor Grey(128, 128, 128);

} // namespace

// No function is set yet; the tree and chart stay empty until SetFunction.
TChartForm::TChartForm(QWidget* AParent) : QDialog(AParent) {
    setObjectName(QStringLiteral("ChartForm"));
    setWindowTitle(QStringLiteral("Grafikon funkcije"));
    setSizeGripEnabled(true);
    CreateControls();
    resize(1000, 680);
}

TChartForm::~TChartForm() = default;

// The filter goes on the spin box and on its inner line edit because a double click on the text
// reaches the line edit. eventFilter matches both through the parent check.
QSpinBox* TChartForm::NewSpin(const char* AName, int AMin, int AMax, int ADefault) {
    auto* spin = new QSpinBox(this);
    spin->setObjectName(QString::fromUtf8(AName));
    spin->setRange(AMin, AMax);
    spin->setValue(ADefault);
    spin->setToolTip(QStringLiteral("Dvojni klik: privzeta vrednost (%1)").arg(ADefault));
    spin->installEventFilter(this);
    // If no line edit is found, only the spin box itself reacts to double clicks.
    if (auto* edit = spin->findChild<QLineEdit*>())
        edit->installEventFilter(this);
    return spin;
}

void TChartForm::CreateControls() {
    // Drags rotate or tilt the view through ChartDragged; a double click restores the default
    // view.
    FFncChart = new TFunctionChart(this);
    connect(FFncChart, &TFunctionChart::Dragged, this,
            [this](const QPoint& d) { ChartDragged(d); });
    connect(FFncChart, &TFunctionChart::DoubleClicked, this, [this] { ChartDoubleClicked(); });

    FChartTreeView = new TFunctionChartTree(this);
    connect(FChartTreeView, &TFunctionChartTree::NodeClicked, this,
            [this](QTreeWidgetItem* node, TChartTreeHit hit) { TreeClick(node, hit); });

    FPrevBtn = new QPushButton(QStringLiteral("Prejšnja slika"), this);
    FPrevBtn->setObjectName(QStringLiteral("PrevBtn"));
    FPrevBtn->setToolTip(QStringLiteral("Prejšnje fiksne vrednosti (Page Up)"));
    FPrevBtn->setAutoDefault(false);
    connect(FPrevBtn, &QPushButton::clicked, this, [this] { PrevBtnClick(); });
    FNextBtn = new QPushButton(QStringLiteral("Naslednja slika"), this);
    FNextBtn->setObjectName(QStringLiteral("NextBtn"));
    FNextBtn->setToolTip(QStringLiteral("Naslednje fiksne vrednosti (Page Down)"));
    FNextBtn->setAutoDefault(false);
    connect(FNextBtn, &QPushButton::clicked, this, [this] { NextBtnClick(); });
    // Page Down and Page Up call the same member functions as the two buttons.
    for (const auto& [key, handler] :
         {std::pair<int, void (TChartForm::*)()>{Qt::Key_PageDown, &TChartForm::NextBtnClick},
          std::pair<int, void (TChartForm::*)()>{Qt::Key_PageUp, &TChartForm::PrevBtnClick}}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, [this, h = handler] { (this->*h)(); });
    }

    // Zoom is a percentage of FIniZoom, which showEvent captures. Rotation and elevation wrap
    // around their 0 to 360 range.
    FZoomEdit = NewSpin("ZoomEdit", 0, 200, 100);
    FRotEdit = NewSpin("RotEdit", 0, 360, TFunctionChart::DefaultRotation);
    FElevEdit = NewSpin("ElevEdit", 0, 360, TFunctionChart::DefaultElevation);
    FIndEdit = NewSpin("IndEdit", 0, 40, DefaultIndent);
    FFontEdit = NewSpin("FontEdit", 6, 40, DefaultFontSize);
    FRotEdit->setWrapping(true);
    FElevEdit->setWrapping(true);
    // Example: with FIniZoom 8 and the box at 150, the chart gets qRound(12.0) = 12.
    connect(FZoomEdit, &QSpinBox::valueChanged, this, [this](int v) {
        if (!FUpdating)
            FFncChart->SetZoom(qRound(v * FIniZoom / 100.0));
    });
    connect(FRotEdit, &QSpinBox::valueChanged, this, [this](int v) {
        if (!FUpdating)
            FFncChart->SetRotation(v);
    });
    connect(FElevEdit, &QSpinBox::valueChanged, this, [this](int v) {
        if (!FUpdating)
            FFncChart->SetElevation(v);
    });
    // The indent is kept by the form rather than the chart, so a change needs a full redraw, which
    // passes it on through SetIndent.
    connect(FIndEdit, &QSpinBox::valueChanged, this, [this](int v) {
        if (FUpdating)
            return;
        FIndent = v;
        DrawChart();
    });
    connect(FFontEdit, &QSpinBox::valueChanged, this, [this](int v) {
        if (!FUpdating)
            FFncChart->SetFontSize(v);
    });

    auto* copyBtn = new QPushButton(QStringLiteral("Kopiraj"), this);
    copyBtn->setObjectName(QStringLiteral("CopyBtn"));
    copyBtn->setToolTip(QStringLiteral("Kopiraj grafikon v odložišče (Ctrl+C)"));
    copyBtn->setAutoDefault(false);
    connect(copyBtn, &QPushButton::clicked, this,
            [this] { RunCommand(this, [this] { CopyChart(); }); });
    auto* copyKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), this);
    connect(copyKey, &QShortcut::activated, this,
            [this] { RunCommand(this, [this] { CopyChart(); }); });
    auto* saveBtn = new QPushButton(QStringLiteral("Shrani grafikon..."), this);
    saveBtn->setObjectName(QStringLiteral("SaveBtn"));
    saveBtn->setAutoDefault(false);
    connect(saveBtn, &QPushButton::clicked, this,
            [this] { RunCommand(this, [this] { SaveChart(); }); });
    auto* closeBtn = new QPushButton(QStringLiteral("&Zapri"), this);
    closeBtn->setObjectName(QStringLiteral("CloseBtn"));
    // The other buttons have autoDefault off, so Enter in a spin box always triggers Close.
    closeBtn->setDefault(true);
    connect(closeBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto* panel = new QWidget(this);
    auto* steps = new QHBoxLayout;
    steps->addWidget(FPrevBtn);
    steps->addWidget(FNextBtn);
    auto* form = new QFormLayout;
    // The & marks mnemonics; setBuddy below makes Alt+letter focus the matching spin box.
    const struct {
        const char* Caption;
        QSpinBox* Spin;
    } spins[] = {{"&Povečava:", FZoomEdit},
                 {"&Rotacija:", FRotEdit},
                 {"&Nagib:", FElevEdit},
                 {"Za&mik:", FIndEdit},
                 {"Vel. &pisave:", FFontEdit}};
    for (const auto& s : spins) {
        auto* label = new QLabel(QString::fromUtf8(s.Caption), panel);
        label->setBuddy(s.Spin);
        form->addRow(label, s.Spin);
    }
    auto* files = new QHBoxLayout;
    files->addWidget(copyBtn);
    files->addWidget(saveBtn);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addLayout(steps);
    panelLayout->addLayout(form);
    panelLayout->addLayout(files);
    panelLayout->addWidget(closeBtn);

    auto* side = new QWidget(this);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(FChartTreeView, 1);
    sideLayout->addWidget(panel);
    side->setMinimumWidth(230);

    // Only the chart grows with the window; the side pane keeps its width, at least 230, and
    // neither pane can be collapsed.
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(FFncChart);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(splitter);
}

// The form lives on the stack for one modal run. It returns without showing anything when
// SetFunction rejects the function (null or fewer than two arguments).
void TChartForm::ShowFunction(QWidget* AParent, const TLumoModel& AModel,
                              const TLumoAttribute* AAtt, const TLumoFunction* AFnc) {
    TChartForm form(AParent);
    form.SetFunction(AFnc, &AModel, AAtt);
    if (form.Function() == nullptr)
        return;
    Asker().ExecDialog(&form);
}

// State is cleared first, so a rejected function leaves an empty form with FFunction null. Without
// an explicit attribute, the function's own one is used.
void TChartForm::SetFunction(const TLumoFunction* AFnc, const TLumoModel* AMod,
                             const TLumoAttribute* AAtt) {
    FFunction = nullptr;
    FData.clear();
    if (AFnc == nullptr || AFnc->ArgCount() < 2)
        return;
    FFunction = AFnc;
    FModel = AMod;
    FAttribute = AAtt != nullptr ? AAtt : AFnc->Attribute();
    const QString name = FAttribute != nullptr ? FAttribute->Name() : QString();
    setWindowTitle(QStringLiteral("Grafikon funkcije ") + name);
    FAtt1Idx = 0;
    FAtt2Idx = 1;
    FRev0 = FRev1 = FRev2 = false;
    // For three arguments the string starts as three '0' characters. WriteAxes then marks
    // arguments 0 and 1 as axes; argument 2 keeps code 48 and so stays fixed at value 0.
    FProjStr = QString(ArgCount(), QLatin1Char('0'));
    WriteAxes();
    FFncChart->SetTitle(name);
    FFncChart->SetRotation(TFunctionChart::DefaultRotation);
    FFncChart->SetElevation(TFunctionChart::DefaultElevation);
    FillTree();
    DrawChart();
}

// --- Values and names ---

int TChartForm::ArgCount() const {
    return FFunction != nullptr ? FFunction->ArgCount() : 0;
}

// AArg -1 asks for the function's own value count; any other argument gives that argument's size.
int TChartForm::ValueCount(int AArg) const {
    if (FFunction == nullptr)
        return 0;
    return AArg < 0 ? FFunction->ScaleCount() : FFunction->ArgSize(AArg);
}

// -1 names the attribute itself; an argument beyond the attribute's inputs gets an empty name.
QString TChartForm::ArgName(int AArg) const {
    if (FAttribute == nullptr)
        return {};
    if (AArg < 0)
        return FAttribute->Name();
    return AArg < FAttribute->InpCount() ? FAttribute->Inputs(AArg)->Name() : QString();
}

// Without a discrete scale, or for a value outside it, the name is the 1-based number: value 2
// gives "3".
QString TChartForm::ValueName(int AArg, int AVal) const {
    const TLumoAttribute* att = nullptr;
    if (FAttribute != nullptr)
        att = AArg < 0 ? FAttribute
                       : (AArg < FAttribute->InpCount() ? FAttribute->Inputs(AArg) : nullptr);
    const TLumoDiscreteScale* scale = att != nullptr ? att->DiscreteScale() : nullptr;
    if (scale != nullptr && AVal >= 0 && AVal < scale->Count())
        return scale->Names(AVal);
    return QString::number(AVal + 1);
}

// Codes below 48 are the axis marks 0 and 1 and read as value 0; code 50 reads as 2.
int TChartForm::FixedValue(int AArg) const {
    const int code = FProjStr.at(AArg).unicode();
    return code >= 48 ? code - 48 : 0;
}

void TChartForm::SetFixed(int AArg, int AVal) {
    FProjStr[AArg] = TLumoAttribute::ValueChar(AVal);
}

// Axes get the marks QChar(0) and QChar(1). Any other argument still holding a mark below 48, such
// as a former axis, is fixed at value 0, while existing fixed values are kept.
void TChartForm::WriteAxes() {
    for (int a = 0; a < FProjStr.size(); ++a) {
        if (a == FAtt1Idx)
            FProjStr[a] = QChar(0);
        else if (a == FAtt2Idx)
            FProjStr[a] = QChar(1);
        else if (FProjStr[a].unicode() < 48)
            SetFixed(a, 0);
    }
}

// Unentered cells are grey. Entered values on the bad or good part of the function's scale take
// the model's settings colours; all others, or any value when the scale or model is missing, are
// blue.
QColor TChartForm::PointColor(const TRuleValue& ACell, bool AHigh) const {
    if (!ACell.Entered)
        return Grey;
    const int v = AHigh ? ACell.High : ACell.Low;
    if (const TLumoScale* scale = FFunction->FunctionScale();
        scale != nullptr && FModel != nullptr) {
        if (scale->IsBad(v))
            return SettingsColor(FModel->Settings().BadColor());
        if (scale->IsGood(v))
            return SettingsColor(FModel->Settings().GoodColor());
    }
    return QColor(0, 0, 255);
}

// --- Tree ---

void TChartForm::FillTree() {
    // The node that was current is current again after the rebuild.
    int curArg = -2;
    // -2 means nothing was current; only arguments -1 and up are restored at the end.
    int curVal = -1;
    if (QTreeWidgetItem* current = FChartTreeView->currentItem()) {
        curArg = current->data(0, ArgRole).toInt();
        curVal = current->data(0, ValueRole).toInt();
    }
    // Clearing deletes the items, which is why the current node's roles were read beforehand.
    FChartTreeView->clear();
    if (FFunction == nullptr)
        return;
    // The function's node is top-level row 0 and argument a is row a+1; ArgNode and TreeClick rely
    // on this order.
    auto* top = new QTreeWidgetItem(FChartTreeView, {ArgName(-1)});
    top->setData(0, ArgRole, -1);
    top->setData(0, ValueRole, -1);
    top->setData(0, TFunctionChartTree::PictureRole, FRev0 ? ctpValueAxisRev : ctpValueAxis);
    top->setData(0, TFunctionChartTree::CheckPictureRole, ctpCheckValueAxis);
    top->setToolTip(0, QStringLiteral("Vrednost funkcije; klik na sliko obrne os"));
    for (int a = 0; a < ArgCount(); ++a) {
        auto* node = new QTreeWidgetItem(FChartTreeView, {ArgName(a)});
        node->setData(0, ArgRole, a);
        node->setData(0, ValueRole, -1);
        // Axis arguments get no children; each fixed argument lists its values with the chosen one
        // marked.
        if (a == FAtt1Idx || a == FAtt2Idx) {
            const bool first = a == FAtt1Idx;
            const bool rev = first ? FRev1 : FRev2;
            node->setData(0, TFunctionChartTree::PictureRole,
                          first ? (rev ? ctpFirstAxisRev : ctpFirstAxis)
                                : (rev ? ctpSecondAxisRev : ctpSecondAxis));
            node->setData(0, TFunctionChartTree::CheckPictureRole, ctpCheckAxis);
            node->setToolTip(0, first ? QStringLiteral("Prva os; klik na sliko obrne os, klik "
                                                       "na kvadratek zamenja os")
                                      : QStringLiteral("Druga os; klik na sliko obrne os, klik "
                                                       "na kvadratek zamenja osi"));
        } else {
            node->setData(0, TFunctionChartTree::PictureRole, ctpFixed);
            node->setData(0, TFunctionChartTree::CheckPictureRole, ctpCheckFixed);
            node->setToolTip(0, QStringLiteral("Fiksna vrednost; klik na kvadratek naredi "
                                               "argument za drugo os"));
            const int fixed = FixedValue(a);
            for (int v = 0; v < ValueCount(a); ++v) {
                auto* value = new QTreeWidgetItem(node, {ValueName(a, v)});
                value->setData(0, ArgRole, a);
                value->setData(0, ValueRole, v);
                value->setData(0, TFunctionChartTree::PictureRole,
                               v == fixed ? ctpChosenValue : ctpValue);
                value->setData(0, TFunctionChartTree::CheckPictureRole, ctpNone);
            }
        }
    }
    FChartTreeView->expandAll();
    // The same value node is reselected when it still exists, else the same argument node. When an
    // argument has become an axis, its value children are gone and nothing becomes current.
    if (curArg >= -1)
        FChartTreeView->setCurrentItem(curVal >= 0 ? ValueNode(curArg, curVal) : ArgNode(curArg));
}

// The +1 shift maps argument -1 to the function's node at row 0.
QTreeWidgetItem* TChartForm::ArgNode(int AArg) const {
    const int i = AArg + 1;
    return i >= 0 && i < FChartTreeView->topLevelItemCount() ? FChartTreeView->topLevelItem(i)
                                                             : nullptr;
}

QTreeWidgetItem* TChartForm::ValueNode(int AArg, int AVal) const {
    QTreeWidgetItem* node = AArg >= 0 ? ArgNode(AArg) : nullptr;
    return node != nullptr && AVal >= 0 && AVal < node->childCount() ? node->child(AVal) : nullptr;
}

// A check-box hit on an argument node rearranges the axes. A picture hit, or a label hit on a
// value node, picks a fixed value or flips an axis. Tree and chart are rebuilt after every click.
void TChartForm::TreeClick(QTreeWidgetItem* ANode, TChartTreeHit AHit) {
    if (FFunction == nullptr || ANode == nullptr)
        return;
    QTreeWidgetItem* parent = ANode->parent();
    const int i = parent != nullptr ? parent->indexOfChild(ANode)
                                    : FChartTreeView->indexOfTopLevelItem(ANode);
    const int n = ArgCount();
    if (parent == nullptr && i >= 1 && AHit == cthCheck) {
        const int a = i - 1;
        // Clicking the first axis turns it back into a fixed argument: the second axis becomes
        // first and a new second is found. With 4 arguments, axes 1 and 2: b=2 is skipped, b=3 is
        // found, so the axes become 2 and 3 and argument 1 is fixed at 0. With only two arguments
        // nothing is found and nothing changes.
        if (a == FAtt1Idx) {
            // A new second axis: the first argument after a, else the first one before it.
            int found = -1;
            for (int b = a + 1; b < n && found < 0; ++b)
                if (b != FAtt2Idx)
                    found = b;
            for (int b = 0; b < a && found < 0; ++b)
                if (b != FAtt2Idx)
                    found = b;
            if (found >= 0) {
                SetFixed(a, 0);
                FAtt1Idx = FAtt2Idx;
                FAtt2Idx = found;
            }
        } else if (a == FAtt2Idx) {
            // Clicking the second axis swaps the order of the two axes.
            std::swap(FAtt1Idx, FAtt2Idx);
        } else {
            // A fixed argument replaces the second axis, which is fixed at 0. It is written as a
            // value character, so WriteAxes keeps it.
            SetFixed(FAtt2Idx, 0);
            FAtt2Idx = a;
        }
        // Re-marks both axes, overwriting the new axis argument's old fixed value.
        WriteAxes();
    } else if (AHit == cthPicture || (parent != nullptr && AHit == cthLabel)) {
        if (parent != nullptr)
            SetFixed(parent->data(0, ArgRole).toInt(), i);
        else if (i == 0)
            FRev0 = !FRev0;
        else if (i - 1 == FAtt1Idx)
            FRev1 = !FRev1;
        else if (i - 1 == FAtt2Idx)
            FRev2 = !FRev2;
    }
    FillTree();
    DrawChart();
}

// Steps through combinations like an odometer, with the lowest-indexed fixed argument as the
// fastest digit. Two fixed arguments with 3 values each go from (2,0) to (0,1); after the last
// combination all wrap to 0.
void TChartForm::NextBtnClick() {
    for (int a = 0; a < ArgCount(); ++a) {
        if (!IsFixed(a))
            continue;
        const int v = FixedValue(a) + 1;
        if (v < ValueCount(a)) {
            SetFixed(a, v);
            break;
        }
        SetFixed(a, 0); // and carry to the next fixed argument
    }
    FillTree();
    DrawChart();
}

// The reverse of NextBtnClick: (0,1) goes to (2,0), and all zeros wrap to every argument's last
// value.
void TChartForm::PrevBtnClick() {
    for (int a = 0; a < ArgCount(); ++a) {
        if (!IsFixed(a))
            continue;
        const int v = FixedValue(a) - 1;
        if (v >= 0) {
            SetFixed(a, v);
            break;
        }
        // The max keeps an argument with no values at 0 instead of -1.
        SetFixed(a, std::max(ValueCount(a) - 1, 0));
    }
    FillTree();
    DrawChart();
}

// --- Drawing ---

void TChartForm::DrawChart() {
    // Old series go first, so a null function leaves an empty chart. The subtitle lists each fixed
    // argument as "name=value", separated by "; ".
    FFncChart->ClearSeries();
    if (FFunction == nullptr)
        return;
    QStringList fixed;
    for (int a = 0; a < ArgCount(); ++a)
        if (IsFixed(a))
            fixed << ArgName(a) + QLatin1Char('=') + ValueName(a, FixedValue(a));
    FFncChart->SetSubtitle(fixed.join(QStringLiteral("; ")));

    // Rows come from the first axis argument, columns from the second, and heights from the
    // function's value count.
    const int rows = ValueCount(FAtt1Idx);
    const int cols = ValueCount(FAtt2Idx);
    const int count = ValueCount(-1);
    // Where row r, column c and value v lie on the axes.
    const auto X = [&](int r) { return FRev1 ? r : rows - 1 - r; };
    const auto Z = [&](int c) { return FRev2 ? cols - 1 - c : c; };
    const auto Y = [&](int v) { return FRev0 ? count - 1 - v : v; };
    TWireAxis vertical;
    TWireAxis bottom;
    TWireAxis depth;
    // Each position is labelled with the value placed there (the mappings are their own
    // inverses).
    for (int y = 0; y < count; ++y)
        vertical.Labels << ValueName(-1, Y(y));
    for (int x = 0; x < rows; ++x)
        bottom.Labels << ValueName(FAtt1Idx, X(x));
    for (int z = 0; z < cols; ++z)
        depth.Labels << ValueName(FAtt2Idx, Z(z));
    bottom.Title = ArgName(FAtt1Idx);
    depth.Title = ArgName(FAtt2Idx);
    FFncChart->SetAxes(vertical, bottom, depth);
    FFncChart->SetIndent(FIndent);

    // The projection must give one entry per row; otherwise the axes are drawn but no series.
    FData = FFunction->Projection2(FProjStr);
    if (static_cast<int>(FData.size()) != rows)
        return;
    const QColor line(70, 84, 102);
    const auto cell = [&](int r, int c) -> const TRuleValue& {
        return FData[static_cast<size_t>(r)][static_cast<size_t>(c)];
    };
    // x comes from the row, y from the cell's low or high value, and z from the column; the colour
    // comes from PointColor.
    const auto point = [&](int r, int c, bool high) {
        const TRuleValue& v = cell(r, c);
        return TWirePoint{QVector3D(float(X(r)), float(Y(high ? v.High : v.Low)), float(Z(c))),
                          PointColor(v, high)};
    };
    // Along each row, then along each column: the low values, and the high ones where some
    // cell holds an interval.
    for (int r = 0; r < rows; ++r) {
        TWireSeries low{{}, line, 2, true};
        TWireSeries high{{}, line, 2, true};
        bool interval = false;
        for (int c = 0; c < cols; ++c) {
            low.Points << point(r, c, false);
            high.Points << point(r, c, true);
            // The high line is added only when some cell on it holds an interval, so single-valued
            // lines are not drawn twice.
            interval = interval || cell(r, c).Low != cell(r, c).High;
        }
        FFncChart->AddSeries(low);
        if (interval)
            FFncChart->AddSeries(high);
    }
    for (int c = 0; c < cols; ++c) {
        TWireSeries low{{}, line, 2, true};
        TWireSeries high{{}, line, 2, true};
        bool interval = false;
        for (int r = 0; r < rows; ++r) {
            low.Points << point(r, c, false);
            high.Points << point(r, c, true);
            interval = interval || cell(r, c).Low != cell(r, c).High;
        }
        FFncChart->AddSeries(low);
        if (interval)
            FFncChart->AddSeries(high);
    }
    // A grey bar for every interval.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (cell(r, c).Low != cell(r, c).High) {
                // Joins the cell's low and high positions so the interval shows as a vertical grey
                // stroke.
                TWireSeries bar{{}, Grey, 4, false};
                bar.Points << TWirePoint{point(r, c, false).Pos, Grey}
                           << TWirePoint{point(r, c, true).Pos, Grey};
                FFncChart->AddSeries(bar);
            }
}

// --- View ---

void TChartForm::DragView(int& ARotation, int& AElevation, const QPoint& ADelta) {
    // Keeps angles in 0 to 360, which is the range of both spin boxes; 360 stays 360.
    const auto circle = [](int d) {
        while (d < 0)
            d += 360;
        while (d > 360)
            d -= 360;
        return d;
    };
    // Only the dominant drag direction counts, at one degree per 10 pixels. Integer division
    // truncates, so dx=25 adds 2 and drags under 10 pixels change nothing. Dragging up (negative
    // y) raises the elevation.
    if (std::abs(ADelta.x()) > std::abs(ADelta.y()))
        ARotation = circle(ARotation + ADelta.x() / 10);
    else
        AElevation = circle(AElevation - ADelta.y() / 10);
}

// Starts from the chart's current view and mirrors the result in the spin boxes. Their change
// handlers and the direct calls set the chart to the same angles.
void TChartForm::ChartDragged(const QPoint& ADelta) {
    int rotation = FFncChart->Rotation();
    int elevation = FFncChart->Elevation();
    DragView(rotation, elevation, ADelta);
    FRotEdit->setValue(rotation);
    FElevEdit->setValue(elevation);
    FFncChart->SetRotation(rotation);
    FFncChart->SetElevation(elevation);
}

// Both spin boxes and the chart go back to the default view.
void TChartForm::ChartDoubleClicked() {
    FElevEdit->setValue(TFunctionChart::DefaultElevation);
    FRotEdit->setValue(TFunctionChart::DefaultRotation);
    FFncChart->SetRotation(TFunctionChart::DefaultRotation);
    FFncChart->SetElevation(TFunctionChart::DefaultElevation);
}

// FUpdating keeps the handlers from pushing the loaded values back into the chart or redrawing
// once per box.
void TChartForm::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    // The zoom box's 100 stands for the chart's zoom at every showing.
    FUpdating = true;
    FIniZoom = FFncChart->Zoom();
    DrawChart();
    FZoomEdit->setValue(100);
    FRotEdit->setValue(FFncChart->Rotation());
    FElevEdit->setValue(FFncChart->Elevation());
    FIndEdit->setValue(FIndent);
    FFontEdit->setValue(FFncChart->FontSize());
    FUpdating = false;
}

// Returning true swallows the double click, so the line edit does not also act on it. The setValue
// fires the usual change handler, which updates the chart.
bool TChartForm::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() == QEvent::MouseButtonDblClick) {
        // A double click on a spin box (or its text) sets its default.
        const struct {
            QSpinBox* Spin;
            int Default;
        } defaults[] = {{FZoomEdit, 100},
                        {FRotEdit, TFunctionChart::DefaultRotation},
                        {FElevEdit, TFunctionChart::DefaultElevation},
                        {FIndEdit, DefaultIndent},
                        {FFontEdit, DefaultFontSize}};
        for (const auto& d : defaults)
            if (AWatched == d.Spin || AWatched->parent() == d.Spin) {
                d.Spin->setValue(d.Default);
                return true;
            }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

// --- Pictures ---

void TChartForm::CopyChart() {
    // The chart paints itself into the clipboard picture at its current widget size.
    CopyPicture([this](QPainter& p, const QRect& r) { FFncChart->Paint(p, r); }, FFncChart->size(),
                windowTitle());
}

// The suggested file name is the function's attribute name plus ".png".
void TChartForm::SaveChart() {
    const TFileChoice choice =
        Asker().SaveFileDialog(this, {QStringLiteral("Shrani grafikon"), PictureFilter(),
                                      QStringLiteral("png"), ArgName(-1) + QStringLiteral(".png")});
    if (!choice.Accepted)
        return;
    // An existing file is overwritten only after a Yes; No and Cancel both stop the save.
    if (QFileInfo::exists(choice.FileName) &&
        ConfirmYesNoCancel(this, QStringLiteral("Datoteka \"%1\" že obstaja. Ali jo želite "
                                                "prepisati?")
                                     .arg(choice.FileName)) != ansYes)
        return;
    SavePicture(
        choice.FileName, choice.FilterIndex,
        [this](QPainter& p, const QRect& r) { FFncChart->Paint(p, r); }, FFncChart->size(),
        windowTitle());
}

} // namespace lumo::ui
