// Arbitrary bytes as the Norvale's information block: the serial and date texts
// and the sensor model it carries must come out without a fault, and a marker
// triangulated with that model (readings from the bytes after the block) must keep
// the shapes the driver relies on.

#include "tracker/norvale_sensor_model.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KZ::tracker3d_info_block block;
    const std::size_t taken = std::min<std::size_t>(size, KZ::tracker3d_info_block::size);
    std::memcpy(block.data(), data, taken);
    if (block.serial_text().size() > 12) std::abort();
    if (block.date_text().empty()) std::abort();
    const KZ::norvale::sensor_model model = block.model();

    // Per sensor: level, status byte and a float value.
    KZ::norvale::entry_readings readings{};
    const std::uint8_t* rest = data + taken;
    std::size_t left = size - taken;
    for (KZ::norvale::reading& r : readings) {
        if (left < 6) break;
        r.level = rest[0];
        r.status = rest[1];
        std::memcpy(&r.value, rest + 2, sizeof r.value);
        rest += 6;
        left -= 6;
    }
    double error = 0.0;
    const XYZ::vector3 position = KZ::norvale::marker_triangulation(model, readings, error);
    // A flag for a position from too few sensors always comes with a position.
    if (error == -0.005 && !position.isValid()) std::abort();
    return 0;
}
