/*
 * TValueGrid is a table view that shows one cell selected at a time, with bold header text and
 * fixed row heights. A double click on a column header fits that column's width to its contents. A
 * double click on the corner button fits every column. A right click first makes the cell under
 * the pointer current, so the custom popup menu works on that cell.
 */
#include "ui/modelwindow/ValueGrid.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>

namespace lumo::ui {

namespace {

// Counted twice in a fitted width, once for each side of the column.
constexpr int GridLineWidth = 1;

} // namespace

TValueGrid::TValueGrid(QWidget* AParent) : QTableView(AParent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Values are entered through the drop-down, the keys "1".."n" and "*", and the popup menu.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(false);
    setWordWrap(false);
    // The view only emits customContextMenuRequested; the menu itself is built and shown
    // elsewhere.
    setContextMenuPolicy(Qt::CustomContextMenu);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setHighlightSections(true);
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int ASection) { FitGridColumn(ASection); });
    // The corner button stands for the header column: a double click there fits every column.
    if (auto* corner = findChild<QAbstractButton*>())
        corner->installEventFilter(this);
    ApplyFont();
    // Rows as high as "Hj" plus 4 pixels; the frame changes them with the window-wide font size.
    const QFontMetrics fm(font());
    verticalHeader()->setMinimumSectionSize(fm.height());
    // Example: if "Hj" measures 16 pixels high, rows default to 20 pixels. The minimum is the
    // plain font height.
    verticalHeader()->setDefaultSectionSize(fm.boundingRect(QStringLiteral("Hj")).height() + 4);
}

void TValueGrid::ApplyFont() {
    QFont bold = font();
    bold.setBold(true);
    horizontalHeader()->setFont(bold);
    verticalHeader()->setFont(bold);
}

void TValueGrid::changeEvent(QEvent* AEvent) {
    QTableView::changeEvent(AEvent);
    // The header fonts are set explicitly, so they no longer follow the view's font. They are made
    // bold again from the new font.
    if (AEvent->type() == QEvent::FontChange)
        ApplyFont();
}

void TValueGrid::mousePressEvent(QMouseEvent* AEvent) {
    // The popup menu acts on the cell under the pointer.
    if (AEvent->button() == Qt::RightButton) {
        // The current cell is set before the base press handling, so the cell changes even if the
        // press does nothing else.
        const QModelIndex index = indexAt(AEvent->position().toPoint());
        if (index.isValid())
            setCurrentIndex(index);
    }
    QTableView::mousePressEvent(AEvent);
}

bool TValueGrid::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() == QEvent::MouseButtonDblClick && qobject_cast<QAbstractButton*>(AWatched)) {
        FitAllColumns();
        // The double click is consumed here and never reaches the corner button.
        return true;
    }
    return QTableView::eventFilter(AWatched, AEvent);
}

int TValueGrid::FittedWidth(int ACol) const {
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    QAbstractItemModel* m = model();
    int width = 0;
    if (m == nullptr)
        return width;
    // Header and cell texts are both measured in bold. Example: a widest text of 50 pixels gives
    // 50 + 2 + 8 = 60.
    width = fm.horizontalAdvance(m->headerData(ACol, Qt::Horizontal).toString());
    for (int r = 0; r < m->rowCount(); ++r)
        width = std::max(width, fm.horizontalAdvance(m->index(r, ACol).data().toString()));
    return width + 2 * GridLineWidth + 8;
}

void TValueGrid::FitGridColumn(int ACol) {
    // A missing model or an out-of-range column leaves the widths unchanged.
    if (model() != nullptr && ACol >= 0 && ACol < model()->columnCount())
        setColumnWidth(ACol, FittedWidth(ACol));
}

void TValueGrid::FitAllColumns() {
    if (model() == nullptr)
        return;
    for (int c = 0; c < model()->columnCount(); ++c)
        FitGridColumn(c);
}

} // namespace lumo::ui
