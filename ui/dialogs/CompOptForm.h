#pragma once
// The comparison dialog: chooses the reference option and the options compared with it; the
// model window builds the report.

#include "base/Utils.h"
#include "model/LumoModel.h"

#include <QDialog>

class QComboBox;
class QListWidget;
class QPushButton;

namespace lumo::ui {

/// "Primerjaj variante". Keeps the reference option and the ticks while it is set up for the
/// same model with the same option names.
class TCompOptForm : public QDialog {
    Q_OBJECT
public:
    explicit TCompOptForm(QWidget* AParent = nullptr);

    /// Fills the lists from AModel's options unless the model and its option names are those of
    /// the last call.
    void SetUp(TLumoModel* AModel);
    /// The reference option's index, then the indexes of the ticked enabled entries, ascending.
    intarray CollectOptions() const;

    /// "Izberi vse variante" / "Izključi vse variante".
    void SelectAll(bool ATicked);

    QComboBox* MainOptSel() const { return FMainOptSel; }
    QListWidget* OptSel() const { return FOptSel; }
    QPushButton* OKBtn() const { return FOKBtn; }
    QPushButton* CancelBtn() const { return FCancelBtn; }

protected:
    /// A dialog kept between uses opens with "Primerjaj" for Enter, whichever button was
    /// pressed last.
    void showEvent(QShowEvent* AEvent) override;

private:
    void ReferenceChange();
    void TickRule();
    bool SameOptions(const TLumoModel* AModel) const;

    TLumoModel* FModel = nullptr; // not owned
    TLumoObjectRef<TLumoModel> FModelRef;
    bool FUpdate = false;

    QComboBox* FMainOptSel;
    QListWidget* FOptSel;
    QPushButton* FOKBtn;
    QPushButton* FCancelBtn;
};

} // namespace lumo::ui
