/*
 * Builds the model window's chart page: a tree of the model's attributes and a list of its options
 * on the left, and a stack of chart views on the right. Checking tree nodes fills FChartList,
 * checking list entries sets the model's option selection, and either path ends in DrawCharts.
 * DrawCharts picks a chart kind from how many attributes are chosen, fills that view through
 * TChartBuilder and turns the stack to it. FSelfUpdating and the form's Updating state keep the
 * controls' signals from acting while the page or form changes them itself. FStale marks charts
 * drawn from an older model; every picture or report path calls RefreshIfStale before it paints.
 */
#include "ui/modelwindow/ChartPage.h"

#include "model/LumoModel.h"
#include "reports/LumoRpt.h"
#include "ui/common/FrameServices.h"
#include "ui/common/NodePictures.h"
#include "ui/common/PictureExport.h"
#include "ui/modelwindow/ChartBuilder.h"
#include "ui/modelwindow/ChartMarks.h"
#include "ui/modelwindow/ModelForm.h"
#include "ui/modelwindow/TreePage.h"

#include <QAction>
#include <QChartView>
#include <QGraphicsLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPolarChart>
#include <QSplitter>
#include <QStackedLayout>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_set>

namespace lumo::ui {

namespace {

// Item data role under which each tree node keeps its attribute as a raw pointer; it is read back
// by NodeAttribute.
constexpr int AttributeRole = Qt::UserRole + 1;

/// A chart whose view has never been laid out is drawn at this size.
constexpr QSize DefaultChartSize(720, 480);

// Returns the attribute stored under AttributeRole by AddNodes, or null for a null node.
TLumoAttribute* NodeAttribute(const QTreeWidgetItem* ANode) {
    return ANode != nullptr
               ? static_cast<TLumoAttribute*>(ANode->data(0, AttributeRole).value<void*>())
               : nullptr;
}

// A view narrower than 150 or lower than 100 pixels counts as never laid out: a hidden 100x30 view
// gives 720x480, while a shown 800x500 view gives 800x500.
QSize ChartSize(const QChartView* AView) {
    const QSize size = AView->size();
    return size.width() < 150 || size.height() < 100 ? DefaultChartSize : size;
}

/// Draws a chart stretched into ATarget, as it looks at its view's size.
void RenderChart(QChartView* AView, QPainter& APainter, const QRectF& ATarget) {
    QChart* chart = AView->chart();
    const QSizeF size = ChartSize(AView);
    // Geometry is set only when the chart's size differs, so a chart already laid out at its
    // view's size is drawn as it is.
    if (chart->size() != size) {
        // A chart of a view that was never shown: laid out at the size it is drawn at.
        chart->setGeometry(QRectF(QPointF(0, 0), size));
        if (QGraphicsLayout* layout = chart->layout())
            layout->activate();
    }
    // The source is the chart's own rectangle in the scene, so other scene items outside it are
    // left out; IgnoreAspectRatio lets ATarget stretch the chart in both directions.
    AView->scene()->render(&APainter, ATarget, QRectF(chart->pos(), size), Qt::IgnoreAspectRatio);
}

// QRect built from two corner points takes Right and Bottom as inclusive edges, matching how
// QRect::right() and bottom() are turned back into a TRect elsewhere in this file.
QRect ToQRect(const TRect& ARect) {
    return QRect(QPoint(ARect.Left, ARect.Top), QPoint(ARect.Right, ARect.Bottom));
}

// Converts to RGBA8888 first, so every pixel is four bytes in R, G, B, A order whatever the source
// format.
TRgbaImage ToRgbaImage(const QImage& AImage) {
    const QImage rgba = AImage.convertToFormat(QImage::Format_RGBA8888);
    TRgbaImage result(rgba.width(), rgba.height());
    // Copies row by row into a tightly packed buffer, width*4 bytes per row; in a 3-pixel-wide
    // image, row 1 starts at byte 12 of the result.
    for (int y = 0; y < rgba.height(); ++y)
        std::copy_n(rgba.constScanLine(y), static_cast<size_t>(rgba.width()) * 4,
                    result.Bits().begin() + static_cast<std::ptrdiff_t>(y) * rgba.width() * 4);
    return result;
}

} // namespace

// Commands come first because CreateMenus looks up their actions by name. The two choosing
// controls are registered with the frame's services once they exist and are unregistered in the
// destructor.
TChartPage::TChartPage(TModelForm& AForm)
    : TModelPage(AForm), FChartTitText(QStringLiteral("GRAFIKON: Izberite kriterije in variante")) {
    CreateCommands();
    CreateControls();
    CreateMenus();
    Form().Services().RegisterModelControl(FChartTreeView);
    Form().Services().RegisterModelControl(FChartListBox);
}

TChartPage::~TChartPage() {
    Form().Services().UnRegisterModelControl(FChartTreeView);
    Form().Services().UnRegisterModelControl(FChartListBox);
    // The nodes refer to the model's attributes: they go first, without change handling.
    FSelfUpdating = true;
    FChartTreeView->clear();
}

void TChartPage::CreateCommands() {
    // Each entry gives name, menu caption, "short|long" hint, shortcut, handler and an enabling
    // test. Four radars need more than two chosen attributes, and copying needs a chart on show.
    Commands().Add({
        {"ChartSelAllItem", "&Prikaži vse variante", "Vse variante|Prikaži vse variante",
         QKeySequence(Qt::CTRL | Qt::Key_A), [this] { ChartSelAllItemClick(); }, nullptr},
        {"ChartClrAllItem", "&Ne prikaži nobene variante",
         "Izključi variante|Ne prikaži nobene variante", QKeySequence(Qt::CTRL | Qt::Key_N),
         [this] { ChartClrAllItemClick(); }, nullptr},
        {"ChartFullNamesItem", "&Imenuj vrednosti",
         "Prikaži vrednosti|V grafikonu prikaži vrednosti z imeni",
         QKeySequence(Qt::CTRL | Qt::Key_I), [this] { ChartFullNamesItemClick(); }, nullptr},
        {"ChartOptNamesItem", "Imenuj &variante",
         "Prikaži imena variant|V grafikonu prikaži imena variant",
         QKeySequence(Qt::CTRL | Qt::Key_V), [this] { ChartOptNamesItemClick(); }, nullptr},
        {"Chart4Item", "Š&tiri variante", "Prikaži štiri variante|Hkrati prikaži štiri variante",
         QKeySequence(Qt::CTRL | Qt::Key_4), [this] { Chart4ItemClick(); },
         [this] { return FChartList.size() > 2; }},
        {"ChartCopyItem", "&Kopiraj grafikon", "Kopiraj|Kopiraj grafikon",
         QKeySequence(Qt::CTRL | Qt::Key_C), [this] { ChartCopyItemClick(); },
         [this] { return ShownChart() != ckNone; }},
    });
    // The three display switches carry check marks; UpdatePage sets these marks from the page's
    // flags.
    for (const char* name : {"ChartFullNamesItem", "ChartOptNamesItem", "Chart4Item"})
        Action(QString::fromUtf8(name))->setCheckable(true);
}

// Every chart view is made the same way; only its name and polar kind differ.
QChartView* TChartPage::NewChartView(const char* AName, bool APolar) {
    QChart* chart = APolar ? new QPolarChart : new QChart;
    TChartBuilder::StyleChart(chart);
    // The marks item becomes a child of the chart, so it lives and is freed with the chart.
    new TChartMarks(chart);
    auto* view = new QChartView(chart, FChartTitPanel);
    view->setObjectName(QString::fromUtf8(AName));
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& p) { FChartPopupMenu->popup(view->mapToGlobal(p)); });
    // The filter lets the page's shortcuts work while a chart view has the focus.
    view->installEventFilter(this);
    return view;
}

