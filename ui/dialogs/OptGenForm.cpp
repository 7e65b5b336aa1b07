/*
 * A dialog that sets up and runs a search for value changes to an option that would improve or
 * worsen a chosen goal attribute. SetUp loads the model's options and aggregate attributes into
 * the combos and builds the tree under the goal. FSelectedAttributes holds the user's choice as
 * references that can read as null and are skipped or pruned; ShowTicks redraws the tree's ticks
 * from it, with FUpdate muting the signals this causes. GenerateClick packs the settings into a
 * TGenerateRequest and runs RunGenerator on a QThread, sharing FStop as its cancel flag.
 * RunFinished, on the dialog's thread, reports the outcome or keeps up to FShownLimit solutions
 * and accepts.
 */
#include "ui/dialogs/OptGenForm.h"

#include "model/LumoScale.h"
#include "ui/common/Asker.h"
#include "ui/common/NodePictures.h"
#include "ui/dialogs/EscapeFilter.h"
#include "ui/dialogs/SettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace lumo::ui {

namespace {

// Item data role that holds each tree node's attribute pointer as void*. AttOf reads it back and
// gives null for an item without it.
constexpr int AttRole = Qt::UserRole + 1;

TLumoAttribute* AttOf(const QTreeWidgetItem* AItem) {
    return static_cast<TLumoAttribute*>(AItem->data(0, AttRole).value<void*>());
}

// A helper used in the initializer list, so the spin boxes exist with their ranges and defaults
// before CreateControls lays them out.
QSpinBox* NewSpin(QWidget* AParent, const char* AName, int AMin, int AMax, int AValue) {
    auto* spin = new QSpinBox(AParent);
    spin->setObjectName(QString::fromUtf8(AName));
    spin->setRange(AMin, AMax);
    spin->setValue(AValue);
    return spin;
}

} // namespace

TOptGenForm::TOptGenForm(QWidget* AParent)
    : QDialog(AParent), FAltCombo(new QComboBox(this)), FGoalCombo(new QComboBox(this)),
      FMainValue(new QLabel(this)),
      FImproveCheck(new QRadioButton(QStringLiteral("&izboljšati"), this)),
      FDegradeCheck(new QRadioButton(QStringLiteral("&poslabšati"), this)),
      FTreeView(new QTreeWidget(this)), FMaxStepEdit(NewSpin(this, "MaxStepEdit", 1, 10, 1)),
      FUnidirectionalCheck(new QCheckBox(QStringLiteral("Samo v &eni smeri"), this)),
      FGenEdit(NewSpin(this, "GenEdit", 1, 9999, 500)),
      FShownEdit(NewSpin(this, "ShownEdit", 0, 100, 10)),
      FOKBtn(new QPushButton(QStringLiteral("&Generiraj"), this)),
      FCancelBtn(new QPushButton(QStringLiteral("&Zapri"), this)),
      FStopBtn(new QPushButton(QStringLiteral("P&rekini"), this)),
      FProgressLabel(new QLabel(this)) {
    setObjectName(QStringLiteral("OptGenForm"));
    setWindowTitle(QStringLiteral("Generirator variant"));
    new TEscapeFilter(this);
    CreateControls();
    // Hides Stop and computes Generate's state; with no model set yet, Generate starts disabled.
    SetRunning(false);
}

TOptGenForm::~TOptGenForm() {
    // The worker lambda captures this and writes FRunResult and FRunError, so a running search is
    // asked to stop and waited for before the members go away.
    if (FThread != nullptr) {
        FStop = true;
        FThread->wait();
    }
}

