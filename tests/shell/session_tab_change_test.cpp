#include "tests/shell/session_tabs_test.h"

#include "shell/active_session_widget.h"
#include "shell/session_tab_widget.h"

#include <QTimer>

namespace quarn::test {
namespace {

using TabChangeTest = SessionTabsTest;

TEST_F(TabChangeTest, VideoLoopRunsOnlyInItsTabAndLeavingNeverSleeps) {
    useTestPages();
    ActiveSessionWidget active(makers);
    active.slotActiveSessionAvailable();
    SessionTabWidget* tabs = active.sessionTabWidget();
    TestVideoPage* video = videoPages.at(0);
    TestReportPage* report = reportPages.at(0);
    ASSERT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(video->stopCalls, 0);  // the first tab is current without a tab change

    const struct {
        int tab;
        int loops;  // mainLoop calls so far
        int refreshes;
    } steps[] = {
        {1, 0, 0},  // leaving asks the loop to stop
        {4, 0, 1},  // the report rereads
        {3, 1, 1},  // entering the video tab runs the loop, which clears the stop
        {0, 1, 1},  // leaving it asks for a new stop
        {4, 1, 2},  // the report rereads each time it is entered
        {2, 1, 2}, {4, 1, 3},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.tab);
        tabs->setCurrentIndex(step.tab);
        EXPECT_TRUE(sleeps.empty()) << "the interface thread slept";
        EXPECT_EQ(video->mainLoopCalls, step.loops);
        EXPECT_EQ(report->refreshCalls, step.refreshes);
    }
}

TEST_F(TabChangeTest, LeavingTheVideoTabFromInsideItsLoopEndsTheLoop) {
    useTestPages(/*loopingVideo=*/true);
    ActiveSessionWidget active(makers);
    active.slotActiveSessionAvailable();
    SessionTabWidget* tabs = active.sessionTabWidget();
    TestVideoPage* video = videoPages.at(0);

    bool loopWasRunning = false;
    QTimer::singleShot(0, [&] {
        loopWasRunning = tabs->pageLoopRunning();
        tabs->setCurrentIndex(4);
    });
    tabs->setCurrentIndex(3);  // returns once the loop has ended

    EXPECT_TRUE(loopWasRunning);
    EXPECT_FALSE(tabs->pageLoopRunning());
    EXPECT_FALSE(video->loopTimedOut);
    EXPECT_EQ(tabs->currentIndex(), 4);
    EXPECT_EQ(reportPages.at(0)->refreshCalls, 1);
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(TabChangeTest, ClosingTheSessionStopsTheLoopWithoutSleeping) {
    useTestPages();
    ActiveSessionWidget active(makers);
    active.removeSession();  // no session tabs yet: nothing to close
    EXPECT_TRUE(sleeps.empty());

    active.slotActiveSessionAvailable();
    SessionTabWidget* tabs = active.sessionTabWidget();
    tabs->setCurrentIndex(1);  // requests a stop: the close finds it pending
    sleeps.clear();
    active.removeSession();
    EXPECT_EQ(videoPages.at(0)->stopCalls, 2);
    EXPECT_TRUE(sleeps.empty());

    SessionTabWidget withoutPages(makers);
    withoutPages.slotHandleTabChange(0);  // ignored while there are no pages
    withoutPages.removeSession();
    EXPECT_TRUE(sleeps.empty());
}

}  // namespace
}  // namespace quarn::test
