// The shared parts of the tracker interface, on a small driver of the test's own.

#include "tracker/tracker3d_base.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A driver with the Norvale's marker id range (0..253, padding 254) and a body
// list that drops removed slots; it counts resets and remembers removals.
class TestDriver : public KZ::tracker3d_base {
public:
    // is_connected and check_connection both report this flag.
    bool connected = false;
    // Counts reset calls; the base class's start and stop each make one.
    int resets = 0;
    std::vector<int> removed;

    bool is_connected() const override { return connected; }
    int frames_available() override { return 0; }
    KZ::tracker3d_datum* marker_datum(int) override { return nullptr; }
    KZ::tracker3d_datum* body_datum(int) override { return nullptr; }
    void scan_markers(KZ::status& result, const KZ::tracker3d_scan_callback&, int) override { result = 0; }
    void read_info_block(KZ::status& result, int) override { result = 0; }
    void write_info_block(KZ::status& result, int) override { result = 0; }
    void open(KZ::status& result, const std::string&, int) override { result = 0; }
    void close() override {}
    // Accepts ids 0 to 253. Slots before the requested one are padded with 254, so
    // set_marker_id(7, 6) on four markers appends 254, 254 and 7.
    int set_marker_id(int id, int slot) override {
        if (id < 0 || id > 253) return -1;
        while (marker_count() < slot) markers.push_back(254);
        markers.push_back(static_cast<std::uint32_t>(id));
        return slot;
    }
    int set_body(KZ::tracked_body* body, int slot) override {
        // Grows the list with null bodies up to the slot, so set_body(nullptr, 2) on an empty list
        // gives three entries.
        if (body_count() <= slot) bodies.resize(slot + 1, nullptr);
        bodies[slot] = body;
        return slot;
    }
    void define_body(int) override {}
    void remove_body(int slot) override {
        removed.push_back(slot);
        // Erasing shifts the later bodies down a slot, so clear has to remove from the last slot
        // to the first to remove each slot exactly once.
        bodies.erase(bodies.begin() + slot);
    }
    void read_frame(KZ::status& result, double) override { result = 0; }
    int reset() override { return ++resets; }
    bool check_connection() override { return connected; }
};

// status() follows the driver's state: failure while disconnected, ended when connected but not
// running, and okay while running.
TEST(TrackerBase, StatusFollowsConnectionAndRunning) {
    TestDriver driver;
    EXPECT_EQ(driver.status(), KZ::status_failure);
    driver.connected = true;
    EXPECT_EQ(driver.status(), KZ::status_ended);
    KZ::status result;
    driver.start(result, 1);
    EXPECT_EQ(result, KZ::status_okay);
    EXPECT_EQ(driver.status(), KZ::status_okay);
    EXPECT_TRUE(driver.is_running());
    EXPECT_EQ(driver.start_mode, 1);
    driver.stop(result);
    EXPECT_EQ(result, KZ::status_okay);
    EXPECT_EQ(driver.status(), KZ::status_ended);
    EXPECT_EQ(driver.start_mode, 0);
    EXPECT_EQ(driver.resets, 2) << "start and stop each reset the port";
}

TEST(TrackerBase, MarkerListHelpers) {
    TestDriver driver;
    const int ids[] = {10, 11, 12};
    EXPECT_EQ(driver.set_markers(3, ids), 3);
    // add_marker calls set_marker_id with the current count as the slot.
    EXPECT_EQ(driver.add_marker(40), 3) << "appends at the next slot";
    // 254 is outside this driver's id range, so set_marker_id returns -1 and add_marker passes it
    // on.
    EXPECT_EQ(driver.add_marker(254), -1);
    EXPECT_EQ(driver.marker_count(), 4) << "an id out of range leaves the list unchanged";

    EXPECT_EQ(driver.find_marker(11), 1);
    driver.disable_marker(1);
    EXPECT_FALSE(driver.is_marker_enabled(1));
    EXPECT_EQ(driver.find_marker(11), -1) << "a disabled marker is not found by its id";
    driver.enable_marker(1);
    EXPECT_TRUE(driver.is_marker_enabled(1));
    EXPECT_EQ(driver.find_marker(11), 1);
    // Slot 4 is past the end and -1 is before the start; both read as disabled.
    EXPECT_FALSE(driver.is_marker_enabled(4));
    EXPECT_FALSE(driver.is_marker_enabled(-1));

    EXPECT_EQ(driver.set_marker_id(7, 6), 6);
    EXPECT_EQ(driver.markers, (std::vector<std::uint32_t>{10, 11, 12, 40, 254, 254, 7}));
}

TEST(TrackerBase, ClearRemovesEveryBodyAndMarker) {
    TestDriver driver;
    driver.add_marker(3);
    // Slots 0 and 1 are filled with null, so add_body then lands at slot 3.
    driver.set_body(nullptr, 2);
    driver.add_body(nullptr);
    ASSERT_EQ(driver.body_count(), 4);
    KZ::status result;
    driver.start(result, 1);

    // clear also stops the running driver and empties the marker list.
    driver.clear();
    EXPECT_FALSE(driver.is_running());
    EXPECT_EQ(driver.marker_count(), 0);
    EXPECT_EQ(driver.body_count(), 0);
    EXPECT_EQ(driver.removed, (std::vector<int>{3, 2, 1, 0})) << "every slot removed exactly once";
}

TEST(TrackerBase, SerialFailureStatusCarriesTheSerialCode) {
    // The serial code is negated and combined with 0x8000, so -15 becomes 0x800F.
    EXPECT_EQ(KZ::serial_failure_status(-15), 0x800F);
    EXPECT_EQ(KZ::serial_failure_status(-6), 0x8006);
}

}  // namespace
