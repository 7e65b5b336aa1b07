#pragma once
// The find dialog: holds the search settings; the model window does the searching.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace lumo {
class TLumoAttribute;
} // namespace lumo

namespace lumo::ui {

/// "Poišči": search text, where to search (attribute names, descriptions, scale values) and
/// whether letter case counts. Only confirmed settings are kept.
class TFindForm : public QDialog {
    Q_OBJECT
public:
    explicit TFindForm(QWidget* AParent = nullptr);

    QString FindText() const { return FFindText; }
    bool FindAtt() const { return FFindAtt; }
    bool FindDesc() const { return FFindDesc; }
    bool FindScale() const { return FFindScale; }
    bool CaseSensitive() const { return FCaseSensitive; }
    /// The state of "&Poišči": the model windows enable "Poišči naslednjega" by it.
    bool FindEnabled() const;
    /// Whether the confirmed settings find AAtt: the search text occurs in its name, its
    /// description or one of its scale's value names (each where asked), letter case aside
    /// unless asked otherwise. The model windows' find commands visit attributes with it.
    bool Matches(const TLumoAttribute* AAtt) const;

    QLineEdit* FindEdit() const { return FFindEdit; }
    QCheckBox* AttChk() const { return FAttChk; }
    QCheckBox* DescChk() const { return FDescChk; }
    QCheckBox* ScaleChk() const { return FScaleChk; }
    QCheckBox* CaseChk() const { return FCaseChk; }
    QPushButton* FindBtn() const { return FFindBtn; }
    QPushButton* CancelBtn() const { return FCancelBtn; }

    /// The controls get the confirmed settings back, the text is selected (run on showing).
    void FindUnSave();
    /// "&Poišči": the controls' state becomes the confirmed settings; closes with OK.
    void FindBtnClick();
    /// Closes without OK; the controls get the confirmed settings back at once, so that
    /// FindEnabled answers for the settings that "Poišči naslednjega" searches with.
    void reject() override;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void FindSave();
    void UpdateEnabled();

    QLineEdit* FFindEdit;
    QCheckBox* FAttChk;
    QCheckBox* FDescChk;
    QCheckBox* FScaleChk;
    QCheckBox* FCaseChk;
    QPushButton* FFindBtn;
    QPushButton* FCancelBtn;
    QString FFindText;
    bool FFindAtt = true;
    bool FFindDesc = false;
    bool FFindScale = false;
    bool FCaseSensitive = false;
};

} // namespace lumo::ui
