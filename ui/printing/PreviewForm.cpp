/*
 * A modal preview of paginated reports built around a TPrintPreview, with a tool bar for paging,
 * zoom, printing, page setup, saving in seven formats, copying a page and showing the reports as
 * HTML. Long work runs through RunBusy, which sets FBusy, swaps the close button for the abort
 * button and restores both afterwards. While FBusy holds, the previewer's page callbacks drive the
 * progress label and bar and pump events, so that Prekini and Escape get through. UpdateControls
 * recomputes which actions are enabled and follows each change of page or busy state. HTML goes
 * either to an in-program TBrowseForm or, through temporary files that the destructor deletes, to
 * the desktop's default browser.
 */
#include "ui/printing/PreviewForm.h"

#include "base/Encoding.h"
#include "base/Errors.h"
#include "base/Utils.h"
#include "reports/HtmlWriter.h"
#include "ui/common/Asker.h"
#include "ui/common/Finally.h"
#include "ui/printing/BrowseForm.h"
#include "ui/printing/PrintPreview.h"
#include "ui/printing/PrinterDevice.h"
#include "ui/printing/TextDimForm.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QProgressBar>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryFile>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

namespace lumo::ui {

namespace {

// ApplyZoomText compares the trimmed box text with these three words, so they must match the items
// added to the zoom box exactly.
const QString ZoomWidthText = QStringLiteral("Po širini");
const QString ZoomHeightText = QStringLiteral("Po višini");
const QString ZoomFitText = QStringLiteral("Cela stran");
const QString ReportTitle = QStringLiteral("Poročilo LUMO");

/// The program's own picture for the browser button.
QIcon OwnHtmlIcon() {
    // The icon is drawn at run time as a rounded frame with "</>" in it. It serves whenever the
    // desktop theme offers no HTML icon.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 90, 160), 2));
    painter.setBrush(QColor(235, 242, 252));
    painter.drawRoundedRect(QRectF(2, 4, 28, 24), 4, 4);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(2, 4, 28, 24), Qt::AlignCenter, QStringLiteral("</>"));
    return QIcon(pixmap);
}

} // namespace

