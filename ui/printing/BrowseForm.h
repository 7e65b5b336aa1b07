#pragma once
// "Poročilo": a report as HTML inside the program, with zoom, a print preview of its own,
// saving and copying.

#include <QByteArray>
#include <QDialog>

class QAction;
class QTextBrowser;
class QToolBar;

namespace lumo::ui {

/// Shows an HTML document held in memory.
class TBrowseForm : public QDialog {
    Q_OBJECT
public:
    explicit TBrowseForm(QWidget* AParent = nullptr);

    /// The document as UTF-8; loaded into the view when set.
    const QByteArray& HtmlString() const { return FHtmlString; }
    void SetHtmlString(const QByteArray& AHtml);

    /// The zoom in percent, 50 to 400.
    int ZoomFac() const { return FZoomFac; }
    void SetZoomFac(int APercent);
    void ZoomIn() { SetZoomFac(qRound(FZoomFac * 1.1)); }
    void ZoomOut() { SetZoomFac(qRound(FZoomFac * 0.9)); }

    QTextBrowser* Browser() const { return FBrowser; }
    /// A command of the tool bar by its name ("ZoomInBtn", "SaveBtn", ...).
    QAction* Action(const QString& AName) const;

    /// "Predogled izpisa...": the document in a print preview.
    void PrintPreview();
    /// "Shrani poročilo...": the document as a UTF-8 file.
    void SaveReport();
    /// "Kopiraj": the HTML text to the clipboard.
    void CopyReport();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    QAction* NewAction(const char* AName, const QString& ACaption, const QString& AHint,
                       const QKeySequence& AShortcut);
    /// Loads the document and scales its texts and pictures by the zoom.
    void ApplyZoom();

    QByteArray FHtmlString;
    int FZoomFac = 100;
    QToolBar* FToolBar;
    QTextBrowser* FBrowser;
};

} // namespace lumo::ui
