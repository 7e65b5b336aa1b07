/*
 * Mirrors the model's attribute tree in a QTreeWidget whose nodes each hold a raw pointer to their
 * attribute, and edits that tree through named commands, buttons, menus and drag and drop.
 * Structural commands change the model, call RebuildLists before any node is reselected, and patch
 * only the affected nodes while FSelfUpdating keeps selection signals from refreshing the form
 * midway; they end with Form().Changed(). The attribute panel's boxes write each keystroke into
 * the model, and eventFilter gathers one undo step per focus visit of a box. Construction must run
 * CreateCommands before CreateControls and CreateMenus, because the buttons and menus look actions
 * up by name.
 */
#include "ui/modelwindow/TreePage.h"

#include "model/LumoFunction.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"
#include "model/LumoStr.h"
#include "reports/Report.h"
#include "ui/common/Asker.h"
#include "ui/common/FrameServices.h"
#include "ui/common/ModelFileService.h"
#include "ui/common/NodePictures.h"
#include "ui/dialogs/FindForm.h"
#include "ui/editors/ChartForm.h"
#include "ui/editors/FunctForm.h"
#include "ui/editors/ScaleForm.h"
#include "ui/modelwindow/ModelForm.h"

#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace lumo::ui {

namespace {

// Item-data role that holds each node's TLumoAttribute pointer, not owned; the delegate and
// NodeAttribute read it back, so nodes are cleared before their attributes go.
constexpr int AttributeRole = Qt::UserRole + 1;

/// Writes a box's text only when it differs, so that the cursor of a box being typed in stays.
void SetEditText(QLineEdit* AEdit, const QString& AText) {
    // Skipping an equal text also avoids a textChanged signal; when one is sent during UpdatePage,
    // FSelfUpdating makes the edit handlers ignore it.
    if (AEdit->text() != AText)
        AEdit->setText(AText);
}

// Wraps a name in double quotes for the confirmation messages, so Cena becomes "Cena".
QString Quote(const QString& AText) {
    return QStringLiteral("\"") + AText + QStringLiteral("\"");
}

/// The node pictures follow the model at drawing time.
class TNodeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* AOption, const QModelIndex& AIndex) const override {
        QStyledItemDelegate::initStyleOption(AOption, AIndex);
        // Nodes without a stored pointer keep the default decoration; the others get the picture
        // for their NodeKind on every paint.
        const auto* att =
            static_cast<const TLumoAttribute*>(AIndex.data(AttributeRole).value<void*>());
        if (att != nullptr) {
            AOption->features |= QStyleOptionViewItem::HasDecoration;
            AOption->icon = NodePicture(TTreePage::NodeKind(att));
        }
    }
};

// Pre-order walk: each child is added before its own descendants, so the list follows the order of
// a fully expanded tree; AItem itself is not added.
void CollectNodes(QTreeWidgetItem* AItem, QList<QTreeWidgetItem*>& AList) {
    for (int i = 0; i < AItem->childCount(); ++i) {
        AList << AItem->child(i);
        CollectNodes(AItem->child(i), AList);
    }
}

// Records AItem's state and then each descendant's in pre-order; RestoreExpansion reads them back
// in the same order, so the two walks pair up while the subtree's shape stays the same.
void SaveExpansion(QTreeWidgetItem* AItem, QList<bool>& AStates) {
    AStates << AItem->isExpanded();
    for (int i = 0; i < AItem->childCount(); ++i)
        SaveExpansion(AItem->child(i), AStates);
}

void RestoreExpansion(QTreeWidgetItem* AItem, const QList<bool>& AStates, int& APos) {
    // Positions past the saved list leave the node as it is; APos still advances, so the pairing
    // of later nodes is kept.
    if (APos < AStates.size())
        AItem->setExpanded(AStates[APos]);
    ++APos;
    for (int i = 0; i < AItem->childCount(); ++i)
        RestoreExpansion(AItem->child(i), AStates, APos);
}

/// Moves the node at index AFrom of its parent to index ATo, keeping the expanded states of
/// its subtree.
void MoveNode(QTreeWidgetItem* AParent, int AFrom, int ATo) {
    QTreeWidgetItem* node = AParent->child(AFrom);
    QList<bool> states;
    SaveExpansion(node, states);
    // The same item is detached and reinserted, so its children and data go along with it; the
    // states saved beforehand are applied again after the insert.
    AParent->takeChild(AFrom);
    // ATo counts positions after the removal: moving from 1 to 2 among four children takes the
    // second child out and inserts it after the former third one, a swap with its lower neighbour.
    AParent->insertChild(ATo, node);
    int pos = 0;
    RestoreExpansion(node, states, pos);
}

} // namespace
// --- TModTreeView ---

TModTreeView::TModTreeView(TTreePage* APage) : QTreeWidget(APage), FPage(APage) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Names are edited in the attribute panel, never in place.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new TNodeDelegate(this));
    setMouseTracking(true);
}

void TModTreeView::dragEnterEvent(QDragEnterEvent* AEvent) {
    // Drags from any other source are refused; only nodes of this tree may be dropped here.
    if (AEvent->source() == this)
        AEvent->acceptProposedAction();
    else
        AEvent->ignore();
}

void TModTreeView::dragMoveEvent(QDragMoveEvent* AEvent) {
    // Each hover position asks the page whether the selected attribute may go under the node
    // there; over empty space itemAt gives null, which DragOverAccept treats as a null target
    // attribute.
    QTreeWidgetItem* target = itemAt(AEvent->position().toPoint());
    if (AEvent->source() == this && FPage->DragOverAccept(target))
        AEvent->acceptProposedAction();
    else
        AEvent->ignore();
}

void TModTreeView::dropEvent(QDropEvent* AEvent) {
    QTreeWidgetItem* target = itemAt(AEvent->position().toPoint());
    // The view does not move anything itself: the window changes the model and the nodes.
    AEvent->setDropAction(Qt::IgnoreAction);
    // The event is accepted even when the drop is refused, so no other handler acts on it; with
    // IgnoreAction the base class moves no items itself.
    AEvent->accept();
    // The check is made again at the drop position before the move runs through RunCommand.
    if (AEvent->source() == this && FPage->DragOverAccept(target))
        RunCommand(FPage, [&] { FPage->DragDrop(target); });
}

void TModTreeView::mousePressEvent(QMouseEvent* AEvent) {
    // Any button selects the node under the pointer first (the popup menu acts on it).
    if (QTreeWidgetItem* item = itemAt(AEvent->position().toPoint()))
        setCurrentItem(item);
    // The base handler still runs afterwards, so clicks, expansion and drag starts work as usual.
    QTreeWidget::mousePressEvent(AEvent);
}

// --- TTreePage ---