TPreviewForm::TPreviewForm(std::unique_ptr<TPrinterDevice> APrinter, QWidget* AParent)
    : QDialog(AParent), FPreviewer(new TPrintPreview(std::move(APrinter), this)),
      FBrowseForm(new TBrowseForm(this)), FTextDimForm(new TTextDimForm(this)),
      FToolBar(new QToolBar(this)), FPagePanel(new QLabel(this)), FZoomBox(new QComboBox(this)),
      FProgressLabel(new QLabel(this)), FProgressBar(new QProgressBar(this)) {
    setObjectName(QStringLiteral("PreviewForm"));
    setWindowTitle(QStringLiteral("Predogled poročila"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    FToolBar->setObjectName(QStringLiteral("ToolBar"));
    // Text-only buttons show every caption; the page arrows and the browser button are switched
    // back to icon-only below.
    FToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    FPagePanel->setObjectName(QStringLiteral("PagePanel"));
    // The panel is kept wide enough for a three-digit page and count, so the tool bar does not
    // jump as pages change.
    FPagePanel->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Stran 999/999")));
    FPagePanel->setAlignment(Qt::AlignCenter);
    FToolBar->addWidget(FPagePanel);
    NewAction("PrevBtn", QStringLiteral("Prejšnja stran"),
              QStringLiteral("Prejšnja stran (Page Up; s Ctrl prva stran)"));
    connect(Action(QStringLiteral("PrevBtn")), &QAction::triggered, this, [this] {
        FPreviewer->PrevPage();
        UpdateControls();
    });
    NewAction("NextBtn", QStringLiteral("Naslednja stran"),
              QStringLiteral("Naslednja stran (Page Down; s Ctrl zadnja stran)"));
    connect(Action(QStringLiteral("NextBtn")), &QAction::triggered, this, [this] {
        FPreviewer->NextPage();
        UpdateControls();
    });
    FToolBar->addSeparator();

    FZoomBox->setObjectName(QStringLiteral("ZoomBox"));
    FZoomBox->setToolTip(QStringLiteral("Povečava (Ctrl in kolesce miške)"));
    FZoomBox->setEditable(true);
    // NoInsert keeps typed zoom values from being added to the list as new items.
    FZoomBox->setInsertPolicy(QComboBox::NoInsert);
    FZoomBox->addItems({QStringLiteral("200%"), QStringLiteral("175%"), QStringLiteral("150%"),
                        QStringLiteral("125%"), QStringLiteral("100%"), QStringLiteral("75%"),
                        QStringLiteral("50%"), ZoomWidthText, ZoomHeightText, ZoomFitText});
    FZoomBox->setMinimumContentsLength(10);
    connect(FZoomBox, &QComboBox::textActivated, this,
            [this](const QString& AText) { ApplyZoomText(AText); });
    // Typed text counts when the box loses the focus; Enter moves the focus on.
    connect(FZoomBox->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { FPreviewer->setFocus(); });
    connect(FZoomBox->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { ApplyZoomText(FZoomBox->currentText()); });
    FToolBar->addWidget(FZoomBox);
    FToolBar->addSeparator();

    NewAction("PrintBtn", QStringLiteral("Izpiši..."),
              QStringLiteral("Izpiši poročilo na tiskalnik ali v datoteko PDF"),
              QKeySequence::Print);
    connect(Action(QStringLiteral("PrintBtn")), &QAction::triggered, this,
            [this] { RunCommand(this, [this] { PrintClick(); }); });
    NewAction("PageSetupBtn", QStringLiteral("Nastavitve strani..."),
              QStringLiteral("Papir, usmerjenost in robovi strani"));
    connect(Action(QStringLiteral("PageSetupBtn")), &QAction::triggered, this,
            [this] { RunCommand(this, [this] { PageSetupClick(); }); });
    NewAction("SaveBtn", QStringLiteral("Shrani poročilo..."),
              QStringLiteral("Shrani poročilo ali stran na datoteko"), QKeySequence::Save);
    connect(Action(QStringLiteral("SaveBtn")), &QAction::triggered, this,
            [this] { RunCommand(this, [this] { SaveClick(); }); });
    NewAction("CopyBtn", QStringLiteral("Kopiraj"), QStringLiteral("Kopiraj stran v odložišče"),
              QKeySequence::Copy);
    connect(Action(QStringLiteral("CopyBtn")), &QAction::triggered, this,
            [this] { RunCommand(this, [this] { CopyClick(); }); });
    NewAction("HtmlBtn", QStringLiteral("Pokaži poročilo v brskalniku"),
              QStringLiteral("Pokaži poročilo v obliki html"), QKeySequence(Qt::CTRL | Qt::Key_H));
    Action(QStringLiteral("HtmlBtn"))->setIcon(OwnHtmlIcon());
    // The pictures say it: the browser button and the page arrows need no captions.
    Action(QStringLiteral("PrevBtn"))->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    Action(QStringLiteral("NextBtn"))->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    // widgetForAction returns the tool button created for the action, and the cast guards against
    // any other kind of widget.
    for (const char* name : {"PrevBtn", "NextBtn", "HtmlBtn"})
        if (auto* button = qobject_cast<QToolButton*>(
                FToolBar->widgetForAction(Action(QString::fromLatin1(name)))))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(Action(QStringLiteral("HtmlBtn")), &QAction::triggered, this,
            [this] { RunCommand(this, [this] { ShowAsHtml(); }); });
    FToolBar->addSeparator();
    NewAction("CloseBtn", QStringLiteral("Zapri predogled"), QStringLiteral("Zapri okno (Esc)"));
    connect(Action(QStringLiteral("CloseBtn")), &QAction::triggered, this, &QDialog::accept);
    NewAction("AbortBtn", QStringLiteral("Prekini"),
              QStringLiteral("Prekini tiskanje ali formatiranje (Esc)"));
    connect(Action(QStringLiteral("AbortBtn")), &QAction::triggered, this,
            [this] { FPreviewer->Abort(); });
    // Abort stays hidden until RunBusy shows it in place of CloseBtn.
    Action(QStringLiteral("AbortBtn"))->setVisible(false);

    FProgressLabel->setObjectName(QStringLiteral("ProgressLabel"));
    FProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    FProgressBar->setMaximumWidth(200);
    FProgressBar->setTextVisible(false);
    FToolBar->addSeparator();
    // The widget actions get object names so that Action, which searches children recursively, can
    // find them through the tool bar to show and hide the progress display.
    FToolBar->addWidget(FProgressLabel)->setObjectName(QStringLiteral("ProgressLabelAction"));
    FToolBar->addWidget(FProgressBar)->setObjectName(QStringLiteral("ProgressBarAction"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FToolBar);
    layout->addWidget(FPreviewer, 1);

    FPreviewer->SetMargins(ReportPageMargins());
    // Key presses are filtered on the previewer itself, and wheel events on its viewport, where
    // they arrive.
    FPreviewer->installEventFilter(this);
    FPreviewer->viewport()->installEventFilter(this);
    // Formatting reports only a page number with a maximum of 0, which makes the bar a busy
    // indicator. Printing page 3 of 10 shows 2 of 10 when the page starts and 3 of 10 when it
    // ends.
    FPreviewer->SetOnFmtPage(
        [this](int APage, int, int, int) { Progress(QStringLiteral("Formatiranje"), APage, 0); });
    FPreviewer->SetOnNewPage([this](int AItem, int ACount, int, int) {
        Progress(QStringLiteral("Tiskanje strani %1 od %2").arg(AItem).arg(ACount), AItem - 1,
                 ACount);
    });
    FPreviewer->SetOnEndPage([this](int AItem, int ACount, int, int) {
        Progress(QStringLiteral("Tiskanje strani %1 od %2").arg(AItem).arg(ACount), AItem, ACount);
    });
    resize(1000, 750);
    // The progress widgets and Abort start hidden; Progress shows them only while FBusy holds.
    EndProgress();
    UpdateControls();
}

TPreviewForm::~TPreviewForm() {
    // Files handed to the default browser are kept until this form is destroyed, so the browser
    // can still open them after the command returns.
    for (const QString& name : FTempFiles)
        QFile::remove(name);
}

QAction* TPreviewForm::NewAction(const char* AName, const QString& ACaption, const QString& AHint,
                                 const QKeySequence& AShortcut) {
    auto* action = new QAction(ACaption, this);
    action->setObjectName(QString::fromLatin1(AName));
    // Tool buttons would drop the dots of "Izpiši...".
    action->setIconText(ACaption);
    action->setShortcut(AShortcut);
    // With WindowShortcut the keys work anywhere in this window, including while the zoom box has
    // the focus.
    action->setShortcutContext(Qt::WindowShortcut);
    action->setToolTip(
        AShortcut.isEmpty()
            ? AHint
            : QStringLiteral("%1 (%2)").arg(AHint, AShortcut.toString(QKeySequence::NativeText)));
    FToolBar->addAction(action);
    addAction(action);
    return action;
}

QAction* TPreviewForm::Action(const QString& AName) const {
    return findChild<QAction*>(AName);
}

void TPreviewForm::SetDefBrowser(bool AOn) {
    // When the setting does not change, the icon is not looked up again.
    if (AOn == FDefBrowser)
        return;
    QIcon icon;
    if (AOn) {
        // The system's picture of HTML documents, when the desktop has one.
        const QMimeType html = QMimeDatabase().mimeTypeForName(QStringLiteral("text/html"));
        // The theme icon for the HTML type is tried first, then its generic icon; when both are
        // missing the drawn icon is used.
        icon = QIcon::fromTheme(html.iconName(), QIcon::fromTheme(html.genericIconName()));
    }
    Action(QStringLiteral("HtmlBtn"))->setIcon(icon.isNull() ? OwnHtmlIcon() : icon);
    FDefBrowser = AOn;
}

void TPreviewForm::ShowReport() {
    // With FRptHtml set the paged preview never opens; the reports go straight to the HTML view.
    if (FRptHtml) {
        ShowAsHtml();
        return;
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    Asker().ExecDialog(this);
}

QString TPreviewForm::TempHtmlName() {
    // QTemporaryFile replaces the X's with a unique part, and with auto-removal off the empty file
    // survives close and keeps the name reserved.
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("LUMOXXXXXX.html")));
    file.setAutoRemove(false);
    if (file.open()) {
        const QString name = file.fileName();
        file.close();
        return name;
    }
    // If no temporary file can be created, a fixed name in the current directory is used, and
    // repeated calls overwrite it.
    return QDir::current().filePath(QStringLiteral("LUMOReport.html"));
}

void TPreviewForm::ShowAsHtml() {
    THtmlWriter writer(ReportTitle);
    // Every report of the previewer goes into one HTML document under the common title.
    for (int i = 0; i < FPreviewer->ReportCount(); ++i)
        writer.WriteReport(FPreviewer->Report(i));
    if (FDefBrowser) {
        const QString name = TempHtmlName();
        FTempFiles << name;
        writer.WriteToFile(name);
        // A failure to launch the browser is reported here, but the file stays listed for removal.
        if (!Asker().OpenUrl(QUrl::fromLocalFile(name)))
            ShowError(this, QStringLiteral("Ne morem odpreti \"%1\" s standardnim brskalnikom")
                                .arg(QDir::toNativeSeparators(name)));
        return;
    }
    FBrowseForm->SetHtmlString(writer.AsString().toUtf8());
    // TFinally empties the browse form's copy of the document once its modal run ends, even when
    // ExecDialog throws.
    TFinally empty([this] { FBrowseForm->SetHtmlString(QByteArray()); });
    FBrowseForm->setWindowState(FBrowseForm->windowState() | Qt::WindowMaximized);
    Asker().ExecDialog(FBrowseForm);
}

// ---------------------------------------------------------------------------------------------
// Controls

void TPreviewForm::UpdateControls() {
    const int page = FPreviewer->PageNumber();
    const int count = FPreviewer->PageCount();
    // With page 1 of 1, PrevBtn and NextBtn are both disabled; while busy, every action here is
    // disabled.
    FPagePanel->setText(QStringLiteral("Stran") + QStringLiteral(" %1/%2").arg(page).arg(count));
    Action(QStringLiteral("PrintBtn"))
        ->setEnabled(!FBusy && FPreviewer->Printer() != nullptr && count > 0);
    Action(QStringLiteral("PageSetupBtn"))->setEnabled(!FBusy && FPreviewer->Printer() != nullptr);
    Action(QStringLiteral("PrevBtn"))->setEnabled(!FBusy && page > 1);
    Action(QStringLiteral("NextBtn"))->setEnabled(!FBusy && page < count);
    Action(QStringLiteral("SaveBtn"))->setEnabled(!FBusy && count > 0);
    Action(QStringLiteral("CopyBtn"))->setEnabled(!FBusy && FPreviewer->CurrPage() != nullptr);
    Action(QStringLiteral("HtmlBtn"))->setEnabled(!FBusy && FPreviewer->ReportCount() > 0);
}

void TPreviewForm::ShowZoom() {
    // This replaces whatever is in the edit field, whether a typed value or one of the fit words,
    // with the zoom actually in force.
    FZoomBox->setEditText(QStringLiteral("%1%").arg(FPreviewer->ZoomPercent()));
}

void TPreviewForm::ApplyZoomText(const QString& AText) {
    const QString text = AText.trimmed();
    if (text == ZoomWidthText) {
        FPreviewer->ZoomToWidth();
    } else if (text == ZoomHeightText) {
        FPreviewer->ZoomToHeight();
    } else if (text == ZoomFitText) {
        FPreviewer->ZoomToFit();
    } else {
        bool ok = false;
        // "125 %" loses the percent sign, is trimmed and becomes 125. Text that is not a number,
        // or a value of 0 or less, is ignored, and ShowZoom then puts the current zoom back.
        const int percent = QString(text).remove(QChar('%')).trimmed().toInt(&ok);
        if (ok && percent > 0)
            FPreviewer->SetZoomPercent(percent);
    }
    ShowZoom();
}

void TPreviewForm::Progress(const QString& AText, int AValue, int AMax) {
    // Callbacks outside RunBusy are ignored, so no progress appears for work that cannot be
    // aborted.
    if (!FBusy)
        return;
    FProgressLabel->setText(AText);
    FProgressBar->setRange(0, AMax);
    FProgressBar->setValue(AValue);
    Action(QStringLiteral("ProgressLabelAction"))->setVisible(true);
    Action(QStringLiteral("ProgressBarAction"))->setVisible(true);
    // Repaint and let "Prekini" and Escape through.
    QApplication::processEvents();
}

void TPreviewForm::EndProgress() {
    Action(QStringLiteral("ProgressLabelAction"))->setVisible(false);
    Action(QStringLiteral("ProgressBarAction"))->setVisible(false);
    Action(QStringLiteral("AbortBtn"))->setVisible(false);
    // CloseBtn comes back in place of AbortBtn, undoing what RunBusy did.
    Action(QStringLiteral("CloseBtn"))->setVisible(true);
}

void TPreviewForm::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    if (FFirstShow) {
        FFirstShow = false;
        // Once the window has its size: the page at its width.
        QTimer::singleShot(0, this, [this] {
            FPreviewer->ZoomToWidth();
            ShowZoom();
        });
    }
    UpdateControls();
    ShowZoom();
    // The focus goes to the previewer so that page and arrow keys reach the event filter.
    FPreviewer->setFocus();
}

void TPreviewForm::reject() {
    if (FBusy) {
        // Escape or closing the window while work runs only aborts the work; the dialog stays
        // open.
        FPreviewer->Abort();
        return;
    }
    QDialog::reject();
}

void TPreviewForm::keyPressEvent(QKeyEvent* AEvent) {
    // Keys that reach the dialog itself get the same handling as keys on the previewer; unhandled
    // keys fall through to QDialog, so Escape can close it.
    if (!eventFilter(FPreviewer, AEvent))
        QDialog::keyPressEvent(AEvent);
}

bool TPreviewForm::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == FPreviewer && AEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        switch (key->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            const bool up = key->key() == Qt::Key_PageUp;
            // While busy, page keys are swallowed so the page cannot change under running work.
            if (FBusy)
                return true;
            if (ctrl)
                FPreviewer->SetPageNumber(up ? 1 : FPreviewer->PageCount());
            else if (shift)
                RunBusy([&] {
                    FPreviewer->SetFirstPageNumber(
                        std::max(1, FPreviewer->FirstPageNumber() + (up ? -1 : 1)));
                });
            else if (up)
                FPreviewer->PrevPage();
            else
                FPreviewer->NextPage();
            UpdateControls();
            return true;
        }
        case Qt::Key_Up:
            // Arrow keys only move the view, so the controls need no update.
            FPreviewer->MoveUp();
            return true;
        case Qt::Key_Down:
            FPreviewer->MoveDown();
            return true;
        case Qt::Key_Left:
            FPreviewer->MoveLeft();
            return true;
        case Qt::Key_Right:
            FPreviewer->MoveRight();
            return true;
        case Qt::Key_Escape:
            if (FBusy) {
                FPreviewer->Abort();
                return true;
            }
            // When not busy, Escape falls through to QDialog, which calls reject and closes the
            // preview.
            break;
        default:
            break;
        }
    }
    if (AWatched == FPreviewer->viewport() && AEvent->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(AEvent);
        const int delta = wheel->angleDelta().y();
        if (wheel->modifiers() & Qt::ControlModifier) {
            if (delta != 0) {
                // Each Ctrl wheel event changes the zoom by 10% of its current value: 100 becomes
                // 110 or 90.
                FPreviewer->SetZoomPercent(static_cast<int>(
                    std::lround(FPreviewer->ZoomPercent() * (delta > 0 ? 1.1 : 0.9))));
                ShowZoom();
            }
        } else {
            // One step of the view for every 60 units of wheel movement.
            for (int i = 0; i < std::abs(delta) / 60; ++i) {
                if (delta > 0)
                    FPreviewer->MoveUp();
                else
                    FPreviewer->MoveDown();
            }
        }
        // The wheel event is always consumed, so the viewport never scrolls by itself.
        return true;
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

// ---------------------------------------------------------------------------------------------
// Commands

void TPreviewForm::PrintClick() {
    TPrinterDevice* device = FPreviewer->Printer();
    const int count = FPreviewer->PageCount();
    // The same conditions that disable PrintBtn are checked again, because the command can also be
    // reached by its shortcut.
    if (device == nullptr || count == 0 || FBusy)
        return;
    QPrinter& printer = device->Printer();
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setWindowTitle(QStringLiteral("Izpiši"));
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCurrentPage |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintToFile |
                      QAbstractPrintDialog::PrintShowPageSize);
    // The dialog offers pages 1 to the current count and starts with all pages; it writes its
    // choices into the device's own QPrinter.
    dialog.setMinMax(1, count);
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    if (!Asker().ExecDialog(&dialog))
        return;
    // At least one copy is requested even if the dialog reports fewer.
    FPreviewer->SetCopies(std::max(1, printer.copyCount()));
    FPreviewer->SetCollate(printer.collateCopies());
    // Another printer or paper: the pages are laid out again first.
    RunBusy([this] { FPreviewer->UpdatePrinter(); });
    int from = 1;
    // The count is read again after UpdatePrinter, because laying the pages out again can change
    // it.
    int to = FPreviewer->PageCount();
    switch (dialog.printRange()) {
    case QAbstractPrintDialog::PageRange:
        from = dialog.fromPage();
        to = dialog.toPage();
        break;
    case QAbstractPrintDialog::CurrentPage:
        // The current page alone is printed as a range from that page to itself.
        from = to = FPreviewer->PageNumber();
        break;
    default:
        break;
    }
    bool aborted = false;
    RunBusy([&] {
        FPreviewer->PrintPages(from, to);
        // Aborted is read inside the busy block, before RunBusy's cleanup runs.
        aborted = FPreviewer->Aborted();
    });
    if (aborted)
        ShowInformation(this, QStringLiteral("Printing aborted."));
}