void TOptGenForm::CreateControls() {
    FAltCombo->setObjectName(QStringLiteral("AltCombo"));
    FGoalCombo->setObjectName(QStringLiteral("GoalCombo"));
    FMainValue->setObjectName(QStringLiteral("MainValue"));
    FImproveCheck->setObjectName(QStringLiteral("ImproveCheck"));
    FDegradeCheck->setObjectName(QStringLiteral("DegradeCheck"));
    FTreeView->setObjectName(QStringLiteral("TreeView"));
    FUnidirectionalCheck->setObjectName(QStringLiteral("UnidirectionalCheck"));
    FOKBtn->setObjectName(QStringLiteral("OKBtn"));
    FCancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    FStopBtn->setObjectName(QStringLiteral("StopBtn"));
    FProgressLabel->setObjectName(QStringLiteral("ProgressLabel"));

    QFont bold = FMainValue->font();
    bold.setBold(true);
    FMainValue->setFont(bold);
    FMainValue->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FImproveCheck->setChecked(true);
    FUnidirectionalCheck->setChecked(true);
    // Sized for 20 characters rather than the longest entry, so long names do not widen the
    // dialog.
    FAltCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FAltCombo->setMinimumContentsLength(20);
    FGoalCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FGoalCombo->setMinimumContentsLength(20);

    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("&Varianta:"), FAltCombo);
    top->addRow(QStringLiteral("Ciljni &atribut:"), FGoalCombo);
    auto* valueLabel = new QLabel(QStringLiteral("Vrednost:"), this);
    valueLabel->setObjectName(QStringLiteral("MainValueLabel"));
    top->addRow(valueLabel, FMainValue);

    auto* tryLine = new QHBoxLayout;
    auto* tryLabel = new QLabel(QStringLiteral("Poskusi"), this);
    tryLabel->setObjectName(QStringLiteral("TryLabel"));
    tryLine->addWidget(tryLabel);
    tryLine->addWidget(FImproveCheck);
    tryLine->addWidget(FDegradeCheck);
    tryLine->addStretch();
    auto* explLabel = new QLabel(
        QStringLiteral("trenutno vrednost s spremembami vrednosti  izbranih atributov:"), this);
    explLabel->setObjectName(QStringLiteral("ExplLabel"));

    FTreeView->setHeaderHidden(true);
    FTreeView->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTreeView->setMouseTracking(true);
    FTreeView->setMinimumHeight(180);
    FTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* popup = new QMenu(FTreeView);
    popup->setObjectName(QStringLiteral("OptGenPopMenu"));
    QAction* selAll = popup->addAction(QStringLiteral("Izberi vse osnovne atribute"));
    selAll->setObjectName(QStringLiteral("SelAllItem"));
    connect(selAll, &QAction::triggered, this, [this] { SelectAllBasic(); });
    // A right click makes the node under the cursor current before the menu opens; the menu opens
    // even over empty space.
    connect(FTreeView, &QWidget::customContextMenuRequested, this, [this, popup](QPoint APos) {
        if (QTreeWidgetItem* item = FTreeView->itemAt(APos))
            FTreeView->setCurrentItem(item);
        popup->popup(FTreeView->viewport()->mapToGlobal(APos));
    });
    connect(FTreeView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* AItem) {
        // Also fires while FillGoalTree and ShowTicks set texts, icons and ticks; FUpdate makes
        // those calls pass through.
        if (FUpdate)
            return;
        // A click on the check picture (or Space): the tick rules decide every node's tick.
        const bool wanted = AItem->checkState(0) == Qt::Checked;
        TLumoAttribute* att = AttOf(AItem);
        // When the attribute is null or already in the wanted state, ShowTicks redraws the ticks
        // from the selection, undoing the click.
        if (att != nullptr && wanted != IsSelected(att))
            ToggleAttribute(att);
        else
            ShowTicks();
    });

    auto* param = new QGroupBox(QStringLiteral("Spreminjanje vrednosti atributov"), this);
    param->setObjectName(QStringLiteral("ParamGroup"));
    auto* paramLayout = new QFormLayout(param);
    paramLayout->addRow(QStringLiteral("Največji korak"), FMaxStepEdit);
    paramLayout->addRow(FUnidirectionalCheck);
    auto* limit = new QGroupBox(QStringLiteral("Omejitve števila rešitev"), this);
    limit->setObjectName(QStringLiteral("LimitGroup"));
    auto* limitLayout = new QFormLayout(limit);
    limitLayout->addRow(QStringLiteral("Največ &generiranih:"), FGenEdit);
    limitLayout->addRow(QStringLiteral("Največ &prikazanih:"), FShownEdit);
    FGenEdit->setToolTip(QStringLiteral("Največje število pregledanih popolnih kombinacij"));
    FShownEdit->setToolTip(QStringLiteral("Največje število rešitev v poročilu"));
    FMaxStepEdit->setToolTip(
        QStringLiteral("Za koliko vrednosti se lahko spremeni vrednost osnovnega atributa"));
    auto* groups = new QHBoxLayout;
    groups->addWidget(param);
    groups->addWidget(limit);

    FProgressLabel->setTextFormat(Qt::PlainText);
    FStopBtn->setToolTip(QStringLiteral("Končaj iskanje"));
    auto* progress = new QHBoxLayout;
    progress->addWidget(FProgressLabel, 1);
    progress->addWidget(FStopBtn);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FOKBtn);
    buttons->addWidget(FCancelBtn);
    FOKBtn->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(tryLine);
    layout->addWidget(explLabel);
    layout->addWidget(FTreeView, 1);
    layout->addLayout(groups);
    layout->addLayout(progress);
    layout->addLayout(buttons);

    connect(FAltCombo, &QComboBox::currentIndexChanged, this,
            [this](int AIndex) { AltComboChange(AIndex); });
    connect(FGoalCombo, &QComboBox::currentIndexChanged, this,
            [this](int AIndex) { GoalComboChange(AIndex); });
    connect(FOKBtn, &QPushButton::clicked, this, [this] { GenerateClick(); });
    connect(FCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(FStopBtn, &QPushButton::clicked, this, [this] { StopClick(); });
}