void TTreePage::CreateCommands() {
    // These lambdas build the enabled tests of the commands below; UpdatePage re-evaluates all of
    // them through Commands().UpdateEnabled().
    const auto sel = [this] { return SelectedAttribute() != nullptr; };
    const auto editable = [this] {
        return SelectedAttribute() != nullptr && !Form().IsProtected();
    };
    // Index of the selected attribute among its parent's inputs and the parent's input count, or
    // (-1, 0) without a parent; the second of three inputs gives (1, 3).
    const auto position = [this] {
        const TLumoAttribute* a = SelectedAttribute();
        const TLumoAttribute* p = a != nullptr ? a->Parent() : nullptr;
        return std::pair<int, int>(p != nullptr ? p->InpIndex(a) : -1,
                                   p != nullptr ? p->InpCount() : 0);
    };
    const auto aggregate = [this] {
        const TLumoAttribute* a = SelectedAttribute();
        return a != nullptr && a->IsAggregate();
    };
    TCommandTable& c = Commands();
    // Each entry holds a name, menu text, a hint of two parts split by "|", a shortcut, a handler
    // and an enabled test; deleting needs at least two attributes in the model, cutting is refused
    // for the model's First attribute, pasting needs a subtree on the clipboard, and collapse and
    // expand follow TreeLevels.
    c.Add({
        {"ModAddItem", "&Dodaj atribut", "Dodaj|Dodaj nov atribut",
         QKeySequence(Qt::CTRL | Qt::Key_Insert), [this] { ModAddBtnClick(); }, editable},
        {"ModDelItem", "Z&briši poddrevo ali list", "Zbriši|Zbriši poddrevo ali list",
         QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { ModDelBtnClick(); },
         [this, editable] { return editable() && Form().Model()->Statistics().Attributes >= 2; }},
        {"ModCutItem", "&Izreži", "Izreži|Izreži poddrevo ali list",
         QKeySequence(Qt::CTRL | Qt::Key_X), [this] { ModCutBtnClick(); },
         [this, editable] { return editable() && SelectedAttribute() != Form().Model()->First(); }},
        {"ModCopyItem", "&Kopiraj", "Kopiraj|Kopiraj poddrevo ali list",
         QKeySequence(Qt::CTRL | Qt::Key_C), [this] { ModCopyBtnClick(); }, sel},
        {"ModPasteItem", "&Prilepi", "Prilepi|Prilepi poddrevo ali list",
         QKeySequence(Qt::CTRL | Qt::Key_V), [this] { ModPasteBtnClick(); },
         [this, editable] { return editable() && Form().Services().SubtreeClip() != nullptr; }},
        {"ModDupItem", "Podvo&ji", "Podvoji|Podvoji poddrevo ali list",
         QKeySequence(Qt::CTRL | Qt::Key_2), [this] { ModDupBtnClick(); }, editable},
        {"ModFindItem", "Poišči...", "Poišči|Poišči atribut po imenu, opisu ali zalogi vrednosti",
         QKeySequence(Qt::CTRL | Qt::Key_F3), [this] { ModFindItemClick(); }, sel},
        {"ModFindNextItem", "Poišči naslednjega",
         "Poišči naslednjega|Poišči naslednji atribut, ki ustreza iskanju",
         QKeySequence(Qt::Key_F3), [this] { ModFindNextItemClick(); },
         [this, sel] { return sel() && Form().Services().FindForm()->FindEnabled(); }},
        {"ModUpItem", "Premakni navzgor", "Premakni navzgor|Premakni poddrevo ali list navzgor",
         QKeySequence(Qt::CTRL | Qt::Key_Up), [this] { ModUpBtnClick(); },
         [this, editable, position] { return editable() && position().first > 0; }},
        {"ModDnItem", "Premakni navzdol", "Premakni navzdol|Premakni poddrevo ali list navzdol",
         QKeySequence(Qt::CTRL | Qt::Key_Down), [this] { ModDnBtnClick(); },
         [this, editable, position] {
             const auto [index, count] = position();
             // Moving down needs a following sibling: with a count of 3, indexes 0 and 1 may move
             // down and index 2 may not; an index of -1 means no parent.
             return editable() && index >= 0 && index < count - 1;
         }},
        {"ModCollapseItem",
         "Skrči drevo",
         "Skrči|Skrči prikazani del drevesa",
         {},
         [this] { ModCollapseBtnClick(); },
         [this] { return TreeLevels().first > 0; }},
        {"ModExpandItem",
         "Raztegni drevo",
         "Raztegni|Razširi prikazani del drevesa",
         {},
         [this] { ModExpandBtnClick(); },
         [this] { return TreeLevels().second >= 0; }},
        {"ModUndoItem",
         "&Razveljavi",
         "Razveljavi|Razveljavi zadnjo spremembo modela",
         {},
         [this] { Form().ModUndoBtnClick(); },
         [this] { return Form().CanUndo(); }},
        {"ModRedoItem",
         "Po&novi",
         "Ponovi|Ponovi razveljavljeno spremembo modela",
         {},
         [this] { Form().ModRedoBtnClick(); },
         [this] { return Form().CanRedo(); }},
        {"ModScaleItem", "&Zaloga vrednosti...", "Zaloga vrednosti|Spremeni zalogo vrednosti",
         QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { ModScaleBtnClick(); }, editable},
        {"ModDelScaleItem",
         "Zbriši zalogo vrednosti",
         "Zbriši zalogo vrednosti|Zbriši zalogo vrednosti izbranega atributa",
         {},
         [this] { ModDelScaleItemClick(); },
         [this, editable] { return editable() && SelectedAttribute()->Scale() != nullptr; }},
        {"ModRevScaleItem",
         "Obrni zalogo vrednosti",
         "Obrni zalogo vrednosti|Obrni vrstni red vrednosti izbranega atributa",
         {},
         [this] { ModRevScaleItemClick(); },
         [this, editable] { return editable() && SelectedAttribute()->Scale() != nullptr; }},
        {"ModFncItem", "&Funkcija koristnosti...",
         "Funkcija koristnosti|Spremeni funkcijo koristnosti", QKeySequence(Qt::CTRL | Qt::Key_F),
         [this] { ModFncBtnClick(); },
         [this, aggregate] {
             const TLumoAttribute* a = SelectedAttribute();
             // The editor opens for an aggregate that already has a function or one that can get a
             // new one.
             return aggregate() && (a->Funct() != nullptr || a->CanCreateFunction());
         }},
        {"ModDelFncItem",
         "Zbriši funkcijo",
         "Zbriši funkcijo|Zbriši funkcijo koristnosti izbranega atributa",
         {},
         [this] { ModDelFncItemClick(); },
         [this, aggregate] {
             // Unlike ModFncItem, deleting the function also needs the model to be unprotected.
             return aggregate() && SelectedAttribute()->Funct() != nullptr && !Form().IsProtected();
         }},
    });
}