void TPreviewForm::RunBusy(const std::function<void()>& AWork) {
    FBusy = true;
    Action(QStringLiteral("CloseBtn"))->setVisible(false);
    Action(QStringLiteral("AbortBtn"))->setVisible(true);
    UpdateControls();
    // TFinally restores the idle state even when AWork throws.
    TFinally done([this] {
        FBusy = false;
        EndProgress();
        UpdateControls();
    });
    AWork();
}

void TPreviewForm::PageSetupClick() {
    TPrinterDevice* device = FPreviewer->Printer();
    if (device == nullptr || FBusy)
        return;
    QPrinter& printer = device->Printer();
    const TPageMargins& m = FPreviewer->Margins();
    // The dialog shows the previewer's margins (kept in millimetres).
    printer.setPageMargins(
        QMarginsF(m.Left.Distance, m.Top.Distance, m.Right.Distance, m.Bottom.Distance),
        QPageLayout::Millimeter);
    QPageSetupDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PageSetupDialog"));
    dialog.setWindowTitle(QStringLiteral("Nastavitve strani"));
    if (!Asker().ExecDialog(&dialog))
        return;
    // After OK, the margins are read back in millimetres and turned into Dimension values.
    const QMarginsF mm = printer.pageLayout().margins(QPageLayout::Millimeter);
    TPageMargins margins;
    margins.Left = Dimension(static_cast<float>(mm.left()), uMM);
    margins.Top = Dimension(static_cast<float>(mm.top()), uMM);
    margins.Right = Dimension(static_cast<float>(mm.right()), uMM);
    margins.Bottom = Dimension(static_cast<float>(mm.bottom()), uMM);
    // The new margins take effect under RunBusy, so the pages are laid out again with progress and
    // abort available.
    RunBusy([&] { FPreviewer->UpdatePageSetup(margins); });
}

