#include "platform/gui/control_names.h"
#include "platform/gui/keyboard_walk.h"
#include "tests/support/isolated_environment.h"

#include <gtest/gtest.h>
#include <QApplication>

#include <clocale>

int main(int argc, char** argv) {
    quarn::test::isolateProcess();
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // numbers in files never follow the user's locale
    // The keyboard and the screen reader meet the widgets as in the program.
    quarn::platform::installKeyboardRules(app);
    quarn::platform::hearChoosersByTheirNames();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
