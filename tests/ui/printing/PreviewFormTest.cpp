/*
 * Drives the report preview window: its toolbar actions and page panel, the zoom box and the
 * wheel, printing through the print and page setup dialogs, saving in each file form, copying, and
 * showing the report as HTML. The fixture gives the form a recording test printer and keeps a raw
 * pointer to it after handing over ownership. It also adds two reports of 3 and 2 pages, so five
 * pages are numbered on after each other. Dialog results, file choices and message answers come
 * from entries each test queues in the asker beforehand, and the asker records what the form
 * showed, in the order it asked.
 */
#include "ui/printing/PreviewForm.h"

#include "TestAsker.h"
#include "TestPrinterDevice.h"
#include "base/Encoding.h"
#include "ui/printing/BrowseForm.h"
#include "ui/printing/PrintPreview.h"
#include "ui/printing/TextDimForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QProgressBar>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QWheelEvent>

using namespace lumo;
using namespace lumo::ui;
using namespace lumo::ui::test;

namespace {

class PreviewFormTest : public ::testing::Test {
protected:
    PreviewFormTest() {
        auto device = std::make_unique<TTestPrinterDevice>();
        // The raw pointer stays valid after the move because the form owns the device for as long
        // as form lives. The tests read the printed jobs through it.
        printer = device.get();
        form = std::make_unique<TPreviewForm>(std::move(device));
        preview()->AddReport(PagesReport(QStringLiteral("Prvo"), 3), true);
        // The third argument starts the second report's chapters at 4, so chapter numbers match
        // page numbers across the five pages.
        preview()->AddReport(PagesReport(QStringLiteral("Drugo"), 2, 4), true);
        // Called after the reports are added, so the page panel and the enabled actions already
        // reflect five pages before any test reads them.
        form->UpdateControls();
    }
    TPrintPreview* preview() const { return form->Previewer(); }
    QAction* action(const char* AName) const { return form->Action(QString::fromLatin1(AName)); }
    void Wheel(int ADelta, Qt::KeyboardModifiers AModifiers) {
        QWidget* view = preview()->viewport();
        // A vertical angle delta of 120 is one notch. The event is sent to the viewport rather
        // than to the preview widget itself.
        QWheelEvent event(QPointF(10, 10), view->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, ADelta), Qt::NoButton, AModifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    }
    TFileChoice Chosen(const QString& AName, int AFilter) const {
        // The choice counts as accepted and points into the fixture's temporary directory. AFilter
        // is the 1-based filter index, which SavesEveryForm maps to an extension.
        return TFileChoice{true, dir.filePath(AName), AFilter};
    }

    TAskerScope asker;
    QTemporaryDir dir;
    TTestPrinterDevice* printer;
    // Declared last, form is destroyed first, while asker and dir still exist.
    // HtmlGoesToTheBrowserWindowOrTheSystemsBrowser resets it early to check that its temporary
    // files go with it.
    std::unique_ptr<TPreviewForm> form;
};

} // namespace