void TPreviewForm::CopyClick() {
    const int page = FPreviewer->PageNumber();
    if (FPreviewer->CurrPage() == nullptr)
        return;
    auto* data = new QMimeData;
    // The clipboard receives the page both as SVG data and as a bitmap; QClipboard takes ownership
    // of the QMimeData.
    data->setData(QStringLiteral("image/svg+xml"), FPreviewer->PageSvg(page));
    // The bitmap is rendered at the zoom percentage divided by ScaleFactor(dirH): at 150% with a
    // factor of 2 that is 0.75.
    data->setImageData(FPreviewer->PageImage(page, FPreviewer->ZoomPercent() / 100.0 /
                                                       FPreviewer->ScaleFactor(dirH)));
    QApplication::clipboard()->setMimeData(data);
}

void TPreviewForm::SaveClick() {
    if (FPreviewer->PageCount() == 0 || FBusy)
        return;
    // The extensions follow the order of the filter entries, so FilterIndex, counted from 1, picks
    // one; for example, the PNG entry, 5, gives ".png".
    static const char* const Extensions[] = {".txt", ".tab", ".html", ".svg",
                                             ".png", ".bmp", ".pdf"};
    const TFileChoice choice = Asker().SaveFileDialog(
        this, {QStringLiteral("Shrani na datoteko"),
               QStringLiteral("Text File (*.txt)|*.txt|Tab-delimited File (*.tab)|*.tab|Html "
                              "File (*.html)|*.html|Scalable Vector Graphics (*.svg)|*.svg|"
                              "Portable Network Graphics (*.png)|*.png|Bitmap (*.bmp)|*.bmp|"
                              "Portable Document Format (*.pdf)|*.pdf"),
               QString(), QString()});
    if (!choice.Accepted)
        return;
    const int entry = std::clamp(choice.FilterIndex, 1, 7);
    const QString name = AddDefaultExt(choice.FileName, QString::fromLatin1(Extensions[entry - 1]));
    // Only plain text asks for the text size; tab-delimited output reuses the last values of the
    // same form without asking.
    if (entry == 1 && !Asker().ExecDialog(FTextDimForm))
        return;
    if (!ConfirmOverwrite(this, name))
        return;
    // The page is at least 1, even when the previewer reports 0.
    const int page = std::max(1, FPreviewer->PageNumber());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // TFinally restores the cursor even when a save throws.
    TFinally cursor([] { QApplication::restoreOverrideCursor(); });
    switch (entry) {
    case 1:
        FPreviewer->SaveTextToFile(name, FTextDimForm->TextWidth(), FTextDimForm->TextHeight(),
                                   tsfText);
        break;
    case 2:
        FPreviewer->SaveTextToFile(name, FTextDimForm->TextWidth(), FTextDimForm->TextHeight(),
                                   tsfData);
        break;
    // HTML holds all reports, SVG and the two bitmaps hold the current page only, and PDF holds
    // all pages.
    case 3: {
        THtmlWriter writer(ReportTitle);
        for (int i = 0; i < FPreviewer->ReportCount(); ++i)
            writer.WriteReport(FPreviewer->Report(i));
        writer.WriteToFile(name);
        break;
    }
    case 4:
        WriteFileAtomic(name, FPreviewer->PageSvg(page));
        break;
    case 5:
    case 6: {
        const QImage image = FPreviewer->PageImage(page, FPreviewer->ZoomPercent() / 100.0 /
                                                             FPreviewer->ScaleFactor(dirH));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The image is encoded into memory first, so a failed encoding throws before any file is
        // written.
        if (!image.save(&buffer, entry == 5 ? "PNG" : "BMP"))
            throw EFileError(QStringLiteral("Slike ne morem zapisati: \"%1\"").arg(name));
        WriteFileAtomic(name, bytes);
        break;
    }
    default:
        FPreviewer->SavePdf(name, 1, FPreviewer->PageCount(), ReportTitle);
        break;
    }
}

} // namespace lumo::ui
