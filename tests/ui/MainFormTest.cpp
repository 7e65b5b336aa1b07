/*
 * Shows the main form and, once it is exposed, checks its title, that the MDI area is the central
 * widget, and that the area starts with no sub-windows.
 */
#include "ui/FMain.h"

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QTest>

using lumo::ui::TMainForm;

TEST(MainForm, ShowsTitledFrameWithEmptyDocumentArea) {
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("LUMO"));
    ASSERT_NE(form.MdiArea(), nullptr);
    EXPECT_EQ(form.centralWidget(), form.MdiArea());
    EXPECT_TRUE(form.MdiArea()->subWindowList().isEmpty());
}
