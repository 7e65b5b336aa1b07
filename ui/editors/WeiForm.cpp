/*
 * Edits the required weights of one function's arguments as one row per argument: a 0 to 100
 * slider whose position is the required weight and whose highlighted range is the actual weight,
 * plus both as whole numbers. SetAttFnc builds the rows and has to come before the dialog is
 * shown, because showing recalculates the actual weights and loads the required ones from the
 * function. Slider moves and the two normalize buttons change only the form's FReq and FAct
 * copies. Apply and OK write the required weights, rounding and use-weights flag to the function
 * and then call the callback given at construction; Cancel writes nothing.
 */
#include "ui/editors/WeiForm.h"

#include "model/LumoAttribute.h"
#include "model/LumoFunction.h"
#include "ui/common/Finally.h"
#include "ui/editors/SelTrackBar.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

namespace lumo::ui {

namespace {

int RoundWeight(double AWeight) {
    return static_cast<int>(std::lround(AWeight));
}

} // namespace

TWeiForm::TWeiForm(std::function<void()> ANewWeights, QWidget* AParent)
    : QDialog(AParent), FNewWeights(std::move(ANewWeights)), FRows(new QWidget(this)),
      FRoundGrp(new QGroupBox(QStringLiteral("Zaokrožanje"), this)),
      FRoundButtons(new QButtonGroup(this)),
      FSumBtn(new QPushButton(QStringLiteral("V&sota 100"), this)),
      FMaxBtn(new QPushButton(QStringLiteral("&Max 100"), this)),
      FOKBtn(new QPushButton(QStringLiteral("&V redu"), this)),
      FApplyBtn(new QPushButton(QStringLiteral("&Uporabi"), this)),
      FCancelBtn(new QPushButton(QStringLiteral("&Prekliči"), this)) {
    setObjectName(QStringLiteral("WeiForm"));
    FRows->setObjectName(QStringLiteral("WeiRows"));
    FRoundGrp->setObjectName(QStringLiteral("RoundGrp"));
    FSumBtn->setObjectName(QStringLiteral("SumBtn"));
    FMaxBtn->setObjectName(QStringLiteral("MaxBtn"));
    FOKBtn->setObjectName(QStringLiteral("OKBtn"));
    FApplyBtn->setObjectName(QStringLiteral("ApplyBtn"));
    FCancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    FSumBtn->setToolTip(QStringLiteral("Zahtevane uteži naj se seštejejo v 100"));
    FMaxBtn->setToolTip(QStringLiteral("Največja zahtevana utež naj bo 100"));
    FApplyBtn->setToolTip(QStringLiteral("Uporabi zahtevane uteži in ostani v oknu"));

    auto* roundLayout = new QHBoxLayout(FRoundGrp);
    // Each entry is an object name and a caption; the array index becomes the button's id in
    // FRoundButtons, which Rounding and SetRounding map to -1, 0 and 1.
    const char* rounding[][2] = {
        {"RoundDownBtn", "navz&dol"}, {"RoundNoneBtn", "&ne"}, {"RoundUpBtn", "navzg&or"}};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(rounding[i][1]), FRoundGrp);
        radio->setObjectName(QString::fromUtf8(rounding[i][0]));
        FRoundButtons->addButton(radio, i);
        roundLayout->addWidget(radio);
    }
    auto* normGrp = new QGroupBox(QStringLiteral("Normalizacija uteži"), this);
    normGrp->setObjectName(QStringLiteral("NormGrp"));
    auto* normLayout = new QHBoxLayout(normGrp);
    normLayout->addWidget(FSumBtn);
    normLayout->addWidget(FMaxBtn);
    auto* groups = new QHBoxLayout;
    groups->addWidget(FRoundGrp);
    groups->addWidget(normGrp);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FOKBtn);
    buttons->addWidget(FApplyBtn);
    buttons->addWidget(FCancelBtn);
    FOKBtn->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FRows);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    // The height follows the rows; the width is free.
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    connect(FSumBtn, &QPushButton::clicked, this, [this] { SumBtnClick(); });
    connect(FMaxBtn, &QPushButton::clicked, this, [this] { MaxBtnClick(); });
    connect(FApplyBtn, &QPushButton::clicked, this, [this] { ApplyBtnClick(); });
    connect(FOKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    // Cancel only rejects: FReq changes since the last Apply never reach the function.
    connect(FCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TWeiForm::~TWeiForm() = default;

// The old layout is deleted before the child widgets because a widget can hold only one layout,
// and SetAttFnc installs a new grid on FRows right after this.
void TWeiForm::ClearRows() {
    FFrame.clear();
    delete FRows->layout();
    for (QWidget* child : FRows->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
}

void TWeiForm::SetAttFnc(TLumoAttribute* AAtt, TLumoFunction* AFnc) {
    FAttribute = AAtt;
    FFunct = AFnc;
    setWindowTitle(QStringLiteral("Uteži: ") + (AAtt != nullptr ? AAtt->Name() : QString()));
    SetRounding(AFnc != nullptr ? AFnc->Rounding() : 0);
    ClearRows();

    // Row 0 is a header with a 0/50/100 scale over the slider column; argument i goes to grid row
    // i + 1. Column 1 alone stretches, so extra width goes to the sliders.
    auto* grid = new QGridLayout(FRows);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(1, 1);
    auto label = [this](const QString& AText, Qt::Alignment AAlign) {
        auto* l = new QLabel(AText, FRows);
        l->setAlignment(AAlign);
        return l;
    };
    grid->addWidget(label(QStringLiteral("Atribut"), Qt::AlignLeft), 0, 0);
    auto* scale = new QHBoxLayout;
    scale->addWidget(label(QStringLiteral("0"), Qt::AlignLeft), 1);
    scale->addWidget(label(QStringLiteral("50"), Qt::AlignHCenter), 1);
    scale->addWidget(label(QStringLiteral("100"), Qt::AlignRight), 1);
    grid->addLayout(scale, 0, 1);
    grid->addWidget(label(QStringLiteral("Zahtevano"), Qt::AlignRight), 0, 2);
    grid->addWidget(label(QStringLiteral("Dejansko"), Qt::AlignRight), 0, 3);

    // One row per function argument; with no function there are no rows. An argument beyond the
    // attribute's inputs still gets a row, with an empty name.
    const int args = AFnc != nullptr ? AFnc->ArgCount() : 0;
    for (int i = 0; i < args; ++i) {
        TAttWeiFrame row;
        const QString name =
            AAtt != nullptr && i < AAtt->InpCount() ? AAtt->Inputs(i)->Name() : QString();
        row.AttName = label(name, Qt::AlignLeft | Qt::AlignVCenter);
        row.AttTrack = new TSelTrackBar(FRows);
        row.AttTrack->setObjectName(QStringLiteral("AttTrack%1").arg(i));
        row.AttTrack->setRange(0, 100);
        row.AttTrack->setPageStep(10);
        row.AttTrack->setTickInterval(10);
        row.AttTrack->setTickPosition(QSlider::TicksBelow);
        row.AttTrack->setMinimumWidth(200);
        row.AttTrack->setToolTip(QStringLiteral("Zahtevana utež atributa %1").arg(name));
        row.AttName->setBuddy(row.AttTrack);
        row.ReqWei = label(QString(), Qt::AlignRight | Qt::AlignVCenter);
        row.ActWei = label(QString(), Qt::AlignRight | Qt::AlignVCenter);
        QPalette navy = row.ActWei->palette();
        navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
        row.ActWei->setPalette(navy);
        grid->addWidget(row.AttName, i + 1, 0);
        grid->addWidget(row.AttTrack, i + 1, 1);
        grid->addWidget(row.ReqWei, i + 1, 2);
        grid->addWidget(row.ActWei, i + 1, 3);
        connect(row.AttTrack, &QSlider::valueChanged, this, [this] { TrackChange(); });
        FFrame.push_back(row);
    }
    // Both copies start at zero for each row until FormShow fills them from the function.
    FReq.assign(static_cast<size_t>(args), 0.0);
    FAct.assign(static_cast<size_t>(args), 0.0);
    adjustSize();
}

// Maps the checked button id to the rounding sign: id 0 gives -1 (down), 1 gives 0 (none), 2 gives
// 1 (up).
int TWeiForm::Rounding() const {
    return FRoundButtons->checkedId() - 1;
}

// Only the sign counts: SetRounding(5) checks button 2, so Rounding() then returns 1.
void TWeiForm::SetRounding(int ARounding) {
    FRoundButtons->button(ARounding < 0 ? 0 : ARounding > 0 ? 2 : 1)->setChecked(true);
}

void TWeiForm::showEvent(QShowEvent* AEvent) {
    FormShow();
    QDialog::showEvent(AEvent);
}

void TWeiForm::FormShow() {
    FUpdate = false;
    UpdateActual(true);
    GetReqFromFunct();
    UpdateReqDisplay();
}

// With AReCalc the function recalculates its actual weights and FAct is reloaded; without it FAct
// is shown as it stands, which Normalize relies on to show its normalized copy.
void TWeiForm::UpdateActual(bool AReCalc) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TFinally restore([] { QApplication::restoreOverrideCursor(); });
    if (AReCalc && FFunct != nullptr) {
        FFunct->CalcActualWeights(true);
        GetActFromFunct();
    }
    // SetSelEnd clamps to the slider range, so an actual weight above 100 highlights the whole
    // groove while its label still shows the full number.
    for (size_t i = 0; i < FFrame.size() && i < FAct.size(); ++i) {
        const int actual = RoundWeight(FAct[i]);
        FFrame[i].AttTrack->SetSelEnd(actual);
        FFrame[i].ActWei->setText(QString::number(actual));
    }
}

void TWeiForm::GetActFromFunct() {
    if (FFunct != nullptr)
        FAct = FFunct->ActualWeights;
    // Pads with zeros or truncates so FAct has exactly one entry per row, whatever length the
    // function's vector has.
    FAct.resize(FFrame.size(), 0.0);
}

void TWeiForm::GetReqFromFunct() {
    if (FFunct != nullptr)
        FReq = FFunct->RequiredWeights;
    FReq.resize(FFrame.size(), 0.0);
}

void TWeiForm::SetReqToFunct() {
    if (FFunct == nullptr)
        return;
    FFunct->SetRounding(Rounding());
    FFunct->RequiredWeights = FReq;
    FFunct->SetUseWeights(true);
}

// Slider positions are whole numbers, so this drops any fraction the required weights had.
void TWeiForm::GetReqFromTracks() {
    FReq.resize(FFrame.size());
    for (size_t i = 0; i < FFrame.size(); ++i)
        FReq[i] = FFrame[i].AttTrack->value();
}

void TWeiForm::SetTracksFromReq() {
    for (size_t i = 0; i < FFrame.size() && i < FReq.size(); ++i) {
        // The program sets the sliders: that is no move of the user's.
        const QSignalBlocker block(FFrame[i].AttTrack);
        FFrame[i].AttTrack->setValue(RoundWeight(FReq[i]));
    }
}

// Skipped while FUpdate is set. Sliders are set with their signals blocked so that TrackChange
// does not run and overwrite FReq again.
void TWeiForm::UpdateReqDisplay() {
    if (FUpdate)
        return;
    for (size_t i = 0; i < FFrame.size() && i < FReq.size(); ++i) {
        const QSignalBlocker block(FFrame[i].AttTrack);
        FFrame[i].AttTrack->setValue(RoundWeight(FReq[i]));
        FFrame[i].ReqWei->setText(QString::number(RoundWeight(FReq[i])));
    }
}

void TWeiForm::TrackChange() {
    if (FUpdate)
        return;
    // A moved slider replaces every required weight by the whole-number slider positions.
    GetReqFromTracks();
    UpdateReqDisplay();
}

// Normalizes copies only: required weights are taken from the sliders and actual weights from the
// function without recalculating, and both are scaled against 100 by ANormalize; the function is
// untouched until Apply or OK.
void TWeiForm::Normalize(void (*ANormalize)(floatarray&, double)) {
    GetReqFromTracks();
    if (FFunct != nullptr)
        FAct = FFunct->ActualWeights;
    FAct.resize(FFrame.size(), 0.0);
    ANormalize(FReq, 100.0);
    ANormalize(FAct, 100.0);
    // FUpdate is cleared again before UpdateReqDisplay, which returns at once while it is set.
    FUpdate = true;
    SetTracksFromReq();
    FUpdate = false;
    UpdateActual(false);
    UpdateReqDisplay();
}

void TWeiForm::SumBtnClick() {
    Normalize(&NormalizeSum);
}

void TWeiForm::MaxBtnClick() {
    Normalize(&NormalizeMax);
}

void TWeiForm::ApplyBtnClick() {
    SetReqToFunct();
    if (FNewWeights)
        FNewWeights();
    // After the callback the display is rebuilt from the function itself: actual weights are
    // recalculated and the required weights reloaded, so the form shows what the function now
    // holds.
    UpdateActual(true);
    GetReqFromFunct();
    UpdateReqDisplay();
}

void TWeiForm::OKBtnClick() {
    SetReqToFunct();
    if (FNewWeights)
        FNewWeights();
    accept();
}

} // namespace lumo::ui
