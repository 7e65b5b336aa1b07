#pragma once
// The weights dialog of the function editor: the required weight of every argument on a slider,
// the actual weight that the rules imply as the slider's highlighted range, the rounding of
// weight-derived values and two normalisations.

#include "base/Utils.h"

#include <QDialog>
#include <functional>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;

namespace lumo {
class TLumoAttribute;
class TLumoFunction;
} // namespace lumo

namespace lumo::ui {

class TSelTrackBar;

/// The row of one argument: its name, the slider and the two figures. The widgets belong to
/// the dialog.
struct TAttWeiFrame {
    QLabel* AttName = nullptr;
    TSelTrackBar* AttTrack = nullptr;
    QLabel* ReqWei = nullptr;
    QLabel* ActWei = nullptr;
};

/// "Uteži": changes the function editor's working copy directly. ANewWeights is the editor's
/// common step after a change of the function (it recomputes and records an undo entry).
class TWeiForm : public QDialog {
    Q_OBJECT
public:
    explicit TWeiForm(std::function<void()> ANewWeights, QWidget* AParent = nullptr);
    ~TWeiForm() override;

    /// Prepares the dialog for AAtt (not owned) and AFnc, the editor's working copy (not owned).
    void SetAttFnc(TLumoAttribute* AAtt, TLumoFunction* AFnc);

    /// What showing the dialog does: the actual weights recomputed, the required ones read.
    void FormShow();
    /// Recomputes the function's actual weights (AReCalc) and shows them.
    void UpdateActual(bool AReCalc);
    void GetActFromFunct();
    void GetReqFromFunct();
    /// Writes the rounding and the required weights into the function and switches weights on.
    void SetReqToFunct();
    void GetReqFromTracks();
    void SetTracksFromReq();
    void UpdateReqDisplay();

    /// "V&sota 100" and "&Max 100".
    void SumBtnClick();
    void MaxBtnClick();
    /// "&Uporabi" and "&V redu".
    void ApplyBtnClick();
    void OKBtnClick();

    const floatarray& Req() const { return FReq; }
    const floatarray& Act() const { return FAct; }
    const std::vector<TAttWeiFrame>& Frames() const { return FFrame; }
    /// The chosen rounding: -1 "navz&dol", 0 "&ne", 1 "navzg&or".
    int Rounding() const;
    void SetRounding(int ARounding);

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void ClearRows();
    void TrackChange();
    void Normalize(void (*ANormalize)(floatarray&, double));

    std::function<void()> FNewWeights;
    TLumoAttribute* FAttribute = nullptr; // not owned
    TLumoFunction* FFunct = nullptr;      // the editor's working copy; not owned
    std::vector<TAttWeiFrame> FFrame;
    floatarray FReq;
    floatarray FAct;
    bool FUpdate = false;

    // Widgets, all owned through their Qt parents.
    QWidget* FRows;
    QGroupBox* FRoundGrp;
    QButtonGroup* FRoundButtons;
    QPushButton* FSumBtn;
    QPushButton* FMaxBtn;
    QPushButton* FOKBtn;
    QPushButton* FApplyBtn;
    QPushButton* FCancelBtn;
};

} // namespace lumo::ui
