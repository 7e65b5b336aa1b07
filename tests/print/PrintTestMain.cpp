// Test main for the painting tests: a QGuiApplication (fonts need one) on the offscreen platform
// unless one is chosen; every model object must be gone at the end.
#include <gtest/gtest.h>

#include "model/LumoObject.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int result = 0;
    {
        QGuiApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    const int pending = lumo::ObjectRegistry().Count();
    if (pending != 0) {
        std::fprintf(stderr, "%d pending objects upon exit\n", pending);
        return 1;
    }
    return result;
}