void TTreePage::CreateControls() {
    FModTreeView = new TModTreeView(this);
    FModTreeView->setObjectName(QStringLiteral("ModTreeView"));
    FModTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    // Selection changes refresh the whole form unless this page or the form is updating, so node
    // changes inside FSelfUpdating blocks cause no refresh.
    connect(FModTreeView, &QTreeWidget::currentItemChanged, this, [this] {
        if (!Quiet())
            Form().UpdateForm();
    });
    // The popup opens where the click was; mousePressEvent has already made the node under the
    // pointer current, so the commands act on it.
    connect(FModTreeView, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        FModPopupMenu->popup(FModTreeView->viewport()->mapToGlobal(p));
    });

    // The button column beside the tree.
    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("ModBtnPanel"));
    auto* buttonLayout = new QVBoxLayout(buttons);
    buttonLayout->setContentsMargins(2, 2, 2, 2);
    buttonLayout->setSpacing(1);
    // Each button takes its text, enabled state and handler from the named command through
    // setDefaultAction, which is why the commands must exist before this loop.
    const struct {
        const char* button;
        const char* action;
    } btns[] = {{"ModAddBtn", "ModAddItem"},
                {"ModDelBtn", "ModDelItem"},
                {"ModCutBtn", "ModCutItem"},
                {"ModCopyBtn", "ModCopyItem"},
                {"ModPasteBtn", "ModPasteItem"},
                {"ModDupBtn", "ModDupItem"},
                {"ModUpBtn", "ModUpItem"},
                {"ModDnBtn", "ModDnItem"},
                {"ModCollapseBtn", "ModCollapseItem"},
                {"ModExpandBtn", "ModExpandItem"},
                {"ModUndoBtn", "ModUndoItem"},
                {"ModRedoBtn", "ModRedoItem"}};
    for (const auto& b : btns) {
        auto* button = new QToolButton(buttons);
        button->setObjectName(QString::fromUtf8(b.button));
        button->setDefaultAction(Action(QString::fromUtf8(b.action)));
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        buttonLayout->addWidget(button);
        // The undo and redo buttons are kept so UpdatePage can hide them while the model does no
        // undoing.
        if (button->objectName() == QLatin1String("ModUndoBtn"))
            FModUndoBtn = button;
        if (button->objectName() == QLatin1String("ModRedoBtn"))
            FModRedoBtn = button;
    }
    buttonLayout->addStretch();

    auto* treePanel = new QWidget(this);
    auto* treeLayout = new QHBoxLayout(treePanel);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(FModTreeView, 1);
    treeLayout->addWidget(buttons);
    // The tree itself stays readable: its names need at least 100 pixels beside the buttons.
    FModTreeView->setMinimumWidth(100);

    // The attribute panel.
    auto* attPanel = new QWidget(this);
    // Together with the non-collapsible splitter and the scroll area below, this minimum keeps the
    // attribute boxes readable; a narrower page scrolls instead.
    attPanel->setMinimumWidth(200);
    auto* attGroup = new QGroupBox(QStringLiteral("Atribut"), attPanel);
    FAtrNameEdit = new QLineEdit(attGroup);
    FAtrNameEdit->setObjectName(QStringLiteral("AtrNameEdit"));
    FAtrDescEdit = new QLineEdit(attGroup);
    FAtrDescEdit->setObjectName(QStringLiteral("AtrDescEdit"));
    auto* attForm = new QFormLayout(attGroup);
    attForm->addRow(QStringLiteral("&Ime"), FAtrNameEdit);
    attForm->addRow(QStringLiteral("&Opis"), FAtrDescEdit);

    auto* scaleGroup = new QGroupBox(QStringLiteral("&Zaloga vrednosti"), attPanel);
    auto* scaleBtn = new QToolButton(scaleGroup);
    scaleBtn->setObjectName(QStringLiteral("ModScaleBtn"));
    scaleBtn->setDefaultAction(Action(QStringLiteral("ModScaleItem")));
    scaleBtn->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FAtrScaleEdit = new QComboBox(scaleGroup);
    FAtrScaleEdit->setObjectName(QStringLiteral("AtrScaleEdit"));
    FAtrScaleEdit->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FAtrScaleEdit->setMinimumContentsLength(10);
    auto* scaleLayout = new QHBoxLayout(scaleGroup);
    scaleLayout->addWidget(scaleBtn);
    scaleLayout->addWidget(FAtrScaleEdit, 1);

    FFncGroup = new QGroupBox(QStringLiteral("&Funkcija koristnosti"), attPanel);
    FFncGroup->setObjectName(QStringLiteral("FncGroup"));
    auto* fncBtn = new QToolButton(FFncGroup);
    fncBtn->setObjectName(QStringLiteral("ModFncBtn"));
    fncBtn->setDefaultAction(Action(QStringLiteral("ModFncItem")));
    fncBtn->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FAtrFncEdit = new QLineEdit(FFncGroup);
    FAtrFncEdit->setObjectName(QStringLiteral("AtrFncEdit"));
    // The function box only shows the function's text; its event filter turns a click on it into
    // the ModFncItem command.
    FAtrFncEdit->setReadOnly(true);
    FAtrFncEdit->installEventFilter(this);
    FFncDescEdit = new QLineEdit(FFncGroup);
    FFncDescEdit->setObjectName(QStringLiteral("FncDescEdit"));
    auto* fncForm = new QFormLayout(FFncGroup);
    auto* fncRow = new QHBoxLayout;
    fncRow->addWidget(fncBtn);
    fncRow->addWidget(FAtrFncEdit, 1);
    fncForm->addRow(fncRow);
    fncForm->addRow(QStringLiteral("Opi&s"), FFncDescEdit);

    auto* attLayout = new QVBoxLayout(attPanel);
    attLayout->addWidget(attGroup);
    attLayout->addWidget(scaleGroup);
    attLayout->addWidget(FFncGroup);
    attLayout->addStretch();

    // Below the panels' minimum sizes the page scrolls rather than squeezing them unreadable.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ModScrollArea"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The splitter is created without a parent; setWidget on the scroll area then takes it as its
    // child.
    FSplitter = new QSplitter(Qt::Horizontal);
    FSplitter->addWidget(treePanel);
    FSplitter->addWidget(attPanel);
    // Neither side may be collapsed to nothing, so both minimum widths hold.
    FSplitter->setChildrenCollapsible(false);
    FSplitter->setStretchFactor(0, 1);
    FSplitter->setStretchFactor(1, 1);
    scroll->setWidget(FSplitter);
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(2, 2, 2, 2);
    pageLayout->addWidget(scroll);

    // Each keystroke goes straight into the model through these handlers; the undo steps are
    // formed on focus loss in eventFilter.
    connect(FAtrNameEdit, &QLineEdit::textChanged, this,
            [this](const QString& t) { OnNameEdited(t); });
    connect(FAtrDescEdit, &QLineEdit::textChanged, this,
            [this](const QString& t) { OnDescEdited(t); });
    connect(FFncDescEdit, &QLineEdit::textChanged, this,
            [this](const QString& t) { OnFncDescEdited(t); });
    // activated comes only from the user's choice, not from the clear, addItem and setCurrentIndex
    // calls in UpdateScaleList, so refilling the list changes no scale.
    connect(FAtrScaleEdit, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { Form().RunPageCommand([&] { AtrScaleEditChange(i); }); });
    for (QLineEdit* edit : {FAtrNameEdit, FAtrDescEdit, FFncDescEdit}) {
        // Focus events of these boxes tell eventFilter which box is being edited, for the undo
        // steps.
        edit->installEventFilter(this);
        Commands().PassKeysFrom(edit);
    }
}

