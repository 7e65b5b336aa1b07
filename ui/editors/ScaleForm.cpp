/*
 * Edits an attribute's discrete scale in a dialog. A table model shows the values, with a category
 * picture beside each name, and dialog commands insert, delete, rename, move, categorise and
 * reorder them. Every change works on a TLumoScaleEdit working copy that SetAttribute creates. The
 * model reads the scale through that copy, and Apply or CancelEdit detach the model before the
 * copy is dropped. Each command runs through RunCommand and is followed by UpdateButtons, and the
 * FUpdating flag stops the widgets that UpdateButtons and SetAttribute set from calling back in.
 */
#include "ui/editors/ScaleForm.h"

#include "model/LumoAttribute.h"
#include "model/LumoFunction.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"
#include "model/LumoScaleEdit.h"
#include "model/LumoStr.h"
#include "ui/common/Asker.h"
#include "ui/common/Finally.h"
#include "ui/common/FrameServices.h"
#include "ui/dialogs/NameDescEditForm.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

namespace lumo::ui {

namespace {

/// The category a value shows: good wins over bad, as the pictures are chosen.
enum TValueCategory { vcBad = 0, vcNeutral = 1, vcGood = 2 };

QPixmap DrawCategory(int ACategory, int ASize) {
    QPixmap pix(ASize, ASize);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = ASize;
    const QRectF disk(s * 0.12, s * 0.12, s * 0.76, s * 0.76);
    // The disc's colour and its white sign both show the category.
    const QColor fill = ACategory == vcBad    ? QColor(205, 45, 45)
                        : ACategory == vcGood ? QColor(40, 150, 60)
                                              : QColor(190, 190, 190);
    // The outline is at least 1 pixel wide and the white stroke at least 1.5, and both grow with
    // larger pictures.
    p.setPen(QPen(fill.darker(140), std::max(1.0, s / 16)));
    p.setBrush(fill);
    p.drawEllipse(disk);
    // A minus for bad, a plus for good, so that the category does not rest on colour alone.
    p.setPen(QPen(Qt::white, std::max(1.5, s / 7), Qt::SolidLine, Qt::RoundCap));
    // Bad gets only the horizontal bar, good gets that bar plus the vertical one, and neutral gets
    // no mark.
    if (ACategory != vcNeutral)
        p.drawLine(QPointF(s * 0.32, s * 0.5), QPointF(s * 0.68, s * 0.5));
    if (ACategory == vcGood)
        p.drawLine(QPointF(s * 0.5, s * 0.32), QPointF(s * 0.5, s * 0.68));
    return pix;
}

const QIcon& CategoryPicture(int ACategory) {
    // The icons are built once, on the first call, and kept for the program's life; each holds
    // four sizes so that a view can pick the closest. ACategory must be 0, 1 or 2.
    static const std::array<QIcon, 3> pictures = [] {
        std::array<QIcon, 3> icons;
        for (int c = 0; c < 3; ++c)
            for (int size : {16, 24, 32, 48})
                icons[static_cast<size_t>(c)].addPixmap(DrawCategory(c, size));
        return icons;
    }();
    return pictures[static_cast<size_t>(ACategory)];
}

// A value that is neither good nor bad shows as neutral.
int CategoryOf(const TLumoScale* AScale, int AIdx) {
    if (AScale->IsGood(AIdx))
        return vcGood;
    return AScale->IsBad(AIdx) ? vcBad : vcNeutral;
}

} // namespace

// --- TScaleValueModel ---

TScaleValueModel::TScaleValueModel(QObject* AParent) : QAbstractTableModel(AParent) {}

TLumoDiscreteScale* TScaleValueModel::Scale() const {
    // This is null while no edit is attached, which makes rowCount 0 and data empty.
    return FEdit != nullptr ? FEdit->Scale() : nullptr;
}

void TScaleValueModel::SetEdit(TLumoScaleEdit* AEdit) {
    // A reset rather than row signals makes views drop every index into the old scale; passing
    // null detaches the model before its edit is destroyed.
    beginResetModel();
    FEdit = AEdit;
    endResetModel();
}

// An edit must be attached. ARow is the new value's row: inserting after selected row 2 passes 3.
// If the edit throws, the views are reset and the exception goes on to the caller.
void TScaleValueModel::InsertValue(int ARow, const QString& AName) {
    beginInsertRows(QModelIndex(), ARow, ARow);
    try {
        FEdit->InsertValue(ARow, AName);
    } catch (...) {
        // Refused (a table too large): nothing was inserted, so the views start over.
        endInsertRows();
        beginResetModel();
        endResetModel();
        throw;
    }
    endInsertRows();
    // Every row's picture is refreshed, not only the new row's.
    CategoriesChanged();
}

bool TScaleValueModel::DeleteValue(int ARow) {
    // The edit decides whether the value may go; false leaves the rows untouched.
    if (FEdit == nullptr || !FEdit->CanDeleteValue(ARow))
        return false;
    beginRemoveRows(QModelIndex(), ARow, ARow);
    FEdit->DeleteValue(ARow);
    endRemoveRows();
    CategoriesChanged();
    return true;
}

bool TScaleValueModel::MoveValue(int ARow, bool ADown) {
    if (FEdit == nullptr)
        return false;
    // A move swaps two neighbouring rows, so only that pair is reported: moving row 3 down changes
    // rows 3 and 4, and moving it up changes rows 2 and 3. A refused move reports nothing.
    const bool moved = ADown ? FEdit->MoveValueDown(ARow) : FEdit->MoveValueUp(ARow);
    if (moved)
        RowsChanged(ADown ? ARow : ARow - 1, ADown ? ARow + 1 : ARow);
    return moved;
}

void TScaleValueModel::RowsChanged(int AFirst, int ALast) {
    // Both columns of each row in the range are covered.
    Q_EMIT dataChanged(index(AFirst, colName), index(ALast, colDescription));
}

void TScaleValueModel::CategoriesChanged() {
    // Only the name column's decoration role is signalled, because the category picture lives
    // there; an empty table sends nothing, since there is no last row to name.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, colName), index(rowCount() - 1, colName), {Qt::DecorationRole});
}

int TScaleValueModel::rowCount(const QModelIndex& AParent) const {
    // The table is flat: a valid parent has no rows.
    return AParent.isValid() || Scale() == nullptr ? 0 : Scale()->Count();
}

int TScaleValueModel::columnCount(const QModelIndex& AParent) const {
    return AParent.isValid() ? 0 : 2;
}

QVariant TScaleValueModel::data(const QModelIndex& AIndex, int ARole) const {
    const TLumoDiscreteScale* scale = Scale();
    // Rows at or past Count return an empty value.
    if (scale == nullptr || !AIndex.isValid() || AIndex.row() >= scale->Count())
        return {};
    const int row = AIndex.row();
    switch (ARole) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // DisplayRole and EditRole both give the name in the first column and the description in
        // the second.
        return AIndex.column() == colName ? scale->Names(row) : scale->Descriptions(row);
    case Qt::DecorationRole:
        if (AIndex.column() == colName)
            return CategoryPicture(CategoryOf(scale, row));
        return {};
    case Qt::ToolTipRole:
        // The description also serves as the name's tooltip.
        return AIndex.column() == colName ? scale->Descriptions(row) : QVariant();
    default:
        return {};
    }
}

