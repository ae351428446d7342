#pragma once
// One result of an optical tracker: a marker position or a body/tool pose.
// Values are in metres and seconds. Drivers own arrays of these and hand out
// pointers that stay valid until their next read_frame.

#include "foundation/status.h"
#include "foundation/vector3.h"

#include <cstdint>

namespace KZ {

enum tracker3d_datum_kind : int {
    datum_frame_end = 0,  // 7300 frame end; on the Norvale kind 0 is a body datum
    datum_body = 0,
    datum_marker = 1,
    datum_tool_axis = 2,  // 7300 tool with position and one axis
    datum_tool_pose = 4,  // 7300 tool with full pose
};

// Index of a 7300 frame-end datum.
constexpr int datum_frame_end_index = 0xFFFF;
// Status of a marker datum whose position could not be computed.
constexpr std::uint16_t datum_status_not_computed = 0x8300;

struct tracker3d_datum {
    // A fresh datum: status pending, NaN position, axes and normal, other fields 0.
    int kind = 0;
    int index = 0;  // marker slot or body slot; datum_frame_end_index for a 7300 frame end
    int frame = 0;  // Norvale: probe byte (button state); 7300: last frame-end value
    KZ::status status = status_pending;
    double time = 0.0;                            // s
    XYZ::vector3 position = XYZ::invalidPoint;    // m: marker position or body reference point
    XYZ::vector3 u = XYZ::invalidDirection;       // unit first axis of a body or tool
    XYZ::vector3 v = XYZ::invalidDirection;       // unit second axis
    XYZ::vector3 normal = XYZ::invalidDirection;  // unit cross product of u and v
    double error = 0.0;                           // m: triangulation spread or fit error
};

}  // namespace KZ
