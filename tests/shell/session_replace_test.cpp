#include "tests/shell/session_tabs_test.h"

#include "shell/active_session_widget.h"
#include "shell/session_tab_widget.h"

#include <QGridLayout>
#include <QTimer>

namespace quarn::test {
namespace {

using SessionReplaceTest = SessionTabsTest;

TEST_F(SessionReplaceTest, ANewSessionDeletesThePreviousTabsAndPagesAtOnce) {
    useTestPages();
    ActiveSessionWidget active(makers);
    active.slotActiveSessionAvailable();
    QPointer<SessionTabWidget> first = active.sessionTabWidget();
    QPointer<ActivityWidgetBase> firstPage = qobject_cast<ActivityWidgetBase*>(first->widget(1));

    active.removeSession();
    active.slotActiveSessionAvailable();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(firstPage.isNull());
    EXPECT_TRUE(videoPages.at(0).isNull());
    ASSERT_NE(active.sessionTabWidget(), nullptr);
    EXPECT_EQ(active.layout()->indexOf(active.sessionTabWidget()), 0);
    EXPECT_EQ(active.sessionTabWidget()->count(), 5);
}

// A new session chosen while the video loop runs keeps the old tabs alive until
// the loop, further down the stack, has returned into them.
TEST_F(SessionReplaceTest, TabsWhoseVideoLoopRunsAreDeletedOnlyAfterTheLoopReturns) {
    for (const bool closedFirst : {true, false}) {
        SCOPED_TRACE(closedFirst ? "closed first" : "replaced directly");
        videoPages.clear();
        useTestPages(/*loopingVideo=*/true);
        ActiveSessionWidget active(makers);
        active.slotActiveSessionAvailable();
        QPointer<SessionTabWidget> old = active.sessionTabWidget();

        bool oldAliveAfterReplace = false;
        bool oldHidden = false;
        bool oldOutOfLayout = false;
        QTimer::singleShot(0, [&] {
            if (closedFirst) active.removeSession();
            active.slotActiveSessionAvailable();
            oldAliveAfterReplace = !old.isNull();
            oldHidden = old && old->isHidden();
            oldOutOfLayout = old && active.layout()->indexOf(old) < 0;
        });
        old->setCurrentIndex(3);  // the loop runs in here until the replacement stops it

        EXPECT_TRUE(oldAliveAfterReplace);
        EXPECT_TRUE(oldHidden);
        EXPECT_TRUE(oldOutOfLayout);
        ASSERT_EQ(videoPages.size(), 2u);
        ASSERT_FALSE(videoPages[0].isNull());
        EXPECT_FALSE(videoPages[0]->loopTimedOut);
        EXPECT_NE(active.sessionTabWidget(), old.data());

        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(old.isNull());
        EXPECT_TRUE(videoPages[0].isNull());
        EXPECT_FALSE(videoPages[1].isNull());
        EXPECT_TRUE(sleeps.empty());  // closing the session does not wait for the loop
    }
}

}  // namespace
}  // namespace quarn::test