void TTreePage::CreateMenus() {
    FModMenu = new QMenu(QStringLiteral("&Urejanje"), this);
    FModMenu->setObjectName(QStringLiteral("ModMenu"));
    FModMenu->menuAction()->setStatusTip(QStringLiteral("Urejanje strukture modela"));
    FModPopupMenu = new QMenu(this);
    FModPopupMenu->setObjectName(QStringLiteral("ModPopupMenu"));
    const QStringList groups[] = {
        {QStringLiteral("ModAddItem"), QStringLiteral("ModDelItem")},
        {QStringLiteral("ModCutItem"), QStringLiteral("ModCopyItem"),
         QStringLiteral("ModPasteItem"), QStringLiteral("ModDupItem")},
        {QStringLiteral("ModFindItem"), QStringLiteral("ModFindNextItem")},
        {QStringLiteral("ModUpItem"), QStringLiteral("ModDnItem")},
        {QStringLiteral("ModCollapseItem"), QStringLiteral("ModExpandItem")},
        {QStringLiteral("ModUndoItem"), QStringLiteral("ModRedoItem")},
        {QStringLiteral("ModScaleItem"), QStringLiteral("ModDelScaleItem"),
         QStringLiteral("ModRevScaleItem")},
        {QStringLiteral("ModFncItem"), QStringLiteral("ModDelFncItem")},
    };
    // The main menu gets every group with separators between them; the popup gets only groups 0 to
    // 5, add through redo, so the scale and function commands appear in the main menu alone.
    bool first = true;
    int group = 0;
    for (const QStringList& names : groups) {
        if (!first)
            FModMenu->addSeparator();
        first = false;
        // The popup menu has the entries from add to redo.
        if (group > 0 && group < 6)
            FModPopupMenu->addSeparator();
        for (const QString& name : names) {
            FModMenu->addAction(Action(name));
            if (group < 6)
                FModPopupMenu->addAction(Action(name));
        }
        ++group;
    }
}

TTreePage::TTreePage(TModelForm& AForm) : TModelPage(AForm) {
    setObjectName(QStringLiteral("ModPage"));
    // Commands come first, since the controls and menus look their actions up by name.
    CreateCommands();
    CreateControls();
    CreateMenus();
    // The destructor unregisters the same six controls.
    for (QWidget* w : std::initializer_list<QWidget*>{FModTreeView, FAtrNameEdit, FAtrFncEdit,
                                                      FAtrDescEdit, FAtrScaleEdit, FFncDescEdit})
        Form().Services().RegisterModelControl(w);
}

TTreePage::~TTreePage() {
    for (QWidget* w : std::initializer_list<QWidget*>{FModTreeView, FAtrNameEdit, FAtrFncEdit,
                                                      FAtrDescEdit, FAtrScaleEdit, FFncDescEdit})
        Form().Services().UnRegisterModelControl(w);
    // The nodes refer to the model's attributes: they go first, without selection handling.
    FSelfUpdating = true;
    FModTreeView->clear();
}

// True while this page or the whole form is refreshing; the selection and box handlers then return
// early, so texts written by the window are not taken as user edits.
bool TTreePage::Quiet() const {
    return FSelfUpdating || Form().Updating();
}

void TTreePage::CommitEdit() {
    // A pending box edit becomes one model undo step; std::exchange clears the flag in the same
    // step, so a second call saves nothing.
    if (std::exchange(FBoxEdited, false))
        Form().SaveModUndo();
}

// Every node points at an attribute of the old model, so all of them go, along with any pending
// box edit.
void TTreePage::ModelReplaced() {
    FBoxEdited = false;
    FSelfUpdating = true;
    FModTreeView->clear();
    FSelfUpdating = false;
}

// --- Tree ---

QTreeWidgetItem* TTreePage::SelectedNode() const {
    return FModTreeView->currentItem();
}

TLumoAttribute* TTreePage::SelectedAttribute() const {
    return NodeAttribute(SelectedNode());
}

TLumoAttribute* TTreePage::NodeAttribute(const QTreeWidgetItem* ANode) {
    // A null node, or a node without a stored pointer, gives nullptr.
    return ANode != nullptr
               ? static_cast<TLumoAttribute*>(ANode->data(0, AttributeRole).value<void*>())
               : nullptr;
}

// Linear search over every node, expanded or not, in display order; the first node holding AAtt is
// returned, otherwise nullptr.
QTreeWidgetItem* TTreePage::FindModNode(const TLumoAttribute* AAtt) const {
    if (AAtt == nullptr)
        return nullptr;
    QList<QTreeWidgetItem*> nodes;
    CollectNodes(FModTreeView->invisibleRootItem(), nodes);
    for (QTreeWidgetItem* node : nodes)
        if (NodeAttribute(node) == AAtt)
            return node;
    return nullptr;
}

// Appends the node for AAtt after the existing children of AParentNode, or at top level when that
// is null, fills its whole subtree and returns it.
QTreeWidgetItem* TTreePage::AddSubtreeNodes(TLumoAttribute* AAtt, QTreeWidgetItem* AParentNode) {
    auto* node = new QTreeWidgetItem;
    if (AParentNode != nullptr)
        AParentNode->addChild(node);
    else
        FModTreeView->addTopLevelItem(node);
    node->setText(0, AAtt->Name());
    FillSubtreeNodes(AAtt, node);
    return node;
}

void TTreePage::FillSubtreeNodes(TLumoAttribute* AAtt, QTreeWidgetItem* ANode) {
    // Pointer and status tip are set on a node that may already exist, which lets DragDrop refill
    // a joined node in place.
    ANode->setData(0, AttributeRole, QVariant::fromValue(static_cast<void*>(AAtt)));
    ANode->setStatusTip(0, AAtt->Description());
    for (int i = 0; i < AAtt->InpCount(); ++i)
        AddSubtreeNodes(AAtt->Inputs(i), ANode);
    // New subtrees start fully expanded.
    ANode->setExpanded(true);
}