// --- Selection ---

std::vector<TLumoAttribute*> TOptGenForm::SelectedAttributes() const {
    // References whose attribute is gone read as null and are left out.
    std::vector<TLumoAttribute*> list;
    for (const auto& ref : FSelectedAttributes)
        if (TLumoAttribute* att = ref.Get())
            list.push_back(att);
    return list;
}

bool TOptGenForm::IsSelected(const TLumoAttribute* AAtt) const {
    return std::any_of(FSelectedAttributes.begin(), FSelectedAttributes.end(),
                       [AAtt](const auto& ARef) { return ARef.Get() == AAtt; });
}

void TOptGenForm::Add(TLumoAttribute* AAtt) {
    // Ignores null and duplicates, so callers may pass a missing Link without checking.
    if (AAtt != nullptr && !IsSelected(AAtt))
        FSelectedAttributes.emplace_back(AAtt);
}

void TOptGenForm::Remove(TLumoAttribute* AAtt) {
    // Also drops every dead reference as a side effect, so Remove(nullptr) only prunes.
    std::erase_if(FSelectedAttributes,
                  [AAtt](const auto& ARef) { return ARef.Get() == AAtt || ARef.Get() == nullptr; });
}

// Selecting an attribute also selects its Link and deselects every basic attribute beneath it
// (with their links) and every ancestor below the goal. For example, with goal G over aggregate A
// with basic inputs b1 and b2, ticking A removes b1 and b2; ticking b1 afterwards removes A.
void TOptGenForm::ToggleAttribute(TLumoAttribute* AAtt) {
    // The goal has no checkbox and is never toggled, and the selection is frozen while a search
    // runs.
    if (AAtt == nullptr || AAtt == FGoal || Running())
        return;
    if (IsSelected(AAtt)) {
        Remove(AAtt);
        Remove(AAtt->Link());
    } else {
        Add(AAtt);
        Add(AAtt->Link());
        if (AAtt->InpCount() > 0) {
            TLumoAttributeList basic(false);
            AAtt->CollectBasic(basic);
            for (int i = 0; i < basic.Count(); ++i) {
                Remove(basic.Objects(i));
                Remove(basic.Objects(i)->Link());
            }
        }
        // The walk stops at the goal, so neither the goal nor anything above it is removed.
        for (TLumoAttribute* up = AAtt->Parent(); up != nullptr && up != FGoal; up = up->Parent())
            Remove(up);
    }
    ShowTicks();
    UpdateGenerateBtn();
}

void TOptGenForm::SelectAllBasic() {
    if (FModel == nullptr || Running())
        return;
    // Replaces the selection with every basic attribute of the whole model, not only those under
    // the goal, then rebuilds the tree and its ticks.
    FSelectedAttributes.clear();
    TLumoAttributeList basic(false);
    FModel->Root()->CollectBasic(basic);
    for (int i = 0; i < basic.Count(); ++i)
        Add(basic.Objects(i));
    FillGoalTree();
    UpdateGenerateBtn();
}