bool TScaleValueModel::setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole) {
    TLumoDiscreteScale* scale = Scale();
    // Only names are edited in place; descriptions change through the edit dialog.
    if (scale == nullptr || ARole != Qt::EditRole || !AIndex.isValid() ||
        AIndex.column() != colName || AIndex.row() >= scale->Count())
        return false;
    scale->SetNames(AIndex.row(), AValue.toString());
    Q_EMIT dataChanged(AIndex, AIndex);
    // NameEdited reaches the dialog, which refreshes its buttons.
    Q_EMIT NameEdited(AIndex.row());
    return true;
}

QVariant TScaleValueModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const {
    if (AOrientation != Qt::Horizontal || ARole != Qt::DisplayRole)
        return QAbstractTableModel::headerData(ASection, AOrientation, ARole);
    return ASection == colName ? QStringLiteral("Vrednost") : QStringLiteral("Opis");
}

Qt::ItemFlags TScaleValueModel::flags(const QModelIndex& AIndex) const {
    // This matches setData: only the name column can be edited.
    Qt::ItemFlags f = QAbstractTableModel::flags(AIndex);
    if (AIndex.isValid() && AIndex.column() == colName)
        f |= Qt::ItemIsEditable;
    return f;
}

// --- TScaleForm ---

TScaleForm::TScaleForm(QWidget* AParent, TFrameServices* AServices)
    : QDialog(AParent), FServices(AServices),
      FCommands(this, [this](const std::function<void()>& AHandler) {
          // Every command handler is followed by UpdateButtons, so handlers need not refresh the
          // enabled states themselves.
          RunCommand(this, AHandler);
          UpdateButtons();
      }) {
    setObjectName(QStringLiteral("ScaleForm"));
    setWindowTitle(QStringLiteral("Zaloga vrednosti"));
    setSizeGripEnabled(true);
    // Commands come first, because CreateControls binds buttons and menu entries to those actions
    // by name.
    CreateCommands();
    CreateControls();
    if (FServices != nullptr)
        FServices->RegisterModelControl(FValueList);
    UpdateButtons();
}

