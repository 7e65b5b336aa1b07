/*
 * Implements the model window: a tree of the model's attributes beside a panel that edits the
 * selected attribute's name, description, scale and utility function, plus file, undo, find and
 * drag-and-drop commands. Each tree node stores a raw pointer to its TLumoAttribute under
 * AttributeRole; the model owns the attributes, so a node is removed or re-pointed before its
 * attribute is freed. Structural commands run through Command or RunCommand and mostly end in
 * Changed, which rebuilds the attribute lists, marks the model modified, takes an undo snapshot
 * and refreshes the controls through UpdateForm. FUpdating guards against reentry: while it is
 * set, signal handlers and UpdateForm return at once, so programmatic changes to the tree and
 * boxes do not come back as edits.
 */
#include "ui/FModel.h"

#include "model/LumoFunction.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"
#include "model/LumoStr.h"
#include "ui/Asker.h"
#include "ui/FFind.h"
#include "ui/FMain.h"
#include "ui/FModDoc.h"
#include "ui/FSettings.h"
#include "ui/ModelFiles.h"
#include "ui/NodePictures.h"
#include "xml/XmlGlobals.h"

#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace lumo::ui {

namespace {

// Item data role under which each tree node keeps its attribute as a void pointer; the node does
// not own the attribute.
constexpr int AttributeRole = Qt::UserRole + 1;

// One editor callable shared by every model window; SetFunctionEditor replaces it, and
// UpdateModelPage and ModFncBtnClick test it for emptiness before use.
TFunctionEditor& FunctionEditor() {
    static TFunctionEditor editor;
    return editor;
}

/// Runs its action when the scope ends, also when an error leaves it; an error of the action
/// itself is then dropped so that the first one reaches the user.
template <class F> class TFinally {
public:
    explicit TFinally(F AAction) : FAction(std::move(AAction)) {}
    // Throwing from a destructor while another exception unwinds would end the program. So during
    // unwinding, detected as more uncaught exceptions than at construction, the action's own error
    // is swallowed; otherwise it propagates normally.
    ~TFinally() {
        if (std::uncaught_exceptions() > FExceptions) {
            try {
                FAction();
            } catch (...) {
            }
        } else {
            FAction();
        }
    }
    TFinally(const TFinally&) = delete;
    TFinally& operator=(const TFinally&) = delete;

private:
    F FAction;
    // Counted at construction, so a TFinally created while an outer exception is already unwinding
    // still tells its own unwinding apart.
    int FExceptions = std::uncaught_exceptions();
};

/// A copy of a scale: name, description, order, unit, thresholds and values.
std::unique_ptr<TLumoScale> CopyScale(const TLumoScale* AScale) {
    // The copy is always a discrete scale, whatever the type of AScale; both Assign calls fill it
    // from AScale.
    auto copy = std::make_unique<TLumoDiscreteScale>();
    copy->AssignObject(AScale);
    copy->AssignScale(AScale);
    return copy;
}

/// FN with its extension replaced by AExt (".lmo"); the path stays as given.
QString ChangeFileExt(const QString& FN, const QString& AExt) {
    // The last separator of either kind marks where the file name begins, so a dot in a folder
    // name is not taken for an extension. "C:\a.b\model" has slash 6 and dot 4, so it becomes
    // "C:\a.b\model.lmo", while "m/a.xml" becomes "m/a.lmo"; with no dot at all, -1 is never
    // greater and AExt is appended.
    const int slash = std::max(FN.lastIndexOf(QLatin1Char('/')), FN.lastIndexOf(QLatin1Char('\\')));
    const int dot = FN.lastIndexOf(QLatin1Char('.'));
    return (dot > slash ? FN.left(dot) : FN) + AExt;
}

/// Writes a box's text only when it differs, so that the cursor of a box being typed in stays.
void SetEditText(QLineEdit* AEdit, const QString& AText) {
    // setText would also emit textChanged and move the cursor, so equal text is skipped.
    if (AEdit->text() != AText)
        AEdit->setText(AText);
}

QString Quote(const QString& AText) {
    return QStringLiteral("\"") + AText + QStringLiteral("\"");
}

/// The node pictures follow the model at drawing time.
class TNodeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Runs at each paint of an item, so the icon shows the attribute's current kind without
    // refilling the tree; this is why UpdateForm repaints the viewport. A node without an
    // attribute keeps the default look.
    void initStyleOption(QStyleOptionViewItem* AOption, const QModelIndex& AIndex) const override {
        QStyledItemDelegate::initStyleOption(AOption, AIndex);
        const auto* att =
            static_cast<const TLumoAttribute*>(AIndex.data(AttributeRole).value<void*>());
        if (att != nullptr) {
            AOption->features |= QStyleOptionViewItem::HasDecoration;
            AOption->icon = NodePicture(TModelForm::NodeKind(att));
        }
    }
};

// Appends every descendant of AItem in pre-order, parent before children, without AItem itself;
// FindModNode and FindNextInTree rely on this order.
void CollectNodes(QTreeWidgetItem* AItem, QList<QTreeWidgetItem*>& AList) {
    for (int i = 0; i < AItem->childCount(); ++i) {
        AList << AItem->child(i);
        CollectNodes(AItem->child(i), AList);
    }
}

// Records the expanded flag of AItem and of each of its descendants, in pre-order.
void SaveExpansion(QTreeWidgetItem* AItem, QList<bool>& AStates) {
    AStates << AItem->isExpanded();
    for (int i = 0; i < AItem->childCount(); ++i)
        SaveExpansion(AItem->child(i), AStates);
}

// Replays the flags saved by SaveExpansion in the same pre-order; APos counts visited nodes across
// the recursion, and nodes past the end of the saved list are left as they are.
void RestoreExpansion(QTreeWidgetItem* AItem, const QList<bool>& AStates, int& APos) {
    if (APos < AStates.size())
        AItem->setExpanded(AStates[APos]);
    ++APos;
    for (int i = 0; i < AItem->childCount(); ++i)
        RestoreExpansion(AItem->child(i), AStates, APos);
}

/// Moves the node at index AFrom of its parent to index ATo, keeping the expanded states of
/// its subtree.
void MoveNode(QTreeWidgetItem* AParent, int AFrom, int ATo) {
    // The item pointer survives the move, so callers may keep using it afterwards.
    QTreeWidgetItem* node = AParent->child(AFrom);
    QList<bool> states;
    // The flags are recorded before takeChild and replayed after insertChild, over the same
    // subtree.
    SaveExpansion(node, states);
    AParent->takeChild(AFrom);
    AParent->insertChild(ATo, node);
    int pos = 0;
    RestoreExpansion(node, states, pos);
}

} // namespace

// --- TModTreeView ---

TModTreeView::TModTreeView(TModelForm* AForm) : QTreeWidget(AForm), FForm(AForm) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Dragging stays inside this view, because dragEnterEvent refuses any other source.
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Names are edited in the side panel, not in the tree.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new TNodeDelegate(this));
    setMouseTracking(true);
}

void TModTreeView::dragEnterEvent(QDragEnterEvent* AEvent) {
    if (AEvent->source() == this)
        AEvent->acceptProposedAction();
    else
        AEvent->ignore();
}

// Every move asks the window whether a drop is allowed; a null target (empty area) is passed on as
// well and means the top level.
void TModTreeView::dragMoveEvent(QDragMoveEvent* AEvent) {
    QTreeWidgetItem* target = itemAt(AEvent->position().toPoint());
    if (AEvent->source() == this && FForm->DragOverAccept(target))
        AEvent->acceptProposedAction();
    else
        AEvent->ignore();
}

void TModTreeView::dropEvent(QDropEvent* AEvent) {
    QTreeWidgetItem* target = itemAt(AEvent->position().toPoint());
    // The view does not move anything itself: the window changes the model and the nodes.
    AEvent->setDropAction(Qt::IgnoreAction);
    // Accepting with IgnoreAction ends the drag without QTreeWidget moving or removing any item
    // itself.
    AEvent->accept();
    // The test is repeated at drop time because the target may differ from the last move event;
    // the move itself runs through RunCommand like the other commands.
    if (AEvent->source() == this && FForm->DragOverAccept(target))
        RunCommand(FForm, [&] { FForm->DragDrop(target); });
}

void TModTreeView::mousePressEvent(QMouseEvent* AEvent) {
    // Any button selects the node under the pointer first (the popup menu acts on it).
    if (QTreeWidgetItem* item = itemAt(AEvent->position().toPoint()))
        setCurrentItem(item);
    QTreeWidget::mousePressEvent(AEvent);
}

// --- TModelForm: creation ---