void TTreePage::ReselectNode(QTreeWidgetItem* ANode) {
    // Clearing first makes setCurrentItem emit currentItemChanged even when ANode was already
    // current, so the form refreshes; a null ANode leaves no node selected.
    FModTreeView->setCurrentItem(nullptr);
    FModTreeView->setCurrentItem(ANode);
}

int TTreePage::NodeKind(const TLumoAttribute* AAtt) {
    return NodeKindOf(AAtt);
}

void TTreePage::FillTree() {
    // The earlier flag value is restored rather than cleared, so FillTree may run inside another
    // FSelfUpdating block.
    const bool updating = FSelfUpdating;
    FSelfUpdating = true;
    FModTreeView->clear();
    // The root has no node of its own: its inputs become the top-level items.
    TLumoAttribute* root = Form().Model()->Root();
    for (int i = 0; i < root->InpCount(); ++i)
        AddSubtreeNodes(root->Inputs(i), nullptr);
    FModTreeView->expandAll();
    // After filling, a non-empty tree starts with its first top-level node selected.
    if (FModTreeView->topLevelItemCount() > 0)
        FModTreeView->setCurrentItem(FModTreeView->topLevelItem(0));
    FSelfUpdating = updating;
}

void TTreePage::SelectAfterDelete(TLumoAttribute* AParent) {
    QTreeWidgetItem* node = nullptr;
    // The root's children are top-level nodes with no parent node, so the first top-level node is
    // chosen then; in an empty tree nothing is selected.
    if (AParent == nullptr || AParent->IsRoot())
        node = FModTreeView->topLevelItemCount() > 0 ? FModTreeView->topLevelItem(0) : nullptr;
    else
        node = FindModNode(AParent);
    ReselectNode(node);
}

// Returns (collapse, expand): the deepest level of a visible node that is expanded or a leaf, and
// the shallowest level of a visible node with hidden children, each -1 when there is none. With A
// expanded at level 0, holding a collapsed B that has children and a leaf C, the result is (1, 1):
// Collapse then closes A and Expand opens B.
std::pair<int, int> TTreePage::TreeLevels() const {
    int collapse = -1;
    int expand = -1;
    // Visible nodes: the top level and the children of expanded nodes.
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* parent, int level) {
        for (int i = 0; i < parent->childCount(); ++i) {
            QTreeWidgetItem* node = parent->child(i);
            const bool hasChildren = node->childCount() > 0;
            if (node->isExpanded() || !hasChildren)
                collapse = std::max(collapse, level);
            if (hasChildren && !node->isExpanded() && (expand < 0 || level < expand))
                expand = level;
            if (hasChildren && node->isExpanded())
                walk(node, level + 1);
        }
    };
    walk(FModTreeView->invisibleRootItem(), 0);
    return {collapse, expand};
}

void TTreePage::UpdatePage() {
    // FSelfUpdating is on for the whole refresh, so the setText calls below do not loop back
    // through the edit handlers into the model.
    FSelfUpdating = true;
    const bool prot = Form().IsProtected();
    TLumoAttribute* a = SelectedAttribute();
    const bool sel = a != nullptr;
    const bool aggregate = sel && a->IsAggregate();
    Commands().UpdateEnabled();
    // The undo buttons are shown only while the model's Undoing() is on.
    FModUndoBtn->setVisible(Form().Model()->Undoing());
    FModRedoBtn->setVisible(Form().Model()->Undoing());

    SetEditText(FAtrNameEdit, sel ? a->Name() : QString());
    SetEditText(FAtrDescEdit, sel ? a->Description() : QString());
    FAtrNameEdit->setEnabled(!prot);
    FAtrDescEdit->setEnabled(!prot);
    // Only aggregate attributes show the function group.
    FFncGroup->setVisible(aggregate);
    UpdateScaleList(a);
    TLumoFunction* f = sel ? a->Funct() : nullptr;
    // Without a function the box shows LumoStr::UndefinedScale(); the cursor at 0 keeps the start
    // of a long function text in view.
    FAtrFncEdit->setText(f != nullptr ? f->FunctString() : LumoStr::UndefinedScale());
    FAtrFncEdit->setCursorPosition(0);
    SetEditText(FFncDescEdit, f != nullptr ? f->Description() : QString());
    FFncDescEdit->setEnabled(f != nullptr);
    // Repainting lets the delegate redraw the node pictures from the model's current state.
    FModTreeView->viewport()->update();
    FSelfUpdating = false;
}

// Rebuilds the scale list from the model on each call, storing each scale pointer as item data and
// selecting the attribute's current scale; without an attribute the box stays empty and disabled.
void TTreePage::UpdateScaleList(TLumoAttribute* AAtt) {
    FAtrScaleEdit->clear();
    if (AAtt != nullptr) {
        TStrList scales;
        // With a function depending on the scale, only compatible scales may replace it.
        const TLumoScale* comp = AAtt->AffectsFunction() ? AAtt->Scale() : nullptr;
        Form().Model()->GetScaleStrings(scales, AAtt, comp);
        for (int i = 0; i < scales.Count(); ++i) {
            // An entry whose object is not a TLumoScale is stored as null, and it becomes the
            // current entry when the attribute has no scale.
            auto* scale = dynamic_cast<TLumoScale*>(scales.Objects(i));
            FAtrScaleEdit->addItem(scales.Strings(i),
                                   QVariant::fromValue(static_cast<void*>(scale)));
            if (scale == AAtt->Scale())
                FAtrScaleEdit->setCurrentIndex(i);
        }
    }
    FAtrScaleEdit->setEnabled(AAtt != nullptr && !Form().IsProtected());
}

// --- Editing boxes ---

void TTreePage::OnNameEdited(const QString& AText) {
    TLumoAttribute* a = SelectedAttribute();
    if (Quiet() || a == nullptr)
        return;
    a->SetName(AText);
    SelectedNode()->setText(0, AText);
    // An edit becomes an undo step when the box loses the focus (or before an undo).
    FBoxEdited = FBoxEdited || FEditingBox == FAtrNameEdit;
    Form().Model()->Modify();
    Form().UpdateForm();
}

void TTreePage::OnDescEdited(const QString& AText) {
    TLumoAttribute* a = SelectedAttribute();
    if (Quiet() || a == nullptr)
        return;
    a->SetDescription(AText);
    SelectedNode()->setStatusTip(0, AText);
    // An edit becomes an undo step when the box loses the focus (or before an undo).
    FBoxEdited = FBoxEdited || FEditingBox == FAtrDescEdit;
    Form().Model()->Modify();
    Form().UpdateForm();
}

void TTreePage::OnFncDescEdited(const QString& AText) {
    TLumoAttribute* a = SelectedAttribute();
    // Without a function there is no description to write; UpdatePage keeps this box disabled
    // then.
    if (Quiet() || a == nullptr || a->Funct() == nullptr)
        return;
    a->Funct()->SetDescription(AText);
    // An edit becomes an undo step when the box loses the focus (or before an undo).
    FBoxEdited = FBoxEdited || FEditingBox == FFncDescEdit;
    Form().Model()->Modify();
    Form().UpdateForm();
}

