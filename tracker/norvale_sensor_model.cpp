/*
 * Triangulates one marker from four line-sensor readings and keeps the sensor model inside the
 * device information block. reading_usable filters readings, plane_intersection solves the planes
 * of three sensors by Cramer's rule, and marker_triangulation runs it once for each left-out
 * sensor and combines the results. tracker3d_info_block holds the raw block bytes and reads and
 * writes each coefficient as a little-endian double at a fixed offset, so model and set_model
 * round-trip through those bytes.
 */
#include "tracker/norvale_sensor_model.h"

#include "foundation/constants.h"
#include "foundation/matrix3.h"
#include "foundation/running_stats.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace KZ {

namespace norvale {

namespace {

// A usable reading needs a status of at most 8 and a level of at least 16.
constexpr int worst_usable_status = 8;
constexpr int weakest_usable_level = 16;
constexpr double smallest_determinant = 1e-12;
constexpr double too_few_sensors_error = -0.005;

}  // namespace

// A sensor whose constant terms d3 or d7 are not finite counts as unmodelled, so every one of its
// readings is refused.
bool reading_usable(const sensor_coefficients& sensor, const reading& r) {
    return std::isfinite(r.value) && r.status <= worst_usable_status && r.level >= weakest_usable_level &&
           std::isfinite(sensor.d[3]) && std::isfinite(sensor.d[7]);
}

XYZ::vector3 plane_intersection(const sensor_model& model, const entry_readings& readings, int left_out) {
    XYZ::vector3 normals[3];
    double offsets[3];
    int row = 0;
    for (int k = 0; k < sensor_count; ++k) {
        if (k == left_out) continue;
        // Row 3 is reached only when left_out is outside 0..3: all four sensors would then be
        // taken, and three rows are all the system holds.
        if (row == 3) return XYZ::invalidPoint;  // left_out named no sensor
        const auto& d = model[static_cast<std::size_t>(k)].d;
        const reading& r = readings[static_cast<std::size_t>(k)];
        if (!reading_usable(model[static_cast<std::size_t>(k)], r)) return XYZ::invalidPoint;
        const double v = r.value;
        // From r = (d0 x + d1 y + d2 z + d3) / (d4 x + d5 y + d6 z + d7), multiplying out gives
        // (d4 r - d0) x + (d5 r - d1) y + (d6 r - d2) z = d3 - d7 r, the plane stored here.
        normals[row] = {d[4] * v - d[0], d[5] * v - d[1], d[6] * v - d[2]};
        offsets[row] = d[3] - d[7] * v;
        ++row;
    }

    const double det = XYZ::matrix3::fromRows(normals[0], normals[1], normals[2]).determinant();
    // A near-zero determinant means the planes are close to sharing a line, so no single point is
    // returned.
    if (!std::isfinite(det) || std::fabs(det) < smallest_determinant) return XYZ::invalidPoint;

    // Cramer's rule: each coordinate replaces its column by the offsets.
    double solution[3];
    for (int column = 0; column < 3; ++column) {
        XYZ::vector3 rows[3];
        for (int i = 0; i < 3; ++i) {
            double c[3] = {normals[i].x, normals[i].y, normals[i].z};
            c[column] = offsets[i];
            rows[i] = {c[0], c[1], c[2]};
        }
        solution[column] = XYZ::matrix3::fromRows(rows[0], rows[1], rows[2]).determinant() / det;
    }
    return {solution[0], solution[1], solution[2]};
}

XYZ::vector3 marker_triangulation(const sensor_model& model, const entry_readings& readings, double& error) {
    XYZ::vector3 points[sensor_count];
    int finite = 0;
    int last_finite = -1;
    for (int a = 0; a < sensor_count; ++a) {
        points[a] = plane_intersection(model, readings, a);
        if (points[a].isValid()) {
            ++finite;
            last_finite = a;
        }
    }

    // Each leave-one-out point needs the other three readings usable. If only sensor 2 is
    // unusable, just the point that leaves out 2 is finite: finite = 1, last_finite = 2, and that
    // point is returned with the -0.005 flag.
    if (finite == 0) {
        error = unsetValue;
        return XYZ::invalidPoint;
    }
    if (finite < sensor_count) {
        error = too_few_sensors_error;
        return points[last_finite];
    }

    running_stats xs, ys, zs;
    for (const XYZ::vector3& p : points) {
        xs.add(p.x);
        ys.add(p.y);
        zs.add(p.z);
    }
    // The error is the length of the per-axis spread of the four points.
    const double sx = xs.std_dev(), sy = ys.std_dev(), sz = zs.std_dev();
    error = std::sqrt(sx * sx + sy * sy + sz * sz);
    return {xs.mean(), ys.mean(), zs.mean()};
}

}  // namespace norvale