TModelForm::TModelForm(QWidget* AParent)
    : TModelWindow(AParent), FModel(std::make_unique<TLumoModel>()), FPages(new QTabWidget(this)),
      FSplitter(nullptr), FModTreeView(nullptr), FAtrNameEdit(nullptr), FAtrDescEdit(nullptr),
      FAtrScaleEdit(nullptr), FFncGroup(nullptr), FAtrFncEdit(nullptr), FFncDescEdit(nullptr),
      FModStatusBar(new QStatusBar(this)), FModMenu(nullptr), FModPopupMenu(nullptr) {
    setObjectName(QStringLiteral("ModelForm"));
    // Closing only hides the window; close() does not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The model page is added first and becomes tab 0, with the three pages below following it.
    // The indexes pgModel, pgOptions, pgEvaluation and pgCharts used with widget() and
    // currentIndex must match this order of adding.
    CreateModelPage();
    for (const QString& title : {QStringLiteral("&Variante"), QStringLiteral("V&rednotenje"),
                                 QStringLiteral("&Grafikoni")})
        FPages->addTab(new QWidget(FPages), title);
    FPages->widget(pgOptions)->setObjectName(QStringLiteral("OptPage"));
    FPages->widget(pgEvaluation)->setObjectName(QStringLiteral("EvalPage"));
    FPages->widget(pgCharts)->setObjectName(QStringLiteral("ChartPage"));
    FPages->setCurrentIndex(pgModel);
    // The menus are built after the model page because they look up the actions it created by
    // name.
    CreateMenus();
    FModStatusBar->setObjectName(QStringLiteral("ModStatusBar"));
    FModStatusBar->setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FPages, 1);
    layout->addWidget(FModStatusBar);
    // A page switch refreshes the window and lets the frame react through HandlePageChange.
    connect(FPages, &QTabWidget::currentChanged, this, [this] {
        UpdateForm();
        if (MainForm() != nullptr)
            MainForm()->HandlePageChange();
    });
    // The editing controls are registered only if the frame already exists at construction; the
    // destructor unregisters the same six.
    if (TMainForm* frame = MainForm())
        for (QWidget* w :
             std::initializer_list<QWidget*>{FModTreeView, FAtrNameEdit, FAtrFncEdit, FAtrDescEdit,
                                             FAtrScaleEdit, FFncDescEdit})
            frame->RegisterModelControl(w);
    // Shortcuts live in FShortcuts and start switched off; SetShortcutsActive assigns them or
    // clears them.
    SetShortcutsActive(false);
    resize(800, 560);
}

TModelForm::~TModelForm() {
    if (TMainForm* frame = MainForm())
        for (QWidget* w :
             std::initializer_list<QWidget*>{FModTreeView, FAtrNameEdit, FAtrFncEdit, FAtrDescEdit,
                                             FAtrScaleEdit, FFncDescEdit})
            frame->UnRegisterModelControl(w);
    // The controls outlive this object's members while QWidget deletes them: nothing they
    // emit may reach the window any more.
    const auto children = findChildren<QObject*>();
    for (QObject* child : children)
        child->disconnect(this);
    // The nodes refer to the model's attributes: they go first.
    FUpdating = true;
    // Clearing the tree changes the current item, and with FUpdating set no handler runs for that
    // change.
    FModTreeView->clear();
    FBasicList.Clear();
    FAllList.Clear();
    FChartList.Clear();
}

void TModelForm::SetFunctionEditor(TFunctionEditor AEditor) {
    // The editor is shared by every model window, so setting it here affects all of them.
    FunctionEditor() = std::move(AEditor);
}

QAction* TModelForm::NewCommand(const QString& AName, const QString& ACaption, const QString& AHint,
                                const QKeySequence& AShortcut, void (TModelForm::*AHandler)()) {
    // The action is a direct child of the window, which lets Action() find it by its object name.
    auto* action = new QAction(ACaption, this);
    action->setObjectName(AName);
    // A hint "Dodaj|Dodaj nov atribut" gives icon text and tool tip "Dodaj" and status tip "Dodaj
    // nov atribut". Without a bar, all three get the whole hint, and an empty hint leaves them all
    // empty.
    const int bar = AHint.indexOf(QLatin1Char('|'));
    action->setIconText(bar < 0 ? AHint : AHint.left(bar));
    action->setToolTip(bar < 0 ? AHint : AHint.left(bar));
    action->setStatusTip(bar < 0 ? AHint : AHint.mid(bar + 1));
    // The shortcut is not put on the action here; it is stored so that SetShortcutsActive can
    // switch it on and off.
    if (!AShortcut.isEmpty())
        FShortcuts.insert(action, AShortcut);
    // Every trigger goes through Command, which drops it while FUpdating is set and refreshes the
    // window afterwards.
    connect(action, &QAction::triggered, this, [this, AHandler] { Command(AHandler); });
    return action;
}

void TModelForm::CreateModelPage() {
    auto* page = new QWidget(FPages);
    page->setObjectName(QStringLiteral("ModPage"));
    // Added first, so the model page is tab 0.
    FPages->addTab(page, QStringLiteral("&Model"));

    FModTreeView = new TModTreeView(this);
    FModTreeView->setObjectName(QStringLiteral("ModTreeView"));
    FModTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    // A selection change refreshes the panel. During programmatic tree changes FUpdating keeps
    // this quiet, and ReselectNode then refreshes at the end.
    connect(FModTreeView, &QTreeWidget::currentItemChanged, this, [this] {
        if (!FUpdating)
            UpdateForm();
    });
    // mousePressEvent has already made the node under the pointer current, so the popup menu acts
    // on that node.
    connect(FModTreeView, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        FModPopupMenu->popup(FModTreeView->viewport()->mapToGlobal(p));
    });

    struct Cmd {
        const char* name;
        const char* caption;
        const char* hint;
        QKeySequence key;
        void (TModelForm::*handler)();
    };
    // Each row becomes an action named by its first field. The buttons, both menus and
    // UpdateModelPage look the actions up by these names, so a renamed row must be renamed there
    // too.
    const Cmd cmds[] = {
        {"ModAddItem", "&Dodaj atribut", "Dodaj|Dodaj nov atribut",
         QKeySequence(Qt::CTRL | Qt::Key_Insert), &TModelForm::ModAddBtnClick},
        {"ModDelItem", "Z&briši poddrevo ali list", "Zbriši|Zbriši poddrevo ali list",
         QKeySequence(Qt::CTRL | Qt::Key_Delete), &TModelForm::ModDelBtnClick},
        {"ModCutItem", "&Izreži", "Izreži|Izreži poddrevo ali list",
         QKeySequence(Qt::CTRL | Qt::Key_X), &TModelForm::ModCutBtnClick},
        {"ModCopyItem", "&Kopiraj", "Kopiraj|Kopiraj poddrevo ali list",
         QKeySequence(Qt::CTRL | Qt::Key_C), &TModelForm::ModCopyBtnClick},
        {"ModPasteItem", "&Prilepi", "Prilepi|Prilepi poddrevo ali list",
         QKeySequence(Qt::CTRL | Qt::Key_V), &TModelForm::ModPasteBtnClick},
        {"ModDupItem", "Podvo&ji", "Podvoji|Podvoji poddrevo ali list",
         QKeySequence(Qt::CTRL | Qt::Key_2), &TModelForm::ModDupBtnClick},
        {"ModFindItem", "Poišči...", "", QKeySequence(Qt::CTRL | Qt::Key_F3),
         &TModelForm::ModFindItemClick},
        {"ModFindNextItem", "Poišči naslednjega", "", QKeySequence(Qt::Key_F3),
         &TModelForm::ModFindNextItemClick},
        {"ModUpItem", "Premakni navzgor", "Premakni navzgor|Premakni poddrevo ali list navzgor",
         QKeySequence(Qt::CTRL | Qt::Key_Up), &TModelForm::ModUpBtnClick},
        {"ModDnItem", "Premakni navzdol", "Premakni navzdol|Premakni poddrevo ali list navzdol",
         QKeySequence(Qt::CTRL | Qt::Key_Down), &TModelForm::ModDnBtnClick},
        {"ModCollapseItem",
         "Skrči drevo",
         "Skrči|Skrči prikazani del drevesa",
         {},
         &TModelForm::ModCollapseBtnClick},
        {"ModExpandItem",
         "Raztegni drevo",
         "Raztegni|Razširi prikazani del drevesa",
         {},
         &TModelForm::ModExpandBtnClick},
        {"ModUndoItem", "&Razveljavi", "Razveljavi", {}, &TModelForm::ModUndoBtnClick},
        {"ModRedoItem", "Po&novi", "Ponovi", {}, &TModelForm::ModRedoBtnClick},
        {"ModScaleItem", "&Zaloga vrednosti...", "Zaloga vrednosti|Spremeni zalogo vrednosti",
         QKeySequence(Qt::CTRL | Qt::Key_Z), nullptr},
        {"ModDelScaleItem", "Zbriši zalogo vrednosti", "", {}, &TModelForm::ModDelScaleItemClick},
        {"ModRevScaleItem", "Obrni zalogo vrednosti", "", {}, &TModelForm::ModRevScaleItemClick},
        {"ModFncItem", "&Funkcija koristnosti...",
         "Funkcija koristnosti|Spremeni funkcijo koristnosti", QKeySequence(Qt::CTRL | Qt::Key_F),
         &TModelForm::ModFncBtnClick},
        {"ModDelFncItem", "Zbriši funkcijo", "", {}, &TModelForm::ModDelFncItemClick},
    };
    for (const Cmd& c : cmds) {
        QAction* a = NewCommand(QString::fromUtf8(c.name), QString::fromUtf8(c.caption),
                                QString::fromUtf8(c.hint), c.key, c.handler);
        // The scale editor arrives with its own window; until then its command stays off.
        if (c.handler == nullptr)
            a->setEnabled(false);
    }

    // The button column beside the tree.
    auto* buttons = new QWidget(page);
    buttons->setObjectName(QStringLiteral("ModBtnPanel"));
    auto* buttonLayout = new QVBoxLayout(buttons);
    buttonLayout->setContentsMargins(2, 2, 2, 2);
    buttonLayout->setSpacing(1);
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
    // Through setDefaultAction each button shows its action's text and follows its enabled state.
    for (const auto& b : btns) {
        auto* button = new QToolButton(buttons);
        button->setObjectName(QString::fromUtf8(b.button));
        button->setDefaultAction(Action(QString::fromUtf8(b.action)));
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        buttonLayout->addWidget(button);
        // The undo and redo buttons are kept so that UpdateModelPage can hide them when the model
        // keeps no undo.
        if (button->objectName() == QLatin1String("ModUndoBtn"))
            FModUndoBtn = button;
        if (button->objectName() == QLatin1String("ModRedoBtn"))
            FModRedoBtn = button;
    }
    buttonLayout->addStretch();

    auto* treePanel = new QWidget(page);
    auto* treeLayout = new QHBoxLayout(treePanel);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(FModTreeView, 1);
    treeLayout->addWidget(buttons);
    treePanel->setMinimumWidth(100);

    // The attribute panel.
    auto* attPanel = new QWidget(page);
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
    // The function string is read-only; a click on it opens the function editor through
    // eventFilter.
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

    FSplitter = new QSplitter(Qt::Horizontal, page);
    FSplitter->addWidget(treePanel);
    FSplitter->addWidget(attPanel);
    // Neither side of the splitter can be dragged to zero width, so the minimum widths set above
    // hold.
    FSplitter->setChildrenCollapsible(false);
    FSplitter->setStretchFactor(0, 1);
    FSplitter->setStretchFactor(1, 1);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(2, 2, 2, 2);
    pageLayout->addWidget(FSplitter);

    // Typing changes the model at once; the undo step comes only when the box loses focus, in
    // eventFilter.
    connect(FAtrNameEdit, &QLineEdit::textChanged, this,
            [this](const QString& t) { OnNameEdited(t); });
    connect(FAtrDescEdit, &QLineEdit::textChanged, this,
            [this](const QString& t) { OnDescEdited(t); });
    connect(FFncDescEdit, &QLineEdit::textChanged, this,
            [this](const QString& t) { OnFncDescEdited(t); });
    // activated is emitted only on a user choice, so refilling the combo in UpdateScaleList does
    // not call AtrScaleEditChange.
    connect(FAtrScaleEdit, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { RunCommand(this, [&] { AtrScaleEditChange(i); }); });
    // The filter remembers each box's text on focus-in, for the undo step taken on focus-out.
    for (QLineEdit* edit : {FAtrNameEdit, FAtrDescEdit, FFncDescEdit})
        edit->installEventFilter(this);
}

