/*
 * A modal window that shows an HTML report kept in memory as UTF-8 bytes, with a tool bar for
 * zoom, a print preview, saving to a file and copying the source. SetHtmlString stores the bytes
 * and ApplyZoom rebuilds the view from them. Every zoom change therefore reloads the whole
 * document and scales each text fragment and picture from its unscaled size, not from the previous
 * zoom. Tool bar actions are found again by object name through Action, and a filter on the
 * browser's viewport turns Ctrl plus wheel into the same ZoomIn and ZoomOut steps.
 */
#include "ui/printing/BrowseForm.h"

#include "base/Encoding.h"
#include "base/Utils.h"
#include "ui/common/Asker.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <vector>

namespace lumo::ui {

TBrowseForm::TBrowseForm(QWidget* AParent)
    : QDialog(AParent), FToolBar(new QToolBar(this)), FBrowser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("BrowseForm"));
    setWindowTitle(QStringLiteral("Poročilo"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    FToolBar->setObjectName(QStringLiteral("ToolBar"));
    FBrowser->setObjectName(QStringLiteral("Browser"));
    // With link opening off, clicking a link in the report does not navigate away from the
    // document held in FHtmlString.
    FBrowser->setOpenLinks(false);
    // Wheel events arrive at the viewport rather than at the browser itself, so the filter for
    // Ctrl plus wheel is installed there.
    FBrowser->viewport()->installEventFilter(this);

    NewAction("ZoomOutBtn", QStringLiteral("-"), QStringLiteral("Zmanjšaj"), QKeySequence::ZoomOut);
    connect(Action(QStringLiteral("ZoomOutBtn")), &QAction::triggered, this, [this] { ZoomOut(); });
    NewAction("ZoomResetBtn", QStringLiteral("0"), QStringLiteral("Začetna velikost"),
              QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(Action(QStringLiteral("ZoomResetBtn")), &QAction::triggered, this,
            [this] { SetZoomFac(100); });
    NewAction("ZoomInBtn", QStringLiteral("+"), QStringLiteral("Povečaj"), QKeySequence::ZoomIn);
    connect(Action(QStringLiteral("ZoomInBtn")), &QAction::triggered, this, [this] { ZoomIn(); });
    FToolBar->addSeparator();
    NewAction("PreviewBtn", QStringLiteral("Predogled izpisa..."),
              QStringLiteral("Predogled izpisa poročila"), QKeySequence::Print);
    connect(Action(QStringLiteral("PreviewBtn")), &QAction::triggered, this,
            [this] { RunCommand(this, [this] { PrintPreview(); }); });
    NewAction("SaveBtn", QStringLiteral("Shrani poročilo..."),
              QStringLiteral("Shrani poročilo na datoteko html"), QKeySequence::Save);
    connect(Action(QStringLiteral("SaveBtn")), &QAction::triggered, this,
            [this] { RunCommand(this, [this] { SaveReport(); }); });
    NewAction("CopyBtn", QStringLiteral("Kopiraj"),
              QStringLiteral("Kopiraj poročilo (html) v odložišče"),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(Action(QStringLiteral("CopyBtn")), &QAction::triggered, this, [this] { CopyReport(); });
    FToolBar->addSeparator();
    NewAction("CloseBtn", QStringLiteral("Zapri poročilo"), QStringLiteral("Zapri okno"), {});
    // Closing accepts the dialog; pressing Escape still rejects it through QDialog.
    connect(Action(QStringLiteral("CloseBtn")), &QAction::triggered, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FToolBar);
    layout->addWidget(FBrowser, 1);
    resize(900, 700);
}

QAction* TBrowseForm::NewAction(const char* AName, const QString& ACaption, const QString& AHint,
                                const QKeySequence& AShortcut) {
    // Each action is parented to the dialog, so Action finds it by object name, and it is added
    // both to the tool bar and to the dialog itself.
    auto* action = new QAction(ACaption, this);
    action->setObjectName(QString::fromLatin1(AName));
    action->setIconText(ACaption); // tool buttons would drop the dots
    // When there is a shortcut, its native text is appended to the hint in parentheses; an empty
    // shortcut, as for CloseBtn, leaves the hint alone.
    action->setToolTip(
        AShortcut.isEmpty()
            ? AHint
            : QStringLiteral("%1 (%2)").arg(AHint, AShortcut.toString(QKeySequence::NativeText)));
    action->setShortcut(AShortcut);
    // With this context the key works while the focus is anywhere inside this dialog, including
    // inside the browser.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    FToolBar->addAction(action);
    addAction(action);
    return action;
}

QAction* TBrowseForm::Action(const QString& AName) const {
    // Returns null when no child action has that name.
    return findChild<QAction*>(AName);
}

void TBrowseForm::SetHtmlString(const QByteArray& AHtml) {
    FHtmlString = AHtml;
    // The view is reloaded at once, at the zoom already set.
    ApplyZoom();
}

void TBrowseForm::SetZoomFac(int APercent) {
    // ZoomIn from 380 asks for 418 and gets 400. At 400 a further ZoomIn clamps to 400, equals
    // FZoomFac and returns without reloading.
    const int zoom = std::clamp(APercent, 50, 400);
    if (zoom == FZoomFac)
        return;
    FZoomFac = zoom;
    ApplyZoom();
}

void TBrowseForm::ApplyZoom() {
    QScrollBar* bar = FBrowser->verticalScrollBar();
    // The scroll position is kept as a fraction because the range changes with the zoom. For
    // example, 300 of a range of 1200 gives 0.25, and after a reload with a range of 2400 the bar
    // goes to 600.
    const double where =
        bar->maximum() > 0 ? static_cast<double>(bar->value()) / bar->maximum() : 0;
    // setHtml builds a fresh document from the unscaled bytes, so the factor below always applies
    // to original sizes and zoom steps never compound.
    FBrowser->setHtml(QString::fromUtf8(FHtmlString));
    if (FZoomFac != 100) {
        // An optical zoom: every text and picture grows by the factor, the page flows again.
        QTextDocument* doc = FBrowser->document();
        const double factor = FZoomFac / 100.0;
        struct TPiece {
            int Pos;
            int Len;
            QTextCharFormat Format;
        };
        // The fragments are gathered first and changed afterwards, because setting character
        // formats while walking the blocks would alter the fragments being walked.
        std::vector<TPiece> pieces;
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                pieces.push_back(
                    {it.fragment().position(), it.fragment().length(), it.fragment().charFormat()});
        // Fragments without an explicit point size report 0 and grow from the document's default
        // font size instead.
        const double base = doc->defaultFont().pointSizeF();
        QTextCursor cursor(doc);
        // The edit block makes all format changes count as a single operation for undo and redo.
        cursor.beginEditBlock();
        for (TPiece& piece : pieces) {
            cursor.setPosition(piece.Pos);
            cursor.setPosition(piece.Pos + piece.Len, QTextCursor::KeepAnchor);
            if (piece.Format.isImageFormat()) {
                QTextImageFormat image = piece.Format.toImageFormat();
                const QImage picture =
                    doc->resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
                // A picture whose format gives no width or height takes that side from the loaded
                // image resource; a 200 by 100 image at 150% becomes 300 by 150.
                const double w = image.width() > 0 ? image.width() : picture.width();
                const double h = image.height() > 0 ? image.height() : picture.height();
                image.setWidth(w * factor);
                image.setHeight(h * factor);
                cursor.setCharFormat(image);
            } else {
                const double size =
                    piece.Format.fontPointSize() > 0 ? piece.Format.fontPointSize() : base;
                // For example, a 10 point text at 150% becomes 15 point.
                piece.Format.setFontPointSize(size * factor);
                cursor.setCharFormat(piece.Format);
            }
        }
        cursor.endEditBlock();
    }
    bar->setValue(static_cast<int>(where * bar->maximum()));
}

bool TBrowseForm::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // Ctrl plus wheel makes one zoom step per event, whatever the size of the delta. The event is
    // consumed even when the vertical delta is zero, so the view does not also scroll; without
    // Ctrl the wheel scrolls as usual.
    if (AWatched == FBrowser->viewport() && AEvent->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(AEvent);
        if (wheel->modifiers() & Qt::ControlModifier) {
            if (wheel->angleDelta().y() > 0)
                ZoomIn();
            else if (wheel->angleDelta().y() < 0)
                ZoomOut();
            return true;
        }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

void TBrowseForm::PrintPreview() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("BrowsePrintPreview"));
    dialog.setWindowTitle(QStringLiteral("Predogled izpisa"));
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* APrinter) { FBrowser->document()->print(APrinter); });
    Asker().ExecDialog(&dialog);
}

void TBrowseForm::SaveReport() {
    const TFileChoice choice = Asker().SaveFileDialog(
        this, {QStringLiteral("Shrani na datoteko"), QStringLiteral("Html File (*.html)|*.html"),
               QStringLiteral("html"), QStringLiteral("LUMOReport.html")});
    if (!choice.Accepted)
        return;
    const QString name = AddDefaultExt(choice.FileName, QStringLiteral(".html"));
    if (!ConfirmOverwrite(this, name))
        return;
    // The file receives the stored bytes unchanged; zooming alters only the view's document, never
    // FHtmlString.
    WriteFileAtomic(name, FHtmlString);
}

void TBrowseForm::CopyReport() {
    // The clipboard receives the HTML source as plain text, not as formatted rich text.
    QApplication::clipboard()->setText(QString::fromUtf8(FHtmlString));
}

} // namespace lumo::ui
