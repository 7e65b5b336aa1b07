/*
 * Builds a three-page settings dialog (report, import/export, advanced) whose controls mirror the
 * fields of a TLumoSettings. Show copies a settings object into the controls, and SaveSettings
 * copies them back into the model given to LoadSettings. The constructor and "Privzeto" show a
 * default-constructed TLumoSettings. Apart from the two colour panels and two lists, controls are
 * found again by object name through Check, Combo and Spin, so each name given when a control is
 * built must match the names used in Show and SaveSettings. Colours travel as ints with red in the
 * low byte, and each panel keeps its colour in a "color" property.
 */
#include "ui/dialogs/SettingsForm.h"

#include "model/LumoModel.h"
#include "ui/common/Asker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumo::ui {

// Bits 0–7 are red, 8–15 green and 16–23 blue; higher bits are ignored. Example: 0x102030 gives
// red 0x30, green 0x20, blue 0x10.
QColor SettingsColor(int AValue) {
    return QColor(AValue & 0xFF, (AValue >> 8) & 0xFF, (AValue >> 16) & 0xFF);
}

// The inverse of SettingsColor, dropping alpha, so SettingsColor(v) converts back to v & 0xFFFFFF.
// Example: red 0x30, green 0x20, blue 0x10 give 0x102030.
int SettingsColorValue(const QColor& AColor) {
    return AColor.red() | (AColor.green() << 8) | (AColor.blue() << 16);
}