TScaleForm::~TScaleForm() {
    // The value list is unregistered from the frame services before the dialog is destroyed.
    if (FServices != nullptr)
        FServices->UnRegisterModelControl(FValueList);
    // The list lets go of the working copies before they go (putting the option values back
    // unless they were applied).
    FValueModel->SetEdit(nullptr);
}

void TScaleForm::CreateCommands() {
    // sel means a row is selected, and count is the number of values, or 0 without a scale.
    const auto sel = [this] { return SelIndex() >= 0; };
    const auto count = [this] { return Scale() != nullptr ? Scale()->Count() : 0; };
    // sel is tested first, and a row can be selected only while a scale is attached, so Scale() is
    // not null when IsOrdered is asked; marking needs an ordered scale.
    const auto category = [this, sel] { return sel() && Scale()->IsOrdered(); };
    // Delete needs more than two values, so at least two remain. Move up needs a row below the
    // first, and move down needs a row above the last: with four values, rows 0 to 2 can move
    // down.
    FCommands.Add({
        {"SclPopAddItem", "&Dodaj vrednost", "Dodaj|Dodaj novo vrednost",
         QKeySequence(Qt::CTRL | Qt::Key_Insert), [this] { SclAddBtnClick(); },
         [this] { return FEdit != nullptr; }},
        {"SclPopDelItem", "Z&briši vrednost", "Zbriši|Zbriši vrednost",
         QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { SclDelBtnClick(); },
         [sel, count] { return sel() && count() > 2; }},
        {"SclPopEditItem", "&Uredi vrednost in opis...",
         "Urejanje...|Urejanje vrednosti in njenega opisa...", QKeySequence(Qt::CTRL | Qt::Key_F2),
         [this] { SclEditBtnClick(); }, sel},
        {"SclPopEdItem", "Uredi &vrednost", "", QKeySequence(Qt::Key_F2),
         [this] { SclPopEdItemClick(); }, sel},
        {"SclPopBadItem",
         "&Slaba vrednost",
         "Slaba vrednost|Označi vrednost kot slabo",
         {},
         [this] { SclBadBtnClick(); },
         category},
        {"SclPopNeutrItem",
         "&Nevtralna vrednost",
         "Nevtralna vrednost|Označi vrednost kot nevtralno",
         {},
         [this] { SclNeutrBtnClick(); },
         category},
        {"SclPopGoodItem",
         "D&obra vrednost",
         "Dobra vrednost|Označi vrednost kot dobro",
         {},
         [this] { SclGoodBtnClick(); },
         category},
        {"SclPopUpItem", "Premakni navzgor", "Premakni navzgor|Premakni vrednost navzgor",
         QKeySequence(Qt::CTRL | Qt::Key_Up), [this] { SclUpBtnClick(); },
         [this] { return SelIndex() > 0; }},
        {"SclPopDnItem", "Premakni navzdol", "Premakni navzdol|Premakni vrednost navzdol",
         QKeySequence(Qt::CTRL | Qt::Key_Down), [this] { SclDnBtnClick(); },
         [this, sel, count] { return sel() && SelIndex() < count() - 1; }},
        {"SclIntervalItem",
         "&Intervalska lestvica (za izpise)",
         "",
         {},
         [this] { SclIntervalItemClick(); },
         [this] { return FEdit != nullptr; }},
    });
    // UpdateButtons keeps this entry's check mark in step with the scale's interval flag.
    Action(QStringLiteral("SclIntervalItem"))->setCheckable(true);
    Action(QStringLiteral("SclPopBadItem"))->setIcon(CategoryPicture(vcBad));
    Action(QStringLiteral("SclPopNeutrItem"))->setIcon(CategoryPicture(vcNeutral));
    Action(QStringLiteral("SclPopGoodItem"))->setIcon(CategoryPicture(vcGood));
    // The shortcuts work anywhere in the dialog.
    addActions(FCommands.Actions());
    FCommands.SetShortcutsActive(true);
}