bool TTreePage::eventFilter(QObject* AWatched, QEvent* AEvent) {
    const bool box =
        AWatched == FAtrNameEdit || AWatched == FAtrDescEdit || AWatched == FFncDescEdit;
    if (box && AEvent->type() == QEvent::FocusIn) {
        FBoxEdited = false;
        // Each focus visit starts unmarked, since the previous visit's edit was saved on focus
        // out.
        FEditingBox = AWatched;
    } else if (box && AEvent->type() == QEvent::FocusOut) {
        FEditingBox = nullptr;
        // One undo step per editing visit of a box, and only when the user changed the model
        // through it: texts the window puts there itself (after an undo, say) are no edits.
        if (std::exchange(FBoxEdited, false))
            RunCommand(this, [this] { Form().SaveModUndo(); });
    } else if (AWatched == FAtrFncEdit && AEvent->type() == QEvent::MouseButtonRelease) {
        // A click on the function box acts like its button, but only when ModFncItem is enabled.
        if (Action(QStringLiteral("ModFncItem"))->isEnabled())
            Action(QStringLiteral("ModFncItem"))->trigger();
    }
    // The base filter still sees every event, whatever was done here.
    return TModelPage::eventFilter(AWatched, AEvent);
}

// --- Structural commands ---

void TTreePage::ModAddBtnClick() {
    TLumoAttribute* a = SelectedAttribute();
    if (a == nullptr)
        return;
    // The message warns that the selected attribute's function will be deleted; a refusal, or a
    // null result from AddNewAttribute, leaves the model and tree unchanged.
    if (a->Funct() != nullptr &&
        !ConfirmDestructive(this,
                            QStringLiteral("Pri dodajanju novega atributa bo zbrisana funkcija "
                                           "koristnosti %1.\rŽelite vseeno dodati novi atribut?")
                                .arg(Quote(a->Name()))))
        return;
    TLumoAttribute* added = Form().Model()->AddNewAttribute(a);
    if (added == nullptr)
        return;
    // The lists are rebuilt before reselecting, because reselecting refreshes the form.
    Form().RebuildLists();
    // The new node goes under the still-selected parent node, which is then expanded and loses the
    // selection to the new node.
    QTreeWidgetItem* node = AddSubtreeNodes(added, SelectedNode());
    SelectedNode()->setExpanded(true);
    ReselectNode(node);
    Form().Changed();
    // Typing replaces the new name.
    FAtrNameEdit->setFocus();
    FAtrNameEdit->selectAll();
}

void TTreePage::ModDelBtnClick() {
    TLumoAttribute* a = SelectedAttribute();
    if (a == nullptr)
        return;
    QTreeWidgetItem* node = SelectedNode();
    // A basic attribute is deleted with its node; for a derived one only its inputs go, and the
    // attribute itself stays selected.
    if (a->IsBasic()) {
        TLumoAttribute* p = a->Parent();
        QString question =
            QStringLiteral("Želite zbrisati osnovni atribut %1?").arg(Quote(a->Name()));
        if (p != nullptr && p->Funct() != nullptr)
            question +=
                QStringLiteral("\rPri tem bo zbrisana tudi funkcija koristnosti atributa %1.")
                    .arg(Quote(p->Name()));
        if (!ConfirmDestructive(this, question))
            return;
        // Deleting the current node changes the current item; FSelfUpdating keeps that signal from
        // refreshing the form midway.
        FSelfUpdating = true;
        delete node;
        FSelfUpdating = false;
        // The node is gone before the attribute is freed, so no node is left holding its pointer.
        Form().Model()->DeleteAttribute(a);
        // The lists go before anything is shown again: they held the freed attribute.
        Form().RebuildLists();
        SelectAfterDelete(p);
    } else {
        QString question = QStringLiteral("Želite zbrisati vse naslednike izpeljanega atributa %1?")
                               .arg(Quote(a->Name()));
        if (a->Funct() != nullptr)
            question +=
                QStringLiteral("\rPri tem bo zbrisana tudi funkcija koristnosti tega atributa.");
        if (!ConfirmDestructive(this, question))
            return;
        FSelfUpdating = true;
        // takeChildren detaches every child node and qDeleteAll frees them; the derived node
        // itself stays.
        qDeleteAll(node->takeChildren());
        FSelfUpdating = false;
        Form().Model()->DeleteInputs(a);
        Form().RebuildLists();
        ReselectNode(node);
    }
    Form().Changed();
}

void TTreePage::ModCopyBtnClick() {
    TLumoAttribute* a = SelectedAttribute();
    if (a == nullptr)
        return;
    Form().Services().CopySubtree(*Form().Model(), a);
    Form().UpdateForm();
}

void TTreePage::ModCutBtnClick() {
    TLumoAttribute* a = SelectedAttribute();
    if (a == nullptr)
        return;
    // The subtree is copied before any check, so even a cancelled cut, or a cut of an attribute
    // without parent, leaves the copy on the clipboard.
    Form().Services().CopySubtree(*Form().Model(), a);
    TLumoAttribute* p = a->Parent();
    if (p == nullptr)
        return;
    if (p->Funct() != nullptr &&
        !ConfirmDestructive(
            this, QStringLiteral("Pri rezanju poddrevesa bo zbrisana funkcija koristnosti "
                                 "atributa %1.\rŽelite vseeno odrezati poddrevo?")
                      .arg(Quote(p->Name()))))
        return;
    FSelfUpdating = true;
    delete SelectedNode();
    FSelfUpdating = false;
    Form().Model()->DeleteAttribute(a);
    Form().RebuildLists();
    SelectAfterDelete(p);
    Form().Changed();
}

void TTreePage::ModPasteBtnClick() {
    TLumoAttribute* a = SelectedAttribute();
    const TLumoAttribute* clip = Form().Services().SubtreeClip();
    if (a == nullptr || clip == nullptr)
        return;
    if (a->Funct() != nullptr &&
        !ConfirmDestructive(this,
                            QStringLiteral("Pri lepljenju poddrevesa bo zbrisana funkcija "
                                           "koristnosti atributa %1.\rŽelite vseeno prilepiti "
                                           "poddrevo?")
                                .arg(Quote(a->Name()))))
        return;
    // A null result means nothing was pasted; the new node is then built under the selected node.
    TLumoAttribute* pasted = Form().Model()->PasteSubtree(a, clip);
    if (pasted == nullptr)
        return;
    Form().RebuildLists();
    QTreeWidgetItem* parentNode = SelectedNode();
    QTreeWidgetItem* node = AddSubtreeNodes(pasted, parentNode);
    parentNode->setExpanded(true);
    ReselectNode(node);
    Form().Changed();
}