void TChartPage::CreateControls() {
    FChartTreeView = new QTreeWidget(this);
    FChartTreeView->setObjectName(QStringLiteral("ChartTreeView"));
    FChartTreeView->setHeaderHidden(true);
    FChartTreeView->setColumnCount(1);
    FChartTreeView->setSelectionMode(QAbstractItemView::SingleSelection);
    FChartTreeView->setMouseTracking(true);
    FChartTreeView->installEventFilter(this);
    // Check box changes in the tree go to OnNodeChanged, which ignores them while the page is
    // quiet.
    connect(FChartTreeView, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* node) { OnNodeChanged(node); });

    FChartListBox = new QListWidget(this);
    FChartListBox->setObjectName(QStringLiteral("ChartListBox"));
    FChartListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    FChartListBox->installEventFilter(this);
    connect(FChartListBox, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { OnOptionChanged(item); });
    // Both a change of check state and a plain click are handed to OnOptionChanged, which reads
    // the item's current check state either way.
    connect(FChartListBox, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { OnOptionChanged(item); });
    // The radars show the options from the highlighted one on.
    connect(FChartListBox, &QListWidget::currentRowChanged, this, [this] {
        // ckRadar and ckFourRadars are the last two kinds, so ">= ckRadar" covers both radar
        // pages.
        if (!Quiet() && ShownChart() >= ckRadar)
            Form().RunPageCommand([this] { DrawCharts(); });
    });

    FChartPageControl = new QTabWidget(this);
    FChartPageControl->setObjectName(QStringLiteral("ChartPageControl"));
    FChartPageControl->addTab(FChartTreeView, QStringLiteral("&Kriteriji"));
    FChartPageControl->addTab(FChartListBox, QStringLiteral("Varian&te"));
    FChartPageControl->setMinimumWidth(120);

    FChartTitPanel = new QWidget(this);
    FChartTitPanel->setObjectName(QStringLiteral("ChartTitPanel"));
    FChartTitPanel->setAutoFillBackground(true);
    QPalette pal = FChartTitPanel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    FChartTitPanel->setPalette(pal);
    FChartTitPanel->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FChartTitPanel, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { FChartPopupMenu->popup(FChartTitPanel->mapToGlobal(p)); });
    FChartTitLabel = new QLabel(FChartTitText, FChartTitPanel);
    FChartTitLabel->setObjectName(QStringLiteral("ChartTitLabel"));
    FChartTitLabel->setAlignment(Qt::AlignCenter);
    FChartTitLabel->setWordWrap(true);
    FChartTitLabel->setStyleSheet(QStringLiteral("color: #707070; font-weight: bold;"));
    FChart1 = NewChartView("Chart1", false);
    FChart2 = NewChartView("Chart2", false);
    FChart3 = NewChartView("Chart3", true);
    FChart4Panel = new QWidget(FChartTitPanel);
    FChart4Panel->setObjectName(QStringLiteral("Chart4Panel"));
    auto* grid = new QGridLayout(FChart4Panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    const char* names[] = {"Chart4A", "Chart4B", "Chart4C", "Chart4D"};
    for (int i = 0; i < 4; ++i) {
        FChart4[static_cast<size_t>(i)] = NewChartView(names[i], true);
        FChart4[static_cast<size_t>(i)]->setParent(FChart4Panel);
        // Index i goes to row i/2 and column i%2: A top left, B top right, C bottom left, D bottom
        // right.
        grid->addWidget(FChart4[static_cast<size_t>(i)], i / 2, i % 2);
    }
    // Equal stretch on both rows and both columns keeps the four radars the same size.
    for (int i = 0; i < 2; ++i) {
        grid->setRowStretch(i, 1);
        grid->setColumnStretch(i, 1);
    }
    // The stack's pages in the order of TChartKind.
    FChartStack = new QStackedLayout(FChartTitPanel);
    FChartStack->addWidget(FChartTitLabel);
    FChartStack->addWidget(FChart1);
    FChartStack->addWidget(FChart2);
    FChartStack->addWidget(FChart3);
    FChartStack->addWidget(FChart4Panel);
    // Index ckNone is the title label, so the page starts with the prompt text and no chart.
    FChartStack->setCurrentIndex(ckNone);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(FChartPageControl);
    splitter->addWidget(FChartTitPanel);
    splitter->setChildrenCollapsible(false);
    // Only the chart side grows when the splitter widens; the controls keep their width, starting
    // at 220 pixels against 600.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 600});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(splitter);
}

