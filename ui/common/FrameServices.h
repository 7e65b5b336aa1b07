#pragma once
// What the frame offers the model windows, their pages and the dialogs they open: the state
// shared by all open models (the clipboards, the find settings, the report font), the dialogs
// kept for the whole run, the window-wide font size and the file layer. Pages and dialogs get
// it passed in; nothing reaches the frame through a global.

#include <QFont>
#include <QStringList>

class QWidget;

namespace lumo {
class TLumoAttribute;
class TLumoModel;
} // namespace lumo

namespace lumo::ui {

class TDocForm;
class TFindForm;
class TModelFileService;
class TPreviewForm;
class TSettingsForm;

/// The frame as its model windows see it. TMainForm is the one the program uses.
class TFrameServices {
public:
    virtual ~TFrameServices() = default;

    /// The file layer: model files, undo snapshots, copied subtrees, option tables, functions.
    virtual TModelFileService& Files() = 0;

    /// Copies AAtt's subtree into the subtree clipboard and its name onto the system clipboard.
    virtual void CopySubtree(TLumoModel& AModel, const TLumoAttribute* AAtt) = 0;
    /// The subtree clipboard (a detached copy), or none.
    virtual const TLumoAttribute* SubtreeClip() const = 0;

    /// The option clipboard: the option's name, then its value on each basic attribute.
    virtual const QStringList& OptionClip() const = 0;
    virtual bool HasOptionClip() const = 0;
    virtual void SetOptionClip(const QStringList& AClip) = 0;

    /// The find dialog; it keeps the confirmed search settings for every model window.
    virtual TFindForm* FindForm() = 0;
    /// "Opis modela".
    virtual TDocForm* DocForm() = 0;
    /// "Nastavitve".
    virtual TSettingsForm* SettingsForm() = 0;
    /// "Predogled poročila": the print preview every report is shown through (ShowReportSequence).
    virtual TPreviewForm* PreviewForm() = 0;

    /// The font the reports are set in (chosen in the report dialog, kept while running).
    virtual QFont ReportFont() const = 0;
    virtual void SetReportFont(const QFont& AFont) = 0;

    /// Controls whose font follows the window-wide font size; each listed once.
    virtual void RegisterModelControl(QWidget* AControl) = 0;
    virtual void UnRegisterModelControl(QWidget* AControl) = 0;

    /// Called by a model window after its page changed: the page menus are shown again.
    virtual void HandlePageChange() = 0;
};

} // namespace lumo::ui