void TTreePage::ModDupBtnClick() {
    TLumoAttribute* a = SelectedAttribute();
    if (a == nullptr)
        return;
    TLumoAttribute* dup = Form().Model()->DuplicateSubtree(a);
    Form().RebuildLists();
    // The duplicate's node is added as a top-level item and becomes the selection.
    ReselectNode(AddSubtreeNodes(dup, nullptr));
    Form().Changed();
}

void TTreePage::ModUpBtnClick() {
    MoveSelected(-1);
}

void TTreePage::MoveSelected(int ADelta) {
    TLumoAttribute* a = SelectedAttribute();
    TLumoAttribute* p = a != nullptr ? a->Parent() : nullptr;
    if (p == nullptr)
        return;
    // The index is read before the model moves the attribute; the node then goes from i to i +
    // ADelta, so moving up from 2 puts it at 1.
    const int i = p->InpIndex(a);
    const bool moved =
        ADelta < 0 ? Form().Model()->MoveAttributeUp(a) : Form().Model()->MoveAttributeDown(a);
    if (!moved)
        return;
    QTreeWidgetItem* node = SelectedNode();
    // Top-level nodes have no parent item; the invisible root holds them, with the same child
    // indexes MoveNode uses.
    QTreeWidgetItem* parentNode =
        node->parent() != nullptr ? node->parent() : FModTreeView->invisibleRootItem();
    FSelfUpdating = true;
    MoveNode(parentNode, i, i + ADelta);
    FSelfUpdating = false;
    ReselectNode(node);
    Form().Changed();
}

void TTreePage::ModDnBtnClick() {
    MoveSelected(+1);
}

void TTreePage::ModCollapseBtnClick() {
    const int c = TreeLevels().first;
    if (c > 0) {
        QList<QTreeWidgetItem*> level;
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* parent, int l) {
            for (int i = 0; i < parent->childCount(); ++i) {
                QTreeWidgetItem* node = parent->child(i);
                // Only nodes one level above the deepest shown level close, all in one click: with
                // c = 2, every expanded visible node at level 1 collapses.
                if (l == c - 1 && node->isExpanded())
                    level << node;
                else if (node->isExpanded() && l < c - 1)
                    walk(node, l + 1);
            }
        };
        walk(FModTreeView->invisibleRootItem(), 0);
        for (QTreeWidgetItem* node : level)
            node->setExpanded(false);
    }
    // A hidden selection moves to its visible ancestor, so that the tree and the attribute
    // panel show the same attribute.
    if (QTreeWidgetItem* node = SelectedNode()) {
        QList<QTreeWidgetItem*> chain;
        // Ancestors are gathered from the top down, so the first collapsed one found is the
        // topmost, which is the one still visible.
        for (QTreeWidgetItem* n = node->parent(); n != nullptr; n = n->parent())
            chain.prepend(n);
        for (QTreeWidgetItem* ancestor : chain)
            if (!ancestor->isExpanded()) {
                ReselectNode(ancestor);
                break;
            }
    }
    Form().UpdateForm();
}

void TTreePage::ModExpandBtnClick() {
    const int e = TreeLevels().second;
    if (e >= 0) {
        QList<QTreeWidgetItem*> level;
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* parent, int l) {
            for (int i = 0; i < parent->childCount(); ++i) {
                QTreeWidgetItem* node = parent->child(i);
                // Only the shallowest level with collapsed nodes opens, one level per click.
                if (l == e) {
                    if (!node->isExpanded() && node->childCount() > 0)
                        level << node;
                } else if (node->isExpanded()) {
                    walk(node, l + 1);
                }
            }
        };
        walk(FModTreeView->invisibleRootItem(), 0);
        for (QTreeWidgetItem* node : level)
            node->setExpanded(true);
    }
    Form().UpdateForm();
}

// --- Find ---

void TTreePage::ModFindItemClick() {
    // The search runs only when the find dialog is accepted.
    if (Asker().ExecDialog(Form().Services().FindForm()))
        FindNextInTree();
    Form().UpdateForm();
}

void TTreePage::ModFindNextItemClick() {
    FindNextInTree();
    Form().UpdateForm();
}

bool TTreePage::AttributeMatches(const TLumoAttribute* AAtt) const {
    return Form().Services().FindForm()->Matches(AAtt);
}

void TTreePage::FindNextInTree() {
    // Searches forward from the selected node in display order and wraps around, skipping the
    // start node; with five nodes and the start at 3 it checks 4, 0, 1 and 2. No selection or an
    // empty search text does nothing.
    QTreeWidgetItem* start = SelectedNode();
    if (start == nullptr || Form().Services().FindForm()->FindText().isEmpty())
        return;
    QList<QTreeWidgetItem*> nodes;
    CollectNodes(FModTreeView->invisibleRootItem(), nodes);
    const int from = static_cast<int>(nodes.indexOf(start));
    for (int k = 1; k < nodes.size(); ++k) {
        QTreeWidgetItem* node = nodes[(from + k) % nodes.size()];
        if (AttributeMatches(NodeAttribute(node))) {
            ReselectNode(node);
            FModTreeView->scrollToItem(node);
            return;
        }
    }
}

// --- Scales and functions ---

void TTreePage::AtrScaleEditChange(int AIndex) {
    TLumoAttribute* a = SelectedAttribute();
    // Quiet, a missing attribute and an index outside the list all do nothing, and so does picking
    // the scale already set.
    if (Quiet() || a == nullptr || AIndex < 0 || AIndex >= FAtrScaleEdit->count())
        return;
    auto* scale = static_cast<TLumoScale*>(FAtrScaleEdit->itemData(AIndex).value<void*>());
    if (scale == a->Scale())
        return;
    a->ChangeScale(scale);
    Form().Changed();
}

void TTreePage::ModScaleBtnClick() {
    TLumoAttribute* a = SelectedAttribute();
    if (a == nullptr)
        return;
    // The editor works on copies of the scale and of both functions; the option values it
    // changes in place go back unless the edit is confirmed.
    TScaleForm form(this, &Form().Services());
    form.SetDefaultScale(Form().Model()->DefaultScale());
    form.SetAttribute(a);
    if (Asker().ExecDialog(&form)) {
        form.Apply(*Form().Model());
        Form().Changed();
    } else {
        form.CancelEdit();
    }
    Form().UpdateForm();
}

void TTreePage::ModDelScaleItemClick() {
    TLumoAttribute* a = SelectedAttribute();
    if (a == nullptr)
        return;
    a->RemoveScale();
    Form().Changed();
}

