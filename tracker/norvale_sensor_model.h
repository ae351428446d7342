#pragma once
// The Norvale's information block and the sensor model it carries, and the
// triangulation of one marker from its four sensor readings.
//
// Each of the four line sensors is a one-dimensional projective camera: a point
// (x, y, z) gives the reading r = (d0 x + d1 y + d2 z + d3) / (d4 x + d5 y + d6 z + d7).
// Every reading therefore puts the marker on a plane; three planes meet in the
// marker, and the four ways of leaving one sensor out show how well they agree.

#include "foundation/vector3.h"
#include "tracker/norvale_frames.h"

#include <array>
#include <cstdint>
#include <string>

namespace KZ {

namespace norvale {

struct sensor_coefficients {
    std::array<double, 9> d;  // d8 is stored but not used
};
using sensor_model = std::array<sensor_coefficients, sensor_count>;

// A reading counts only when it is good and strong enough and its sensor is modelled.
bool reading_usable(const sensor_coefficients& sensor, const reading& r);

// The point where the planes of the three sensors other than `left_out` meet;
// NaN when a reading is unusable or the planes meet badly (|det| < 1e-12).
XYZ::vector3 plane_intersection(const sensor_model& model, const entry_readings& readings, int left_out);

// All four leave-one-out points finite: their mean, with the spread (root of the
// summed per-axis variances) as error. One to three: the last finite one, with
// error -0.005 to flag a position from too few sensors. None: NaN, NaN.
XYZ::vector3 marker_triangulation(const sensor_model& model, const entry_readings& readings, double& error);

}  // namespace norvale

// The 352-byte information block in device memory, little-endian throughout:
// valid byte, reserved, a 16-bit value, 12 bytes of serial text, four sensor
// records of nine doubles, a 32-bit value, year, month, day, 40 reserved bytes.
class tracker3d_info_block {
public:
    static constexpr int size = 352;

    tracker3d_info_block();  // a fresh block: no sensor model
    void reset();

    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }

    int valid() const { return bytes_[0]; }
    void set_valid(std::uint8_t value) { bytes_[0] = value; }
    // Up to 12 bytes, ending early at the first NUL.
    std::string serial_text() const;
    int year() const;
    int month() const { return bytes_[310]; }
    int day() const { return bytes_[311]; }
    // "%04d-%02d-%02d".
    std::string date_text() const;

    double coefficient(int sensor, int index) const;
    void set_coefficient(int sensor, int index, double value);
    norvale::sensor_model model() const;
    void set_model(const norvale::sensor_model& model);

private:
    std::array<std::uint8_t, size> bytes_{};
};

}  // namespace KZ