void TScaleForm::CreateControls() {
    FOrderEdit = new QComboBox(this);
    FOrderEdit->setObjectName(QStringLiteral("OrderEdit"));
    // In the order of TLumoOrder.
    FOrderEdit->addItems(
        {QStringLiteral("ni urejena"), QStringLiteral("naraščajoča"), QStringLiteral("padajoča")});
    FOrderEdit->setToolTip(QStringLiteral("Urejenost zaloge vrednosti"));
    FOrderEdit->setStatusTip(FOrderEdit->toolTip());
    FIntervalCheck = new QCheckBox(QStringLiteral("Prikaz z intervali"), this);
    FIntervalCheck->setObjectName(QStringLiteral("IntervalCheck"));
    auto* top = new QHBoxLayout;
    top->addWidget(FOrderEdit);
    top->addSpacing(12);
    top->addWidget(FIntervalCheck);
    top->addStretch();

    // The model starts with no edit, so the table is empty until SetAttribute.
    FValueModel = new TScaleValueModel(this);
    FValueList = new QTableView(this);
    FValueList->setObjectName(QStringLiteral("ValueList"));
    FValueList->setModel(FValueModel);
    FValueList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FValueList->setSelectionMode(QAbstractItemView::SingleSelection);
    // F2 belongs to the command; a double click or typing also starts editing a name.
    FValueList->setEditTriggers(QAbstractItemView::DoubleClicked |
                                QAbstractItemView::SelectedClicked);
    FValueList->verticalHeader()->hide();
    FValueList->horizontalHeader()->setStretchLastSection(true);
    FValueList->horizontalHeader()->setHighlightSections(false);
    FValueList->setShowGrid(false);
    FValueList->setWordWrap(false);
    FValueList->setContextMenuPolicy(Qt::CustomContextMenu);
    // The name column is 24 average characters wide; the list is at least twice that wide and
    // eight lines tall.
    const int nameWidth = FValueList->fontMetrics().averageCharWidth() * 24;
    FValueList->horizontalHeader()->resizeSection(TScaleValueModel::colName, nameWidth);
    FValueList->setMinimumSize(nameWidth * 2, FValueList->fontMetrics().height() * 8);
    // Selection changes refresh the commands whose enabled state depends on the selected row.
    connect(FValueList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateButtons(); });
    connect(FValueModel, &TScaleValueModel::NameEdited, this, [this] { UpdateButtons(); });

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(2);
    const struct {
        const char* button;
        const char* action;
        bool gapBefore;
    } btns[] = {{"SclAddBtn", "SclPopAddItem", false},     {"SclDelBtn", "SclPopDelItem", false},
                {"SclEditBtn", "SclPopEditItem", false},   {"SclBadBtn", "SclPopBadItem", true},
                {"SclNeutrBtn", "SclPopNeutrItem", false}, {"SclGoodBtn", "SclPopGoodItem", false},
                {"SclUpBtn", "SclPopUpItem", true},        {"SclDnBtn", "SclPopDnItem", false}};
    for (const auto& b : btns) {
        if (b.gapBefore)
            buttons->addSpacing(10);
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromUtf8(b.button));
        button->setDefaultAction(Action(QString::fromUtf8(b.action)));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(FValueList, 1);
    middle->addLayout(buttons);

    FStdScale = new QCheckBox(QStringLiteral("Privzeta zaloga vrednosti za nove atribute"), this);
    FStdScale->setObjectName(QStringLiteral("StdScale"));
    FOKBtn = new QPushButton(QStringLiteral("&V redu"), this);
    FOKBtn->setObjectName(QStringLiteral("OKBtn"));
    FOKBtn->setDefault(true);
    FCancelBtn = new QPushButton(QStringLiteral("&Prekliči"), this);
    FCancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(FStdScale);
    bottom->addStretch();
    bottom->addWidget(FOKBtn);
    bottom->addWidget(FCancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    FSclPopupMenu = new QMenu(this);
    FSclPopupMenu->setObjectName(QStringLiteral("SclPopupMenu"));
    const QStringList groups[] = {
        {QStringLiteral("SclPopAddItem"), QStringLiteral("SclPopDelItem")},
        {QStringLiteral("SclPopEditItem"), QStringLiteral("SclPopEdItem")},
        {QStringLiteral("SclPopBadItem"), QStringLiteral("SclPopNeutrItem"),
         QStringLiteral("SclPopGoodItem")},
        {QStringLiteral("SclPopUpItem"), QStringLiteral("SclPopDnItem")},
        {QStringLiteral("SclIntervalItem")},
    };
    // Separators go only between groups: none comes before the first group, because the menu is
    // still empty then.
    for (const QStringList& group : groups) {
        if (!FSclPopupMenu->isEmpty())
            FSclPopupMenu->addSeparator();
        for (const QString& name : group)
            FSclPopupMenu->addAction(Action(name));
    }

    connect(FValueList, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // The enabled states are refreshed just before the menu shows, since they depend on the
        // current selection.
        UpdateButtons();
        FSclPopupMenu->popup(FValueList->viewport()->mapToGlobal(p));
    });
    // Index changes made by SetAttribute also arrive here; OrderEditChange ignores them while
    // FUpdating is set, or when the index already equals the scale's order.
    connect(FOrderEdit, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int i) { RunCommand(this, [&] { OrderEditChange(i); }); });
    // The toggle is ignored while UpdateButtons or SetAttribute set the check box, so only a
    // user's click reaches SetInterval.
    connect(FIntervalCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (!FUpdating)
            SetInterval(on);
    });
    connect(FOKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    // Cancel goes to the reject override, which drops the working copy.
    connect(FCancelBtn, &QPushButton::clicked, this, &TScaleForm::reject);
    resize(560, 380);
}

