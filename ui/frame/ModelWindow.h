#pragma once
// What the frame window needs from a model window: the file life cycle, the import and export
// commands, the page menus and the texts the frame shows for the active window.

#include <QList>
#include <QWidget>

class QCloseEvent;
class QMenu;

namespace lumo::ui {

/// A model window as the frame sees it. TModelForm is the one the program uses.
class TModelWindow : public QWidget {
    Q_OBJECT
public:
    explicit TModelWindow(QWidget* AParent = nullptr) : QWidget(AParent) {}

    /// A fresh model with one attribute.
    virtual void NewModel() = 0;
    /// Reads FN; the reader is chosen by the extension. Raises on failure.
    virtual void LoadFromFile(const QString& FN) = 0;
    /// The save question of a modified model; false when the user cancelled.
    virtual bool CheckFileSave() = 0;
    virtual void SaveFile() = 0;
    virtual void SaveFileAs() = 0;
    virtual void SaveOptions() = 0;
    virtual void LoadOptions() = 0;
    virtual void SaveFunction() = 0;
    virtual void LoadFunction() = 0;
    virtual void SaveTree() = 0;
    virtual bool CanExportFunct() const = 0;
    virtual bool CanImportFunct() const = 0;
    /// The settings dialog; AMain = 1 shows every page.
    virtual void Settings(int AMain) = 0;
    virtual bool CanSettings() const { return true; }
    virtual void EditModelDoc() = 0;
    /// The report command; disabled until reports are available.
    virtual void Report() {}
    virtual bool CanReport() const { return false; }

    /// The menus of the current page, shown by the frame between "&Datoteka" and "&Okno".
    virtual QList<QMenu*> PageMenus() const = 0;
    /// The statistics line for the frame's status line.
    virtual QString StatusText() const = 0;
    virtual void UpdateForm() = 0;
    /// The page commands' shortcuts are live only in the active model window (otherwise the
    /// same key would belong to several windows at once).
    virtual void SetShortcutsActive(bool AActive) = 0;

    /// The file the model is saved to; empty for a model never saved.
    QString LumoFileName() const { return FFileName; }

    /// The caption as the user reads it ("Ocena1 [*model.lmo]"). Qt takes "[*]" in a window
    /// title for its modified placeholder: SetCaption escapes it so that it shows as written.
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& ACaption);

    /// Maximises the window inside the frame's document area; before the window is in it, the
    /// frame does so when it adds the window (ApplyPendingMaximize).
    void Maximize();
    void ApplyPendingMaximize();

Q_SIGNALS:
    /// Caption, status line or page menus changed.
    void StateChanged();

protected:
    /// The close query: runs CheckFileSave and refuses the close on Cancel.
    void closeEvent(QCloseEvent* AEvent) override;

    QString FFileName;

private:
    QString FCaption;
    bool FMaximizePending = false;
};

} // namespace lumo::ui