// The main menu and the popup list the same commands in the same groups.
void TChartPage::CreateMenus() {
    FChartMenu = new QMenu(QStringLiteral("&Grafikon"), this);
    FChartMenu->setObjectName(QStringLiteral("ChartMenu"));
    FChartPopupMenu = new QMenu(this);
    FChartPopupMenu->setObjectName(QStringLiteral("ChartPopupMenu"));
    const QStringList groups[] = {
        {QStringLiteral("ChartSelAllItem"), QStringLiteral("ChartClrAllItem")},
        {QStringLiteral("ChartFullNamesItem"), QStringLiteral("ChartOptNamesItem"),
         QStringLiteral("Chart4Item")},
        {QStringLiteral("ChartCopyItem")},
    };
    // A separator goes before every group except the first.
    bool first = true;
    for (const QStringList& names : groups) {
        if (!first) {
            FChartMenu->addSeparator();
            FChartPopupMenu->addSeparator();
        }
        first = false;
        for (const QString& name : names) {
            QAction* action = Action(name);
            FChartMenu->addAction(action);
            // The popup's entries show no shortcuts: they are entries of their own that run
            // the menu's commands; UpdatePage mirrors their state.
            auto* entry = new QAction(action->text(), FChartPopupMenu);
            // The "Pop" suffix ties the entry to its command; UpdatePage strips these three
            // characters again to find the command.
            entry->setObjectName(name + QStringLiteral("Pop"));
            entry->setCheckable(action->isCheckable());
            entry->setStatusTip(action->statusTip());
            // The connection's context is the command's action, so the entry stops working once
            // that action is destroyed.
            connect(entry, &QAction::triggered, action, [action] {
                // The menu command toggles its own check mark when it runs.
                action->trigger();
            });
            FChartPopupMenu->addAction(entry);
        }
    }
}

