// Arbitrary frame starts and sensor readings through the Norvale frame assembly,
// then each marker entry of the current frame to its position with a fixed sensor
// model: the step from device frames to marker datums. Each input byte pair is one
// event: 0xC0 starts a frame, anything else is a readings payload whose length is
// the second byte, taken from the bytes that follow.

#include "tests/tracker/norvale_test_model.h"
#include "tracker/norvale_frames.h"
#include "tracker/norvale_sensor_model.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    KZ::norvale::frame_assembler frames;
    std::array<std::uint8_t, KZ::norvale::max_entries> ids;
    for (std::size_t e = 0; e < ids.size(); ++e) ids[e] = static_cast<std::uint8_t>(data[0] + e);
    frames.set_entry_ids(ids);
    frames.restart();
    const KZ::norvale::sensor_model model = quarn::test::norvaleTestModel();

    std::size_t at = 1;
    while (at + 2 <= size) {
        const std::uint8_t kind = data[at];
        const std::uint8_t argument = data[at + 1];
        at += 2;
        if (kind == 0xC0) {
            frames.frame_start(argument);
        } else {
            const std::size_t length = std::min<std::size_t>(argument, size - at);
            frames.sensor_readings(data + at, static_cast<int>(length));
            at += length;
        }
        frames.trim_queue(8);
        frames.advance();
        for (const KZ::norvale::entry_readings& entry : frames.current().readings) {
            double error = 0.0;
            const XYZ::vector3 position = KZ::norvale::marker_triangulation(model, entry, error);
            if (error == -0.005 && !position.isValid()) std::abort();
        }
    }
    return 0;
}