QTreeWidgetItem* TOptGenForm::NodeOf(const TLumoAttribute* AAtt) const {
    // A linear walk in tree order that returns the first node for AAtt, or null when AAtt is not
    // shown under the current goal.
    for (QTreeWidgetItemIterator it(FTreeView); *it != nullptr; ++it)
        if (AttOf(*it) == AAtt)
            return *it;
    return nullptr;
}

bool TOptGenForm::IsTicked(const TLumoAttribute* AAtt) const {
    const QTreeWidgetItem* node = NodeOf(AAtt);
    // The goal never counts as ticked.
    return node != nullptr && AAtt != FGoal && node->checkState(0) == Qt::Checked;
}

// Tree order, each ticked attribute followed by its link, with no duplicates; Generate needs this
// list to be non-empty.
std::vector<TLumoAttribute*> TOptGenForm::TickedAttributes() const {
    std::vector<TLumoAttribute*> list;
    auto add = [&list](TLumoAttribute* AAtt) {
        if (AAtt != nullptr && std::find(list.begin(), list.end(), AAtt) == list.end())
            list.push_back(AAtt);
    };
    for (QTreeWidgetItemIterator it(FTreeView); *it != nullptr; ++it) {
        TLumoAttribute* att = AttOf(*it);
        if (att != FGoal && (*it)->checkState(0) == Qt::Checked) {
            add(att);
            add(att->Link());
        }
    }
    return list;
}

// --- Set-up and display ---

void TOptGenForm::SetUp(TLumoModel* AModel, TLumoAttribute* AAtt, int AAlt) {
    // Ignored while a search runs, since the worker still reads the model and request.
    if (Running())
        return;
    // Clearing fires currentIndexChanged(-1), which FUpdate makes GoalComboChange ignore.
    FUpdate = true;
    FGoalCombo->clear();
    FUpdate = false;
    // A null or different model resets the selection to all the model's basic attributes.
    // Reopening on the same model keeps the user's previous choice, minus deleted attributes.
    if (AModel == nullptr || FModelRef.Get() != AModel) {
        FSelectedAttributes.clear();
        if (AModel != nullptr) {
            TLumoAttributeList basic(false);
            AModel->Root()->CollectBasic(basic);
            for (int i = 0; i < basic.Count(); ++i)
                Add(basic.Objects(i));
        }
    } else {
        // Attributes deleted since the last use are forgotten.
        std::erase_if(FSelectedAttributes, [](const auto& ARef) { return ARef.Get() == nullptr; });
    }
    FModel = AModel;
    FModelRef.Set(AModel);
    FGoals.Clear();
    if (AModel == nullptr) {
        FGoal = nullptr;
        FTreeView->clear();
        UpdateGenerateBtn();
        return;
    }
    if (AModel->Evaluate())
        AModel->Evaluation();
    FGoal = AAtt;
    FAlt = AAlt;

    FUpdate = true;
    FAltCombo->clear();
    for (int i = 0; i < AModel->OptCount(); ++i)
        FAltCombo->addItem(AModel->Options().Strings(i));
    // Set under FUpdate so AltComboChange does not run; FAlt was already assigned directly.
    FAltCombo->setCurrentIndex(FAlt);
    AModel->Root()->CollectAggregate(FGoals);
    for (int i = 0; i < FGoals.Count(); ++i)
        FGoalCombo->addItem(FGoals.Names(i));
    const int pos = FGoals.IndexOf(AAtt);
    // When AAtt is not an aggregate (pos is -1), the first aggregate becomes the goal; with no
    // aggregates, the goal is null.
    FGoalCombo->setCurrentIndex(pos >= 0 ? pos : 0);
    FGoal = FGoals.Count() > 0 ? FGoals.Objects(std::max(pos, 0)) : nullptr;
    FUpdate = false;

    FProgressLabel->clear();
    // Called after FUpdate is cleared, because ShowGoalValue returns early while it is set.
    ShowGoalValue();
    FillGoalTree();
    UpdateGenerateBtn();
}

QString TOptGenForm::GoalValueText() const {
    return FMainValue->text();
}