// True while the page rebuilds its own controls or the form is updating; signal handlers return
// early in that state.
bool TChartPage::Quiet() const {
    return FSelfUpdating || Form().Updating();
}

// --- Filling ---

void TChartPage::AddNodes(TLumoAttribute* AAtt, QTreeWidgetItem* AParentNode) {
    // Called recursively, so each attribute's inputs become child nodes, depth first, in input
    // order.
    auto* node = new QTreeWidgetItem;
    if (AParentNode != nullptr)
        AParentNode->addChild(node);
    else
        FChartTreeView->addTopLevelItem(node);
    node->setText(0, AAtt->Name());
    node->setIcon(0, NodePicture(TTreePage::NodeKind(AAtt)));
    node->setData(0, AttributeRole, QVariant::fromValue(static_cast<void*>(AAtt)));
    node->setStatusTip(0, AAtt->Description());
    node->setToolTip(0, AAtt->Description());
    node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
    // Nodes start unchecked; FillChartPage checks the ones for chosen attributes afterwards.
    node->setCheckState(0, Qt::Unchecked);
    for (int i = 0; i < AAtt->InpCount(); ++i)
        AddNodes(AAtt->Inputs(i), node);
}

// Walks the whole tree in pre-order and returns the first node holding AAtt, so each lookup costs
// one pass over all nodes.
QTreeWidgetItem* TChartPage::FindChartNode(const TLumoAttribute* AAtt) const {
    for (QTreeWidgetItemIterator it(FChartTreeView); *it != nullptr; ++it)
        if (NodeAttribute(*it) == AAtt)
            return *it;
    return nullptr;
}

