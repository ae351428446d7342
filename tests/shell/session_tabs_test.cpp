/*
 * Tests the session tabs through ActiveSessionWidget: which pages report unsaved work, how a
 * capturing page locks the other tabs and what tool tips and screen readers then show, and which
 * pages receive a profile change. The three aliases of SessionTabsTest only name these groups.
 * Tests that call useTestPages get pages that record calls; the others run with the fixture's
 * default makers.
 */
#include "tests/shell/session_tabs_test.h"

#include "shell/active_session_widget.h"
#include "shell/session_tab_widget.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTabBar>

namespace quarn::test {
namespace {

using UnsavedActivitiesTest = SessionTabsTest;
using TabLockTest = SessionTabsTest;
using ProfileChangeTest = SessionTabsTest;

// The tab's page as an activity page, or null when the widget is not one.
ActivityWidgetBase* page(SessionTabWidget* tabs, int index) {
    return qobject_cast<ActivityWidgetBase*>(tabs->widget(index));
}

// Titles come in tab order whatever order the pages were marked in: marking 3 then 1 yields Kro,
// then Video. The report page's title is empty, so it adds an empty entry; the result is true
// exactly when the list is not empty.
TEST_F(UnsavedActivitiesTest, ListsTheTitlesOfDirtyPagesInTabOrder) {
    const struct {
        std::vector<int> dirtyTabs;
        QStringList titles;
    } cases[] = {
        {{}, {}},
        {{3, 1}, {"Kro Activity", "Video Activity"}},
        {{0, 1, 2, 3, 4}, {"Assessment Activity", "Kro Activity", "3D Pose Activity", "Video Activity", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.titles.join(", ").toStdString());
        ActiveSessionWidget active(makers);
        active.slotActiveSessionAvailable();
        SessionTabWidget* tabs = active.sessionTabWidget();
        for (int index : c.dirtyTabs) page(tabs, index)->dirtyBit = true;

        QStringList titles;
        EXPECT_EQ(active.unsavedActivities(titles), !c.titles.isEmpty());
        EXPECT_EQ(titles, c.titles);
    }
}

TEST_F(UnsavedActivitiesTest, NothingIsUnsavedAfterTheSessionIsClosedOrBeforeOneExists) {
    ActiveSessionWidget active(makers);
    // The list is replaced, not appended to: the leftover entry must be gone even when nothing is
    // unsaved.
    QStringList titles{"left over"};
    EXPECT_FALSE(active.unsavedActivities(titles));
    EXPECT_TRUE(titles.isEmpty());

    active.slotActiveSessionAvailable();
    page(active.sessionTabWidget(), 2)->dirtyBit = true;
    // Removing the session takes the dirty page away with its tabs, so nothing is reported
    // afterwards.
    active.removeSession();
    titles = QStringList{"left over"};
    EXPECT_FALSE(active.unsavedActivities(titles));
    EXPECT_TRUE(titles.isEmpty());
}

TEST_F(TabLockTest, ACapturingPageLocksEveryOtherTabUntilItStops) {
    ActiveSessionWidget active(makers);  // the stand-in pages, as the program has them today
    QSignalSpy disabled(&active, &ActiveSessionWidget::signalDisableNonSessionTabs);
    QSignalSpy enabled(&active, &ActiveSessionWidget::signalEnableNonSessionTabs);
    active.slotActiveSessionAvailable();
    SessionTabWidget* tabs = active.sessionTabWidget();
    EXPECT_EQ(enabled.count(), 1);  // building the tabs unlocks the main tabs

    const QStringList enabledTips{"Assessment", "Kro", "Pose Capture", "Video", ""};
    const QStringList tabNames{"Assessment", "Kro", "Pose Capture", "Video", "Report"};
    const QString lockedTip = "Please stop the active operation before changing tabs";
    for (const int capturingTab : {1, 2, 3}) {
        SCOPED_TRACE(capturingTab);
        // Each capturing tab is made current first and the spies cleared, so the counts belong to
        // this round only.
        tabs->setCurrentIndex(capturingTab);
        disabled.clear();
        enabled.clear();
        auto* capturing = qobject_cast<ActivityCapturePage*>(tabs->widget(capturingTab));
        ASSERT_NE(capturing, nullptr);
        emit capturing->signalCaptureActive();
        EXPECT_EQ(disabled.count(), 1);
        // Locking keeps the capturing tab current; only the other tabs are disabled.
        EXPECT_EQ(tabs->currentIndex(), capturingTab);
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(tabs->tabBar());
        ASSERT_NE(bar, nullptr);
        for (int index = 0; index < tabs->count(); ++index) {
            EXPECT_EQ(tabs->isTabEnabled(index), index == capturingTab) << index;
            EXPECT_EQ(tabs->tabToolTip(index), index == capturingTab ? enabledTips[index] : lockedTip) << index;
            // A screen reader hears a locked tab as unavailable, and why.
            EXPECT_EQ(bar->child(index)->text(QAccessible::Name),
                      tabNames[index] + (index == capturingTab ? "" : " (unavailable)"))
                << index;
            // The locked tip reaches the accessible description of each locked tab only.
            EXPECT_EQ(bar->child(index)->text(QAccessible::Description).contains(lockedTip), index != capturingTab)
                << index;
        }

        emit capturing->signalCaptureInactive();
        // Ending the capture emits the unlock signal once and restores every tab's tool tip and
        // name.
        EXPECT_EQ(enabled.count(), 1);
        for (int index = 0; index < tabs->count(); ++index) {
            EXPECT_TRUE(tabs->isTabEnabled(index)) << index;
            EXPECT_FALSE(bar->child(index)->text(QAccessible::Name).contains("unavailable")) << index;
            EXPECT_EQ(tabs->tabToolTip(index), enabledTips[index]) << index;
        }
    }
}

TEST_F(TabLockTest, ScreenReadersReadEveryTabsName) {
    ActiveSessionWidget active(makers);
    active.slotActiveSessionAvailable();
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(active.sessionTabWidget()->tabBar());
    ASSERT_NE(bar, nullptr);
    QStringList names;
    for (int i = 0; i < active.sessionTabWidget()->count(); ++i) names << bar->child(i)->text(QAccessible::Name);
    // The accessible names are the tab labels, even for Report, whose tool tip is empty.
    EXPECT_EQ(names, (QStringList{"Assessment", "Kro", "Pose Capture", "Video", "Report"}));
}

TEST_F(ProfileChangeTest, ReachesTheKroAndPosePagesAndOnlyTheLegacyAssessmentPage) {
    useTestPages();
    for (const bool legacy : {true, false}) {
        SCOPED_TRACE(legacy);
        fitter.tarvelFitter = !legacy;
        ActiveSessionWidget active(makers);
        active.slotActiveSessionAvailable();
        SessionTabWidget* tabs = active.sessionTabWidget();
        emit active.signalProfileChanged();

        // Kro and Pose always get the change, the assessment page only when it is the legacy one,
        // which a fitter without tarvelFitter and no assessment file gets, and video and report
        // never. For legacy this is {1, 1, 1, 0, 0}.
        const std::vector<int> expected{legacy ? 1 : 0, 1, 1, 0, 0};
        for (int index = 0; index < tabs->count(); ++index) {
            EXPECT_EQ(profileChangesOf(tabs->widget(index)), expected.at(static_cast<std::size_t>(index))) << index;
        }
    }
}

}  // namespace
}  // namespace quarn::test