namespace {

// Each helper sets the object name, which is what Check, Combo and Spin later search for.
QCheckBox* NewCheck(QWidget* AParent, const char* AName, const char* ACaption) {
    auto* box = new QCheckBox(QString::fromUtf8(ACaption), AParent);
    box->setObjectName(QString::fromUtf8(AName));
    return box;
}

QComboBox* NewCombo(QWidget* AParent, const char* AName, const QStringList& AItems) {
    auto* box = new QComboBox(AParent);
    box->setObjectName(QString::fromUtf8(AName));
    box->addItems(AItems);
    return box;
}

QSpinBox* NewSpin(QWidget* AParent, const char* AName, int AMin, int AMax) {
    auto* box = new QSpinBox(AParent);
    box->setObjectName(QString::fromUtf8(AName));
    box->setRange(AMin, AMax);
    return box;
}

// Every entry starts unticked; Show then sets the real ticks.
QListWidget* NewCheckList(QWidget* AParent, const QStringList& AItems) {
    auto* list = new QListWidget(AParent);
    for (const QString& text : AItems) {
        auto* item = new QListWidgetItem(text, list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Limits the list to its rows plus one spare row and 4 pixels, so a short list does not
    // stretch. Example: four rows of 20 pixels give 20 * 5 + 4 = 104.
    list->setMaximumHeight(list->sizeHintForRow(0) * (list->count() + 1) + 4);
    return list;
}

// ARow must be an existing row of AList, as in Show and SaveSettings, which use rows 0 .. 3 of
// four-entry lists.
void SetChecked(QListWidget* AList, int ARow, bool AOn) {
    AList->item(ARow)->setCheckState(AOn ? Qt::Checked : Qt::Unchecked);
}

bool IsChecked(QListWidget* AList, int ARow) {
    return AList->item(ARow)->checkState() == Qt::Checked;
}

// Example: bold and underline ticked give fsBold | fsUnderline.
TFontStyles StyleOf(QCheckBox* ABold, QCheckBox* AItalic, QCheckBox* AUnderline) {
    return (ABold->isChecked() ? fsBold : 0) | (AItalic->isChecked() ? fsItalic : 0) |
           (AUnderline->isChecked() ? fsUnderline : 0);
}

} // namespace

// FFncList and FWeightList start null and are created in the body, before the Show call at its end
// reads them.
TSettingsForm::TSettingsForm(QWidget* AParent)
    : QDialog(AParent), FPages(new QTabWidget(this)), FReportPage(new QWidget(FPages)),
      FImportPage(new QWidget(FPages)), FAdvancedPage(new QWidget(FPages)),
      FBadPanel(new QToolButton(this)), FGoodPanel(new QToolButton(this)), FFncList(nullptr),
      FWeightList(nullptr) {
    setObjectName(QStringLiteral("SettingsForm"));
    setWindowTitle(QStringLiteral("Nastavitve"));

    // Report page.
    QWidget* rp = FReportPage;
    auto* pageCheck = NewCheck(rp, "PageCheck", "&Vsak razdelek na novo stran");
    pageCheck->setToolTip(QStringLiteral("Vsak del poročila začne novo stran"));
    // The lambda captures by reference and is used only while the constructor runs.
    auto colorGroup = [&](const char* title, QToolButton* panel, const char* panelName,
                          const char* b, const char* i, const char* u) {
        auto* group = new QGroupBox(QString::fromUtf8(title), rp);
        // The panel is made in the initializer list with the dialog as parent and is moved into
        // its group here, so the group's layout places it.
        panel->setParent(group);
        panel->setObjectName(QString::fromUtf8(panelName));
        // A swatch that the keyboard reaches too (Space opens the colour dialog).
        panel->setIconSize(QSize(40, 16));
        panel->setToolButtonStyle(Qt::ToolButtonIconOnly);
        panel->setFocusPolicy(Qt::StrongFocus);
        panel->setToolTip(QStringLiteral("Barva vrednosti v poročilih: klik izbere drugo"));
        // Capturing panel makes each swatch open the colour dialog on its own colour.
        connect(panel, &QToolButton::clicked, this, [this, panel] { ChooseColor(panel); });
        auto* layout = new QHBoxLayout(group);
        layout->addWidget(panel);
        // The names b, i and u become the object names ("BBCheck" ... "GUCheck") that Show and
        // SaveSettings look up.
        layout->addWidget(NewCheck(group, b, "krepko"));
        layout->addWidget(NewCheck(group, i, "poševno"));
        layout->addWidget(NewCheck(group, u, "podčrtano"));
        return group;
    };
    QGroupBox* bad =
        colorGroup("Slabe vrednosti", FBadPanel, "BadPanel", "BBCheck", "BICheck", "BUCheck");
    QGroupBox* good =
        colorGroup("Dobre vrednosti", FGoodPanel, "GoodPanel", "GBCheck", "GICheck", "GUCheck");
    auto* fncGroup = new QGroupBox(QStringLiteral("Funkcije"), rp);
    // Rows 0 .. 3 are, in this order, the weights, rule numbers, derived rules and defined-only
    // flags that Show and SaveSettings set and read by index.
    FFncList = NewCheckList(
        fncGroup, {QStringLiteral("uteži"), QStringLiteral("zaporedne številke pravil"),
                   QStringLiteral("izpeljana pravila"), QStringLiteral("samo definirana pravila")});
    FFncList->setObjectName(QStringLiteral("FncList"));
    auto* fncLayout = new QVBoxLayout(fncGroup);
    fncLayout->addWidget(new QLabel(QStringLiteral("Prikaži"), fncGroup));
    fncLayout->addWidget(FFncList);
    auto* weightGroup = new QGroupBox(QStringLiteral("Uteži"), rp);
    // Row i stands for weight kind i in SelectedWeights.
    FWeightList = NewCheckList(weightGroup,
                               {QStringLiteral("lokalne uteži"), QStringLiteral("globalne uteži"),
                                QStringLiteral("lokalne normirane uteži"),
                                QStringLiteral("globalne normirane uteži")});
    FWeightList->setObjectName(QStringLiteral("WeightList"));
    auto* weightLayout = new QFormLayout(weightGroup);
    weightLayout->addRow(QStringLiteral("&Decimalnih mest:"),
                         NewSpin(weightGroup, "DecEdit", 0, 5));
    weightLayout->addRow(QStringLiteral("Prikaži"), FWeightList);
    auto* evalGroup = new QGroupBox(QStringLiteral("Vrednotenje"), rp);
    auto* evalLayout = new QFormLayout(evalGroup);
    evalLayout->addRow(QStringLiteral("Število &stolpcev:"), NewSpin(evalGroup, "ColEdit", 1, 20));
    evalLayout->addRow(QStringLiteral("Poreži &znake na:"), NewSpin(evalGroup, "TrimEdit", 0, 100));
    // findChild searches all descendants, so TrimEdit is found through its group, the report page
    // and the tab widget as soon as it exists.
    Spin(QStringLiteral("TrimEdit"))
        ->setToolTip(QStringLiteral("Imena vrednosti, daljša od tega, so v poročilih skrajšana; "
                                    "0: brez krajšanja"));
    auto* rpGrid = new QVBoxLayout(rp);
    rpGrid->addWidget(pageCheck);
    auto* row1 = new QHBoxLayout;
    row1->addWidget(bad);
    row1->addWidget(good);
    rpGrid->addLayout(row1);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(fncGroup);
    row2->addWidget(weightGroup);
    rpGrid->addLayout(row2);
    rpGrid->addWidget(evalGroup);
    rpGrid->addWidget(NewCheck(rp, "HtmlCheck", "Poročila v obliki &html"));
    rpGrid->addWidget(NewCheck(rp, "BrowseCheck", "Uporabi sistemski &brskalnik"));
    Check(QStringLiteral("HtmlCheck"))
        ->setToolTip(QStringLiteral("Poročila se pokažejo kot spletna stran namesto strani za "
                                    "tiskanje"));
    Check(QStringLiteral("BrowseCheck"))
        ->setToolTip(QStringLiteral("Poročila v obliki html odpre sistemski brskalnik"));
    rpGrid->addStretch();

    // Import/export page.
    QWidget* ip = FImportPage;
    // This list feeds both data-type combos; SaveSettings casts the index straight to
    // TOptDataType, so entry i is saved as value i.
    const QStringList valueTypes = {QStringLiteral("osnova 0"), QStringLiteral("osnova 1"),
                                    QStringLiteral("besedilo")};
    auto* optGroup = new QGroupBox(QStringLiteral("Oblika podatkov o variantah"), ip);
    auto* optLayout = new QFormLayout(optGroup);
    optLayout->addRow(QStringLiteral("Vrednosti variant:"),
                      NewCombo(optGroup, "OdtCombo", valueTypes));
    // Index 0 means OptDataAll; for "DimCombo" index 1 means transposed, and for "LevCombo" index
    // 0 means levels are kept.
    optLayout->addRow(
        QStringLiteral("Atributi:"),
        NewCombo(optGroup, "AttCombo", {QStringLiteral("vsi"), QStringLiteral("osnovni")}));
    optLayout->addRow(QStringLiteral("Orientacija:"),
                      NewCombo(optGroup, "DimCombo",
                               {QStringLiteral("normalno (atributi \\ variante)"),
                                QStringLiteral("transponirano (variante \\ atributi)")}));
    optLayout->addRow(
        QStringLiteral("Zamik nivojev:"),
        NewCombo(optGroup, "LevCombo", {QStringLiteral("zamik"), QStringLiteral("brez zamika")}));
    auto* fncDataGroup = new QGroupBox(QStringLiteral("Oblika podatkov o funkcijah"), ip);
    auto* fncDataLayout = new QFormLayout(fncDataGroup);
    fncDataLayout->addRow(QStringLiteral("Vrednosti atributov:"),
                          NewCombo(fncDataGroup, "FncOdtCombo", valueTypes));
    fncDataLayout->addRow(
        QStringLiteral("Pravila:"),
        NewCombo(fncDataGroup, "RulCombo", {QStringLiteral("vsa"), QStringLiteral("le določena")}));
    // The index is cast straight to TFncFormatType in SaveSettings, so entry i is saved as value
    // i.
    fncDataLayout->addRow(QStringLiteral("Format intervalov:"),
                          NewCombo(fncDataGroup, "FmtCombo",
                                   {QStringLiteral("od <tab> do"), QStringLiteral("od:do"),
                                    QStringLiteral("*; <=; >=")}));
    auto* ipLayout = new QVBoxLayout(ip);
    ipLayout->addWidget(optGroup);
    ipLayout->addWidget(fncDataGroup);
    ipLayout->addStretch();

    // Advanced page.
    QWidget* ap = FAdvancedPage;
    auto* apLayout = new QVBoxLayout(ap);
    apLayout->addWidget(NewCheck(ap, "LinkCheck", "Povezovanje atributov"));
    apLayout->addWidget(NewCheck(ap, "UndoCheck", "Razveljavi/Ponovi"));
    apLayout->addWidget(NewCheck(ap, "FncStatusCheck", "Poročilo: prikaži status funkcij"));
    apLayout->addWidget(NewCheck(ap, "ModelProtectCheck", "Prepreči urejanje modela"));
    apLayout->addStretch();

    // The report tab is always shown; SelectPages hides or shows the other two.
    FPages->addTab(FReportPage, QStringLiteral("&Poročilo"));
    FPages->addTab(FImportPage, QStringLiteral("&Uvoz/Izvoz"));
    FPages->addTab(FAdvancedPage, QStringLiteral("&Napredno"));

    auto* ok = new QPushButton(QStringLiteral("&V redu"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Prekliči"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    auto* reset = new QPushButton(QStringLiteral("Privzeto"), this);
    reset->setObjectName(QStringLiteral("ResetBtn"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(reset, &QPushButton::clicked, this, [this] { ResetBtnClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(reset);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FPages);
    layout->addLayout(buttons);
    // Filling the controls with defaults also sets both panels' "color" property, which PanelColor
    // reads, before any LoadSettings.
    Show(TLumoSettings());
}

// Every name passed to these lookups is given to one control by the constructor.
QCheckBox* TSettingsForm::Check(const QString& AName) const {
    return findChild<QCheckBox*>(AName);
}
QComboBox* TSettingsForm::Combo(const QString& AName) const {
    return findChild<QComboBox*>(AName);
}
QSpinBox* TSettingsForm::Spin(const QString& AName) const {
    return findChild<QSpinBox*>(AName);
}

// The "color" property holds the value that BadColor and GoodColor return; the icon only shows it.
// The rectangle is shrunk by one pixel so that the black frame lies inside the pixmap.
void TSettingsForm::SetPanelColor(QToolButton* APanel, const QColor& AColor) {
    APanel->setProperty("color", AColor);
    QPixmap swatch(APanel->iconSize());
    swatch.fill(AColor);
    QPainter painter(&swatch);
    painter.setPen(Qt::black);
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    painter.end();
    APanel->setIcon(QIcon(swatch));
}

// An unset property yields a default-constructed QColor; the constructor's Show sets both panels.
QColor TSettingsForm::PanelColor(const QToolButton* APanel) {
    return APanel->property("color").value<QColor>();
}

QColor TSettingsForm::BadColor() const {
    return PanelColor(FBadPanel);
}
QColor TSettingsForm::GoodColor() const {
    return PanelColor(FGoodPanel);
}

// Explicit settings take precedence over the model's. With both null only FModel changes, to null,
// and the controls keep their values, so a later SaveSettings writes nothing.
void TSettingsForm::LoadSettings(TLumoModel* AModel, const TLumoSettings* ASettings) {
    FModel = AModel;
    if (ASettings != nullptr)
        Show(*ASettings);
    else if (AModel != nullptr)
        Show(AModel->Settings());
}

// Only the controls change; FModel and its settings are left untouched.
void TSettingsForm::Show(const TLumoSettings& S) {
    Check(QStringLiteral("PageCheck"))->setChecked(S.PageBreak());
    SetPanelColor(FBadPanel, SettingsColor(S.BadColor()));
    SetPanelColor(FGoodPanel, SettingsColor(S.GoodColor()));
    Check(QStringLiteral("BBCheck"))->setChecked(S.BadFontStyle() & fsBold);
    Check(QStringLiteral("BICheck"))->setChecked(S.BadFontStyle() & fsItalic);
    Check(QStringLiteral("BUCheck"))->setChecked(S.BadFontStyle() & fsUnderline);
    Check(QStringLiteral("GBCheck"))->setChecked(S.GoodFontStyle() & fsBold);
    Check(QStringLiteral("GICheck"))->setChecked(S.GoodFontStyle() & fsItalic);
    Check(QStringLiteral("GUCheck"))->setChecked(S.GoodFontStyle() & fsUnderline);
    SetChecked(FFncList, 0, S.FncShowWeights());
    SetChecked(FFncList, 1, S.FncShowNum());
    SetChecked(FFncList, 2, S.FncComplex());
    SetChecked(FFncList, 3, S.FncEntered());
    Spin(QStringLiteral("DecEdit"))->setValue(S.WeightDec());
    // Only weight kinds 0 .. 3 have rows; other elements of SelectedWeights are not shown.
    for (int i = 0; i < 4; ++i)
        SetChecked(FWeightList, i, S.SelectedWeights().Contains(i));
    Spin(QStringLiteral("ColEdit"))->setValue(S.EvalColumns());
    Spin(QStringLiteral("TrimEdit"))->setValue(S.EvalTrim());
    Check(QStringLiteral("HtmlCheck"))->setChecked(S.RptHtml());
    Check(QStringLiteral("BrowseCheck"))->setChecked(S.DefBrowser());
    Combo(QStringLiteral("OdtCombo"))->setCurrentIndex(S.OptDataType());
    // The flags map onto combo indices as set by the constructor: "AttCombo" 0 for all, "DimCombo"
    // 1 for transposed, "LevCombo" 0 for levels.
    Combo(QStringLiteral("AttCombo"))->setCurrentIndex(S.OptDataAll() ? 0 : 1);
    Combo(QStringLiteral("DimCombo"))->setCurrentIndex(S.OptTranspose() ? 1 : 0);
    Combo(QStringLiteral("LevCombo"))->setCurrentIndex(S.OptLevels() ? 0 : 1);
    Combo(QStringLiteral("FncOdtCombo"))->setCurrentIndex(S.FncDataType());
    Combo(QStringLiteral("RulCombo"))->setCurrentIndex(S.FncDataAll() ? 0 : 1);
    Combo(QStringLiteral("FmtCombo"))->setCurrentIndex(S.FncFormatType());
    Check(QStringLiteral("LinkCheck"))->setChecked(S.Linking());
    Check(QStringLiteral("UndoCheck"))->setChecked(S.Undoing());
    Check(QStringLiteral("FncStatusCheck"))->setChecked(S.FncStatus());
    Check(QStringLiteral("ModelProtectCheck"))->setChecked(S.ModelProtect());
}

// Without a model nothing is saved; otherwise the model's own settings are written through the
// reference.
void TSettingsForm::SaveSettings() {
    if (FModel == nullptr)
        return;
    TLumoSettings& S = FModel->Settings();
    S.SetPageBreak(Check(QStringLiteral("PageCheck"))->isChecked());
    S.SetBadColor(SettingsColorValue(BadColor()));
    S.SetGoodColor(SettingsColorValue(GoodColor()));
    S.SetBadFontStyle(StyleOf(Check(QStringLiteral("BBCheck")), Check(QStringLiteral("BICheck")),
                              Check(QStringLiteral("BUCheck"))));
    S.SetGoodFontStyle(StyleOf(Check(QStringLiteral("GBCheck")), Check(QStringLiteral("GICheck")),
                               Check(QStringLiteral("GUCheck"))));
    S.SetFncShowWeights(IsChecked(FFncList, 0));
    S.SetFncShowNum(IsChecked(FFncList, 1));
    S.SetFncComplex(IsChecked(FFncList, 2));
    S.SetFncEntered(IsChecked(FFncList, 3));
    S.SetWeightDec(Spin(QStringLiteral("DecEdit"))->value());
    // The full set without the unticked entries: weight kinds added later count as chosen.
    TByteSet weights;
    for (int i = 0; i < 256; ++i)
        weights.Include(i);
    // Example: with rows 0 and 2 ticked the saved set holds 0, 2 and 4 .. 255.
    for (int i = 0; i < 4; ++i)
        if (!IsChecked(FWeightList, i))
            weights.Exclude(i);
    S.SetSelectedWeights(weights);
    S.SetEvalColumns(Spin(QStringLiteral("ColEdit"))->value());
    S.SetEvalTrim(Spin(QStringLiteral("TrimEdit"))->value());
    S.SetRptHtml(Check(QStringLiteral("HtmlCheck"))->isChecked());
    S.SetDefBrowser(Check(QStringLiteral("BrowseCheck"))->isChecked());
    // Each index is the value of the enum, the reverse of the setCurrentIndex calls in Show.
    S.SetOptDataType(static_cast<TOptDataType>(Combo(QStringLiteral("OdtCombo"))->currentIndex()));
    S.SetOptDataAll(Combo(QStringLiteral("AttCombo"))->currentIndex() == 0);
    S.SetOptTranspose(Combo(QStringLiteral("DimCombo"))->currentIndex() == 1);
    S.SetOptLevels(Combo(QStringLiteral("LevCombo"))->currentIndex() == 0);
    S.SetFncDataType(
        static_cast<TOptDataType>(Combo(QStringLiteral("FncOdtCombo"))->currentIndex()));
    S.SetFncDataAll(Combo(QStringLiteral("RulCombo"))->currentIndex() == 0);
    S.SetFncFormatType(
        static_cast<TFncFormatType>(Combo(QStringLiteral("FmtCombo"))->currentIndex()));
    S.SetLinking(Check(QStringLiteral("LinkCheck"))->isChecked());
    S.SetUndoing(Check(QStringLiteral("UndoCheck"))->isChecked());
    S.SetFncStatus(Check(QStringLiteral("FncStatusCheck"))->isChecked());
    S.SetModelProtect(Check(QStringLiteral("ModelProtectCheck"))->isChecked());
}

// Only value 1 shows the import/export and advanced pages; any other value leaves just the report
// page.
void TSettingsForm::SelectPages(int AValue) {
    const bool all = AValue == 1;
    FPages->setTabVisible(FPages->indexOf(FImportPage), all);
    FPages->setTabVisible(FPages->indexOf(FAdvancedPage), all);
}

// Only the controls are reset; the model keeps its settings until SaveSettings.
void TSettingsForm::ResetBtnClick() {
    Show(TLumoSettings());
}

// The colour starts at the panel's own and is applied only when ChooseColor returns true.
void TSettingsForm::ChooseColor(QToolButton* APanel) {
    QColor color = PanelColor(APanel);
    if (Asker().ChooseColor(this, color))
        SetPanelColor(APanel, color);
}

void TSettingsForm::showEvent(QShowEvent* AEvent) {
    // Every showing starts on the report page.
    FPages->setCurrentWidget(FReportPage);
    QDialog::showEvent(AEvent);
}

} // namespace lumo::ui
