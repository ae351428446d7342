// A probe capture on the session's Kro tab locks the other session tabs from
// activation to standby.

#include "digitizing/pages/probe_menu_dialog.h"
#include "shell/active_session_widget.h"
#include "shell/session_tab_widget.h"
#include "tests/digitizing/pages/kro_capture_page.h"
#include "tests/digitizing/pages/scripted_probe.h"
#include "tests/shell/session_tabs_test.h"

#include <gtest/gtest.h>

#include <vector>

namespace quarn::test {
namespace {

using ProbeCaptureTabs = SessionTabsTest;

TEST_F(ProbeCaptureTabs, AProbeCaptureLocksTheOtherSessionTabsUntilStandby) {
    ScriptedProbe probe;
    useTestPages();
    // The Kro maker builds a KroCapturePage on the scripted probe, so the page at tab 1 is the one
    // the script drives.
    makers.kro = [&probe] { return new KroCapturePage(probe); };
    ActiveSessionWidget active(makers);
    active.slotActiveSessionAvailable();
    SessionTabWidget* tabs = active.sessionTabWidget();
    constexpr int kroTab = 1;
    // The cast fails, and the assertion below stops the test, unless the Kro maker's page sits at
    // index 1.
    auto* page = dynamic_cast<KroCapturePage*>(tabs->widget(kroTab));
    ASSERT_NE(page, nullptr);
    tabs->setCurrentIndex(kroTab);

    // Snapshots isTabEnabled for every tab, so one comparison against all or onlyKro checks the
    // whole tab bar.
    auto enabledTabs = [tabs] {
        std::vector<bool> enabled;
        for (int index = 0; index < tabs->count(); ++index) enabled.push_back(tabs->isTabEnabled(index));
        return enabled;
    };
    const std::vector<bool> all(tabs->count(), true);
    std::vector<bool> onlyKro(tabs->count(), false);
    onlyKro[kroTab] = true;

    std::vector<bool> duringRun;
    // onRun fires inside the sampling run, so duringRun holds the tab states while the probe
    // samples.
    probe.onRun = [&] { duringRun = enabledTabs(); };
    // One run of a single point, neither failing nor stopped; with the released Accept answer and
    // a minimum of 1 point, collectPoints accepts.
    probe.runs = {{{{0.1, 0.2, 1.5}}, false, false}};
    probe.menuAnswers = {{probeMenuAccept, true}};

    ASSERT_TRUE(page->activateProbe(0.3, 0.01));
    std::vector<XYZ::vector3> points;
    EXPECT_TRUE(page->collectPoints(QStringLiteral("the saddle contour"), points, 1, 10, true, false));
    EXPECT_EQ(duringRun, onlyKro);
    EXPECT_EQ(enabledTabs(), onlyKro) << "between two items of one action";
    page->standbyProbe();
    EXPECT_EQ(enabledTabs(), all);
}

}  // namespace
}  // namespace quarn::test
