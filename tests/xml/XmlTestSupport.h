#pragma once
// Helpers of the XML tests: messages of expected errors, and a fixture
// that keeps the process-wide XML state as every test found it.

#include "xml/XmlGlobals.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace lumo::test {

/// The message of the E raised by AAction, or a marker text when nothing (or another error) is
/// raised, so that a failing comparison shows what happened.
template <class E, class F> QString MessageOf(F&& AAction) {
    try {
        AAction();
    } catch (const E& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QStringLiteral("<other exception: %1>").arg(QString::fromUtf8(e.what()));
    }
    return QStringLiteral("<no exception>");
}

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