TEST_F(PreviewFormTest, ToolBarFollowsThePageShown) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Predogled poročila"));
    EXPECT_EQ(form->PagePanel()->text(), QStringLiteral("Stran 1/5"));
    // On page 1 of 5 only going back is disabled. Printing is enabled because the fixture supplies
    // a printer device.
    EXPECT_FALSE(action("PrevBtn")->isEnabled());
    EXPECT_TRUE(action("NextBtn")->isEnabled());
    EXPECT_TRUE(action("PrintBtn")->isEnabled());
    EXPECT_TRUE(action("SaveBtn")->isEnabled());
    EXPECT_TRUE(action("CloseBtn")->isVisible());
    // Outside a print run, Close is visible and Abort is hidden.
    EXPECT_FALSE(action("AbortBtn")->isVisible());

    action("NextBtn")->trigger();
    EXPECT_EQ(preview()->PageNumber(), 2);
    EXPECT_EQ(form->PagePanel()->text(), QStringLiteral("Stran 2/5"));
    EXPECT_TRUE(action("PrevBtn")->isEnabled());

    // Page Down and Page Up; with Ctrl the last and the first page.
    QTest::keyClick(preview(), Qt::Key_PageDown);
    EXPECT_EQ(preview()->PageNumber(), 3);
    QTest::keyClick(preview(), Qt::Key_PageDown, Qt::ControlModifier);
    // Ctrl+Page Down jumps to the last page, 5, where Next becomes disabled.
    EXPECT_EQ(preview()->PageNumber(), 5);
    EXPECT_FALSE(action("NextBtn")->isEnabled());
    QTest::keyClick(preview(), Qt::Key_PageUp);
    EXPECT_EQ(preview()->PageNumber(), 4);
    QTest::keyClick(preview(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(preview()->PageNumber(), 1);
    // With Shift the numbering of the pages moves by one.
    QTest::keyClick(preview(), Qt::Key_PageDown, Qt::ShiftModifier);
    // Shift changes FirstPageNumber, the number printed on the first page, and not the page shown.
    EXPECT_EQ(preview()->FirstPageNumber(), 2);
    QTest::keyClick(preview(), Qt::Key_PageUp, Qt::ShiftModifier);
    EXPECT_EQ(preview()->FirstPageNumber(), 1);

    // Without a printer nothing can be printed.
    TPreviewForm bare(nullptr);
    bare.Previewer()->AddReport(PagesReport(QStringLiteral("a"), 1), true);
    bare.UpdateControls();
    // A form built with a null device keeps Print disabled, while saving still works from the
    // laid-out pages.
    EXPECT_FALSE(bare.Action(QStringLiteral("PrintBtn"))->isEnabled());
    EXPECT_TRUE(bare.Action(QStringLiteral("SaveBtn"))->isEnabled());
}

TEST_F(PreviewFormTest, ZoomBoxTakesEntriesAndTypedNumbers) {
    form->resize(800, 600);
    form->show();
    QComboBox* box = form->ZoomBox();
    // The box lists ten entries. Entry 7 is the fit-to-width text, which carries no percent of its
    // own.
    EXPECT_EQ(box->count(), 10);
    EXPECT_EQ(box->itemText(7), QStringLiteral("Po širini"));
    struct TCase {
        QString Text;
        int Percent; // 0: zoomed to fit the window
    };
    // Typed text is trimmed and may lack the percent sign. Text that is not a positive number
    // leaves the zoom as it was, so "abc" and "-5" keep the 90 from the case before.
    const TCase cases[] = {
        {QStringLiteral("200%"), 200},    {QStringLiteral("75%"), 75}, {QStringLiteral("130"), 130},
        {QStringLiteral(" 90 % "), 90},   {QStringLiteral("abc"), 90}, {QStringLiteral("-5"), 90},
        {QStringLiteral("Po širini"), 0},
    };
    for (const TCase& c : cases) {
        form->ApplyZoomText(c.Text);
        if (c.Percent > 0) {
            EXPECT_EQ(preview()->ZoomPercent(), c.Percent) << c.Text.toStdString();
        }
        // Whatever was entered, the box is rewritten as the percent actually set, so the
        // fit-to-width case also shows a number.
        EXPECT_EQ(box->currentText(), QStringLiteral("%1%").arg(preview()->ZoomPercent()))
            << "the box shows the zoom set";
    }
    // After the fit-to-width case, the page plus a shadow on each side and two border pixels must
    // fit the viewport, with at most 40 pixels left unused.
    const int width = preview()->ZoomedExtent(dirH) + 2 * preview()->ShadowOffset() + 2;
    EXPECT_LE(width, preview()->viewport()->width() + 1);
    EXPECT_GE(width, preview()->viewport()->width() - 40);

    // Typed text counts when the box loses the focus.
    box->lineEdit()->setText(QStringLiteral("60"));
    // Emitting editingFinished directly has the same effect as leaving the edited box.
    Q_EMIT box->lineEdit()->editingFinished();
    EXPECT_EQ(preview()->ZoomPercent(), 60);
    // A list entry counts when chosen.
    Q_EMIT box->textActivated(QStringLiteral("150%"));
    EXPECT_EQ(preview()->ZoomPercent(), 150);
}

TEST_F(PreviewFormTest, WheelZoomsWithCtrlAndScrollsWithout) {
    form->resize(800, 600);
    form->show();
    form->ApplyZoomText(QStringLiteral("100"));
    Wheel(120, Qt::ControlModifier);
    // Ctrl+wheel multiplies by 1.1 up and by 0.9 down. So 100 gives 110, and 110 going down gives
    // 99, not 100, because the two steps are not inverses.
    EXPECT_EQ(preview()->ZoomPercent(), 110);
    Wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(preview()->ZoomPercent(), 99);
    EXPECT_EQ(form->ZoomBox()->currentText(), QStringLiteral("99%"));

    QScrollBar* bar = preview()->verticalScrollBar();
    // Scrolling can only be measured if the page is taller than the view by more than the 32
    // pixels the steps below reach.
    ASSERT_GT(bar->maximum(), 40) << "the page is higher than the view";
    bar->setValue(0);
    Wheel(-120, Qt::NoModifier); // two steps of 16 pixels
    EXPECT_EQ(bar->value(), 32);
    // Half a notch, 60, is one 16-pixel step back up to 16. A delta of 30 makes no step at all, so
    // the value stays.
    Wheel(60, Qt::NoModifier);
    EXPECT_EQ(bar->value(), 16);
    Wheel(30, Qt::NoModifier); // less than a step
    EXPECT_EQ(bar->value(), 16);
    // The Down key scrolls by the same 16 pixels as one wheel step.
    QTest::keyClick(preview(), Qt::Key_Down);
    EXPECT_EQ(bar->value(), 32);
}

TEST_F(PreviewFormTest, PrintDialogChoosesRangeCopiesAndCollation) {
    // The dialog arrives set up for pages 1 to 5. Choosing pages 2 to 3 with two uncollated copies
    // prints each page twice in a row: 2, 2, 3, 3.
    asker->Dialogs.push_back([](QDialog* ADialog) {
        auto* dialog = qobject_cast<QPrintDialog*>(ADialog);
        EXPECT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->minPage(), 1);
        EXPECT_EQ(dialog->maxPage(), 5);
        dialog->setPrintRange(QAbstractPrintDialog::PageRange);
        dialog->setFromTo(2, 3);
        dialog->printer()->setCopyCount(2);
        dialog->printer()->setCollateCopies(false);
        return true;
    });
    form->PrintClick();
    EXPECT_EQ(asker->DialogNames, QStringList{QStringLiteral("PrintDialog")});
    EXPECT_EQ(printer->PrintedNumbers(), (std::vector<int>{2, 2, 3, 3}));
    // A run that finishes normally shows no message box.
    EXPECT_TRUE(asker->Boxes.isEmpty());

    // The current page; the run aborted from its progress.
    printer->Jobs.clear();
    preview()->SetPageNumber(4);
    asker->Dialogs.push_back([](QDialog* ADialog) {
        auto* dialog = static_cast<QPrintDialog*>(ADialog);
        dialog->setPrintRange(QAbstractPrintDialog::CurrentPage);
        dialog->printer()->setCopyCount(3);
        dialog->printer()->setCollateCopies(true);
        return true;
    });
    // Aborting when the second printed page ends stops a collated three-copy run of page 4 after
    // two copies, and the form reports the abort.
    preview()->SetOnEndPage([this](int AItem, int, int, int) {
        if (AItem == 2)
            preview()->Abort();
    });
    form->PrintClick();
    EXPECT_EQ(printer->PrintedNumbers(), (std::vector<int>{4, 4}));
    EXPECT_EQ(asker->Texts(), QStringList{QStringLiteral("Printing aborted.")});
    // After the abort, the toolbar is back in its idle state.
    EXPECT_TRUE(action("CloseBtn")->isVisible());
    EXPECT_TRUE(action("PrintBtn")->isEnabled());

    // Cancelled: nothing printed.
    printer->Jobs.clear();
    // No dialog answer is queued this time, so the print dialog is not accepted and no job starts.
    form->PrintClick();
    EXPECT_TRUE(printer->Jobs.empty());
}

