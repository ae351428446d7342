// Arbitrary bytes read as a pod description: the read must end, and the body it
// leaves must be safe to fit a pose with.

#include "foundation/deserializer_datmat.h"
#include "tracker/tracked_body.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    KZ::deserializer_Datmat reader(&in);
    KZ::tracked_body body;
    body.read(reader);

    XYZ::vector3 position, u, v;
    body.fit_pose(position, u, v, body.marker_XYZs, body.marker_XYZs, {});
    body.marker_xyz(static_cast<int>(body.marker_ids.size()));
    return 0;
}