namespace {

// Layout: serial text at bytes 4..15, four 72-byte records (nine doubles) at 16..303, the 32-bit
// value at 304..307, then year at 308..309, month 310, day 311.
constexpr int serial_offset = 4;
constexpr int serial_bytes = 12;
constexpr int sensors_offset = 16;
constexpr int sensor_bytes = 72;
constexpr int year_offset = 308;

}  // namespace

tracker3d_info_block::tracker3d_info_block() {
    reset();
}

void tracker3d_info_block::reset() {
    bytes_.fill(0);
    // Byte 3 stays 0, so the little-endian 16-bit value at bytes 2..3 reads as 1.
    bytes_[2] = 1;  // 16-bit value 1
    const std::uint32_t fresh_mark = 0x08000001;
    // Written low byte first into bytes 304..307, just after the sensor records.
    for (int i = 0; i < 4; ++i)
        bytes_[static_cast<std::size_t>(304 + i)] = static_cast<std::uint8_t>(fresh_mark >> (8 * i));
    for (int k = 0; k < norvale::sensor_count; ++k) {
        // Indices 0, 3, 4 and 7 become unsetValue and the rest 0.0; with d3 and d7 unset,
        // reading_usable refuses every reading, so a fresh block carries no usable model.
        for (int i = 0; i < 9; ++i) set_coefficient(k, i, (i == 0 || i == 3 || i == 4 || i == 7) ? unsetValue : 0.0);
    }
}

std::string tracker3d_info_block::serial_text() const {
    const char* text = reinterpret_cast<const char*>(bytes_.data() + serial_offset);
    std::size_t length = 0;
    while (length < serial_bytes && text[length] != '\0') ++length;
    return std::string(text, length);
}

int tracker3d_info_block::year() const {
    return bytes_[year_offset] | bytes_[year_offset + 1] << 8;
}

std::string tracker3d_info_block::date_text() const {
    char text[16];
    // The year is at most 65535 and month and day at most 255, so the text is at most 13
    // characters and fits the 16-byte buffer.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year(), month(), day());
    return text;
}

double tracker3d_info_block::coefficient(int sensor, int index) const {
    // Callers keep sensor in 0..3 and index in 0..8; e.g. sensor 1, index 7 starts at 16 + 72 + 56
    // = 144.
    const std::size_t at = static_cast<std::size_t>(sensors_offset + sensor * sensor_bytes + index * 8);
    std::uint64_t bits = 0;
    // Bytes are assembled low first into a 64-bit pattern and then copied into the double, so the
    // stored order is little-endian whatever the host's integer order.
    for (int i = 0; i < 8; ++i) bits |= std::uint64_t{bytes_[at + static_cast<std::size_t>(i)]} << (8 * i);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void tracker3d_info_block::set_coefficient(int sensor, int index, double value) {
    const std::size_t at = static_cast<std::size_t>(sensors_offset + sensor * sensor_bytes + index * 8);
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) bytes_[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
}

norvale::sensor_model tracker3d_info_block::model() const {
    norvale::sensor_model model{};
    for (int k = 0; k < norvale::sensor_count; ++k)
        for (int i = 0; i < 9; ++i)
            model[static_cast<std::size_t>(k)].d[static_cast<std::size_t>(i)] = coefficient(k, i);
    return model;
}

void tracker3d_info_block::set_model(const norvale::sensor_model& model) {
    for (int k = 0; k < norvale::sensor_count; ++k)
        for (int i = 0; i < 9; ++i)
            set_coefficient(k, i, model[static_cast<std::size_t>(k)].d[static_cast<std::size_t>(i)]);
}

}  // namespace KZ
