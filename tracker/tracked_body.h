#pragma once
// A rigid object carrying markers at known positions in its own frame (the Kro
// probe). On the Norvale its layout comes from a pod description file and the
// host fits its pose to the measured markers; on the 7300 only its name and
// marker count matter, since the device tracks the tool itself.

#include "foundation/rigid_transform.h"
#include "foundation/status.h"
#include "foundation/vector3.h"

#include <string>
#include <vector>

namespace KZ {

class deserializer;

class tracked_body {
public:
    tracked_body();

    // Name and serial emptied, both marker lists emptied, buttons and port 0.
    void clear();
    // Stores arrangement and must_see; resizes the marker lists to n (new
    // positions NaN, new ids 0).
    void set_layout(int arrangement, int marker_count, int must_see);
    void set_serial_number(const std::string& text);
    // Body-frame position of marker i; NaN when i is out of range.
    XYZ::vector3 marker_xyz(int i) const;

    // Fills the body from a pod description (Datmat "body" object). Okay, or
    // 0x800A for a reader error, 0x8002 for a third axis.
    KZ::status read(deserializer& reader);

    // Fits the pose carrying `body_points` onto `measured_points` (unweighted) and
    // returns the RMS fit error in m. Fewer measured points than must_see, or
    // unequal counts: pose invalid, NaN returned, outputs untouched. A failed fit
    // gives NaN outputs. u and v follow the arrangement (2: u only; 3, 4: both).
    double fit_pose(XYZ::vector3& position, XYZ::vector3& u, XYZ::vector3& v,
                    const std::vector<XYZ::vector3>& body_points, const std::vector<XYZ::vector3>& measured_points,
                    const std::vector<double>& weights);

    std::string name;  // tool name; the 7300 tool definition sends it
    std::string serial_number;
    int hardware_revision = 0;
    int buttons = 0;
    int port = 0;
    int arrangement = 1;           // 1 no axes, 2 axis u, 3 or 4 axes u and v
    int must_see = 1000;           // least number of measured markers for a pose
    XYZ::vector3 reference_point;  // m, body frame (the probe tip)
    double tip_radius = 0.0;       // m
    double tip_offset = 0.0;       // m
    XYZ::vector3 axes[2];          // unit axes in the body frame
    std::vector<int> marker_ids;
    std::vector<XYZ::vector3> marker_XYZs;  // m, body frame, same order as marker_ids
    XYZ::rigidTransform pose;               // body frame to tracker frame; invalid until fitted
    XYZ::vector3 fitted_reference_point;    // m, tracker frame
};

}  // namespace KZ