TEST_F(PreviewFormTest, EscapeStopsAPrintRun) {
    // The key waits in the queue; the run lets it through when the first page begins, which is
    // then left blank and the job thrown away.
    QCoreApplication::postEvent(preview(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    asker->Dialogs.push_back([](QDialog*) { return true; }); // all pages, one copy
    form->PrintClick();
    // The recording printer lists a page left blank as -1.
    EXPECT_EQ(printer->PrintedNumbers(), (std::vector<int>{-1}));
    ASSERT_EQ(printer->Jobs.size(), 1u);
    EXPECT_TRUE(printer->Jobs[0].Aborted);
    EXPECT_EQ(asker->Texts(), QStringList{QStringLiteral("Printing aborted.")});
    // The Escape is used up by the print run and must not act on the window as a close request.
    EXPECT_TRUE(form->isHidden() || form->result() == 0) << "Escape did not close the window";
    // The progress bar is hidden again once the run ends, even when it was aborted.
    EXPECT_FALSE(form->ProgressBar()->isVisible());

    // The next report is laid out whole.
    preview()->ClearReports();
    preview()->AddReport(PagesReport(QStringLiteral("Novo"), 2), true);
    // The abort state of the run must not carry over into laying out the next report, so both of
    // its pages appear.
    EXPECT_EQ(preview()->PageCount(), 2);
}

TEST_F(PreviewFormTest, PageSetupTurnsTheReportsAndTakesTheMargins) {
    const int portraitPages = preview()->PageCount();
    asker->Dialogs.push_back([](QDialog* ADialog) {
        auto* dialog = qobject_cast<QPageSetupDialog*>(ADialog);
        EXPECT_NE(dialog, nullptr);
        // The dialog's printer starts with the previewer's margins, 20 mm left and 15 mm top.
        const QMarginsF shown = dialog->printer()->pageLayout().margins(QPageLayout::Millimeter);
        EXPECT_NEAR(shown.left(), 20, 0.01) << "the previewer's margins";
        EXPECT_NEAR(shown.top(), 15, 0.01);
        dialog->printer()->setPageOrientation(QPageLayout::Landscape);
        // QMarginsF takes left, top, right and bottom in that order, so the left margin becomes 30
        // and the bottom 15.
        dialog->printer()->setPageMargins(QMarginsF(30, 25, 20, 15), QPageLayout::Millimeter);
        return true;
    });
    form->PageSetupClick();
    // Both reports are laid out again in landscape, and the first page becomes wider than it is
    // high.
    EXPECT_EQ(preview()->Report(0)->Orientation(), poLandscape);
    EXPECT_EQ(preview()->Report(1)->Orientation(), poLandscape);
    EXPECT_EQ(preview()->PageCount(), portraitPages);
    const QRect page = preview()->Page(1)->boundingRect();
    EXPECT_GT(page.width(), page.height());
    EXPECT_NEAR(preview()->Margins().Left.Distance, 30, 0.01);
    EXPECT_EQ(preview()->Margins().Left.DistUnit, uMM);
    EXPECT_NEAR(preview()->Margins().Bottom.Distance, 15, 0.01);
}

TEST_F(PreviewFormTest, SavesEveryForm) {
    struct TCase {
        QString Name;
        int Filter;
        QByteArray Start; // the file's first bytes
    };
    // Filters are numbered from 1 in dialog order: text, tab data, HTML, SVG, PNG, BMP and PDF. A
    // name without a dot gets its filter's extension. The HTML starts with the UTF-8 byte order
    // mark, unlike the save from the browser window.
    const TCase cases[] = {
        {QStringLiteral("r.txt"), 1, QByteArray("LUMO")},
        {QStringLiteral("r.tab"), 2, QByteArray("LUMO")},
        {QStringLiteral("r"), 3, QByteArray("\xEF\xBB\xBF<!DOCTYPE html")},
        {QStringLiteral("r.svg"), 4, QByteArray("<?xml")},
        {QStringLiteral("r"), 5, QByteArray("\x89PNG")},
        {QStringLiteral("r.bmp"), 6, QByteArray("BM")},
        {QStringLiteral("r"), 7, QByteArray("%PDF")},
    };
    const char* const extensions[] = {".txt", ".tab", ".html", ".svg", ".png", ".bmp", ".pdf"};
    for (const TCase& c : cases) {
        asker->FileChoices.push_back(Chosen(c.Name, c.Filter));
        // Only the text form asks for page dimensions, so only that case queues a handler, which
        // sets 50 by 30 and accepts.
        if (c.Filter == 1)
            asker->Dialogs.push_back([](QDialog* ADialog) {
                auto* dim = static_cast<TTextDimForm*>(ADialog);
                dim->EditWidth()->setValue(50);
                dim->EditHeight()->setValue(30);
                dim->accept();
                return true;
            });
        form->SaveClick();
        const QString saved = c.Name.contains(QChar('.'))
                                  ? dir.filePath(c.Name)
                                  : dir.filePath(c.Name + extensions[c.Filter - 1]);
        ASSERT_TRUE(QFile::exists(saved)) << saved.toStdString();
        EXPECT_TRUE(ReadFileBytes(saved).startsWith(c.Start)) << saved.toStdString();
        // Removing the file keeps the next case from meeting an existing file and the overwrite
        // question.
        QFile::remove(saved);
    }
    EXPECT_EQ(asker->FileDialogs[0].Title, QStringLiteral("Shrani na datoteko"));
    EXPECT_TRUE(asker->FileDialogs[0].Filter.startsWith(
        QStringLiteral("Text File (*.txt)|*.txt|Tab-delimited File (*.tab)|*.tab|")));
    EXPECT_EQ(asker->DialogNames, QStringList{QStringLiteral("TextDimForm")})
        << "only text asks for the dimensions";
    // The accepted values stay in the dimensions form for later saves.
    EXPECT_EQ(form->TextDimForm()->TextWidth(), 50);
    EXPECT_EQ(form->TextDimForm()->TextHeight(), 30);

    // An existing file is overwritten only on Yes.
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    // This creates an empty existing file. After the answer No it must still be empty.
    QFile(pdf).open(QIODevice::WriteOnly);
    asker->FileChoices.push_back(Chosen(QStringLiteral("r.pdf"), 7));
    asker->Answers.push_back(ansNo);
    form->SaveClick();
    EXPECT_EQ(ReadFileBytes(pdf), QByteArray());
    // The last message shown is the overwrite question.
    EXPECT_TRUE(asker->Texts().last().contains(QStringLiteral("že obstaja")));
    asker->FileChoices.push_back(Chosen(QStringLiteral("r.pdf"), 7));
    asker->Answers.push_back(ansYes);
    form->SaveClick();
    EXPECT_TRUE(ReadFileBytes(pdf).startsWith("%PDF"));
}

TEST_F(PreviewFormTest, TextDimensionsStayUntilConfirmed) {
    TTextDimForm* dim = form->TextDimForm();
    EXPECT_EQ(dim->windowTitle(), QStringLiteral("Text Dimensions"));
    // The defaults are 80 columns wide and a height of 0, which means no page height.
    EXPECT_EQ(dim->TextWidth(), 80);
    EXPECT_EQ(dim->TextHeight(), 0);
    dim->EditWidth()->setValue(100);
    // Rejecting drops the edit and resets the spin box to the confirmed width.
    dim->reject();
    EXPECT_EQ(dim->TextWidth(), 80);
    EXPECT_EQ(dim->EditWidth()->value(), 80);

    // Tab data takes the dimensions as they stand: 80 wide, one page.
    asker->FileChoices.push_back(Chosen(QStringLiteral("r.tab"), 2));
    // Tab data saves without asking for dimensions. With no page height, the five pages give three
    // form feeds: two inside the first report and one inside the second, none between the reports.
    form->SaveClick();
    EXPECT_TRUE(asker->DialogNames.isEmpty());
    EXPECT_EQ(ReadFileBytes(dir.filePath(QStringLiteral("r.tab"))).count('\f'), 3);
}

TEST_F(PreviewFormTest, CopyPutsThePageAsSvgAndImage) {
    form->CopyClick();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // The clipboard holds the current page twice, as SVG markup and as an image the size of the
    // zoomed page.
    EXPECT_TRUE(data->data(QStringLiteral("image/svg+xml")).contains("<svg"));
    const QImage image = qvariant_cast<QImage>(data->imageData());
    EXPECT_EQ(image.width(), preview()->ZoomedExtent(dirH));
    EXPECT_EQ(image.height(), preview()->ZoomedExtent(dirV));
}

TEST_F(PreviewFormTest, HtmlGoesToTheBrowserWindowOrTheSystemsBrowser) {
    // The HTML is checked inside the handler because the window empties it once it closes. It
    // holds the title and all five chapters.
    asker->Dialogs.push_back([](QDialog* ADialog) {
        auto* browse = static_cast<TBrowseForm*>(ADialog);
        const QString html = QString::fromUtf8(browse->HtmlString());
        EXPECT_TRUE(html.contains(QStringLiteral("<title>Poročilo LUMO</title>")));
        EXPECT_TRUE(html.contains(QStringLiteral("Poglavje 5")));
        EXPECT_TRUE(browse->Browser()->toPlainText().contains(QStringLiteral("Poglavje 1")));
        return true;
    });
    form->ShowAsHtml();
    EXPECT_EQ(asker->DialogNames, QStringList{QStringLiteral("BrowseForm")});
    EXPECT_TRUE(form->BrowseForm()->HtmlString().isEmpty()) << "emptied afterwards";

    // With the default browser chosen, the HTML goes to a temporary LUMO*.html file that the asker
    // opens as a URL. The form lists that file in TempFiles.
    form->SetDefBrowser(true);
    form->ShowAsHtml();
    ASSERT_EQ(asker->Urls.size(), 1);
    const QString file = asker->Urls[0].toLocalFile();
    EXPECT_TRUE(file.endsWith(QStringLiteral(".html")));
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("LUMO")));
    EXPECT_TRUE(ReadFileBytes(file).contains("Poglavje 3"));
    EXPECT_EQ(form->TempFiles(), QStringList{file});

    // The browser does not start: the error names the file, which stays listed.
    asker->UrlOpens = false;
    // The file is written and listed even when the browser fails to open it, so the failed case
    // still leaves it for cleanup.
    form->ShowAsHtml();
    ASSERT_EQ(form->TempFiles().size(), 2);
    EXPECT_EQ(asker->Texts(),
              QStringList{QStringLiteral("Ne morem odpreti \"%1\" s standardnim brskalnikom")
                              .arg(QDir::toNativeSeparators(form->TempFiles()[1]))});

    // The temporary files go with the window (at the end of the program).
    const QStringList temps = form->TempFiles();
    // Destroying the form deletes every listed temporary file.
    form.reset();
    for (const QString& name : temps)
        EXPECT_FALSE(QFile::exists(name)) << name.toStdString();
}

