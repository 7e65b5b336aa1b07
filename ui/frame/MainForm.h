#pragma once
// The frame window: a multiple-document area that holds one model window per open model, the
// file, window and help commands, the status line and the window-wide font size.

#include "ui/common/FrameServices.h"

#include <QFont>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;

namespace lumo {
class TLumoAttribute;
class TLumoModel;
template <class T> class TLumoTypedList;
using TLumoAttributeList = TLumoTypedList<TLumoAttribute>;
} // namespace lumo

namespace lumo::ui {

class TAboutBox;
class TDocForm;
class TFindForm;
class TSettingsForm;
class TPreviewForm;
class TModelWindow;
class TModelFileService;

/// The program's frame window, titled "LUMO".
class TMainForm : public QMainWindow, public TFrameServices {
    Q_OBJECT
public:
    /// Makes the window for a model; the frame puts it into its document area.
    using TModelWindowFactory = std::function<TModelWindow*()>;

    explicit TMainForm(QWidget* AParent = nullptr);
    ~TMainForm() override;

    QMdiArea* MdiArea() const { return FMdiArea; }
    /// The files named on the command line, opened when the frame is first activated.
    void SetLoadFiles(const QStringList& AFiles) { FLoadFiles = AFiles; }
    const QStringList& LoadFiles() const { return FLoadFiles; }
    /// Opens the remembered files that exist, in order; missing names are skipped silently. The
    /// list is emptied afterwards, also when an open fails (the failure stops the loop and is
    /// shown in an error box).
    void OpenLoadFiles();

    /// A new model window: FileName read when it names an existing file, else a new model. On
    /// failure the window is destroyed and the error passed on.
    TModelWindow* OpenModel(const QString& AFileName);
    void SetModelWindowFactory(TModelWindowFactory AFactory) { FFactory = std::move(AFactory); }

    /// The active model window, or none.
    TModelWindow* ActiveModelWindow() const;
    QList<TModelWindow*> ModelWindows() const;

    /// An action of the frame by its name ("FileNew", "WindowFontEnlarge", ...).
    QAction* Action(const QString& AName) const;
    QMenu* FileMenu() const { return FFileMenu; }
    QMenu* WindowMenu() const { return FWindowMenu; }
    QToolBar* ToolBar() const { return FToolBar; }
    TAboutBox* AboutBox() const { return FAboutBox; }
    /// The menus of the menu bar, in order, with the active model window's page menus.
    QList<QMenu*> MenuBarMenus() const;
    /// The text the status line shows when no hint is displayed.
    QString StatusText() const;

    // --- TFrameServices ---
    TModelFileService& Files() override { return *FFiles; }
    void CopySubtree(TLumoModel& AModel, const TLumoAttribute* AAtt) override;
    const TLumoAttribute* SubtreeClip() const override { return FSubtreeClip.get(); }
    const QStringList& OptionClip() const override { return FOptionClip; }
    bool HasOptionClip() const override { return FHasOptionClip; }
    void SetOptionClip(const QStringList& AClip) override;
    TFindForm* FindForm() override { return FFindForm; }
    TDocForm* DocForm() override { return FDocForm; }
    TSettingsForm* SettingsForm() override { return FSettingsForm; }
    /// Made when first asked for (it sets up the printer).
    TPreviewForm* PreviewForm() override;
    QFont ReportFont() const override { return FReportFont; }
    void SetReportFont(const QFont& AFont) override { FReportFont = AFont; }
    void RegisterModelControl(QWidget* AControl) override;
    void UnRegisterModelControl(QWidget* AControl) override;
    void HandlePageChange() override;

    /// Replaces the file layer (tests give the frame their own).
    void SetFileService(std::unique_ptr<TModelFileService> AFiles);

    int FontSize0() const { return FFontSize0; }
    int FontSize() const { return FFontSize; }
    const QList<QPointer<QWidget>>& ModelControls() const { return FModelControls; }
    void ApplyFontSizeAll();
    void ApplyFontSize(QWidget* AControl);

    /// The enabling rules of the actions and the parts that follow the active window (page
    /// menus, status line, window list); also run when the program is idle.
    void UpdateActions();

    /// The help document opened by "Pomoč...": the first of HelpFiles that exists, or none.
    QString HelpFile() const;
    /// Where the user guide is looked for, in order.
    const QStringList& HelpFiles() const { return FHelpFiles; }
    void SetHelpFiles(const QStringList& AFiles) { FHelpFiles = AFiles; }

protected:
    void changeEvent(QEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;

private:
    QAction* NewAction(const QString& AName, const QString& ACaption, const QString& AHint = {},
                       const QKeySequence& AShortcut = {});
    void CreateActions();
    void CreateMenus();
    void RelayoutActiveChild();
    void ShowPageMenus();
    void FillWindowMenu();
    void TileWindows(bool AHorizontal);
    void ArrangeIcons();
    /// Runs AMethod on the active model window, when there is one; errors are shown.
    void OnActive(const std::function<void(TModelWindow*)>& AMethod);
    void EditCommand(const char* ASlot);

    void FileNewExecute();
    void FileOpenExecute();
    void FileCloseExecute();
    void FileExitExecute();
    void HelpContentsExecute();
    void HelpAboutExecute();

    QMdiArea* FMdiArea;           // owned by this window (Qt parent)
    TAboutBox* FAboutBox;         // owned by this window (Qt parent)
    TFindForm* FFindForm;         // owned by this window (Qt parent)
    TDocForm* FDocForm;           // owned by this window (Qt parent)
    TSettingsForm* FSettingsForm; // owned by this window (Qt parent)
    QToolBar* FToolBar;           // owned by this window (Qt parent)
    QLabel* FStatusLabel;         // owned by the status bar
    QMenu* FFileMenu = nullptr;
    QMenu* FWindowMenu = nullptr;
    QMenu* FHelpMenu = nullptr;
    QTimer* FIdleTimer;                     // owned by this window (Qt parent)
    QList<QPointer<QMenu>> FShownPageMenus; // page menus in the menu bar; owned by their window
    QList<QAction*> FWindowListActions;     // owned by FWindowMenu
    QStringList FLoadFiles;
    std::unique_ptr<TModelFileService> FFiles;
    std::unique_ptr<TLumoAttribute> FSubtreeClip; // detached copy
    QFont FReportFont;
    QStringList FOptionClip;
    bool FHasOptionClip = false;
    QPointer<QMdiSubWindow> FPreviousMDIChild; // not owned
    int FFontSize0 = 0;
    int FFontSize = 0;
    QList<QPointer<QWidget>> FModelControls; // not owned
    QStringList FHelpFiles;
    TModelWindowFactory FFactory;

    TPreviewForm* FPreviewForm = nullptr; // made on first use; owned by this window (Qt parent)
};

} // namespace lumo::ui
