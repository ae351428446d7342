#include "digitizing/bike_fit_codes.h"

#include "core/records/activity_kro_data.h"
#include "core/records/bike_frame.h"
#include "digitizing/bike_measurement_table.h"

#include <gtest/gtest.h>

#include <set>

namespace quarn {
namespace {

// The catalogue gives a title exactly to the codes some frame class's table
// shows, and holds each code once, so the table, the texts and the reports
// cannot disagree about a code.
TEST(BikeFitCodes, ListedCodesAreTheOnesTheTablesShowEachOnce) {
    std::set<int> shown;
    ActivityKroData kro(nullptr);
    for (int frameClass = 0; frameClass < 5; ++frameClass) {
        BikeFrame frame(nullptr);
        frame.setFrameClass(frameClass);
        const BikeMeasurementInit table(&kro, &frame);
        for (int i = 0; i < BikeMeasurementInit::measurementCount; ++i)
            if (!table.measurement(i).name.isEmpty()) shown.insert(table.measurement(i).id);
    }
    std::set<int> listed;
    std::size_t count = 0;
    for (const BikeFitCode& entry : bikeFitCodes()) {
        ++count;
        EXPECT_EQ(bikeFitCodes().find(entry.code), &entry) << entry.code << " appears twice";
        if (entry.isListed()) listed.insert(entry.code);
    }
    EXPECT_EQ(listed, shown);
    EXPECT_EQ(count, 39u);
    EXPECT_EQ(bikeFitCodes().find(72050), nullptr);
}

}  // namespace
}  // namespace quarn