void TModelForm::CreateMenus() {
    FModMenu = new QMenu(QStringLiteral("&Urejanje"), this);
    FModMenu->setObjectName(QStringLiteral("ModMenu"));
    FModMenu->menuAction()->setStatusTip(QStringLiteral("Urejanje strukture modela"));
    FModPopupMenu = new QMenu(this);
    FModPopupMenu->setObjectName(QStringLiteral("ModPopupMenu"));
    // Groups are separated in the main menu; the popup menu takes only groups 0 to 5 and leaves
    // out the scale and function entries.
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

// Searches only the direct children named AName, and returns null when there is none.
QAction* TModelForm::Action(const QString& AName) const {
    const auto actions = findChildren<QAction*>(AName, Qt::FindDirectChildrenOnly);
    return actions.isEmpty() ? nullptr : actions.constFirst();
}

// The frame gets the Urejanje menu only while the model page is showing.
QList<QMenu*> TModelForm::PageMenus() const {
    if (ActivePage() == pgModel)
        return {FModMenu};
    return {};
}

// An empty key sequence removes the shortcut from the action, while the stored one is kept for the
// next activation.
void TModelForm::SetShortcutsActive(bool AActive) {
    for (auto it = FShortcuts.constBegin(); it != FShortcuts.constEnd(); ++it)
        it.key()->setShortcut(AActive ? it.value() : QKeySequence());
}

TModelForm::TPage TModelForm::ActivePage() const {
    // Relies on the tab indexes matching the TPage values.
    return static_cast<TPage>(FPages->currentIndex());
}

void TModelForm::SetActivePage(TPage APage) {
    FPages->setCurrentIndex(APage);
}

bool TModelForm::IsProtected() const {
    return FModel->Settings().ModelProtect();
}

// A null handler, as the scale command has, or a call during an update does nothing.
void TModelForm::Command(void (TModelForm::*AHandler)()) {
    if (AHandler == nullptr || FUpdating)
        return;
    RunCommand(this, [&] { (this->*AHandler)(); });
    // An error leaves the window in the state reached: show that state.
    if (!FUpdating)
        UpdateForm();
}

// Order: lists, modified flag, undo snapshot, then controls. SaveModUndo puts back the modified
// flag it finds, so the flag set here survives.
void TModelForm::Changed() {
    // The attribute lists must not keep attributes a structural change has freed.
    RebuildLists();
    FModel->Modify();
    SaveModUndo();
    UpdateForm();
}

// --- Tree ---

QTreeWidgetItem* TModelForm::SelectedNode() const {
    return FModTreeView->currentItem();
}

TLumoAttribute* TModelForm::SelectedAttribute() const {
    return NodeAttribute(SelectedNode());
}

// Reads the pointer stored by FillSubtreeNodes; gives null for a null node or for one whose
// pointer was cleared, as DragDrop does before a join.
TLumoAttribute* TModelForm::NodeAttribute(const QTreeWidgetItem* ANode) {
    return ANode != nullptr
               ? static_cast<TLumoAttribute*>(ANode->data(0, AttributeRole).value<void*>())
               : nullptr;
}

// Linear search over all nodes in pre-order; returns the first node pointing to AAtt, or null.
QTreeWidgetItem* TModelForm::FindModNode(const TLumoAttribute* AAtt) const {
    if (AAtt == nullptr)
        return nullptr;
    QList<QTreeWidgetItem*> nodes;
    CollectNodes(FModTreeView->invisibleRootItem(), nodes);
    for (QTreeWidgetItem* node : nodes)
        if (NodeAttribute(node) == AAtt)
            return node;
    return nullptr;
}

// Creates the node at the end of AParentNode's children, or at the top level when AParentNode is
// null, and then builds the whole subtree below it.
QTreeWidgetItem* TModelForm::AddSubtreeNodes(TLumoAttribute* AAtt, QTreeWidgetItem* AParentNode) {
    auto* node = new QTreeWidgetItem;
    if (AParentNode != nullptr)
        AParentNode->addChild(node);
    else
        FModTreeView->addTopLevelItem(node);
    node->setText(0, AAtt->Name());
    FillSubtreeNodes(AAtt, node);
    return node;
}

// Stores the pointer and puts the description in the status tip, which event() shows in this
// window's status bar. It then adds an expanded node for each input.
void TModelForm::FillSubtreeNodes(TLumoAttribute* AAtt, QTreeWidgetItem* ANode) {
    ANode->setData(0, AttributeRole, QVariant::fromValue(static_cast<void*>(AAtt)));
    ANode->setStatusTip(0, AAtt->Description());
    for (int i = 0; i < AAtt->InpCount(); ++i)
        AddSubtreeNodes(AAtt->Inputs(i), ANode);
    ANode->setExpanded(true);
}

// Clearing first makes currentItemChanged fire even when ANode was already current, so the panel
// is refreshed for it; a null ANode leaves nothing selected.
void TModelForm::ReselectNode(QTreeWidgetItem* ANode) {
    FModTreeView->setCurrentItem(nullptr);
    FModTreeView->setCurrentItem(ANode);
}

// A basic attribute is linked, with a scale or without one. An aggregate is full when its
// function's Determined() is 1 within 1e-12 and partial otherwise; without a function it is empty
// or none, depending on CanCreateFunction.
int TModelForm::NodeKind(const TLumoAttribute* AAtt) {
    if (AAtt->IsBasic()) {
        if (AAtt->Link() != nullptr)
            return nkLinked;
        return AAtt->Scale() != nullptr ? nkBasic : nkBasicNoScale;
    }
    if (const TLumoFunction* f = AAtt->Funct())
        return std::fabs(f->Determined() - 1.0) <= 1e-12 ? nkAggregateFull : nkAggregatePart;
    return AAtt->CanCreateFunction() ? nkAggregateEmpty : nkAggregateNone;
}

// The model's root is not shown; its inputs are the top-level nodes. The previous FUpdating value
// is restored, so a caller that is already updating, such as RestoreModUndo, stays so.
void TModelForm::FillTree() {
    const bool updating = FUpdating;
    FUpdating = true;
    FModTreeView->clear();
    TLumoAttribute* root = FModel->Root();
    for (int i = 0; i < root->InpCount(); ++i)
        AddSubtreeNodes(root->Inputs(i), nullptr);
    FModTreeView->expandAll();
    // The first top-level node is made current while FUpdating is set, so no refresh happens here.
    if (FModTreeView->topLevelItemCount() > 0)
        FModTreeView->setCurrentItem(FModTreeView->topLevelItem(0));
    FUpdating = updating;
}

// Both lists are refilled from scratch: FAllList with every input attribute under the root,
// FBasicList with the basic ones that are not linked.
void TModelForm::RebuildLists() {
    FAllList.Clear();
    FBasicList.Clear();
    FModel->Root()->CollectInputs(FAllList, [](const TLumoAttribute*) { return true; });
    FModel->Root()->CollectNonLinkedBasic(FBasicList);
}

// After a deletion the parent is selected. When the parent is the root or null, the first
// top-level node is selected instead, or nothing in an empty tree.
void TModelForm::SelectAfterDelete(TLumoAttribute* AParent) {
    QTreeWidgetItem* node = nullptr;
    if (AParent == nullptr || AParent->IsRoot())
        node = FModTreeView->topLevelItemCount() > 0 ? FModTreeView->topLevelItem(0) : nullptr;
    else
        node = FindModNode(AParent);
    ReselectNode(node);
}

// Returns first the deepest visible level holding an expanded node or a leaf, and second the
// shallowest visible level holding a collapsed node with children, each -1 when there is none.
// Example: top-level A expanded with leaf children B and C gives {1, -1}; after A is collapsed it
// gives {-1, 0}.
std::pair<int, int> TModelForm::TreeLevels() const {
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

// --- UpdateForm ---

void TModelForm::UpdateForm() {
    if (FUpdating)
        return;
    FUpdating = true;
    // FUpdating is cleared even if a step below throws, so the window does not stay frozen.
    TFinally done([this] { FUpdating = false; });

    const TLumoModelStatistics stat = FModel->Statistics();
    // Example: model "Avto", modified, file "a.lmo" gives "Avto [*a.lmo]"; an unmodified, unsaved
    // model gives "Avto []".
    setWindowTitle(QStringLiteral("%1 [%2%3]")
                       .arg(FModel->ModelName(),
                            FModel->Modified() ? QStringLiteral("*") : QString(), FFileName));
    // The summary is kept in FStatusText; the editing-prevented prefix appears when the model's
    // settings protect it.
    FStatusText = (IsProtected() ? QStringLiteral("[Urejanje preprečeno] ") : QString()) +
                  QStringLiteral("Atributov: %1 (%2 osn., %3 pov., %4 izp.)   |   Zalog vred.: "
                                 "%5   |   Funkcij: %6   |   Variant: %7")
                      .arg(stat.Attributes)
                      .arg(stat.BasicAttributes)
                      .arg(stat.LinkedAttributes)
                      .arg(stat.AggregateAttributes)
                      .arg(stat.Scales)
                      .arg(stat.Functions)
                      .arg(stat.Options);
    UpdateModelPage(stat);
    // Node pictures are worked out at paint time, so a repaint is enough to show changes of kind.
    FModTreeView->viewport()->update();
    Q_EMIT StateChanged();
}

// Runs inside UpdateForm with FUpdating set, so the box and combo changes below do not come back
// as edits.
void TModelForm::UpdateModelPage(const TLumoModelStatistics& AStat) {
    const bool prot = IsProtected();
    TLumoAttribute* a = SelectedAttribute();
    const bool sel = a != nullptr;
    TLumoAttribute* p = sel ? a->Parent() : nullptr;
    // Index of the selected attribute among its parent's inputs, or -1 without a parent; the move
    // commands use it.
    const int idx = p != nullptr ? p->InpIndex(a) : -1;
    TMainForm* frame = MainForm();
    const auto [collapseLevel, expandLevel] = TreeLevels();
    const int count = ModUndoCount();
    const bool aggregate = sel && a->IsAggregate();

    auto enable = [this](const char* name, bool on) {
        Action(QLatin1String(name))->setEnabled(on);
    };
    enable("ModAddItem", sel && !prot);
    // Deleting needs at least two attributes in the model, so the last one cannot be removed.
    enable("ModDelItem", sel && AStat.Attributes >= 2 && !prot);
    // The model's First() attribute cannot be cut. Copy, paste and find need the frame, which
    // holds the clip and the find dialog.
    enable("ModCutItem", sel && frame != nullptr && a != FModel->First() && !prot);
    enable("ModCopyItem", sel && frame != nullptr);
    enable("ModPasteItem", sel && frame != nullptr && frame->SubtreeClip() != nullptr && !prot);
    enable("ModDupItem", sel && !prot);
    enable("ModFindItem", sel && frame != nullptr);
    enable("ModFindNextItem", sel && frame != nullptr && frame->FindForm()->FindEnabled());
    enable("ModUpItem", sel && p != nullptr && idx > 0 && !prot);
    // Down needs a following sibling: with 3 inputs, idx 0 and 1 qualify and idx 2 does not.
    enable("ModDnItem", sel && p != nullptr && idx >= 0 && idx < p->InpCount() - 1 && !prot);
    enable("ModCollapseItem", collapseLevel > 0);
    enable("ModExpandItem", expandLevel >= 0);
    // Undo needs a snapshot before the current one and redo one after it. With 3 snapshots,
    // FModUndoPtr 2 enables only undo and FModUndoPtr 0 only redo.
    enable("ModUndoItem", count > 0 && FModUndoPtr >= 1);
    enable("ModRedoItem", count > 0 && FModUndoPtr < count - 1);
    enable("ModScaleItem", false);
    enable("ModDelScaleItem", sel && a->Scale() != nullptr && !prot);
    enable("ModRevScaleItem", sel && a->Scale() != nullptr && !prot);
    // The function command needs an editor and an aggregate that has or can get a function; it
    // does not test protection.
    enable("ModFncItem", static_cast<bool>(FunctionEditor()) && aggregate &&
                             (a->Funct() != nullptr || a->CanCreateFunction()));
    enable("ModDelFncItem", aggregate && a->Funct() != nullptr && !prot);
    // The buttons are hidden, not disabled, when the model keeps no undo.
    FModUndoBtn->setVisible(FModel->Undoing());
    FModRedoBtn->setVisible(FModel->Undoing());

    SetEditText(FAtrNameEdit, sel ? a->Name() : QString());
    SetEditText(FAtrDescEdit, sel ? a->Description() : QString());
    FAtrNameEdit->setEnabled(!prot);
    FAtrDescEdit->setEnabled(!prot);
    FFncGroup->setVisible(aggregate);
    UpdateScaleList(a);
    TLumoFunction* f = sel ? a->Funct() : nullptr;
    // Without a function the box shows LumoStr::UndefinedScale(). The cursor goes to 0 so that a
    // long string shows from its start.
    FAtrFncEdit->setText(f != nullptr ? f->FunctString() : LumoStr::UndefinedScale());
    FAtrFncEdit->setCursorPosition(0);
    SetEditText(FFncDescEdit, f != nullptr ? f->Description() : QString());
    // The function description is editable only while a function exists, the same condition
    // OnFncDescEdited checks.
    FFncDescEdit->setEnabled(f != nullptr);
}

void TModelForm::UpdateScaleList(TLumoAttribute* AAtt) {
    // Rebuilt on each refresh; with no attribute the combo stays empty and disabled.
    FAtrScaleEdit->clear();
    if (AAtt != nullptr) {
        TStrList scales;
        // With a function depending on the scale, only compatible scales may replace it.
        const TLumoScale* comp = AAtt->AffectsFunction() ? AAtt->Scale() : nullptr;
        // The list's objects become the item data read back by AtrScaleEditChange. An entry whose
        // object is not a TLumoScale stores null, which that method treats as removing the scale.
        FModel->GetScaleStrings(scales, AAtt, comp);
        for (int i = 0; i < scales.Count(); ++i) {
            auto* scale = dynamic_cast<TLumoScale*>(scales.Objects(i));
            FAtrScaleEdit->addItem(scales.Strings(i),
                                   QVariant::fromValue(static_cast<void*>(scale)));
            // The current item follows the attribute's own scale; if no entry matches, the first
            // added entry stays current.
            if (scale == AAtt->Scale())
                FAtrScaleEdit->setCurrentIndex(i);
        }
    }
    FAtrScaleEdit->setEnabled(AAtt != nullptr && !IsProtected());
}

// --- Editing boxes ---

void TModelForm::OnNameEdited(const QString& AText) {
    // The model and the node text follow each keystroke, but the undo snapshot is taken only on
    // focus-out. During UpdateForm, FUpdating makes SetEditText's change return here without
    // effect.
    TLumoAttribute* a = SelectedAttribute();
    if (FUpdating || a == nullptr)
        return;
    a->SetName(AText);
    SelectedNode()->setText(0, AText);
    FModel->Modify();
    UpdateForm();
}

void TModelForm::OnDescEdited(const QString& AText) {
    TLumoAttribute* a = SelectedAttribute();
    if (FUpdating || a == nullptr)
        return;
    a->SetDescription(AText);
    // The node's status tip follows the description.
    SelectedNode()->setStatusTip(0, AText);
    FModel->Modify();
    UpdateForm();
}

void TModelForm::OnFncDescEdited(const QString& AText) {
    TLumoAttribute* a = SelectedAttribute();
    if (FUpdating || a == nullptr || a->Funct() == nullptr)
        return;
    a->Funct()->SetDescription(AText);
    FModel->Modify();
    UpdateForm();
}

bool TModelForm::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // One undo step per editing visit of a box: the text on entering is compared on leaving.
    auto remembered = [&]() -> QString* {
        if (AWatched == FAtrNameEdit)
            return &FModAttText;
        if (AWatched == FAtrDescEdit)
            return &FModDescText;
        if (AWatched == FFncDescEdit)
            return &FModFncText;
        return nullptr;
    };
    if (AEvent->type() == QEvent::FocusIn) {
        // The text is remembered on entering the box.
        if (QString* text = remembered())
            *text = static_cast<QLineEdit*>(AWatched)->text();
    } else if (AEvent->type() == QEvent::FocusOut) {
        if (QString* text = remembered())
            if (static_cast<QLineEdit*>(AWatched)->text() != *text) {
                *text = static_cast<QLineEdit*>(AWatched)->text();
                RunCommand(this, [this] { SaveModUndo(); });
            }
    } else if (AWatched == FAtrFncEdit && AEvent->type() == QEvent::MouseButtonRelease) {
        if (Action(QStringLiteral("ModFncItem"))->isEnabled())
            Action(QStringLiteral("ModFncItem"))->trigger();
    }
    // Events are never consumed here.
    return TModelWindow::eventFilter(AWatched, AEvent);
}

bool TModelForm::event(QEvent* AEvent) {
    // Status tips of the controls and nodes go to this window's own status bar and are consumed,
    // not passed up to the frame.
    if (AEvent->type() == QEvent::StatusTip) {
        FModStatusBar->showMessage(static_cast<QStatusTipEvent*>(AEvent)->tip());
        return true;
    }
    return TModelWindow::event(AEvent);
}

void TModelForm::showEvent(QShowEvent* AEvent) {
    TModelWindow::showEvent(AEvent);
    // Refreshed on each show, and below on each activation, since the enabled states of paste and
    // find-next read the frame rather than this window.
    UpdateForm();
}

void TModelForm::changeEvent(QEvent* AEvent) {
    TModelWindow::changeEvent(AEvent);
    if (AEvent->type() == QEvent::ActivationChange && isActiveWindow())
        UpdateForm();
}

// --- Structural commands ---

void TModelForm::ModAddBtnClick() {
    TLumoAttribute* a = SelectedAttribute();
    if (a == nullptr)
        return;
    // Adding an input frees the selected attribute's function, so the user is asked first;
    // declining changes nothing.
    if (a->Funct() != nullptr &&
        !ConfirmYesNo(this, QStringLiteral("Pri dodajanju novega atributa bo zbrisana funkcija "
                                           "koristnosti %1.\rŽelite vseeno dodati novi atribut?")
                                .arg(Quote(a->Name()))))
        return;
    // The new input is named "Novi" and, if the model has a default scale, gets its own copy of
    // it, so later edits of either do not touch the other.
    auto att = std::make_unique<TLumoAttribute>(QStringLiteral("Novi"));
    if (TLumoDiscreteScale* def = FModel->DefaultScale())
        att->SetScale(CopyScale(def));
    a->FreeFunctions();
    TLumoAttribute* added = att.get();
    // Ownership passes to the model; added keeps a plain pointer for building the node.
    a->AddAttribute(att.release());
    QTreeWidgetItem* node = AddSubtreeNodes(added, SelectedNode());
    // The parent node is expanded so the new node is visible, and ReselectNode then fills the
    // panel for it.
    SelectedNode()->setExpanded(true);
    ReselectNode(node);
    Changed();
    // Focus goes to the name box so the new attribute can be renamed at once.
    FAtrNameEdit->setFocus();
}

void TModelForm::ModDelBtnClick() {
    TLumoAttribute* a = SelectedAttribute();
    if (a == nullptr)
        return;
    QTreeWidgetItem* node = SelectedNode();
    // A basic attribute is removed together with its node. An aggregate keeps its own node and
    // attribute and loses all its inputs.
    if (a->IsBasic()) {
        TLumoAttribute* p = a->Parent();
        QString question =
            QStringLiteral("Želite zbrisati osnovni atribut %1?").arg(Quote(a->Name()));
        if (p != nullptr && p->Funct() != nullptr)
            question +=
                QStringLiteral("\rPri tem bo zbrisana tudi funkcija koristnosti atributa %1.")
                    .arg(Quote(p->Name()));
        if (!ConfirmYesNo(this, question))
            return;
        if (p != nullptr)
            p->FreeFunctions();
        // The node goes before the attribute it points to, with FUpdating set, so the change of
        // current item runs no refresh on half-deleted state.
        FUpdating = true;
        delete node;
        FUpdating = false;
        if (p != nullptr)
            p->DeleteChild(a);
        SelectAfterDelete(p);
    } else {
        QString question = QStringLiteral("Želite zbrisati vse naslednike izpeljanega atributa %1?")
                               .arg(Quote(a->Name()));
        if (a->Funct() != nullptr)
            question +=
                QStringLiteral("\rPri tem bo zbrisana tudi funkcija koristnosti tega atributa.");
        if (!ConfirmYesNo(this, question))
            return;
        FUpdating = true;
        // takeChildren detaches all child nodes and qDeleteAll frees them; the model then drops
        // the inputs those nodes pointed to.
        qDeleteAll(node->takeChildren());
        FUpdating = false;
        a->DeleteChildren();
        ReselectNode(node);
    }
    Changed();
}

// The subtree goes to the clip held by the frame; the model is unchanged, so Changed is not
// called.
void TModelForm::ModCopyBtnClick() {
    TLumoAttribute* a = SelectedAttribute();
    if (a == nullptr || MainForm() == nullptr)
        return;
    MainForm()->CopySubtree(*FModel, a);
    UpdateForm();
}

void TModelForm::ModCutBtnClick() {
    TLumoAttribute* a = SelectedAttribute();
    if (a == nullptr || MainForm() == nullptr)
        return;
    // The clip is filled before the question, so declining still leaves the subtree copied.
    MainForm()->CopySubtree(*FModel, a);
    TLumoAttribute* p = a->Parent();
    if (p == nullptr)
        return;
    if (p->Funct() != nullptr &&
        !ConfirmYesNo(this,
                      QStringLiteral("Pri rezanju poddrevesa bo zbrisana funkcija koristnosti "
                                     "atributa %1.\rŽelite vseeno odrezati poddrevo?")
                          .arg(Quote(p->Name()))))
        return;
    FUpdating = true;
    // The node goes first, with FUpdating set, then the parent's functions and the attribute
    // itself.
    delete SelectedNode();
    FUpdating = false;
    p->FreeFunctions();
    p->DeleteChild(a);
    SelectAfterDelete(p);
    Changed();
}

void TModelForm::ModPasteBtnClick() {
    TLumoAttribute* a = SelectedAttribute();
    TMainForm* frame = MainForm();
    if (a == nullptr || frame == nullptr || frame->SubtreeClip() == nullptr)
        return;
    if (a->Funct() != nullptr &&
        !ConfirmYesNo(this, QStringLiteral("Pri lepljenju poddrevesa bo zbrisana funkcija "
                                           "koristnosti atributa %1.\rŽelite vseeno prilepiti "
                                           "poddrevo?")
                                .arg(Quote(a->Name()))))
        return;
    // The copy is made first: a failure leaves the model as it was.
    std::unique_ptr<TLumoAttribute> clone =
        ModelFiles().CloneSubtree(*FModel, frame->SubtreeClip());
    a->FreeFunctions();
    TLumoAttribute* pasted = clone.get();
    a->AddAttribute(clone.release());
    QTreeWidgetItem* parentNode = SelectedNode();
    QTreeWidgetItem* node = AddSubtreeNodes(pasted, parentNode);
    parentNode->setExpanded(true);
    ReselectNode(node);
    Changed();
}

// The duplicate is placed at the top level under the model's root, not beside the original, and no
// function is freed.
void TModelForm::ModDupBtnClick() {
    TLumoAttribute* a = SelectedAttribute();
    if (a == nullptr)
        return;
    std::unique_ptr<TLumoAttribute> clone = ModelFiles().CloneSubtree(*FModel, a);
    TLumoAttribute* dup = clone.get();
    FModel->Root()->AddAttribute(clone.release());
    QTreeWidgetItem* node = AddSubtreeNodes(dup, nullptr);
    // The same steps as Changed, except that the new node is selected before the snapshot is
    // taken.
    RebuildLists();
    FModel->Modify();
    ReselectNode(node);
    SaveModUndo();
    UpdateForm();
}

void TModelForm::ModUpBtnClick() {
    TLumoAttribute* a = SelectedAttribute();
    TLumoAttribute* p = a != nullptr ? a->Parent() : nullptr;
    if (p == nullptr)
        return;
    // i < 1 also covers -1, for an attribute not found among the inputs.
    const int i = p->InpIndex(a);
    if (i < 1)
        return;
    p->MoveChildUp(i);
    QTreeWidgetItem* node = SelectedNode();
    QTreeWidgetItem* parentNode =
        node->parent() != nullptr ? node->parent() : FModTreeView->invisibleRootItem();
    FUpdating = true;
    // Moves the selected node from i to i - 1 together with its expanded states.
    MoveNode(parentNode, i, i - 1);
    FUpdating = false;
    // The numbers passed are one above the input indexes: moving input 2 up exchanges arguments 3
    // and 2.
    if (p->Funct() != nullptr)
        p->Funct()->ExchangeArgs(i + 1, i);
    ReselectNode(node);
    Changed();
}

void TModelForm::ModDnBtnClick() {
    TLumoAttribute* a = SelectedAttribute();
    TLumoAttribute* p = a != nullptr ? a->Parent() : nullptr;
    if (p == nullptr)
        return;
    const int i = p->InpIndex(a);
    // Down needs a following sibling.
    if (i < 0 || i >= p->InpCount() - 1)
        return;
    p->MoveChildDown(i);
    // Moving input 1 down exchanges arguments 2 and 3.
    if (p->Funct() != nullptr)
        p->Funct()->ExchangeArgs(i + 1, i + 2);
    QTreeWidgetItem* node = SelectedNode();
    QTreeWidgetItem* parentNode =
        node->parent() != nullptr ? node->parent() : FModTreeView->invisibleRootItem();
    FUpdating = true;
    // Moves the following sibling from i + 1 up to i, which leaves the selected node at i + 1; its
    // own expansion is untouched because it never leaves the tree.
    MoveNode(parentNode, i + 1, i);
    FUpdating = false;
    ReselectNode(node);
    Changed();
}

// Hides the deepest visible level: with c from TreeLevels, every expanded node at level c - 1 is
// collapsed. Example: levels 0, 1 and 2 shown gives c = 2 and collapses the expanded level-1
// nodes.
void TModelForm::ModCollapseBtnClick() {
    const int c = TreeLevels().first;
    if (c > 0) {
        QList<QTreeWidgetItem*> level;
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* parent, int l) {
            for (int i = 0; i < parent->childCount(); ++i) {
                QTreeWidgetItem* node = parent->child(i);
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
    UpdateForm();
}

// Shows one more level: every collapsed node with children at level e, the shallowest such level,
// is expanded. The walk only enters expanded nodes, since those are the visible ones.
void TModelForm::ModExpandBtnClick() {
    const int e = TreeLevels().second;
    if (e >= 0) {
        QList<QTreeWidgetItem*> level;
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* parent, int l) {
            for (int i = 0; i < parent->childCount(); ++i) {
                QTreeWidgetItem* node = parent->child(i);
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
    UpdateForm();
}

// --- Find ---

void TModelForm::ModFindItemClick() {
    // The find dialog belongs to the frame; on OK the search starts after the selected node.
    TMainForm* frame = MainForm();
    if (frame == nullptr)
        return;
    if (Asker().ExecDialog(frame->FindForm()))
        FindNextInTree();
    UpdateForm();
}

void TModelForm::ModFindNextItemClick() {
    FindNextInTree();
    UpdateForm();
}

// Compares by uppercasing both sides when the search ignores case. It matches the name, the
// description or any value name of the discrete scale, each only when its option is on in the find
// dialog. Callers must make sure the frame exists.
bool TModelForm::AttributeMatches(const TLumoAttribute* AAtt) const {
    const TFindForm* find = MainForm()->FindForm();
    const Qt::CaseSensitivity cs = find->CaseSensitive() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QString text = find->CaseSensitive() ? find->FindText() : find->FindText().toUpper();
    auto occurs = [&](const QString& s) {
        return (find->CaseSensitive() ? s : s.toUpper()).contains(text, cs);
    };
    if (find->FindAtt() && occurs(AAtt->Name()))
        return true;
    if (find->FindDesc() && occurs(AAtt->Description()))
        return true;
    if (find->FindScale())
        if (const TLumoDiscreteScale* scale = AAtt->DiscreteScale())
            for (int i = 0; i < scale->Count(); ++i)
                if (occurs(scale->Names(i)))
                    return true;
    return false;
}

// Searches circularly from the node after the selected one and never tests the selected one
// itself: with 5 nodes and the selection at index 3, indexes 4, 0, 1 and 2 are tried. Nothing
// happens without a selection, a frame or find text, or when no node matches.
void TModelForm::FindNextInTree() {
    QTreeWidgetItem* start = SelectedNode();
    if (start == nullptr || MainForm() == nullptr || MainForm()->FindForm()->FindText().isEmpty())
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

void TModelForm::AtrScaleEditChange(int AIndex) {
    TLumoAttribute* a = SelectedAttribute();
    // Stale indexes are ignored, and picking the current scale again changes nothing.
    if (FUpdating || a == nullptr || AIndex < 0 || AIndex >= FAtrScaleEdit->count())
        return;
    auto* scale = static_cast<TLumoScale*>(FAtrScaleEdit->itemData(AIndex).value<void*>());
    if (scale == a->Scale())
        return;
    // The chosen scale is copied, so the attribute owns its scale apart from the listed one.
    if (scale != nullptr) {
        a->SetScale(CopyScale(scale));
    } else {
        a->SetScale(nullptr);
        a->FreeFunctions();
        a->Options().Clear();
        if (TLumoAttribute* p = a->Parent(); p != nullptr && !p->IsRoot()) {
            p->FreeFunctions();
            p->Options().Clear();
        }
    }
    Changed();
}

// The same steps as picking the null entry in the scale combo, with no question asked.
void TModelForm::ModDelScaleItemClick() {
    TLumoAttribute* a = SelectedAttribute();
    if (a == nullptr)
        return;
    a->SetScale(nullptr);
    a->FreeFunctions();
    a->Options().Clear();
    if (TLumoAttribute* p = a->Parent(); p != nullptr && !p->IsRoot()) {
        p->FreeFunctions();
        p->Options().Clear();
    }
    Changed();
}

// Asks only when a function would change: one warning names either the attribute or its parent,
// another names both. With neither function it returns true without asking.
bool TModelForm::ConfirmReverse(TLumoAttribute* AAtt) {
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

// After confirmation the scale's order is reversed and its dependents follow: the attribute's own
// function class, the parent's function at this input's position, and the attribute's option
// values.
void TModelForm::ModRevScaleItemClick() {
    TLumoAttribute* a = SelectedAttribute();
    if (a == nullptr || a->Scale() == nullptr || !ConfirmReverse(a))
        return;
    TLumoAttribute* p = a->Parent();
    a->Scale()->Reverse();
    if (a->Funct() != nullptr)
        a->Funct()->ReverseClass();
    if (p != nullptr && p->Funct() != nullptr)
        p->Funct()->ReverseAttr(p->InpIndex(a));
    a->ReverseScaleValues();
    Changed();
}

// Up to 200 rules needs no question, 201 to 1000 asks with a warning, and anything larger or
// negative is refused with an error: n = 600 asks, n = 1500 refuses.
bool TModelForm::ConfirmTableSize(const TLumoAttribute* AAtt) {
    const int n = AAtt->FunctionSize();
    if (n >= 0 && n <= 200)
        return true;
    if (n >= 0 && n <= 1000)
        return ConfirmYesNo(
            this,
            QStringLiteral("S tem ukazom boste naredili tabelo, ki bo obsegala %1 pravil, kar je "
                           "zelo veliko. Priporočamo, da prej preoblikujete drevo, tako da bo imel "
                           "atribut %2 manj naslednikov, oziroma bodo imeli le-ti manjše zaloge "
                           "vrednosti.\r\rŽelite kljub temu narediti veliko tabelo?")
                .arg(n)
                .arg(Quote(AAtt->Name())),
            bkWarning);
    ShowError(this, QStringLiteral("S tem ukazom bi naredili tabelo, ki bi obsegala %1 pravil, kar "
                                   "je preveč. Preoblikujte drevo, tako da bo imel atribut %2 manj "
                                   "naslednikov, oziroma bodo imeli Le-ti manjše zaloge vrednosti.")
                        .arg(n)
                        .arg(Quote(AAtt->Name())));
    return false;
}

void TModelForm::ModFncBtnClick() {
    TLumoAttribute* a = SelectedAttribute();
    if (a == nullptr || !FunctionEditor())
        return;
    bool created = false;
    // A missing function is created only if the attribute allows one and the table size is
    // accepted; it is bound to the attribute first.
    if (a->Funct() == nullptr) {
        if (!a->CanCreateFunction() || !ConfirmTableSize(a))
            return;
        auto f = std::make_unique<TLumoFunction>();
        f->SetAttribute(a);
        a->SetFunct(std::move(f));
        created = true;
    }
    // The editor works on a copy; the model takes it on OK.
    auto work = std::make_unique<TLumoFunction>();
    work->AssignFunction(a->Funct());
    // The editor returns whether the user accepted; only then does the copy replace the function
    // and become an undo step.
    if (FunctionEditor()(*FModel, a, work.get())) {
        a->SetFunct(std::move(work));
        Changed();
    } else if (created) {
        a->FreeFunctions();
    }
    UpdateForm();
}

void TModelForm::ModDelFncItemClick() {
    TLumoAttribute* a = SelectedAttribute();
    if (a == nullptr)
        return;
    a->FreeFunctions();
    Changed();
}

// --- Drag and drop ---

bool TModelForm::DragOverAccept(QTreeWidgetItem* ATarget) const {
    // The dragged subtree is the selected one. An attribute without a parent, or any drag in a
    // protected model, accepts no drop, while a null target is a move to the top level.
    TLumoAttribute* a = SelectedAttribute();
    if (a == nullptr || a->Parent() == nullptr || IsProtected())
        return false;
    TLumoAttribute* t = NodeAttribute(ATarget);
    if (t == nullptr)
        return true;
    // Refuses a drop on the attribute itself or on one for which a->Depends(t) holds.
    if (t == a || a->Depends(t))
        return false;
    // A drop on the own parent only means something when it joins the two.
    if (t == a->Parent() && t->InpCount() > 1)
        return false;
    return true;
}

void TModelForm::DragDrop(QTreeWidgetItem* ATarget) {
    TLumoAttribute* a = SelectedAttribute();
    if (!DragOverAccept(ATarget))
        return;
    TLumoAttribute* p = a->Parent();
    TLumoAttribute* t = NodeAttribute(ATarget);
    // tf and pf tell whether a function would be lost at the target and at the old parent; when
    // the two are the same attribute, only one is named.
    const bool tf = t != nullptr && t->Funct() != nullptr;
    const bool pf = p->Funct() != nullptr;
    QString question;
    if (tf && pf && t != p)
        question =
            QStringLiteral("Pri premikanju poddrevesa bosta zbrisani funkciji koristnosti %1 "
                           "in %2.\rŽelite vseeno premakniti poddrevo?")
                .arg(Quote(t->Name()), Quote(p->Name()));
    else if (tf || pf)
        question = QStringLiteral("Pri premikanju poddrevesa bo zbrisana funkcija koristnosti "
                                  "atributa %1.\rŽelite vseeno premakniti poddrevo?")
                       .arg(Quote(tf ? t->Name() : p->Name()));
    if (!question.isEmpty() && !ConfirmYesNo(this, question))
        return;
    // The functions of the target and of the old parent are freed before the structure changes.
    if (t != nullptr)
        t->FreeFunctions();
    p->FreeFunctions();
    QTreeWidgetItem* node = SelectedNode();
    // A move: the attribute changes parent in the model, and its old node is deleted and rebuilt
    // under the target's node, or at the top level for a null target.
    if (t == nullptr || t != p) {
        p->RemoveChild(a);
        (t != nullptr ? t : FModel->Root())->AddAttribute(a);
        FUpdating = true;
        delete node;
        QTreeWidgetItem* moved = AddSubtreeNodes(a, ATarget);
        if (ATarget != nullptr)
            ATarget->setExpanded(true);
        FUpdating = false;
        ReselectNode(moved);
    } else if (p->InpCount() == 1 && (p->Scale() == nullptr || a->Scale() == nullptr ||
                                      p->Scale()->Compatible(a->Scale()))) {
        // The only input dropped on its parent: the two become one attribute.
        FUpdating = true;
        // The target node holds p, so its children are freed and its pointer cleared before
        // JoinAttributes changes the model; it is then refilled from a.
        qDeleteAll(ATarget->takeChildren());
        ATarget->setData(0, AttributeRole, QVariant::fromValue(static_cast<void*>(nullptr)));
        FModel->JoinAttributes(p, a);
        ATarget->setText(0, a->Name());
        FillSubtreeNodes(a, ATarget);
        FUpdating = false;
        ReselectNode(ATarget);
    }
    Changed();
}

// --- Model undo ---

void TModelForm::SaveModUndo() {
    // Takes nothing while the model keeps no undo or snapshots cannot be made.
    if (!FModel->Undoing() || !ModelFiles().SnapshotsAvailable())
        return;
    // A new step drops every redo step after the current one, then the oldest steps until there is
    // room below MaxModUndo.
    TruncateModUndo(FModUndoPtr + 1);
    while (ModUndoCount() >= MaxModUndo)
        FModUndoList.erase(FModUndoList.begin());
    // The modified flag is saved here and put back below, so taking a snapshot never changes it.
    const bool modified = FModel->Modified();
    {
        // Snapshots are written with the plain declaration; afterwards the UTF-8 one is back.
        TFinally header([] { XmlHeader = XmlHeaderUtf8; });
        XmlHeader = XmlHeaderPlain;
        FModUndoList.push_back(ModelFiles().SaveAllToStringList(*FModel));
    }
    // The new snapshot becomes the current one.
    FModUndoPtr = ModUndoCount() - 1;
    FModel->SetModified(modified);
    UpdateForm();
}

// Keeps the first AIndex snapshots, clamped to 0 through count, and makes the last kept one
// current: TruncateModUndo(0) empties the list and sets FModUndoPtr to -1.
void TModelForm::TruncateModUndo(int AIndex) {
    AIndex = std::clamp(AIndex, 0, ModUndoCount());
    FModUndoList.resize(static_cast<size_t>(AIndex));
    FModUndoPtr = AIndex - 1;
}

// Starts a fresh history whose only snapshot is the present model.
void TModelForm::ResetModUndo() {
    TruncateModUndo(0);
    SaveModUndo();
}

// Loads the snapshot at FModUndoPtr, which the caller has already moved. FUpdating stays set until
// the finally, which then refreshes.
void TModelForm::RestoreModUndo() {
    FUpdating = true;
    TFinally done([this] {
        FUpdating = false;
        UpdateForm();
    });
    // The snapshot is read before anything is given up: a failure keeps the current model.
    std::unique_ptr<TLumoModel> model =
        ModelFiles().LoadAllFromStringList(FModUndoList[static_cast<size_t>(FModUndoPtr)]);
    // The tree and the lists point into the old model, so they are emptied before the model is
    // replaced and freed.
    FModTreeView->clear();
    FChartList.Clear();
    FAllList.Clear();
    FBasicList.Clear();
    FModel = std::move(model);
    // An undone or redone state differs from the file: the close question must come.
    FModel->SetModified(true);
    RebuildLists();
    FillTree();
}

void TModelForm::ModUndoBtnClick() {
    // Undo needs a snapshot before the current one.
    if (FModUndoPtr > 0 && FModUndoPtr < ModUndoCount()) {
        --FModUndoPtr;
        RestoreModUndo();
    }
}

void TModelForm::ModRedoBtnClick() {
    // Redo needs a snapshot after the current one; the lower bound admits FModUndoPtr -1, which
    // then steps to 0.
    if (FModUndoPtr >= -1 && FModUndoPtr < ModUndoCount() - 1) {
        ++FModUndoPtr;
        RestoreModUndo();
    }
}

// --- File life cycle ---

void TModelForm::NewModel() {
    // The window is maximized and refreshed even if building the model fails.
    TFinally done([this] {
        Maximize();
        UpdateForm();
    });
    // A new model starts with one attribute, "Ocena1", first under the root; with no file name
    // yet, the first save asks for one.
    auto att = std::make_unique<TLumoAttribute>(QStringLiteral("Ocena") + QStringLiteral("1"));
    FModel->Root()->InsertAttribute(0, att.release());
    RebuildLists();
    FillTree();
    FFileName.clear();
}

// Whatever happens while reading, the window is maximized, the undo history restarts from the
// state reached, and the controls are refreshed.
void TModelForm::LoadFromFile(const QString& FN) {
    TFinally done([this] {
        Maximize();
        ResetModUndo();
        UpdateForm();
    });
    // The extension, in any letter case, picks the reader: XML for ORVA models, LIF with its
    // warnings shown afterwards, anything else the program's own format.
    const QString ext = QFileInfo(FN).suffix().toUpper();
    if (ext == QLatin1String("XML")) {
        ModelFiles().LoadFromOrvaFile(*FModel, FN);
    } else if (ext == QLatin1String("LIF")) {
        QString warn;
        ModelFiles().LoadFromLifFile(*FModel, FN, warn);
        if (!warn.isEmpty())
            ShowWarning(this, warn);
    } else {
        ModelFiles().LoadFromFile(*FModel, FN);
    }
    RebuildLists();
    FillTree();
    // The window's file name always gets .lmo, so a later Save writes the program's own format
    // beside an imported file: "m/a.xml" gives "m/a.lmo".
    FFileName = ChangeFileExt(FN, QStringLiteral(".lmo"));
    if (FModel->LoadedFormatWarning())
        ShowWarning(this,
                    QStringLiteral("Datoteka %1 vsebuje elemente, ki jih ta programska oprema "
                                   "ne podpira. Model je bil prebran le delno.")
                        .arg(FN));
}

// Returns true when the window may close: nothing changed, the user chose No, or the chosen save
// went through. Cancel returns false.
bool TModelForm::CheckFileSave() {
    if (!FModel->Modified())
        return true;
    const QString question = FFileName.isEmpty()
                                 ? QStringLiteral("Želite shraniti model %1 na datoteko?")
                                       .arg(Quote(FModel->ModelName()))
                                 : QStringLiteral("Želite shraniti model %1 na datoteko %2?")
                                       .arg(Quote(FModel->ModelName()), Quote(FFileName));
    switch (ConfirmYesNoCancel(this, question)) {
    case ansYes:
        SaveFile();
        // A save given up in its dialog or at the overwrite question keeps the window open,
        // so that the changes are not lost.
        return !FModel->Modified();
    case ansNo:
        return true;
    default:
        return false;
    }
}

void TModelForm::SaveFile() {
    // With a known file name the model is saved without a dialog; otherwise the dialog proposes
    // the model name with .lmo.
    if (!FFileName.isEmpty()) {
        ModelFiles().SaveToFile(*FModel, FFileName);
        UpdateForm();
    } else {
        SaveToFile(FModel->ModelName() + QStringLiteral(".lmo"));
    }
}

void TModelForm::SaveFileAs() {
    SaveToFile(!FFileName.isEmpty() ? FFileName : FModel->ModelName() + QStringLiteral(".lmo"));
}

// A missing file needs no question; for an existing one only Yes allows writing, and No and Cancel
// both refuse.
bool TModelForm::ConfirmOverwrite(const QString& AFileName) {
    if (!QFileInfo::exists(AFileName))
        return true;
    return ConfirmYesNoCancel(this,
                              QStringLiteral("Datoteka %1 že obstaja. Ali jo želite prepisati?")
                                  .arg(Quote(AFileName))) == ansYes;
}

void TModelForm::SaveToFile(const QString& FN) {
    // The filters are numbered from 1 in the order of this list, and the switch below uses those
    // numbers.
    const TFileChoice choice = Asker().SaveFileDialog(
        this, {QStringLiteral("Shrani datoteko"),
               QStringLiteral("Odločitveni model LUMO (*.lmo)|*.lmo|Model ORVA (*.xml)|*.xml|LUM "
                              "ASCII Interchange (*.lif)|*.lif|LUMO verzija 1 (*.lmo)|*.lmo|"
                              "JavaScript  (samo model brez variant) (*.js)|*.js|Vse datoteke "
                              "(*.*)|*.*"),
               QStringLiteral("lmo"), FN});
    if (!choice.Accepted)
        return;
    // The UTF-8 declaration is the default for every format; only filter 4 switches to the plain
    // one, which stays set until a later save or snapshot sets UTF-8 again.
    XmlHeader = XmlHeaderUtf8;
    if (!ConfirmOverwrite(choice.FileName))
        return;
    // Filter 2 writes ORVA, 3 LIF, 5 JavaScript, and 4 the version 1 format with the plain
    // declaration; 1, 6 and any other index write the program's own format.
    switch (choice.FilterIndex) {
    case 2:
        ModelFiles().SaveToOrvaFile(*FModel, choice.FileName);
        break;
    case 3:
        ModelFiles().SaveToLIFFile(*FModel, choice.FileName);
        break;
    case 5:
        ModelFiles().SaveToJSFile(*FModel, choice.FileName);
        break;
    default:
        if (choice.FilterIndex == 4)
            XmlHeader = XmlHeaderPlain;
        ModelFiles().SaveToFile(*FModel, choice.FileName);
        break;
    }
    // The kept file name gets .lmo, whatever format was written.
    FFileName = ChangeFileExt(choice.FileName, QStringLiteral(".lmo"));
    UpdateForm();
}

void TModelForm::SaveOptions() {
    const TFileChoice choice =
        Asker().SaveFileDialog(this, {QStringLiteral("Izvozi variante"),
                                      QStringLiteral("Tab-delimited|*.*|Comma-separated (CSV)|*.*"),
                                      QStringLiteral("dat"),
                                      {}});
    if (!choice.Accepted || !ConfirmOverwrite(choice.FileName))
        return;
    // The second filter selects comma-separated, the first tab-delimited.
    ModelFiles().SaveOptions(*FModel, choice.FileName, choice.FilterIndex == 2);
    UpdateForm();
}

void TModelForm::LoadOptions() {
    const TFileChoice choice =
        Asker().OpenFileDialog(this, {QStringLiteral("Uvozi variante"),
                                      QStringLiteral("Tab-delimited|*.*|Comma separated (CSV)|*.*"),
                                      {},
                                      {}});
    if (!choice.Accepted)
        return;
    ModelFiles().LoadOptions(*FModel, choice.FileName, choice.FilterIndex == 2);
    // The lists are rebuilt after loading, as after other model changes.
    RebuildLists();
    UpdateForm();
}

void TModelForm::SaveFunction() {
    TLumoAttribute* a = SelectedAttribute();
    if (a == nullptr || a->Funct() == nullptr)
        return;
    // Refreshes on every way out, including a cancelled dialog.
    TFinally done([this] { UpdateForm(); });
    const TFileChoice choice = Asker().SaveFileDialog(this, {QStringLiteral("Izvozi funkcijo"),
                                                             QStringLiteral("Tab-delimited|*.*"),
                                                             QStringLiteral("dat"),
                                                             {}});
    if (!choice.Accepted || !ConfirmOverwrite(choice.FileName))
        return;
    ModelFiles().SaveFunction(*FModel, *a->Funct(), choice.FileName);
}

void TModelForm::LoadFunction() {
    TLumoAttribute* a = SelectedAttribute();
    if (a == nullptr)
        return;
    const TFileChoice choice = Asker().OpenFileDialog(this, {QStringLiteral("Uvozi funkcijo"),
                                                             QStringLiteral("Tab-delimited|*.*"),
                                                             QStringLiteral("dat"),
                                                             {}});
    if (!choice.Accepted)
        return;
    // A missing function is created and bound to the attribute before the file is read into it.
    if (a->Funct() == nullptr) {
        auto f = std::make_unique<TLumoFunction>();
        f->SetAttribute(a);
        a->SetFunct(std::move(f));
    }
    int changed = 0;
    int loaded = 0;
    // The counts are reported also when reading stopped part way; the error follows.
    TFinally done([&] {
        // The import always counts as a change and an undo step, whether or not any rule changed.
        FModel->Modify();
        SaveModUndo();
        UpdateForm();
        ShowInformation(this, QStringLiteral("Uvozi funkcijo: uvoženih pravil: %1; od tega "
                                             "sprememb: %2")
                                  .arg(loaded)
                                  .arg(changed));
    });
    ModelFiles().LoadFunction(*FModel, *a->Funct(), choice.FileName, changed, loaded);
}

void TModelForm::SaveTree() {
    TFinally done([this] { UpdateForm(); });
    const TFileChoice choice =
        Asker().SaveFileDialog(this, {QStringLiteral("Izvozi drevo"),
                                      QStringLiteral("GML|*.gml|Tab-Delimited|*.tab"),
                                      QStringLiteral("gml"),
                                      {}});
    if (!choice.Accepted || !ConfirmOverwrite(choice.FileName))
        return;
    // Filter 2 writes the tab-delimited tree, any other GML.
    if (choice.FilterIndex == 2)
        ModelFiles().SaveTreeToTabFile(*FModel, choice.FileName);
    else
        ModelFiles().SaveToGMLFile(*FModel, choice.FileName);
}

// Function export is offered on the model page for a selected attribute that has a function.
bool TModelForm::CanExportFunct() const {
    const TLumoAttribute* a = SelectedAttribute();
    return ActivePage() == pgModel && a != nullptr && a->Funct() != nullptr;
}

// Import is offered for an aggregate on the model page that has a function, or could get one of at
// most 1000 rules, the same upper limit as ConfirmTableSize.
bool TModelForm::CanImportFunct() const {
    const TLumoAttribute* a = SelectedAttribute();
    if (ActivePage() != pgModel || a == nullptr || a->IsBasic())
        return false;
    if (a->Funct() != nullptr)
        return true;
    const int n = a->FunctionSize();
    return a->CanCreateFunction() && n >= 0 && n <= 1000;
}

// The undo and linking settings are read before the dialog, so their changes can be acted on after
// OK; Cancel changes nothing.
void TModelForm::Settings(int AMain) {
    TMainForm* frame = MainForm();
    if (frame == nullptr)
        return;
    const bool linking = FModel->Linking();
    const bool undoing = FModel->Undoing();
    TSettingsForm* settings = frame->SettingsForm();
    settings->LoadSettings(FModel.get());
    settings->SelectPages(AMain);
    if (!Asker().ExecDialog(settings))
        return;
    settings->SaveSettings();
    // Turning undo on starts the history at the present state; turning it off drops all snapshots.
    if (FModel->Undoing() != undoing) {
        if (FModel->Undoing())
            ResetModUndo();
        else
            TruncateModUndo(0);
    }
    // A changed linking setting re-evaluates the model and rebuilds the lists, since FBasicList
    // leaves out linked attributes.
    if (FModel->Linking() != linking) {
        FModel->Evaluation();
        RebuildLists();
    }
    // A repaint shows node pictures that depend on the settings, such as those of linked
    // attributes.
    FModTreeView->viewport()->update();
    UpdateForm();
}

// The dialog is filled from the model; on OK its name and description go back to the model as one
// undo step.
void TModelForm::EditModelDoc() {
    TMainForm* frame = MainForm();
    if (frame == nullptr)
        return;
    TDocForm* doc = frame->DocForm();
    doc->SetName(FModel->Name());
    doc->SetDesc(FModel->Description());
    if (!Asker().ExecDialog(doc))
        return;
    FModel->SetName(doc->Name());
    FModel->SetDescription(doc->Desc());
    Changed();
}

} // namespace lumo::ui
