// Test main for the core tests: runs the tests, then requires that every model object is gone.
#include <gtest/gtest.h>

#include "model/LumoObject.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    const int pending = lumo::ObjectRegistry().Count();
    if (pending != 0) {
        std::fprintf(stderr, "%d pending objects upon exit\n", pending);
        return 1;
    }
    return result;
}
