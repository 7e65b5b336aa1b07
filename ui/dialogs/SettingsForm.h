#pragma once
// The settings dialog: every per-model setting on three pages (report, import/export,
// advanced).

#include <QDialog>

class QCheckBox;
class QComboBox;
class QToolButton;
class QListWidget;
class QSpinBox;
class QTabWidget;

namespace lumo {
class TLumoModel;
class TLumoSettings;
} // namespace lumo

namespace lumo::ui {

/// "Nastavitve": shows a model's settings and writes them back on request.
class TSettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TSettingsForm(QWidget* AParent = nullptr);

    /// Remembers AModel and shows ASettings, or the model's own settings when none.
    void LoadSettings(TLumoModel* AModel, const TLumoSettings* ASettings = nullptr);
    /// Writes every control back into the model's settings (the model is not marked modified).
    void SaveSettings();
    /// The report page always; the import/export and advanced pages only when AValue is 1.
    void SelectPages(int AValue);
    /// "Privzeto": the defaults into the controls; nothing reaches the model before OK.
    void ResetBtnClick();

    QTabWidget* Pages() const { return FPages; }
    QCheckBox* Check(const QString& AName) const;
    QComboBox* Combo(const QString& AName) const;
    QSpinBox* Spin(const QString& AName) const;
    QListWidget* FncList() const { return FFncList; }
    QListWidget* WeightList() const { return FWeightList; }
    QColor BadColor() const;
    QColor GoodColor() const;
    /// A click on a colour panel (or Space on it): the colour dialog, preset to the panel's
    /// colour.
    void ChooseColor(QToolButton* APanel);
    QToolButton* BadPanel() const { return FBadPanel; }
    QToolButton* GoodPanel() const { return FGoodPanel; }

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void Show(const TLumoSettings& ASettings);
    static void SetPanelColor(QToolButton* APanel, const QColor& AColor);
    static QColor PanelColor(const QToolButton* APanel);

    TLumoModel* FModel = nullptr; // not owned
    QTabWidget* FPages;
    QWidget* FReportPage;
    QWidget* FImportPage;
    QWidget* FAdvancedPage;
    QToolButton* FBadPanel;
    QToolButton* FGoodPanel;
    QListWidget* FFncList;
    QListWidget* FWeightList;
};

/// Settings colours are 0x00BBGGRR.
QColor SettingsColor(int AValue);
int SettingsColorValue(const QColor& AColor);

} // namespace lumo::ui
