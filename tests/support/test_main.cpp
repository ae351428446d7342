/*
 * Isolates the process before Google Test parses arguments and runs the tests.
 */
#include "tests/support/isolated_environment.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    quarn::test::isolateProcess();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