// The model is evaluated first if it asks for it, so the charts drawn at the end use current
// values.
void TChartPage::FillChartPage() {
    TLumoModel* model = Form().Model();
    if (model->Evaluate())
        model->Evaluation();
    // The previous FSelfUpdating value is saved and restored rather than cleared, so a call made
    // during another self-update leaves that update quiet.
    const bool updating = FSelfUpdating;
    FSelfUpdating = true;
    FChartTreeView->clear();
    TLumoAttribute* root = model->Root();
    for (int i = 0; i < root->InpCount(); ++i)
        AddNodes(root->Inputs(i), nullptr);
    FChartTreeView->expandAll();
    // The chosen attributes that are still in the tree get their check marks; the others go.
    for (auto it = FChartList.rbegin(); it != FChartList.rend();) {
        if (QTreeWidgetItem* node = FindChartNode(*it)) {
            node->setCheckState(0, Qt::Checked);
            ++it;
        } else {
            // For a reverse iterator, std::next(it).base() is the forward iterator to the same
            // element. With [A,B,C] and it on C, erasing C returns end(), which as a reverse
            // iterator points at B, the next element to visit.
            it = decltype(it)(FChartList.erase(std::next(it).base()));
        }
    }
    // The highlighted row is kept across the refill if it still exists, because the radars start
    // from it.
    const int current = FChartListBox->currentRow();
    FChartListBox->clear();
    for (int k = 0; k < model->OptCount(); ++k) {
        auto* item = new QListWidgetItem(model->Options().Strings(k), FChartListBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(model->Selected(k) ? Qt::Checked : Qt::Unchecked);
    }
    // A row past the new end (options were removed) leaves no row highlighted.
    if (current >= 0 && current < FChartListBox->count())
        FChartListBox->setCurrentRow(current);
    if (FChartPageControl->isVisible())
        FChartPageControl->currentWidget()->setFocus();
    FSelfUpdating = updating;
    DrawCharts();
}

// Runs before every draw from UpdatePage or RefreshIfStale, so the builder never receives an
// attribute the model no longer holds.
void TChartPage::PruneChartList() {
    if (FChartList.empty())
        return;
    // The model's own tree, not the window's lists (a tree edit refreshes the window before it
    // rebuilds them); compared as addresses only, as a chosen attribute may have been freed.
    std::unordered_set<const void*> present;
    Form().Model()->ForEachAttribute(
        [&present](TLumoAttribute* a) { present.insert(static_cast<const void*>(a)); });
    // erase_if removes the missing attributes in place and keeps the order of choice of the
    // others.
    std::erase_if(FChartList, [&present](const TLumoAttribute* a) {
        return !present.contains(static_cast<const void*>(a));
    });
}

// The chosen attributes of the old model are dropped and the controls emptied quietly; FStale
// makes the next picture redraw.
void TChartPage::ModelReplaced() {
    FSelfUpdating = true;
    FChartList.clear();
    FChartTreeView->clear();
    FChartListBox->clear();
    FSelfUpdating = false;
    FStale = true;
    // The page shows the new model once the window has taken it.
    QTimer::singleShot(0, this, [this] {
        // The check runs on the next event-loop turn, so the page refills only if it is still the
        // active one by then.
        if (Form().ActivePage() == TModelForm::pgCharts)
            Form().RunPageCommand([this] { FillChartPage(); });
    });
}

// --- Drawing ---

TChartPage::TChartKind TChartPage::ShownChart() const {
    return static_cast<TChartKind>(FChartStack->currentIndex());
}

// Returns early while the form is updating, leaving FStale set so a later refresh draws.
void TChartPage::DrawCharts() {
    if (Form().Updating())
        return;
    // Chart kind from the count: 0 shows the prompt, 1 bars, 2 arrows, and 3 or more one radar or
    // four, depending on the four-charts switch.
    const size_t m = FChartList.size();
    const TChartKind kind = m == 0   ? ckNone
                            : m == 1 ? ckBars
                            : m == 2 ? ckArrows
                                     : (FFourCharts ? ckFourRadars : ckRadar);
    // A fresh builder per draw takes the current model, chosen attributes and both naming
    // switches.
    const TChartBuilder builder(*Form().Model(), FChartList, FFullNames, FOptNames);
    switch (kind) {
    case ckBars:
        builder.FillBars(FChart1->chart());
        break;
    case ckArrows:
        builder.FillArrows(FChart2->chart());
        break;
    case ckRadar:
        builder.FillRadar(static_cast<QPolarChart*>(FChart3->chart()), FirstChartOption());
        break;
    case ckFourRadars: {
        // Unused radar slots get option -1, which FourChartOptions documents as an empty chart.
        const std::array<int, 4> options = FourChartOptions();
        for (size_t i = 0; i < 4; ++i)
            builder.FillRadar(static_cast<QPolarChart*>(FChart4[i]->chart()), options[i]);
        break;
    }
    case ckNone:
        break;
    }
    // The stack's page order equals TChartKind, so the kind is also the page index.
    FChartStack->setCurrentIndex(kind);
    FStale = false;
}

// Does nothing unless a model change has been marked, and waits while the form is updating.
void TChartPage::RefreshIfStale() {
    if (!FStale || Form().Updating())
        return;
    // Pruning comes before evaluation and drawing so freed attributes never reach the builder.
    PruneChartList();
    if (Form().Model()->Evaluate())
        Form().Model()->Evaluation();
    DrawCharts();
}

// Called on model or window changes: prunes the choice, marks hidden pages stale, and syncs
// labels, check marks and the popup.
void TChartPage::UpdatePage() {
    PruneChartList();
    const bool active = Form().ActivePage() == TModelForm::pgCharts;
    // While the page is hidden, nothing is drawn; the next picture or refill redraws.
    if (!active)
        FStale = true;
    else if (FChartListBox->count() != Form().Model()->OptCount() && !FSelfUpdating)
        // Options came or went while the page was shown (an import): show them.
        QTimer::singleShot(0, this, [this] {
            // Rechecked on the deferred call, because the form may have changed page or refilled
            // in between.
            if (Form().ActivePage() == TModelForm::pgCharts &&
                FChartListBox->count() != Form().Model()->OptCount())
                Form().RunPageCommand([this] { FillChartPage(); });
        });
    Commands().UpdateEnabled();
    // The prompt text shows only when no chart is on show.
    FChartTitLabel->setText(ShownChart() == ckNone ? FChartTitText : QString());
    Action(QStringLiteral("ChartFullNamesItem"))->setChecked(FFullNames);
    Action(QStringLiteral("ChartOptNamesItem"))->setChecked(FOptNames);
    Action(QStringLiteral("Chart4Item"))->setChecked(FFourCharts);
    // Popup entries copy enabled and checked state from their menu commands; separators are
    // skipped because they have no command.
    const auto entries = FChartPopupMenu->actions();
    for (QAction* entry : entries) {
        if (entry->isSeparator())
            continue;
        // chopped(3) strips the "Pop" suffix that CreateMenus added, leaving the command name.
        const QAction* action = Action(entry->objectName().chopped(3));
        entry->setEnabled(action->isEnabled());
        entry->setChecked(action->isChecked());
    }
}

int TChartPage::FirstChartOption() const {
    const TLumoModel* model = Form().Model();
    const int n = model->OptCount();
    const QModelIndexList rows = FChartListBox->selectionModel()->selectedIndexes();
    // With no highlighted row, start is n, so the first loop is skipped and the search begins at
    // option 0.
    int start = n;
    for (const QModelIndex& index : rows)
        start = std::min(start, index.row());
    // Example with n=5 and options 1 and 3 selected: highlight on row 2 gives 3; highlight on row
    // 4 finds nothing here and falls to the next loop, which gives 1.
    for (int k = start; k < n; ++k)
        if (model->Selected(k))
            return k;
    // Wraps around to the start when nothing is selected from the highlighted row on.
    for (int k = 0; k < n; ++k)
        if (model->Selected(k))
            return k;
    return -1;
}

std::array<int, 4> TChartPage::FourChartOptions() const {
    const TLumoModel* model = Form().Model();
    const int n = model->OptCount();
    const QModelIndexList rows = FChartListBox->selectionModel()->selectedIndexes();
    // With no highlight, start is 0 and only the forward loop takes options; otherwise start is
    // the lowest highlighted row.
    int start = rows.isEmpty() ? 0 : n;
    for (const QModelIndex& index : rows)
        start = std::min(start, index.row());
    // At most four selected options, kept in ascending order.
    std::vector<int> taken;
    for (int k = start; k < n && taken.size() < 4; ++k)
        if (model->Selected(k))
            taken.push_back(k);
    // Fills the free slots backwards from just before start, inserting at the front so the order
    // stays ascending. With all six of six options selected and row 4 highlighted, forward takes 4
    // and 5, backward takes 3 then 2, giving [2,3,4,5].
    for (int k = std::min(start, n) - 1; k >= 0 && taken.size() < 4; --k)
        if (model->Selected(k))
            taken.insert(taken.begin(), k);
    // Slots with no option stay -1; two selected options give [a,b,-1,-1].
    std::array<int, 4> result{-1, -1, -1, -1};
    std::copy(taken.begin(), taken.end(), result.begin());
    return result;
}

// --- Events of the controls ---

void TChartPage::OnNodeChanged(QTreeWidgetItem* ANode) {
    // Check changes made by the page itself or during a form update are ignored.
    if (Quiet())
        return;
    TLumoAttribute* att = NodeAttribute(ANode);
    if (att == nullptr)
        return;
    // Toggles only when the node's mark disagrees with the list, so a mark already in step with
    // FChartList causes no second toggle.
    const bool chosen = std::find(FChartList.begin(), FChartList.end(), att) != FChartList.end();
    if (chosen != (ANode->checkState(0) == Qt::Checked))
        Form().RunPageCommand([this, att] { ToggleChartAttribute(att); });
}

// A new attribute goes to the end, so FChartList keeps the order of choice that the charts use.
void TChartPage::ToggleChartAttribute(TLumoAttribute* AAtt) {
    const auto it = std::find(FChartList.begin(), FChartList.end(), AAtt);
    const bool add = it == FChartList.end();
    if (add)
        FChartList.push_back(AAtt);
    else
        FChartList.erase(it);
    // The node's mark is set under FSelfUpdating so OnNodeChanged ignores this change; the
    // previous value is restored for nested self-updates.
    if (QTreeWidgetItem* node = FindChartNode(AAtt)) {
        const bool updating = FSelfUpdating;
        FSelfUpdating = true;
        node->setCheckState(0, add ? Qt::Checked : Qt::Unchecked);
        FSelfUpdating = updating;
    }
    DrawCharts();
}

// Ignored while quiet or for a null item.
void TChartPage::OnOptionChanged(QListWidgetItem* AItem) {
    if (Quiet() || AItem == nullptr)
        return;
    // Row and check state are read now and captured by value, so the command uses them even if the
    // list changes before it runs.
    const int k = FChartListBox->row(AItem);
    const bool checked = AItem->checkState() == Qt::Checked;
    Form().RunPageCommand([this, k, checked] {
        // The selection belongs to the model but is no edit: the model stays unmodified.
        Form().Model()->SetSelected(k, checked);
        DrawCharts();
    });
}

bool TChartPage::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // The page's keys win over the frame's (Ctrl+N) while the focus is on the page.
    if (AEvent->type() == QEvent::ShortcutOverride || AEvent->type() == QEvent::KeyPress) {
        // The key and its modifiers are compared as one sequence against every command's shortcut.
        const auto* key = static_cast<QKeyEvent*>(AEvent);
        const QKeySequence pressed(key->keyCombination());
        const auto actions = Commands().Actions();
        for (QAction* action : actions)
            if (!action->shortcut().isEmpty() && action->shortcut() == pressed) {
                // Accepting the ShortcutOverride claims the key for the widget, so the frame's
                // shortcut does not fire and the key arrives as a KeyPress.
                AEvent->accept();
                // A command runs only on the KeyPress and only if enabled; a matching key is
                // consumed even when its command is disabled.
                if (AEvent->type() == QEvent::KeyPress && action->isEnabled())
                    action->trigger();
                return true;
            }
    }
    return TModelPage::eventFilter(AWatched, AEvent);
}