TEST_F(PreviewFormTest, ShowReportOpensThePagesOrTheHtml) {
    // ShowReport runs the form itself as a maximized modal dialog. With RptHtml set, it opens the
    // browser window instead.
    asker->Dialogs.push_back([this](QDialog* ADialog) {
        EXPECT_EQ(ADialog, form.get());
        EXPECT_TRUE(ADialog->windowState() & Qt::WindowMaximized);
        return true;
    });
    form->ShowReport();
    form->SetRptHtml(true);
    asker->Dialogs.push_back([](QDialog*) { return true; });
    form->ShowReport();
    EXPECT_EQ(asker->DialogNames,
              (QStringList{QStringLiteral("PreviewForm"), QStringLiteral("BrowseForm")}));
}

TEST_F(PreviewFormTest, FirstShowingZoomsToThePageWidth) {
    form->resize(900, 700);
    form->show();
    // Processing events lets the first showing apply its fit-to-width zoom before the sizes are
    // read.
    QApplication::processEvents();
    const int width = preview()->ZoomedExtent(dirH) + 2 * preview()->ShadowOffset() + 2;
    EXPECT_LE(width, preview()->viewport()->width() + 1);
    EXPECT_GE(width, preview()->viewport()->width() - 40);
    EXPECT_EQ(form->ZoomBox()->currentText(), QStringLiteral("%1%").arg(preview()->ZoomPercent()));
    // When LUMO_SCREENSHOT_DIR is set, an image of the window is saved there as preview.png.
    if (qEnvironmentVariableIsSet("LUMO_SCREENSHOT_DIR"))
        form->grab().save(QDir(qEnvironmentVariable("LUMO_SCREENSHOT_DIR"))
                              .filePath(QStringLiteral("preview.png")));
}
