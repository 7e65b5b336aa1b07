#include "ui/editors/FncGrid.h"

#include "ui/editors/FncGridModel.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

namespace lumo::ui {

TFncGrid::TFncGrid(QWidget* AParent) : QTableView(AParent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    // Fixed row heights: a view of many rules never measures its rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(horizontalHeader(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APos) {
                const int section = horizontalHeader()->logicalIndexAt(APos);
                if (section >= 0)
                    Q_EMIT HeaderRightClicked(section);
            });
    // A double click anywhere on a column head, its edge included, fits the column to the widest
    // text it can show (the view's own fit would measure only the rules in sight).
    disconnect(horizontalHeader(), SIGNAL(sectionHandleDoubleClicked(int)), this, nullptr);
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int ASection) { FitColumn(ASection); });
    connect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this,
            [this](int ASection) { FitColumn(ASection); });
    // The corner above the rule numbers stands for the number column: a double click there fits
    // every column.
    if (auto* corner = findChild<QAbstractButton*>())
        corner->installEventFilter(this);
}

void TFncGrid::SetGridModel(TFncGridModel* AModel) {
    FModel = AModel;
    setModel(AModel);
    FitToFont();
}

int TFncGrid::ValueColumn() const {
    return FModel != nullptr ? FModel->ValueColumn() : 0;
}

int TFncGrid::CurrentRule() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TFncGrid::GoToRule(int ARule) {
    if (FModel == nullptr || ARule < 0 || ARule >= FModel->rowCount())
        return;
    const QModelIndex target = FModel->index(ARule, ValueColumn());
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    scrollTo(target);
}

void TFncGrid::FitToFont() {
    const QFontMetrics fm(font());
    verticalHeader()->setDefaultSectionSize(fm.height() + 4);
    verticalHeader()->setMinimumSectionSize(fm.height() + 4);
    const int rules = FModel != nullptr ? FModel->rowCount() : 0;
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, verticalHeader());
    verticalHeader()->setFixedWidth(fm.horizontalAdvance(QString::number(std::max(rules, 1))) + 4 +
                                    2 * margin);
    if (FModel != nullptr) {
        FModel->SetBaseFont(font());
        FitColumn(-1);
    }
}

void TFncGrid::FitColumn(int AColumn) {
    if (FModel == nullptr)
        return;
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fm(font());
    const QFontMetrics boldFm(bold);
    const int lineWidth = showGrid() ? 1 : 0;
    const int margin = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 2;
    for (int c = 0; c < FModel->columnCount(); ++c)
        if (AColumn < 0 || c == AColumn)
            setColumnWidth(c, FModel->WidestText(c, fm, boldFm) + 2 * lineWidth + 8 + margin);
}

void TFncGrid::currentChanged(const QModelIndex& ACurrent, const QModelIndex& APrevious) {
    if (ACurrent.isValid() && ACurrent.column() != ValueColumn()) {
        // Only a rule's value can be current: a click elsewhere on the row chooses the rule.
        selectionModel()->setCurrentIndex(FModel->index(ACurrent.row(), ValueColumn()),
                                          QItemSelectionModel::ClearAndSelect);
        return;
    }
    QTableView::currentChanged(ACurrent, APrevious);
    if (ACurrent.isValid())
        Q_EMIT RuleSelected(ACurrent.row());
}

QModelIndex TFncGrid::moveCursor(CursorAction ACursorAction, Qt::KeyboardModifiers AModifiers) {
    // Up, down, page and home/end keys move between rules; left and right have nowhere to go.
    switch (ACursorAction) {
    case MoveLeft:
    case MoveRight:
    case MoveNext:
    case MovePrevious:
        return currentIndex();
    case MoveHome:
        return FModel != nullptr ? FModel->index(0, ValueColumn()) : QModelIndex();
    case MoveEnd:
        return FModel != nullptr ? FModel->index(FModel->rowCount() - 1, ValueColumn())
                                 : QModelIndex();
    default:
        break;
    }
    const QModelIndex target = QTableView::moveCursor(ACursorAction, AModifiers);
    return target.isValid() && FModel != nullptr ? FModel->index(target.row(), ValueColumn())
                                                 : target;
}

void TFncGrid::keyPressEvent(QKeyEvent* AEvent) {
    const QString text = AEvent->text();
    if (text.size() == 1 && (AEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        const int code = text[0].unicode();
        // "1" stands for the first value, and so on up the character codes.
        if (code >= u'1' && code <= u'0' + FValueCount) {
            Q_EMIT ValueKey(code - u'1');
            AEvent->accept();
            return;
        }
    }
    if (AEvent->key() == Qt::Key_Delete && AEvent->modifiers() == Qt::NoModifier) {
        Q_EMIT DeleteKey();
        AEvent->accept();
        return;
    }
    QTableView::keyPressEvent(AEvent);
}

void TFncGrid::keyboardSearch(const QString&) {
    // Typed characters enter values; they never search the rules.
}

void TFncGrid::contextMenuEvent(QContextMenuEvent* AEvent) {
    QPoint global = AEvent->globalPos();
    if (AEvent->reason() == QContextMenuEvent::Mouse) {
        // A right click on a rule makes it current first, so that the menu acts on it.
        const QModelIndex at = indexAt(viewport()->mapFromGlobal(global));
        if (!at.isValid())
            return;
        GoToRule(at.row());
    } else if (currentIndex().isValid()) {
        global = viewport()->mapToGlobal(visualRect(currentIndex()).center());
    }
    Q_EMIT PopupRequested(global);
    AEvent->accept();
}

void TFncGrid::changeEvent(QEvent* AEvent) {
    QTableView::changeEvent(AEvent);
    if (AEvent->type() == QEvent::FontChange)
        FitToFont();
}

bool TFncGrid::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() == QEvent::MouseButtonDblClick && qobject_cast<QAbstractButton*>(AWatched)) {
        FitColumn(-1);
        return true;
    }
    return QTableView::eventFilter(AWatched, AEvent);
}

} // namespace lumo::ui