// --- Commands ---

void TChartPage::ChartSelAllItemClick() {
    // Every option is selected in the model; FillChartPage then rebuilds the list's check marks
    // from the model and draws.
    TLumoModel* model = Form().Model();
    for (int k = 0; k < model->OptCount(); ++k)
        model->SetSelected(k, true);
    FillChartPage();
}

void TChartPage::ChartClrAllItemClick() {
    TLumoModel* model = Form().Model();
    for (int k = 0; k < model->OptCount(); ++k)
        model->SetSelected(k, false);
    FillChartPage();
}

// Each display switch flips its flag and redraws; UpdatePage sets the command's check mark from
// the flag.
void TChartPage::ChartFullNamesItemClick() {
    FFullNames = !FFullNames;
    DrawCharts();
}

void TChartPage::ChartOptNamesItemClick() {
    FOptNames = !FOptNames;
    DrawCharts();
}

void TChartPage::Chart4ItemClick() {
    FFourCharts = !FFourCharts;
    DrawCharts();
}

void TChartPage::ChartCopyItemClick() {
    // The charts are refreshed first so the copy shows the current model; nothing is copied when
    // no chart is shown.
    RefreshIfStale();
    if (ShownChart() == ckNone)
        return;
    CopyPicture([this](QPainter& p, const QRect& r) { PaintShown(p, r); }, ShownSize(),
                QStringLiteral("Grafikon"));
}