// --- Preparing ---

void TScaleForm::SetAttribute(TLumoAttribute* AAttribute) {
    {
        // FUpdating is held for this block so that setting the order combo and the default check
        // box runs no handlers; TFinally clears it at the block's end, even on a throw, before the
        // selection and the buttons are refreshed.
        FUpdating = true;
        TFinally done([this] { FUpdating = false; });
        setWindowTitle(QStringLiteral("Zaloga vrednosti ") + AAttribute->Name());
        // Earlier copies go first; an edit that was never applied puts its values back.
        FValueModel->SetEdit(nullptr);
        FEdit.reset();
        FAttribute = AAttribute;
        // The old edit is gone before the new one is made for AAttribute.
        FEdit = std::make_unique<TLumoScaleEdit>(AAttribute);
        FOrderEdit->setCurrentIndex(FEdit->Scale()->Order());
        FValueModel->SetEdit(FEdit.get());
        // The box is ticked only when the attribute already uses the remembered default scale.
        FStdScale->setChecked(AAttribute->Scale() != nullptr &&
                              AAttribute->Scale() == FDefaultScale);
        FEditing = false;
    }
    SetSelIndex(0);
    UpdateButtons();
}

TLumoDiscreteScale* TScaleForm::Scale() const {
    return FEdit != nullptr ? FEdit->Scale() : nullptr;
}

TLumoFunction* TScaleForm::Funct() const {
    return FEdit != nullptr ? FEdit->Funct() : nullptr;
}

TLumoFunction* TScaleForm::ParentFunct() const {
    return FEdit != nullptr ? FEdit->ParentFunct() : nullptr;
}