void TOptGenForm::ShowGoalValue() {
    if (FUpdate)
        return;
    // Cleared first, so any early return leaves an empty label in the dialog's own colours.
    FMainValue->setText(QString());
    FMainValue->setPalette(palette());
    if (FGoal == nullptr || FModel == nullptr)
        return;
    const TLumoDiscreteScale* scale = FGoal->DiscreteScale();
    // No value is shown for a goal without a discrete scale or for an option index outside
    // 0..OptCount-1, such as -1 from an empty combo.
    if (scale == nullptr || FAlt < 0 || FAlt >= FModel->OptCount())
        return;
    FUpdate = true;
    const QString s = FGoal->OptVal(FAlt);
    FIsBad = false;
    FIsGood = false;
    QString text = QStringLiteral("*");
    // An empty value or "*" shows as "*". Otherwise the value's indexes are sorted and their names
    // joined with ';'. For example, indexes {2, 0} show as name 0, then ';', then name 2.
    if (!s.isEmpty() && s != QLatin1String("*")) {
        intarray members = FGoal->OptValueArray(FAlt);
        std::sort(members.begin(), members.end());
        QStringList names;
        for (int idx : members) {
            names << scale->Names(idx);
            FIsBad = FIsBad || scale->IsBad(static_cast<double>(idx));
            FIsGood = FIsGood || scale->IsGood(static_cast<double>(idx));
        }
        text = names.join(QLatin1Char(';'));
    }
    FMainValue->setText(text);
    // Coloured only when the value has bad members or good members but not both; a mix of the two,
    // or neither, keeps the default colour.
    if (FIsBad != FIsGood) {
        const int color = FIsBad ? FModel->Settings().BadColor() : FModel->Settings().GoodColor();
        QPalette pal = FMainValue->palette();
        pal.setColor(QPalette::WindowText, SettingsColor(color));
        FMainValue->setPalette(pal);
    }
    FUpdate = false;
}

void TOptGenForm::FillGoalTree() {
    // The previous FUpdate is saved and restored, so a call made under SetUp's guard stays
    // guarded.
    const bool updating = FUpdate;
    FUpdate = true;
    FTreeView->clear();
    if (FGoal != nullptr) {
        std::function<void(QTreeWidgetItem*, TLumoAttribute*)> add = [&](QTreeWidgetItem* AParent,
                                                                         TLumoAttribute* AAtt) {
            auto* item =
                AParent != nullptr ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(FTreeView);
            item->setText(0, AAtt->Name());
            item->setIcon(0, NodePicture(NodeKindOf(AAtt)));
            item->setData(0, AttRole, QVariant::fromValue(static_cast<void*>(AAtt)));
            // The description goes to the status line only.
            item->setStatusTip(0, AAtt->Description());
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // The goal is the tree's root and gets no checkbox; every other node starts unchecked
            // until ShowTicks below.
            if (AAtt != FGoal) {
                flags |= Qt::ItemIsUserCheckable;
                item->setCheckState(0, Qt::Unchecked);
            }
            item->setFlags(flags);
            for (int i = 0; i < AAtt->InpCount(); ++i)
                add(item, AAtt->Inputs(i));
        };
        add(nullptr, FGoal);
        FTreeView->expandAll();
        FTreeView->setCurrentItem(FTreeView->topLevelItem(0));
    }
    FUpdate = updating;
    // New items start unchecked, so ticks are applied from the selection after every rebuild.
    ShowTicks();
}

void TOptGenForm::ShowTicks() {
    const bool updating = FUpdate;
    FUpdate = true;
    std::vector<const QTreeWidgetItem*> ticked;
    // Selected attributes outside the goal's subtree stay selected but get no tick; an attribute
    // shown at several places is ticked only at the first node NodeOf finds.
    for (TLumoAttribute* att : SelectedAttributes())
        if (const QTreeWidgetItem* node = NodeOf(att))
            ticked.push_back(node);
    for (QTreeWidgetItemIterator it(FTreeView); *it != nullptr; ++it)
        if (AttOf(*it) != FGoal) {
            const bool on = std::find(ticked.begin(), ticked.end(), *it) != ticked.end();
            (*it)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        }
    FUpdate = updating;
}