// --- Pictures ---

QSize TChartPage::ShownSize() const {
    // The size at which the shown chart is painted into pictures.
    switch (ShownChart()) {
    case ckBars:
        return ChartSize(FChart1);
    case ckArrows:
        return ChartSize(FChart2);
    case ckRadar:
        return ChartSize(FChart3);
    case ckFourRadars:
        // The four-radar panel counts as laid out from 300x200 up; otherwise the picture is
        // 1440x960, two default charts across and two down.
        return FChart4Panel->width() >= 300 && FChart4Panel->height() >= 200 ? FChart4Panel->size()
                                                                             : DefaultChartSize * 2;
    case ckNone:
        break;
    }
    // An empty size is returned when no chart is shown.
    return {};
}

void TChartPage::PaintShown(QPainter& APainter, const QRect& ARect) {
    // The chart is stretched to ARect; fitting to proportions is left to DrawChartPicture.
    switch (ShownChart()) {
    case ckBars:
        RenderChart(FChart1, APainter, ARect);
        break;
    case ckArrows:
        RenderChart(FChart2, APainter, ARect);
        break;
    case ckRadar:
        RenderChart(FChart3, APainter, ARect);
        break;
    case ckFourRadars: {
        // ARect's inclusive right and bottom edges become the TRect, and ChartQuadrants splits it
        // into one rectangle per radar, A to D.
        const auto quarters =
            ChartQuadrants(TRect{ARect.left(), ARect.top(), ARect.right(), ARect.bottom()});
        for (size_t i = 0; i < 4; ++i)
            RenderChart(FChart4[i], APainter, ToQRect(quarters[i]));
        break;
    }
    case ckNone:
        break;
    }
}

