// Test main for the GUI tests: a QApplication on the offscreen platform unless one is chosen.
#include <gtest/gtest.h>

#include "model/LumoObject.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int result = 0;
    {
        QApplication app(argc, argv);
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