// Reversing also changes the attribute's own function and its parent's; the question names
// whichever of them exist, and with neither no question is asked.
bool TTreePage::ConfirmReverse(TLumoAttribute* AAtt) {
    QStringList names;
    if (AAtt->Funct() != nullptr)
        names << AAtt->Name();
    TLumoAttribute* p = AAtt->Parent();
    if (p != nullptr && p->Funct() != nullptr)
        names << p->Name();
    if (names.size() == 1)
        return ConfirmYesNo(this,
                            QStringLiteral("Operacija \"obrni\" bo spremenila tudi funkcijo %1. "
                                           "Želite nadaljevati?")
                                .arg(Quote(names[0])),
                            bkWarning);
    if (names.size() == 2)
        return ConfirmYesNo(this,
                            QStringLiteral("Operacija \"obrni\" bo spremenila tudi funkciji %1 in "
                                           "%2. Želite nadaljevati?")
                                .arg(Quote(names[0]), Quote(names[1])),
                            bkWarning);
    return true;
}

void TTreePage::ModRevScaleItemClick() {
    TLumoAttribute* a = SelectedAttribute();
    if (a == nullptr || a->Scale() == nullptr || !ConfirmReverse(a))
        return;
    a->ReverseScale();
    Form().Changed();
}

bool TTreePage::ConfirmTableSize(const TLumoAttribute* AAtt) {
    // n is the rule count quoted in the messages; tsSmall passes at once, tsLarge asks, tsTooLarge
    // shows an error and refuses, and tsNone refuses without a message.
    const int n = AAtt->FunctionSize();
    switch (AAtt->TableSize()) {
    case tsSmall:
        return true;
    case tsLarge:
        return ConfirmYesNo(
            this,
            QStringLiteral("S tem ukazom boste naredili tabelo, ki bo obsegala %1 pravil, kar je "
                           "zelo veliko. Priporočamo, da prej preoblikujete drevo, tako da bo imel "
                           "atribut %2 manj naslednikov, oziroma bodo imeli le-ti manjše zaloge "
                           "vrednosti.\r\rŽelite kljub temu narediti veliko tabelo?")
                .arg(n)
                .arg(Quote(AAtt->Name())),
            bkWarning);
    case tsTooLarge:
        ShowError(this,
                  QStringLiteral("S tem ukazom bi naredili tabelo, ki bi obsegala %1 pravil, kar "
                                 "je preveč. Preoblikujte drevo, tako da bo imel atribut %2 manj "
                                 "naslednikov, oziroma bodo imeli Le-ti manjše zaloge vrednosti.")
                      .arg(n)
                      .arg(Quote(AAtt->Name())));
        return false;
    case tsNone:
        break;
    }
    return false;
}

void TTreePage::ModFncBtnClick() {
    TLumoAttribute* a = SelectedAttribute();
    if (a == nullptr)
        return;
    // created records that the function was made only for this edit, so a cancel frees it again
    // and leaves the attribute as it was.
    bool created = false;
    if (a->Funct() == nullptr) {
        if (!a->CanCreateFunction() || !ConfirmTableSize(a))
            return;
        a->CreateFunct();
        created = true;
    }
    // The editor works on a copy; the model takes it on OK.
    TFunctForm editor(&Form().Services(), this);
    editor.SetReportHook(
        [this](std::unique_ptr<TReport> AReport) { Form().ShowReport(std::move(AReport)); });
    // The chart shows the function being edited, with the model the editor passes in.
    editor.SetChartHook([this, a](TLumoFunction& AFunct, TLumoModel& AModel) {
        TChartForm::ShowFunction(this, AModel, a, &AFunct);
    });
    editor.SetFunctModel(Form().Model());
    editor.SetAttribute(a);
    // OK with no function from the editor counts as a cancel.
    if (Asker().ExecDialog(&editor) && editor.Funct() != nullptr) {
        // TakeFunct hands over the editor's function, which SetFunct installs on the attribute.
        a->SetFunct(editor.TakeFunct());
        Form().Changed();
    } else if (created) {
        a->FreeFunctions();
    }
    Form().UpdateForm();
}

void TTreePage::ModDelFncItemClick() {
    TLumoAttribute* a = SelectedAttribute();
    if (a == nullptr)
        return;
    a->FreeFunctions();
    Form().Changed();
}

// --- Drag and drop ---

bool TTreePage::DragOverAccept(QTreeWidgetItem* ATarget) const {
    // The drag is checked against the selected attribute, which mousePressEvent made current when
    // the drag began; a drop on empty space passes a null target attribute to CanMoveAttribute.
    const TLumoAttribute* a = SelectedAttribute();
    return a != nullptr && !Form().IsProtected() &&
           Form().Model()->CanMoveAttribute(a, NodeAttribute(ATarget));
}

void TTreePage::DragDrop(QTreeWidgetItem* ATarget) {
    TLumoAttribute* a = SelectedAttribute();
    if (!DragOverAccept(ATarget))
        return;
    TLumoAttribute* t = NodeAttribute(ATarget);
    // Only attributes that still have a function are named; with more than two, the question names
    // just the first two.
    const std::vector<TLumoAttribute*> freed = Form().Model()->FunctionsFreedByMove(a, t);
    QStringList names;
    for (const TLumoAttribute* f : freed)
        if (f->Funct() != nullptr)
            names << Quote(f->Name());
    QString question;
    if (names.size() >= 2)
        question =
            QStringLiteral("Pri premikanju poddrevesa bosta zbrisani funkciji koristnosti %1 "
                           "in %2.\rŽelite vseeno premakniti poddrevo?")
                .arg(names[0], names[1]);
    else if (names.size() == 1)
        question = QStringLiteral("Pri premikanju poddrevesa bo zbrisana funkcija koristnosti "
                                  "atributa %1.\rŽelite vseeno premakniti poddrevo?")
                       .arg(names[0]);
    if (!question.isEmpty() && !ConfirmDestructive(this, question))
        return;
    // join must be decided before MoveAttribute changes the attribute's parent: a drop onto its
    // own parent is the join case.
    const bool join = t != nullptr && t == a->Parent();
    TLumoAttribute* result = Form().Model()->MoveAttribute(a, t);
    if (result == nullptr)
        return;
    Form().RebuildLists();
    // The tree follows the model: the moved subtree, or the joined attribute in its parent's
    // place.
    FSelfUpdating = true;
    QTreeWidgetItem* shown = nullptr;
    if (join) {
        // The target node is emptied, takes result's name and is refilled from result, which its
        // existing comment calls the joined attribute.
        qDeleteAll(ATarget->takeChildren());
        ATarget->setText(0, result->Name());
        FillSubtreeNodes(result, ATarget);
        shown = ATarget;
    } else {
        // Otherwise the old node goes and a new subtree is built under the target, or at top level
        // when the drop was on empty space.
        delete SelectedNode();
        shown = AddSubtreeNodes(result, ATarget);
        if (ATarget != nullptr)
            ATarget->setExpanded(true);
    }
    FSelfUpdating = false;
    ReselectNode(shown);
    Form().Changed();
}

} // namespace lumo::ui