void TScaleForm::Apply(TLumoModel& AModel) {
    if (FEdit == nullptr)
        return;
    // The model is detached before the edit applies and is destroyed. makeDefault is true when OK
    // stored this edit's working scale as FDefaultScale.
    FValueModel->SetEdit(nullptr);
    const bool makeDefault = FDefaultScale != nullptr && FDefaultScale == FEdit->Scale();
    FEdit->Apply(AModel, makeDefault);
    FEdit.reset();
    UpdateButtons();
}

void TScaleForm::CancelEdit() {
    // Same order as Apply, without applying: the model lets go before the edit is destroyed.
    FValueModel->SetEdit(nullptr);
    FEdit.reset();
    UpdateButtons();
}

int TScaleForm::SelIndex() const {
    const QModelIndexList rows = FValueList->selectionModel()->selectedRows();
    // -1 when no row is selected; with single selection, the first selected row is the only one.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TScaleForm::SetSelIndex(int AIndex) {
    // An index out of range clears the selection, so SetSelIndex(-1) deselects.
    if (AIndex < 0 || AIndex >= FValueModel->rowCount()) {
        FValueList->clearSelection();
        return;
    }
    const QModelIndex index = FValueModel->index(AIndex, TScaleValueModel::colName);
    // ClearAndSelect with Rows moves the current index and selects the whole row in one step.
    FValueList->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
    FValueList->scrollTo(index);
}

void TScaleForm::UpdateButtons() {
    // This returns at once when already inside an update or inside SetAttribute, because the
    // widgets set below fire signals that would call back in.
    if (FUpdating)
        return;
    FUpdating = true;
    TFinally done([this] { FUpdating = false; });
    FCommands.UpdateEnabled();
    const TLumoDiscreteScale* scale = Scale();
    // OK needs at least two values.
    FOKBtn->setEnabled(scale != nullptr && scale->Count() > 1);
    // The check box and the popup entry always show the scale's flag.
    const bool interval = scale != nullptr && scale->IsInterval();
    FIntervalCheck->setChecked(interval);
    Action(QStringLiteral("SclIntervalItem"))->setChecked(interval);
    FIntervalCheck->setEnabled(scale != nullptr);
    FOrderEdit->setEnabled(scale != nullptr);
}

void TScaleForm::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    // A new scale: its only value is named first.
    if (Scale() != nullptr && Scale()->Count() == 1)
        EditName(0);
}

// --- In-place name editing ---

void TScaleForm::EditName(int ARow) {
    // Rows outside the table are ignored, so EditName(SelIndex()) with no selection does nothing.
    if (ARow < 0 || ARow >= FValueModel->rowCount())
        return;
    const QModelIndex index = FValueModel->index(ARow, TScaleValueModel::colName);
    SetSelIndex(ARow);
    // The list takes focus before the editor opens, so the editor gets the keyboard.
    FValueList->setFocus();
    FValueList->edit(index);
}

QWidget* TScaleForm::NameEditor() const {
    // Only the names are edited, and never more than one at a time.
    for (int row = 0; row < FValueModel->rowCount(); ++row)
        if (QWidget* editor =
                FValueList->indexWidget(FValueModel->index(row, TScaleValueModel::colName)))
            return editor;
    return nullptr;
}

bool TScaleForm::NameEditing() const {
    return NameEditor() != nullptr;
}

