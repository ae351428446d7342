/*
 * Tests chooseLogFile, which picks the next log<N>.txt in a folder and deletes the file after it,
 * so a gap always marks where the next run begins. start() imitates a run by opening the chosen
 * file for append, so that file exists for the next choice.
 */
#include "core/app/log_ring.h"

#include "tests/support/isolated_environment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

namespace {

class LogRingTest : public quarn::test::IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        folder = QString::fromStdString(scratch().string()) + "/";
    }
    void touch(int index) {
        QFile f(folder + QString("log%1.txt").arg(index));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList logs() const { return QDir(folder).entryList({"log*.txt"}, QDir::Files, QDir::Name); }
    QString start() {
        const QString chosen = quarn::chooseLogFile(folder);
        QFile f(chosen);  // the run writes to its log
        EXPECT_TRUE(f.open(QIODevice::Append));
        return QFileInfo(chosen).fileName();
    }
    QString folder;
};

TEST_F(LogRingTest, SevenStartsCycleThroughFiveFilesWithOneAlwaysMissing) {
    const QStringList expected = {"log0.txt", "log1.txt", "log2.txt", "log3.txt", "log4.txt", "log0.txt", "log1.txt"};
    for (int run = 0; run < 7; ++run) {
        EXPECT_EQ(start(), expected[run]) << "start " << run;
        // At most four files exist after each start because the chosen one is created and the next
        // in the ring is deleted.
        EXPECT_LE(logs().size(), 4) << "start " << run;
    }
    // After the seventh start log1.txt is current and log2.txt was deleted.
    EXPECT_EQ(logs(), QStringList({"log0.txt", "log1.txt", "log3.txt", "log4.txt"}));
}

TEST_F(LogRingTest, AllFiveFilesPresentStartsOverAtLogZero) {
    for (int i = 0; i < 5; ++i) touch(i);
    // With no gap in the ring, the choice wraps to log0 and deletes log1. log4 is left in place.
    EXPECT_EQ(start(), "log0.txt");
    EXPECT_FALSE(QFile::exists(folder + "log1.txt"));
    EXPECT_TRUE(QFile::exists(folder + "log4.txt"));
}

TEST_F(LogRingTest, OutsideLogFiveMovesTheRingPastIt) {
    for (int i = 0; i < 6; ++i) touch(i);
    touch(7);
    // Because log5 exists, the ring runs past five: log6 is chosen and log7 is deleted, leaving
    // log0 through log6.
    EXPECT_EQ(start(), "log6.txt");
    EXPECT_FALSE(QFile::exists(folder + "log7.txt"));
    EXPECT_EQ(logs().size(), 7);
}

}  // namespace
