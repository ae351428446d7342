/*
 * Tests claimSingleInstance with a SingleInstanceLock. SetUp replaces message boxes with an
 * answerer that records "title|text", checks that the box offers only Ok, and answers Ok; TearDown
 * removes the answerer. The first claim succeeds silently and creates QUARNAPP.lock in the data
 * folder. A second claim while the first lock is held fails, shows one box and creates no log.
 */
#include "core/app/start_up.h"

#include "platform/gui/message_box.h"
#include "platform/single_instance.h"
#include "tests/support/isolated_environment.h"

#include <gtest/gtest.h>
#include <QDir>

namespace {

class StartUpTest : public quarn::test::IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        appData = QString::fromStdString(dataHome().string()) + "/Morvane/Quarn/";
        quarn::platform::setMessageBoxAnswerer([this](const QString& title, const QString& text, auto buttons) {
            shown.append(title + "|" + text);
            // A box with any other buttons fails the test.
            EXPECT_EQ(buttons, QMessageBox::Ok);
            return int(QMessageBox::Ok);
        });
    }
    void TearDown() override {
        quarn::platform::setMessageBoxAnswerer({});
        IsolatedTest::TearDown();
    }
    QString appData;
    QStringList shown;
};

TEST_F(StartUpTest, FirstInstanceTakesTheLockSilently) {
    quarn::platform::SingleInstanceLock lock;
    EXPECT_TRUE(quarn::claimSingleInstance(lock));
    EXPECT_TRUE(lock.isHeld());
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(appData + "QUARNAPP.lock"));
}

TEST_F(StartUpTest, SecondInstanceIsToldAndTouchesNoLog) {
    quarn::platform::SingleInstanceLock running;
    ASSERT_TRUE(quarn::claimSingleInstance(running));

    quarn::platform::SingleInstanceLock second;
    EXPECT_FALSE(quarn::claimSingleInstance(second));
    // The title is empty, so the recorded entry starts with the separator.
    EXPECT_EQ(shown, QStringList({"|Quarn is already running."}));
    EXPECT_TRUE(QDir(appData).entryList({"log*.txt"}, QDir::Files).isEmpty());
}

}  // namespace
