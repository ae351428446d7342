// The tracker as the program opens it: GlobalData's open request answering with
// the tracker kind and channel.

#include "core/app/global_data.h"
#include "tests/support/isolated_environment.h"
#include "tests/tracker/norvale_test_sim.h"
#include "tests/tracker/sim/simulated_tracker.h"
#include "tests/tracker/sim/t7300_sim.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

#include <memory>

namespace {

using quarn::test::NorvaleSimProtocol;
using quarn::test::ScopedSerialPorts;
using quarn::test::SimulatedTracker;

// A Norvale simulation set to start on the given channel.
std::unique_ptr<NorvaleSimProtocol> norvaleOnChannel(int channel) {
    return quarn::test::norvaleWithTestModel(channel);
}

// Each case gets a fresh simulation and port list. The open request must emit sigTrackerConnected
// exactly once, carrying whether the tracker connected and its channel; a 7300 and a failed open
// both report channel 0.
TEST(TrackerConnection, OpenRequestAnswersWithTheKindAndTheChannel) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<quarn::test::SimProtocol>()> protocol;
        bool connected;
        int channel;
    };
    const Case cases[] = {
        {"7300", [] { return std::make_unique<quarn::test::T7300Sim>(); }, true, 0},
        {"Norvale on channel 11", [] { return norvaleOnChannel(11); }, true, 11},
        {"nothing answers", [] { return nullptr; }, false, 0},
    };
    // GlobalData is one process-wide instance, so each case closes its tracker at the end to leave
    // the next case a closed one.
    quarn::GlobalData* data = quarn::GlobalData::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedTracker sim(c.protocol());
        ASSERT_TRUE(sim.isReady());
        ScopedSerialPorts ports({sim.devicePath()});
        // The spy is made before the request, and it is counted right after the call returns, so
        // the request must emit before it returns.
        QSignalSpy answered(data, &quarn::GlobalData::sigTrackerConnected);
        data->slotOpenTrackerConnection();
        ASSERT_EQ(answered.count(), 1);
        EXPECT_EQ(answered.at(0).at(0).toBool(), c.connected);
        EXPECT_EQ(answered.at(0).at(1).toInt(), c.channel);
        EXPECT_EQ(data->tracker.isConnected(), c.connected);
        data->tracker.close();
    }
}

}  // namespace
