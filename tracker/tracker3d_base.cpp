/*
 * Holds the parts shared by the tracker drivers: the running flag, the marker slot list whose
 * entries carry a disabled bit, and the body list. The default start, stop and clear build on the
 * derived reset, stop and remove_body, and drivers call these base parts from their overrides.
 */
#include "tracker/tracker3d_base.h"

#include "tracker/tracker3d_wait.h"

namespace KZ {

std::uint16_t serial_failure_status(int serial_result) {
    // Example: serial result -5 gives 0x8000 | 5 = 0x8005, provided 5 lies inside the code mask.
    return static_cast<std::uint16_t>(status_failure | (-serial_result & status_code_mask));
}

tracker3d_base::tracker3d_base() = default;

bool tracker3d_base::is_running() const {
    return running;
}

KZ::status tracker3d_base::status() const {
    if (!is_connected()) return status_failure;
    return running ? status_okay : status_ended;
}

int tracker3d_base::add_marker(int id) {
    return set_marker_id(id, marker_count());
}

void tracker3d_base::enable_marker(int slot) {
    // Only the disabled bit changes; the hardware id stays in the entry.
    if (slot >= 0 && slot < marker_count()) markers[slot] &= ~marker_disabled_bit;
}

void tracker3d_base::disable_marker(int slot) {
    if (slot >= 0 && slot < marker_count()) markers[slot] |= marker_disabled_bit;
}

int tracker3d_base::add_body(tracked_body* body) {
    return set_body(body, body_count());
}

void tracker3d_base::clear() {
    KZ::status result;
    stop(result);
    // Each slot goes through the virtual disable_marker before the list is dropped, so a driver's
    // override sees every slot.
    for (int slot = 0; slot < marker_count(); ++slot) disable_marker(slot);
    markers.clear();
    // remove_body drops the slot, so the list shrinks as it goes.
    for (int slot = body_count() - 1; slot >= 0; --slot) remove_body(slot);
    bodies.clear();
    reset();
}

void tracker3d_base::start(KZ::status& result, int mode) {
    reset();
    start_mode = mode;
    running = true;
    start_time = clock_seconds();
    result = status_okay;
}

void tracker3d_base::stop(KZ::status& result) {
    reset();
    start_mode = 0;
    running = false;
    result = status_okay;
}

int tracker3d_base::find_marker(std::uint32_t id) const {
    for (int slot = 0; slot < marker_count(); ++slot)
        if (markers[slot] == id) return slot;
    return -1;
}

int tracker3d_base::set_markers(int count, const int* ids) {
    reset();
    // A null ids pointer adds nothing, and the current marker count is still returned.
    for (int i = 0; ids != nullptr && i < count; ++i) add_marker(ids[i]);
    return marker_count();
}

bool tracker3d_base::is_marker_enabled(int slot) const {
    return slot >= 0 && slot < marker_count() && (markers[slot] & marker_disabled_bit) == 0;
}

}  // namespace KZ
