#pragma once
// Helpers of the XML tests: a fixture that keeps the process-wide XML state as every test found it.

#include "support/Messages.h"
#include "xml/XmlGlobals.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace lumo::test {

/// Restores XmlHeader and XmlUtf8 after each test.
class XmlStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        FHeader = XmlHeader;
        FUtf8 = XmlUtf8;
        XmlHeader = XmlHeaderUtf8;
        XmlUtf8 = true;
    }
    void TearDown() override {
        XmlHeader = FHeader;
        XmlUtf8 = FUtf8;
    }

private:
    QString FHeader;
    bool FUtf8 = true;
};

} // namespace lumo::test