void TScaleForm::EndNameEditing() {
    if (QWidget* editor = NameEditor()) {
        QAbstractItemDelegate* delegate = FValueList->itemDelegate();
        // The delegate writes the editor's text into the model through setData, and then the
        // editor is closed with no move to another cell.
        Q_EMIT delegate->commitData(editor);
        Q_EMIT delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// --- Commands ---

void TScaleForm::SclAddBtnClick() {
    if (FEdit == nullptr)
        return;
    // The new value goes below the selected one, or to the top when nothing is selected (-1 + 1 =
    // 0); it gets the standard new name and opens at once for renaming.
    const int i = SelIndex() + 1;
    FValueModel->InsertValue(i, LumoStr::NewScaleValue());
    SetSelIndex(i);
    UpdateButtons();
    EditName(i);
}

void TScaleForm::SclDelBtnClick() {
    const int i = SelIndex();
    if (i < 0 || !FValueModel->DeleteValue(i))
        return;
    // The row that took the deleted one's place is selected, or the new last row: deleting row 4
    // of 5 selects row 3.
    SetSelIndex(std::min(i, FValueModel->rowCount() - 1));
}

void TScaleForm::SclEditBtnClick() {
    const int i = SelIndex();
    TLumoDiscreteScale* scale = Scale();
    if (i < 0 || scale == nullptr)
        return;
    TNameDescEditForm dlg(this);
    dlg.setWindowTitle(QStringLiteral("Urejanje") + QStringLiteral(" %1. ").arg(i + 1) +
                       QStringLiteral("vrednosti atributa") +
                       QStringLiteral(" %1").arg(FAttribute->Name()));
    dlg.SetName(scale->Names(i));
    dlg.SetDesc(scale->Descriptions(i));
    // On cancel, nothing changes.
    if (!Asker().ExecDialog(&dlg))
        return;
    scale->SetNames(i, dlg.Name());
    scale->SetDescriptions(i, dlg.Desc());
    // Both columns of the row are refreshed, since the name and the description may both have
    // changed.
    FValueModel->RowsChanged(i, i);
}

void TScaleForm::SclPopEdItemClick() {
    EditName(SelIndex());
}

void TScaleForm::SclBadBtnClick() {
    if (const int i = SelIndex(); i >= 0 && FEdit != nullptr) {
        FEdit->MarkBad(i);
        // Every row's picture is refreshed, not only the marked row's.
        FValueModel->CategoriesChanged();
    }
}

void TScaleForm::SclNeutrBtnClick() {
    if (const int i = SelIndex(); i >= 0 && FEdit != nullptr) {
        FEdit->MarkNeutral(i);
        FValueModel->CategoriesChanged();
    }
}

void TScaleForm::SclGoodBtnClick() {
    if (const int i = SelIndex(); i >= 0 && FEdit != nullptr) {
        FEdit->MarkGood(i);
        FValueModel->CategoriesChanged();
    }
}

void TScaleForm::SclUpBtnClick() {
    const int i = SelIndex();
    // The selection follows the value only when the move happened; a refused move leaves it where
    // it was.
    if (FValueModel->MoveValue(i, false))
        SetSelIndex(i - 1);
}

void TScaleForm::SclDnBtnClick() {
    const int i = SelIndex();
    if (FValueModel->MoveValue(i, true))
        SetSelIndex(i + 1);
}

void TScaleForm::SclIntervalItemClick() {
    // The scale's flag is flipped; the check box and the menu entry follow through UpdateButtons.
    if (Scale() != nullptr)
        SetInterval(!Scale()->IsInterval());
}

void TScaleForm::SetInterval(bool AInterval) {
    if (Scale() == nullptr)
        return;
    Scale()->SetIsInterval(AInterval);
    UpdateButtons();
}

void TScaleForm::OrderEditChange(int AIndex) {
    // The combo's own echoes are ignored: -1 when cleared, an index equal to the current order, or
    // a change during SetAttribute.
    if (FUpdating || FEdit == nullptr || AIndex < 0 || AIndex == Scale()->Order())
        return;
    // The combo's position is taken directly as a TLumoOrder.
    FEdit->SetOrder(static_cast<TLumoOrder>(AIndex));
    FValueModel->CategoriesChanged();
    UpdateButtons();
}

void TScaleForm::OKBtnClick() {
    if (NameEditing()) {
        // Enter in the name ends the editing; the dialog stays open.
        EndNameEditing();
        // FEditing records that this OK only ended a name edit.
        FEditing = true;
        UpdateButtons();
        return;
    }
    FEditing = false;
    // An edit with fewer than two values cannot be confirmed, and the dialog stays open.
    if (FEdit == nullptr || Scale()->Count() < 2)
        return;
    if (FStdScale->isChecked())
        FDefaultScale = Scale();
    accept();
}

void TScaleForm::reject() {
    // Cancel, Escape and closing the window all drop the working copy before the dialog closes, so
    // nothing is applied.
    CancelEdit();
    QDialog::reject();
}

} // namespace lumo::ui