void TOptGenForm::UpdateGenerateBtn() {
    if (FUpdate)
        return;
    // For example, a goal with a discrete scale and option 0 of 3 still gives a disabled button if
    // no node is ticked. Selected attributes outside the current tree do not count.
    const bool can = FModel != nullptr && FAlt >= 0 && FAlt < FModel->OptCount() &&
                     FGoal != nullptr && FGoal->DiscreteScale() != nullptr &&
                     !TickedAttributes().empty();
    FOKBtn->setEnabled(can && !Running());
}

void TOptGenForm::AltComboChange(int AIndex) {
    if (FUpdate)
        return;
    // Can become -1 when the combo empties; ShowGoalValue and UpdateGenerateBtn then treat the
    // option as unavailable.
    FAlt = AIndex;
    ShowGoalValue();
    UpdateGenerateBtn();
}

void TOptGenForm::GoalComboChange(int AIndex) {
    if (FUpdate || AIndex < 0 || AIndex >= FGoals.Count())
        return;
    // The selection is kept across goal changes, so ticks reappear when an earlier goal is chosen
    // again.
    FGoal = FGoals.Objects(AIndex);
    ShowGoalValue();
    FillGoalTree();
    UpdateGenerateBtn();
}

// --- The search ---

const TLumoGenerator* TOptGenForm::Generator() const {
    return FResults ? FResults->Generator.get() : nullptr;
}

void TOptGenForm::ClearResults() {
    FResults.reset();
}

void TOptGenForm::GenerateClick() {
    // Also refuses when called directly while Generate is disabled.
    if (Running() || !FOKBtn->isEnabled() || FModel == nullptr)
        return;
    // Dropped before the run, so Generator returns null during a run and after one that yields
    // nothing.
    FResults.reset();
    TGenerateRequest request;
    request.Goal = FGoal;
    request.Option = FAlt;
    request.Direction = FImproveCheck->isChecked() ? gendirImprove : gendirDegrade;
    request.Levels = 0; // every better (worse) value of the goal is a target
    request.MaxSteps = FMaxStepEdit->value();
    request.Unidirectional = FUnidirectionalCheck->isChecked();
    request.Limit = FGenEdit->value();
    request.HasSelection = true;
    // The goal itself may have been selected under another goal: it is never pruned.
    for (TLumoAttribute* att : SelectedAttributes())
        if (att != FGoal)
            request.Selection.push_back(att);
    // RunGenerator receives FStop's address; StopClick, reject and the destructor set it.
    request.Cancel = &FStop;
    // The callback may run on the worker thread, so the label is updated through a queued call on
    // the dialog's thread. FRunHook is called directly, on the reporting thread.
    request.Progress = [this](std::int64_t AEmitted, std::int64_t AFound) {
        if (FRunHook)
            FRunHook(AEmitted);
        QMetaObject::invokeMethod(
            this, [this, AEmitted, AFound] { ShowProgress(AEmitted, AFound); },
            Qt::QueuedConnection);
    };
    // A shown limit of 0 still keeps one solution: max(0, 1) is 1.
    FShownLimit = std::max(FShownEdit->value(), 1);
    FStop = false;
    FCloseAfterRun = false;
    // Both are cleared before the thread starts; the worker fills at most one of them, and
    // RunFinished reads them only after waiting for the thread.
    FRunResult.reset();
    FRunError.clear();
    TLumoModel* model = FModel;
    // The worker holds this and the raw model pointer, so both must outlive the run; the request
    // is moved into the lambda.
    FThread = QThread::create([this, model, request = std::move(request)] {
        try {
            FRunResult = std::make_unique<TGenerateResult>(RunGenerator(*model, request));
        } catch (const Exception& e) {
            FRunError = e.Message();
        } catch (const std::exception& e) {
            FRunError = QString::fromUtf8(e.what());
        }
    });
    FThread->setObjectName(QStringLiteral("OptionGenerator"));
    // The receiver lives on the dialog's thread, so RunFinished runs there, after the thread body
    // has returned.
    connect(FThread, &QThread::finished, this, [this] { RunFinished(); });
    SetRunning(true);
    // Shows zero counts at once, before the first report arrives.
    ShowProgress(0, 0);
    FThread->start();
}

