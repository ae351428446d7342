/*
 * Holds a body description and its two uses. read rebuilds the description from a deserializer's
 * token stream, routing each value by the names of its own level and the enclosing level. fit_pose
 * fits a rigid transform from body-frame marker positions onto measured ones, then derives the
 * tracker-frame reference point and axes. Lengths in a description are millimetres and are stored
 * as metres; axis components are taken unscaled. Number helpers use from_chars, so the locale
 * never matters.
 */
#include "tracker/tracked_body.h"

#include "foundation/deserializer.h"
#include "foundation/point_set.h"
#include "tracker/tracker3d_base.h"

#include <charconv>

namespace KZ {
namespace {

constexpr double kMetresPerMillimetre = 0.001;

// Only spaces and tabs are trimmed; an all-blank text gives an empty string.
std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Decimal integer; 0 when the text holds none.
int to_int(const std::string& text) {
    const std::string t = trimmed(text);
    int value = 0;
    // A failed parse leaves 0. A leading number is taken ("12abc" gives 12), and from_chars
    // rejects a leading '+', so "+5" gives 0.
    std::from_chars(t.data(), t.data() + t.size(), value);
    return value;
}

// Locale-free decimal number; NaN when the text holds none.
double to_double(const std::string& text) {
    const std::string t = trimmed(text);
    double value = KZ::unsetValue;
    // A failed parse leaves the unset value in place.
    std::from_chars(t.data(), t.data() + t.size(), value);
    return value;
}

// Sets the X, Y or Z component named `name`; other names are ignored.
void set_component(XYZ::vector3& v, const std::string& name, double value) {
    if (name == "X")
        v.x = value;
    else if (name == "Y")
        v.y = value;
    else if (name == "Z")
        v.z = value;
}

}  // namespace

tracked_body::tracked_body()
    : reference_point(XYZ::invalidPoint),
      axes{XYZ::invalidDirection, XYZ::invalidDirection},
      pose(XYZ::invalidTransform),
      fitted_reference_point(XYZ::invalidPoint) {}

// Layout counts, reference point, axes and pose keep their values.
void tracked_body::clear() {
    name.clear();
    serial_number.clear();
    marker_ids.clear();
    marker_XYZs.clear();
    buttons = 0;
    port = 0;
}

void tracked_body::set_layout(int new_arrangement, int marker_count, int new_must_see) {
    arrangement = new_arrangement;
    must_see = new_must_see;
    // A negative count gives no markers. Growing keeps the existing entries.
    const std::size_t n = marker_count > 0 ? static_cast<std::size_t>(marker_count) : 0;
    marker_XYZs.resize(n, XYZ::invalidPoint);
    marker_ids.resize(n, 0);
}

void tracked_body::set_serial_number(const std::string& text) {
    serial_number = text;
}

XYZ::vector3 tracked_body::marker_xyz(int i) const {
    if (i < 0 || i >= static_cast<int>(marker_XYZs.size())) return XYZ::invalidPoint;
    return marker_XYZs[i];
}

// Starts from defaults, but must_see starts at 0 here rather than the constructor's 1000. A
// description without must_see therefore lets fit_pose accept any point count.
KZ::status tracked_body::read(deserializer& reader) {
    name.clear();
    serial_number.clear();
    hardware_revision = buttons = port = 0;
    arrangement = 1;
    must_see = 0;
    reference_point = XYZ::invalidPoint;
    axes[0] = axes[1] = XYZ::invalidDirection;
    pose = XYZ::invalidTransform;
    fitted_reference_point = XYZ::invalidPoint;
    marker_ids.clear();
    marker_XYZs.clear();

    // Once the first reference_point object closes, later reference values are ignored, so the
    // first object wins.
    bool reference_closed = false;
    int axis = 0;  // objects closed so far in the "axes" list
    // The components of the marker object being read; it is pushed when that object closes.
    XYZ::vector3 pending = XYZ::invalidPoint;

    string8 key;
    string8 value;
    for (;;) {
        const int kind = reader.next_token(key, value);
        // Values are named inside their object; begin and end tokens arrive with
        // their own level already pushed or popped.
        const std::string here = reader.level_name(-1);
        const std::string outer = reader.level_name(-2);
        switch (kind) {
            case token_value:
                if (here == "body") {
                    if (key == "name")
                        name = value;
                    else if (key == "serial_number")
                        serial_number = value;
                    else if (key == "hardware_revision")
                        hardware_revision = to_int(value);
                    else if (key == "arrangement")
                        arrangement = to_int(value);
                    else if (key == "must_see")
                        must_see = to_int(value);
                    else if (key == "buttons")
                        buttons = to_int(value);
                    else if (key == "port")
                        port = to_int(value);
                    else if (key == "tip_radius")
                        tip_radius = to_double(value) * kMetresPerMillimetre;
                    else if (key == "tip_offset")
                        tip_offset = to_double(value) * kMetresPerMillimetre;
                } else if (here == "reference_point") {
                    // Example: X 12.5 (mm) stores 0.0125 m.
                    if (!reference_closed) set_component(reference_point, key, to_double(value) * kMetresPerMillimetre);
                } else if (outer == "axes") {
                    // Only two axis objects fit in axes, so a third ends the read with 0x8002.
                    if (axis >= 2) return tracker_status_bad_argument;
                    set_component(axes[axis], key, to_double(value));
                } else if (outer == "marker_XYZs") {
                    // Ids are appended in arrival order; any other key is taken as a position
                    // component.
                    if (key == "id")
                        marker_ids.push_back(to_int(value));
                    else
                        set_component(pending, key, to_double(value) * kMetresPerMillimetre);
                } else if (here == "marker_ids") {
                    marker_ids.push_back(to_int(value));
                }
                break;
            case token_begin_object:
                if (key == "body")
                    name.clear();
                else if (key == "reference_point" && !reference_closed)
                    reference_point = XYZ::invalidPoint;
                else if (outer == "marker_XYZs")
                    pending = XYZ::invalidPoint;
                break;
            case token_end_object:
                // The end token has already popped its level, so here names the list. The pushed
                // position is paired by padding: a marker object without an id gets id 0, and ids
                // without positions get invalid points.
                if (here == "marker_XYZs") {
                    marker_XYZs.push_back(pending);
                    if (marker_ids.size() < marker_XYZs.size()) marker_ids.resize(marker_XYZs.size(), 0);
                    if (marker_XYZs.size() < marker_ids.size())
                        marker_XYZs.resize(marker_ids.size(), XYZ::invalidPoint);
                } else if (key == "body") {
                    // Closing the body ends the read, and any later tokens stay unread. Reaching
                    // the end of the stream without that close also gives okay.
                    return status_okay;
                } else if (key == "reference_point") {
                    reference_closed = true;
                } else if (here == "axes") {
                    ++axis;
                }
                break;
            case token_begin_list:
                if (key == "marker_XYZs") {
                    marker_ids.clear();
                    marker_XYZs.clear();
                } else if (key == "marker_ids") {
                    marker_ids.clear();
                } else if (key == "axes") {
                    axis = 0;
                }
                break;
            case token_end_list:
                break;
            case token_comment:
                break;
            case token_end:
                return status_okay;
            default:
                // Any other token kind, such as a reader error, gives 0x800A.
                return tracker_status_pod_unclosed;
        }
    }
}

double tracked_body::fit_pose(XYZ::vector3& position, XYZ::vector3& u, XYZ::vector3& v,
                              const std::vector<XYZ::vector3>& body_points,
                              const std::vector<XYZ::vector3>& measured_points,
                              const std::vector<double>& /*weights: the fit is unweighted*/) {
    const int n = static_cast<int>(measured_points.size());
    // Example: must_see 3 with 2 measured points leaves the pose invalid and the outputs
    // untouched.
    if (n != static_cast<int>(body_points.size()) || n < must_see) {
        pose = XYZ::invalidTransform;
        return KZ::unsetValue;
    }
    const XYZ::pointSet source(body_points);
    const XYZ::pointSet target(measured_points);
    pose.fitPoints(source, target);
    if (!pose.isValid()) {
        position = XYZ::invalidPoint;
        u = v = XYZ::invalidDirection;
        return KZ::unsetValue;
    }
    // The body-frame reference point, carried into the tracker frame, is also kept in
    // fitted_reference_point.
    position = pose.apply(reference_point);
    fitted_reference_point = position;
    // Only the rotation is applied, since axes are directions. Arrangements 2..4 get u, 3 and 4
    // also get v, and 1 gets neither.
    u = arrangement >= 2 && arrangement <= 4 ? XYZ::multiply(axes[0], pose.rotation) : XYZ::invalidDirection;
    v = arrangement == 3 || arrangement == 4 ? XYZ::multiply(axes[1], pose.rotation) : XYZ::invalidDirection;
    // The RMS residual of the fit, in m.
    return pose.rmsResidual(source, target);
}

}  // namespace KZ