QImage TChartPage::GetChartBitmap() {
    // Refreshes first; a null image means no chart is shown.
    RefreshIfStale();
    if (ShownChart() == ckNone)
        return {};
    return PictureImage([this](QPainter& p, const QRect& r) { PaintShown(p, r); }, ShownSize());
}

void TChartPage::DrawChartPicture(QPainter& APainter, const QRect& ARect) {
    RefreshIfStale();
    const TChartKind kind = ShownChart();
    if (kind == ckNone)
        return;
    const TRect rect{ARect.left(), ARect.top(), ARect.right(), ARect.bottom()};
    // One chart keeps its proportions; four take those of one of them, in four quarters.
    const QSize size = kind == ckFourRadars ? ChartSize(FChart4[0]) : ShownSize();
    // FitChartRect takes the height before the width. Four radars use the size of the first radar.
    const TRect fitted = FitChartRect(rect, size.height(), size.width());
    if (kind != ckFourRadars) {
        PaintShown(APainter, ToQRect(fitted));
        return;
    }
    // Four radars go into the quarters of the fitted rectangle, so each quarter keeps one radar's
    // proportions.
    const auto quarters = ChartQuadrants(fitted);
    for (size_t i = 0; i < 4; ++i)
        RenderChart(FChart4[i], APainter, ToQRect(quarters[i]));
}

// Refreshes now so the report's section reflects the current model, and returns nothing when no
// chart is shown.
std::optional<TReportChart> TChartPage::ReportChart(std::function<QPainter*(TCanvas*)> APainterOf) {
    RefreshIfStale();
    if (ShownChart() == ckNone)
        return std::nullopt;
    // A QPointer becomes null when the page is destroyed, so the callbacks can outlive the page.
    const QPointer<TChartPage> page(this);
    TReportChart chart;
    // APainterOf is called only while the page exists; a null painter draws nothing.
    chart.Draw = [page, APainterOf](TCanvas* ACanvas, const TRect& ARect, TParam*) {
        QPainter* painter = page != nullptr ? APainterOf(ACanvas) : nullptr;
        if (painter != nullptr)
            page->DrawChartPicture(*painter, ToQRect(ARect));
    };
    // The bitmap is produced at call time from the page's current state, not captured now.
    chart.Bitmap = [page]() -> std::optional<TRgbaImage> {
        if (page == nullptr)
            return std::nullopt;
        const QImage image = page->GetChartBitmap();
        if (image.isNull())
            return std::nullopt;
        // The Qt image becomes tightly packed RGBA bytes for the report.
        return ToRgbaImage(image);
    };
    return chart;
}

} // namespace lumo::ui
