#pragma once
// The report dialog: which parts of the model report to make, in which font, with which report
// settings.

#include "base/Utils.h"

#include <QDialog>

class QListWidget;
class QMenu;
class QPushButton;

namespace lumo {
class TLumoModel;
} // namespace lumo

namespace lumo::ui {

class TFrameServices;

/// Chooses the parts of the model report ("Opis modela" ... "Grafikon", numbered from 0).
class TRptForm : public QDialog {
    Q_OBJECT
public:
    /// AServices: the frame's report font and settings dialog.
    explicit TRptForm(TFrameServices& AServices, QWidget* AParent = nullptr);

    /// Ticks entry i exactly when i is in ASelected.
    void SetSelected(const TByteSet& ASelected);
    /// The ticked entries; the full set 0 .. 255 when every entry is ticked, so that report
    /// parts added later count as chosen.
    TByteSet GetSelected() const;
    /// The model whose settings "Nastavitve..." edits (not owned).
    void SetModel(TLumoModel* AModel) { FModel = AModel; }
    /// The report font was changed in this showing.
    bool FontChanged() const { return FFontChanged; }

    /// Ticks or clears every entry ("Izberi vsa poročila", "Izključi vsa poročila").
    void SelectAll(bool AOn);
    /// "Pisava...": the font dialog on the frame's report font.
    void FontBtnClick();
    /// "Nastavitve...": the report page of the settings dialog for the model.
    void SetBtnClick();

    QListWidget* RptList() const { return FRptList; }
    QMenu* PopupMenu() const { return FPopup; }

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    TFrameServices& FServices;
    TLumoModel* FModel = nullptr; // not owned
    bool FFontChanged = false;
    QListWidget* FRptList;
    QMenu* FPopup;
};

} // namespace lumo::ui