void TOptGenForm::StopClick() {
    if (!Running())
        return;
    // Only raises the flag; the run ends when the worker notices it. Stop is disabled so the
    // request is not repeated.
    FStop = true;
    FStopBtn->setEnabled(false);
    FProgressLabel->setText(QStringLiteral("Iskanje se končuje ..."));
}

void TOptGenForm::ShowProgress(std::int64_t AEmitted, std::int64_t AFound) {
    // Reports still queued after the run ended or a stop was requested are dropped, so they cannot
    // overwrite the closing text or the final state.
    if (!Running() || FStop)
        return;
    // The counts are grouped by the default locale's number format.
    const QLocale locale;
    FProgressLabel->setText(QStringLiteral("Pregledanih kombinacij: %1, najdenih rešitev: %2")
                                .arg(locale.toString(static_cast<qlonglong>(AEmitted)),
                                     locale.toString(static_cast<qlonglong>(AFound))));
}

void TOptGenForm::SetRunning(bool ARunning) {
    // Cancel stays enabled during a run so that closing can request a stop.
    for (QWidget* w : std::initializer_list<QWidget*>{FAltCombo, FGoalCombo, FImproveCheck,
                                                      FDegradeCheck, FTreeView, FMaxStepEdit,
                                                      FUnidirectionalCheck, FGenEdit, FShownEdit})
        w->setEnabled(!ARunning);
    FStopBtn->setVisible(ARunning);
    FStopBtn->setEnabled(ARunning);
    if (ARunning)
        FOKBtn->setEnabled(false);
    else
        UpdateGenerateBtn();
}

void TOptGenForm::RunFinished() {
    // Waiting ensures the thread is fully done before its results are read; deleteLater is used
    // because this slot runs from the thread's own finished signal.
    FThread->wait();
    FThread->deleteLater();
    FThread = nullptr;
    std::unique_ptr<TGenerateResult> result = std::move(FRunResult);
    const QString error = FRunError;
    const bool stopped = FStop;
    FStop = false;
    SetRunning(false);
    FProgressLabel->clear();
    // The outcomes are checked in order: a pending close, then an error, then a stop, then no
    // solutions, then results. A pending close discards any results.
    if (FCloseAfterRun) {
        FCloseAfterRun = false;
        QDialog::reject();
    } else if (!error.isEmpty()) {
        ShowError(this, error);
    } else if (stopped || (result && result->Cancelled)) {
        FProgressLabel->setText(QStringLiteral("Iskanje je bilo prekinjeno."));
    } else if (!result || result->Solutions.empty()) {
        ShowInformation(this, QStringLiteral("Ni takšne variante"));
    } else {
        // For example, a shown limit of 10 and 25 solutions keeps the first 10.
        if (result->Solutions.size() > static_cast<size_t>(FShownLimit))
            result->Solutions.resize(static_cast<size_t>(FShownLimit));
        FResults = std::move(result);
        accept();
    }
    // Emitted last, after any accept or reject, so that WaitRun returns to a settled dialog.
    Q_EMIT RunEnded();
}

void TOptGenForm::WaitRun() {
    if (!Running())
        return;
    // A local event loop runs until RunEnded; events, including queued progress, are processed
    // meanwhile.
    QEventLoop loop;
    connect(this, &TOptGenForm::RunEnded, &loop, &QEventLoop::quit);
    loop.exec();
}

void TOptGenForm::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    // If focus was left on a button, such as Close, it moves to Generate, so Enter generates.
    FOKBtn->setDefault(true);
    if (qobject_cast<QPushButton*>(focusWidget()) != nullptr)
        FOKBtn->setFocus();
}

bool TOptGenForm::event(QEvent* AEvent) {
    // A status tip stops at the first window on its way up: the dialog is one.
    if (AEvent->type() == QEvent::StatusTip && parentWidget() != nullptr)
        return QCoreApplication::sendEvent(parentWidget(), AEvent);
    return QDialog::event(AEvent);
}

void TOptGenForm::reject() {
    if (Running()) {
        // Closing waits for the search to notice the stop request.
        FCloseAfterRun = true;
        StopClick();
        return;
    }
    QDialog::reject();
}

} // namespace lumo::ui
