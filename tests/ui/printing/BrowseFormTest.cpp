/*
 * Checks the HTML report window: its zoom, which scales the document's font sizes in steps and
 * stays between 50 and 400 percent, and its saving, copying and print preview through the test
 * asker. Each test builds a TBrowseForm, loads the same UTF-8 HTML with SetHtmlString, and then
 * drives the form through its actions, its methods or events sent to the browser's viewport.
 */
#include "ui/printing/BrowseForm.h"

#include "TestAsker.h"
#include "base/Encoding.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QWheelEvent>

using namespace lumo;
using namespace lumo::ui;
using namespace lumo::ui::test;

namespace {

// The non-ASCII letters in the title and the bold text show whether the bytes are read as UTF-8
// and written back unchanged.
const QByteArray Html = QStringLiteral("<html><body style=\"font-size: 10pt\"><p>Poročilo "
                                       "<b>čšž</b></p></body></html>")
                            .toUtf8();

/// The point size of the first character of the document.
double FirstSize(TBrowseForm& AForm) {
    QTextCursor cursor(AForm.Browser()->document());
    // Selecting one character with KeepAnchor makes charFormat report the format of that first
    // character, not the format of the position before the cursor.
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    return cursor.charFormat().fontPointSize();
}

} // namespace

TEST(BrowseForm, ZoomStaysBetween50And400Percent) {
    TBrowseForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Poročilo"));
    form.SetHtmlString(Html);
    EXPECT_EQ(form.Browser()->toPlainText(), QStringLiteral("Poročilo čšž"));
    EXPECT_EQ(form.ZoomFac(), 100);
    EXPECT_DOUBLE_EQ(FirstSize(form), 10);

    struct TCase {
        const char* Action;
        int Expected;
    };
    // Zoom steps multiply. Zooming in from 100 gives 110 and then 121, zooming out gives 90 and
    // then 81, and reset returns to 100 from either side.
    const TCase cases[] = {{"ZoomInBtn", 110}, {"ZoomInBtn", 121}, {"ZoomResetBtn", 100},
                           {"ZoomOutBtn", 90}, {"ZoomOutBtn", 81}, {"ZoomResetBtn", 100}};
    for (const TCase& c : cases) {
        form.Action(QString::fromLatin1(c.Action))->trigger();
        EXPECT_EQ(form.ZoomFac(), c.Expected) << c.Action;
    }
    // Thirty steps of 10 percent pass 400 long before the end, so the result shows the upper
    // clamp. The 10-point font times 4 gives the 40 checked below.
    for (int i = 0; i < 30; ++i)
        form.ZoomIn();
    EXPECT_EQ(form.ZoomFac(), 400);
    EXPECT_DOUBLE_EQ(FirstSize(form), 40) << "the texts grow with the zoom";
    for (int i = 0; i < 30; ++i)
        form.ZoomOut();
    EXPECT_EQ(form.ZoomFac(), 50);
    EXPECT_DOUBLE_EQ(FirstSize(form), 5);
    EXPECT_EQ(form.Browser()->toPlainText(), QStringLiteral("Poročilo čšž"));

    // Ctrl with the wheel.
    QWidget* view = form.Browser()->viewport();
    // A vertical angle delta of 120 is one notch up. With Ctrl held, the view zooms from 50 to 55,
    // one in-step, instead of scrolling.
    QWheelEvent up(QPointF(5, 5), view->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &up);
    EXPECT_EQ(form.ZoomFac(), 55);
}

TEST(BrowseForm, SavesUtf8WithoutByteOrderMarkAndCopiesTheText) {
    TAskerScope asker;
    QTemporaryDir dir;
    TBrowseForm form;
    form.SetHtmlString(Html);
    // The chosen name has no extension and the filter index is 1. The file read below shows that
    // the form appends .html.
    asker->FileChoices.push_back({true, dir.filePath(QStringLiteral("porocilo")), 1});
    form.SaveReport();
    ASSERT_EQ(asker->FileDialogs.size(), 1);
    EXPECT_EQ(asker->FileDialogs[0].Title, QStringLiteral("Shrani na datoteko"));
    EXPECT_EQ(asker->FileDialogs[0].Filter, QStringLiteral("Html File (*.html)|*.html"));
    EXPECT_EQ(ReadFileBytes(dir.filePath(QStringLiteral("porocilo.html"))), Html);

    form.CopyReport();
    // The clipboard receives the HTML source as text, not just the plain text of the view.
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(Html));

    // Its own print preview is a modal dialog of the asker.
    asker->Dialogs.push_back([](QDialog*) { return false; });
    // The queued handler answers the preview dialog with false, so the call returns without a user
    // and only the dialog's name is recorded.
    form.PrintPreview();
    EXPECT_EQ(asker->DialogNames, QStringList{QStringLiteral("BrowsePrintPreview")});
}
