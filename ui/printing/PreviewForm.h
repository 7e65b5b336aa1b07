#pragma once
// "Predogled poročila": the window every report is shown in as printable pages, with page
// navigation, zoom, printing, page setup, copying and saving; it also sends reports to the
// program's browser window or the system's browser as HTML.

#include "reports/ReportTypes.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QProgressBar;
class QToolBar;

namespace lumo::ui {

class TBrowseForm;
class TPrintPreview;
class TPrinterDevice;
class TTextDimForm;

/// The preview window; it keeps its printer, margins and text dimensions for the whole run.
class TPreviewForm : public QDialog {
    Q_OBJECT
public:
    /// APrinter: the printer to lay pages out for and print on; none for A4 pages at 300 dpi
    /// without printing.
    explicit TPreviewForm(std::unique_ptr<TPrinterDevice> APrinter, QWidget* AParent = nullptr);
    /// Deletes the temporary HTML files given to the system's browser.
    ~TPreviewForm() override;

    TPrintPreview* Previewer() const { return FPreviewer; }
    TBrowseForm* BrowseForm() const { return FBrowseForm; }
    TTextDimForm* TextDimForm() const { return FTextDimForm; }

    /// HTML goes to the system's browser; the browser button shows that browser's icon.
    bool DefBrowser() const { return FDefBrowser; }
    void SetDefBrowser(bool AOn);
    /// The next ShowReport shows HTML instead of pages.
    bool RptHtml() const { return FRptHtml; }
    void SetRptHtml(bool AOn) { FRptHtml = AOn; }
    /// The temporary HTML files made for the system's browser.
    const QStringList& TempFiles() const { return FTempFiles; }

    /// HTML when RptHtml, else this window, modally.
    void ShowReport();
    /// The reports as one HTML document "Poročilo LUMO": in the system's browser (from a
    /// temporary file) when DefBrowser, else in the browser window.
    void ShowAsHtml();

    // --- The commands of the tool bar ---
    /// "Izpiši...": the print dialog, then the chosen pages.
    void PrintClick();
    /// "Nastavitve strani...": paper, orientation and margins.
    void PageSetupClick();
    /// "Kopiraj": the page shown to the clipboard as SVG and as an image.
    void CopyClick();
    /// "Shrani poročilo...": text, tab data, HTML, the page as SVG, PNG or BMP, or PDF.
    void SaveClick();
    /// Applies a zoom entry ("200%" ... "50%", "Po širini", "Po višini", "Cela stran") or a
    /// typed number; an unreadable text is ignored. The box then shows the zoom set.
    void ApplyZoomText(const QString& AText);

    /// A command of the tool bar by its name ("PrintBtn", "NextBtn", ...).
    QAction* Action(const QString& AName) const;
    QComboBox* ZoomBox() const { return FZoomBox; }
    QLabel* PagePanel() const { return FPagePanel; }
    QLabel* ProgressLabel() const { return FProgressLabel; }
    QProgressBar* ProgressBar() const { return FProgressBar; }
    /// Enabling, page panel and progress as the previewer stands.
    void UpdateControls();

protected:
    void showEvent(QShowEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void reject() override;

private:
    QAction* NewAction(const char* AName, const QString& ACaption, const QString& AHint,
                       const QKeySequence& AShortcut = {});
    void ShowZoom();
    /// Runs long work (laying out, printing) with "Prekini" in place of "Zapri predogled" and
    /// the other commands off; the progress shows while it runs.
    void RunBusy(const std::function<void()>& AWork);
    void Progress(const QString& AText, int AValue, int AMax);
    void EndProgress();
    /// The next free temporary file name for the system's browser.
    static QString TempHtmlName();

    TPrintPreview* FPreviewer; // owned by this window (Qt parent)
    TBrowseForm* FBrowseForm;
    TTextDimForm* FTextDimForm;
    QToolBar* FToolBar;
    QLabel* FPagePanel;
    QComboBox* FZoomBox;
    QLabel* FProgressLabel;
    QProgressBar* FProgressBar;
    bool FFirstShow = true;
    bool FDefBrowser = false;
    bool FRptHtml = false;
    bool FBusy = false;
    QStringList FTempFiles;
};

} // namespace lumo::ui
