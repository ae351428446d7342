/*
 * Drives a Norvale over a serial port as a tracker3d_base. Opening finds the device by sending a
 * stop command and waiting for its acknowledgement. Marker and body slots become the device's
 * marker list, and streamed replies are decoded into frames from which marker positions are
 * triangulated and body poses fitted. Most exchanges go through transact (send_command,
 * receive_reply, decode_reply), usually after reset purges the port and clears the receive buffer
 * and frame queue so that stale replies are not taken as answers. read_frame and stop share a
 * recursive mutex, and a vanished port is handled through lose_device.
 */
#include "tracker/norvale_tracker.h"

#include "foundation/constants.h"
#include "tracker/tracked_body.h"
#include "tracker/tracker3d_wait.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

namespace KZ {

namespace {

using namespace norvale;

// With no port number given, open tries COM1 to COM40 in turn.
constexpr int scanned_ports = 40;
// Body fits with an error below this are okay, larger ones a warning.
constexpr double good_fit_error = 0.005;  // m
// The error left on a body datum that was never fitted.
constexpr double unfitted_error = 1e6;

// "COM<n>" in any case, n starting with 1-9: n. Anything else: 0, meaning scan.
int port_from_name(const std::string& name) {
    // E.g. "com12" gives 12; "COM0", "COM" and "LPT1" give 0.
    if (name.size() < 4 || std::tolower(static_cast<unsigned char>(name[0])) != 'c' ||
        std::tolower(static_cast<unsigned char>(name[1])) != 'o' ||
        std::tolower(static_cast<unsigned char>(name[2])) != 'm' || name[3] < '1' || name[3] > '9')
        return 0;
    long number = 0;
    // Digits are read from index 3 until the first non-digit, so "COM7x" gives 7; the value
    // saturates at INT_MAX.
    for (std::size_t i = 3; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i)
        number = std::min(number * 10 + (name[i] - '0'), long{INT_MAX});
    return static_cast<int>(number);
}

// Every block must name a chunk of the page, so a request stays inside it. The
// room left on the page is compared, so no count can overflow the sum.
bool memory_request_fits(int page, int chunk, int count, const std::uint8_t* data) {
    // A page holds 480 bytes: a read at chunk 2 may take up to 480 - 160 = 320 bytes, and the
    // 352-byte information block fits from chunk 0. A zero count needs no buffer.
    return page >= 0 && page <= max_page && chunk >= 0 && chunk < chunks_per_page && count >= 0 &&
           count <= page_bytes - chunk * chunk_bytes && (count == 0 || data != nullptr);
}

void set_not_set(tracker3d_datum& datum) {
    datum.position = XYZ::invalidPoint;
    datum.u = XYZ::invalidDirection;
    datum.v = XYZ::invalidDirection;
    datum.normal = XYZ::invalidDirection;
}

}  // namespace

// model_ starts from a fresh block, so no reading is usable until an information block has been
// read.
tracker3d_Norvale::tracker3d_Norvale() : model_(info_.model()) {
    name = "Norvale";
    configure_port();
    port_.close();
}

tracker3d_Norvale::~tracker3d_Norvale() {
    KZ::status ignored;
    stop(ignored);
    if (is_connected()) {
        // The pauses are there only while connected; an unconnected tracker is left at once.
        wait_seconds(0.5);
        close();
        wait_seconds(0.1);
    }
}

void tracker3d_Norvale::configure_port() {
    port_.set_baud_rate(115200);
    port_.set_parity(0);
    port_.set_data_bits(8);
    port_.set_handshake_row(1);
    port_.set_handshake_column(1);
    port_.set_stop_bits(1);
    port_.set_rx_buffer_size(16384);
    port_.set_tx_buffer_size(100);
}

// ---- link ----------------------------------------------------------------

KZ::status tracker3d_Norvale::send_command(const bytes& frame) {
    // The byte after 5A n is the command code; a frame shorter than three bytes records -1.
    decoder_.state.last_command = frame.size() > 2 ? frame[2] : -1;
    const int written = link_.write(frame.data(), static_cast<int>(frame.size()));
    // A vanished device closes the port; other negative results become a serial failure status.
    if (written == serial_device_gone) return lose_device();
    if (written < 0) return serial_failure_status(written);
    return status_okay;
}

KZ::status tracker3d_Norvale::receive_reply(double timeout_seconds) {
    if (norvale::receive_reply(receive_, link_, timeout_seconds)) return status_okay;
    // A time-out on a live port is pending rather than a failure, so callers may poll again.
    return port_.is_open() && port_.device_gone() ? lose_device() : KZ::status(status_pending);
}

KZ::status tracker3d_Norvale::lose_device() {
    // Taken before the port is closed, so on_device_gone runs only for the loss of a connection,
    // not again on a later call.
    const bool was_connected = is_connected();
    port_.close();
    port_number_ = -1;
    receive_.clear();
    decoder_.frames.queue().clear();
    KZ::status ignored;
    // The base stop is called directly, so no stop command is written to the closed port.
    tracker3d_base::stop(ignored);
    if (was_connected && on_device_gone) on_device_gone();
    return tracker_status_device_gone;
}

bool tracker3d_Norvale::check_connection() {
    if (!is_connected()) return false;
    // The byte count is discarded; the call is made before device_gone is asked.
    port_.bytes_waiting();
    if (port_.device_gone()) lose_device();
    return is_connected();
}

KZ::status tracker3d_Norvale::decode_reply() {
    return decoder_.decode(receive_);
}

KZ::status tracker3d_Norvale::transact(const bytes& frame, double timeout_seconds) {
    KZ::status result = send_command(frame);
    if (!result.is_okay()) return result;
    result = receive_reply(timeout_seconds);
    if (!result.is_okay()) return result;
    // transact returns the first status that is not okay, else the decoder's status.
    return decode_reply();
}

int tracker3d_Norvale::reset() {
    // Purging needs an open port; the rest is cleared either way, and the result is always 0.
    if (port_.is_open()) link_.purge();
    decoder_.frames.queue().clear();
    decoder_.state.last_command = -1;
    receive_.clear();
    return 0;
}

// ---- connection ----------------------------------------------------------

void tracker3d_Norvale::open(KZ::status& result, const std::string& port_name, int batch) {
    frame_batch = batch;
    decoder_.state.last_command = -1;
    decoder_.frames.queue().clear();
    receive_.clear();
    // clear drops every marker and body from the previous device.
    clear();
    const int wanted = port_from_name(port_name);
    reset();
    if (open_port(wanted) < 0) {
        result = status_failure;
        return;
    }
    // Another device may sit on the port now: its own model, not the last one.
    KZ::status ignored;
    // A failed read is ignored: read_info_record then leaves every sensor unmodelled, and open
    // still reports success.
    read_info_block(ignored, 0);
    result = status_okay;
}

int tracker3d_Norvale::open_port(int port) {
    configure_port();
    port_.close();
    // A port number of 0 or below scans; the first port that answers wins.
    if (port <= 0) {
        for (int n = 1; n <= scanned_ports; ++n)
            if (try_port(n)) return n;
    } else if (try_port(port)) {
        return port;
    }
    port_.close();
    port_number_ = -1;
    return -1;
}

bool tracker3d_Norvale::try_port(int port) {
    reset();
    receive_.clear();
    port_number_ = -1;
    // A port that opens but does not acknowledge the stop command within 1 s is closed, and so is
    // one whose open is refused; other open failures leave the port as it is.
    last_serial_result_ = port_.open(port);
    if (last_serial_result_ == serial_ok) {
        port_.control_52();
        port_.control_54();
        reset();
        if (transact(stop_command(), 1.0).is_okay()) {
            port_number_ = port;
            return true;
        }
        port_.close();
    } else if (last_serial_result_ == serial_open_refused) {
        port_.close();
    }
    return false;
}

// The port controls and the 0.1 s wait come before the purge and close; the 1.5 s wait follows the
// close.
void tracker3d_Norvale::close() {
    KZ::status ignored;
    if (running) stop(ignored);
    port_.control_53();
    port_.control_51();
    wait_seconds(0.1);
    reset();
    decoder_.frames.queue().clear();
    clear();
    port_.close();
    port_number_ = -1;
    wait_seconds(1.5);
}

// ---- markers and bodies --------------------------------------------------

int tracker3d_Norvale::set_marker_id(int id, int slot) {
    // Ids run 0..253. E.g. with two markers and slot 5, slots 2..4 are padded with no_marker and
    // the id lands at 5.
    if (id < 0 || id > max_marker_id || slot < 0) return -1;
    if (slot < marker_count()) {
        markers[static_cast<std::size_t>(slot)] = static_cast<std::uint32_t>(id);
        return slot;
    }
    markers.resize(static_cast<std::size_t>(slot), no_marker);
    markers.push_back(static_cast<std::uint32_t>(id));
    return slot;
}

int tracker3d_Norvale::set_body(tracked_body* body, int slot) {
    if (slot < 0) return -1;
    KZ::status ignored;
    if (running) stop(ignored);
    // A slot past the end grows the list with null bodies.
    if (slot >= body_count()) bodies.resize(static_cast<std::size_t>(slot) + 1, nullptr);
    bodies[static_cast<std::size_t>(slot)] = body;
    if (body == nullptr) return slot;
    // Only the first max_entries ids are taken, and ids of 254 and above are skipped. m, the
    // marker count before add_marker, is taken as the slot the id lands in; an entry is recorded
    // only when that slot is below max_entries.
    const int ids = std::min(static_cast<int>(body->marker_ids.size()), max_entries);
    for (int i = 0; i < ids; ++i) {
        const int id = body->marker_ids[static_cast<std::size_t>(i)];
        if (id >= no_marker) continue;
        const int m = marker_count();
        if (add_marker(id) < 0 || m >= max_entries) continue;
        entries_[static_cast<std::size_t>(m)] = {body, i, static_cast<std::uint8_t>(id)};
    }
    return slot;
}

void tracker3d_Norvale::define_body(int slot) {
    if (slot < 0 || slot >= body_count() || bodies[static_cast<std::size_t>(slot)] == nullptr) return;
    KZ::status ignored;
    if (running) stop(ignored);
    for (int id : bodies[static_cast<std::size_t>(slot)]->marker_ids)
        enable_marker(find_marker(static_cast<std::uint32_t>(id)));
    update_marker_list();
}

void tracker3d_Norvale::remove_body(int slot) {
    if (slot < 0 || slot >= body_count()) return;
    KZ::status ignored;
    if (running) stop(ignored);
    if (const tracked_body* body = bodies[static_cast<std::size_t>(slot)]) {
        for (int id : body->marker_ids) disable_marker(find_marker(static_cast<std::uint32_t>(id)));
    }
    // Erasing shifts every later body down one slot.
    bodies.erase(bodies.begin() + slot);
    update_marker_list();
}

void tracker3d_Norvale::clear() {
    KZ::status ignored;
    if (running) stop(ignored);
    markers.clear();
    bodies.clear();
    reset_entries();
}

void tracker3d_Norvale::reset_entries() {
    entries_.fill(marker_entry{});
    entry_count_ = 0;
}

KZ::status tracker3d_Norvale::update_marker_list() {
    KZ::status ignored;
    if (running) stop(ignored);
    reset();
    // Only the first max_entries markers reach the device.
    entry_count_ = std::min(marker_count(), max_entries);
    std::array<std::uint8_t, max_entries> ids;
    ids.fill(no_marker);
    for (int i = 0; i < entry_count_; ++i) {
        const std::uint32_t marker = markers[static_cast<std::size_t>(i)];
        // A disabled marker carries its disabled bit and so is above every id.
        ids[static_cast<std::size_t>(i)] = marker > max_marker_id ? no_marker : static_cast<std::uint8_t>(marker);
        entries_[static_cast<std::size_t>(i)].id = ids[static_cast<std::size_t>(i)];
    }
    // Unused entries get no_marker, so read_frame computes nothing for them.
    for (int i = entry_count_; i < max_entries; ++i) entries_[static_cast<std::size_t>(i)].id = no_marker;
    // The assembler gets all ten ids, the device only the first entry_count_.
    decoder_.frames.set_entry_ids(ids);
    const KZ::status result =
        transact(marker_list_command(led_slot_seconds, {ids.begin(), ids.begin() + entry_count_}), 3.0);
    wait_seconds(0.1);
    return result;
}

// ---- streaming -----------------------------------------------------------

void tracker3d_Norvale::start(KZ::status& result, int mode) {
    if (running) {
        result = status_okay;
        return;
    }
    // running is set before the marker list is sent, so update_marker_list stops first, as its
    // comment says.
    tracker3d_base::start(result, mode);
    decoder_.state.stop_report_received = false;
    decoder_.state.reading_received = false;
    decoder_.state.probe_present = false;
    decoder_.frames.restart();
    receive_.clear();

    update_marker_list();  // stops first, since running is now set

    reset();
    result = transact(start_command(), 3.0);
    // The start time is taken only once the device has acknowledged the start.
    running = result.is_okay();
    if (running) start_time = clock_seconds();

    // Frames are read until the assembler has seen settle_frames frame starts, whose readings it
    // ignores, or until a read fails.
    while (decoder_.frames.frames_started() < frame_assembler::settle_frames && result.is_okay())
        read_frame(result, 2.0);
}

void tracker3d_Norvale::stop(KZ::status& result) {
    if (!running) {
        result = status_okay;
        return;
    }
    // Set before trying the lock, so a read_frame holding it sees the request and carries out the
    // stop itself.
    stop_requested_ = true;
    std::unique_lock<std::recursive_mutex> hold(lock_, std::try_to_lock);
    if (!hold.owns_lock()) {
        result = status_pending;  // the holder's read_frame stops
        return;
    }
    stop_requested_ = false;
    decoder_.state.stop_report_received = false;
    send_command(stop_command());
    reset();
    const tracker3d_deadline deadline(5.0);
    // Replies are drained until the stop report arrives, 5 s pass, or 1 s passes with no reply.
    while (!decoder_.state.stop_report_received && !deadline.passed()) {
        if (!receive_reply(1.0).is_okay()) break;
        decode_reply();
    }
    reset();
    decoder_.frames.queue().clear();
    hold.unlock();
    tracker3d_base::stop(result);
    // The result is okay even when no stop report came.
    result = status_okay;
}

int tracker3d_Norvale::frames_available() {
    if (!running) {
        decoder_.frames.queue().clear();
        return 0;
    }
    // One reply at most; one that fails to decode is passed over for the next.
    while (receive_reply(0.0).is_okay()) {
        if (decode_reply().is_okay()) break;
    }
    return static_cast<int>(decoder_.frames.queue().size());
}

void tracker3d_Norvale::read_frame(KZ::status& result, double seconds) {
    if (!running) {
        result = status_ended;
        return;
    }
    {
        std::unique_lock<std::recursive_mutex> hold(lock_, std::try_to_lock);
        if (!hold.owns_lock()) {
            result = status_pending;
            return;
        }
        frame_assembler& frames = decoder_.frames;
        // The queue is first cut to frame_batch frames, and the dropped ones are counted.
        frames_dropped += frames.trim_queue(frame_batch);

        const tracker3d_deadline deadline(seconds);
        while (!deadline.passed()) {
            if (!running) {
                result = status_ended;
                return;
            }
            // Polls in 30 ms steps so that a stop from another thread is noticed quickly.
            const KZ::status received = receive_reply(0.030);
            if (received.is_okay() || received.is_warning()) {
                const KZ::status decoded = decode_reply();
                if (!decoded.is_okay()) {
                    result = decoded;
                    return;
                }
            } else if (received.is_ended()) {
                result = received;
                return;
            } else if (received.is_failure()) {
                const bool lost = received.value() == tracker_status_device_gone;
                result = running || lost ? received : KZ::status(status_ended);
                return;
            } else if (frames.queue().size() >= 4) {
                break;
            }
            if (frames.queue().size() >= 6) break;
        }

        if (frames.any_sensor_silent()) {
            result = status_ended;
            return;
        }
        // More than three frames must be queued before the oldest becomes current;
        // frames_available also takes in one more waiting reply.
        if (frames_available() <= 3) {
            result = status_pending;
            return;
        }
        frames.advance();
    }

    // A stop asked for by another thread while this call held the lock is carried out here, after
    // the block has released it.
    if (stop_requested_) {
        stop(result);
        result = status_ended;
        return;
    }
    for (int slot = 0; slot < entry_count_; ++slot)
        if (entries_[static_cast<std::size_t>(slot)].id <= max_marker_id) compute_marker_datum(slot);
    // The queued frame count rides in the status code bits, as far as status_code_mask allows.
    result = static_cast<std::uint16_t>(status_okay | (decoder_.frames.queue().size() & status_code_mask));
}

// ---- results -------------------------------------------------------------

tracker3d_datum* tracker3d_Norvale::marker_datum(int slot) {
    // A marker datum is handed out only while streaming with frames queued.
    if (slot < 0 || slot >= std::min(marker_count(), max_entries) || !running || decoder_.frames.queue().empty())
        return nullptr;
    return &marker_datums_[static_cast<std::size_t>(slot)];
}

tracker3d_datum* tracker3d_Norvale::body_datum(int slot) {
    // The body datum is computed on each call from the current marker datums.
    if (!running || decoder_.frames.queue().empty() || !compute_body_datum(slot)) return nullptr;
    return &body_datums_[static_cast<std::size_t>(slot)];
}

void tracker3d_Norvale::compute_marker_datum(int slot) {
    if (slot < 0 || slot >= max_entries) return;
    const sensor_frame& frame = decoder_.frames.current();
    tracker3d_datum& datum = marker_datums_[static_cast<std::size_t>(slot)];
    datum.kind = datum_marker;
    datum.index = slot;
    datum.frame = frame.probe;
    // Each entry flashes in its own LED slot, so slot 3 is dated 3 x 4.6 ms = 13.8 ms after the
    // frame time.
    datum.time = frame.time + slot * led_slot_seconds;
    set_not_set(datum);
    datum.error = unsetValue;
    datum.status = datum_status_not_computed;
    // A disabled marker keeps the not-computed status with every field unset.
    if (!is_marker_enabled(slot)) return;
    double error = unsetValue;
    datum.position = marker_triangulation(model_, frame.readings[static_cast<std::size_t>(slot)], error);
    datum.error = error;
    // The -0.005 error of a three-sensor position is finite, so such a position counts as okay
    // too.
    if (datum.position.isValid() && std::isfinite(error)) datum.status = status_okay;
}

bool tracker3d_Norvale::compute_body_datum(int slot) {
    if (slot < 0 || slot >= std::min(body_count(), body_slots)) return false;
    const sensor_frame& frame = decoder_.frames.current();
    tracker3d_datum& datum = body_datums_[static_cast<std::size_t>(slot)];
    datum.index = slot;
    datum.status = status_failure;
    datum.kind = datum_body;
    datum.frame = frame.probe;
    datum.time = frame.time;
    set_not_set(datum);
    datum.error = unfitted_error;

    tracked_body* body = bodies[static_cast<std::size_t>(slot)];
    // A missing body returns true with a failed datum, as do too few markers and a failed fit.
    if (body == nullptr) return true;
    std::vector<XYZ::vector3> body_points;
    std::vector<XYZ::vector3> measured;
    // Every entry is looked at, not only as many as the body has markers: a
    // body whose markers were listed after others must still find them all.
    for (int j = 0; j < entry_count_; ++j) {
        const marker_entry& entry = entries_[static_cast<std::size_t>(j)];
        const XYZ::vector3& position = marker_datums_[static_cast<std::size_t>(j)].position;
        if (entry.body != body || entry.id >= no_marker || !position.isValid()) continue;
        body_points.push_back(body->marker_xyz(entry.index));
        measured.push_back(position);
    }
    // Fewer visible markers than the body's must_see leaves the datum failed.
    if (static_cast<int>(measured.size()) < body->must_see) return true;

    XYZ::vector3 position = XYZ::invalidPoint, u = XYZ::invalidDirection, v = XYZ::invalidDirection;
    const double error =
        body->fit_pose(position, u, v, body_points, measured, std::vector<double>(measured.size(), 1.0));
    if (!position.isValid()) return true;
    datum.position = position;
    datum.u = u;
    datum.v = v;
    // The normal is the unit cross product of u and v.
    datum.normal = XYZ::unitCross(u, v);
    datum.error = error;
    datum.status = error < good_fit_error ? status_okay : status_warning;
    return true;
}

// ---- device memory and information block ---------------------------------

void tracker3d_Norvale::read_memory(KZ::status& result, int page, int chunk, int count, std::uint8_t* destination) {
    if (!memory_request_fits(page, chunk, count, destination)) {
        result = tracker_status_bad_argument;
        return;
    }
    reset();
    // Reads go in blocks of up to 80 bytes, one chunk each: the 352-byte block takes 80, 80, 80,
    // 80 and 32 bytes from chunks 0..4.
    while (count > 0) {
        const int block = std::min(count, chunk_bytes);
        decoder_.expect_memory_block(destination, block);
        if (!transact(read_memory_command(page, chunk, block), 1.0).is_okay()) {
            decoder_.end_memory_read();
            result = status_failure;
            return;
        }
        // Wait for the block itself: a stray reply or a late acknowledgement
        // that comes first must not end the wait, or the block would arrive
        // during the next request and land in the wrong place.
        const tracker3d_deadline deadline(3.0);
        // A negative count means the block has not yet arrived.
        while (decoder_.memory_block_count() < 0 && is_connected() && !deadline.passed()) {
            if (receive_reply(1.0).is_okay()) decode_reply();
        }
        const int received = decoder_.memory_block_count();
        decoder_.end_memory_read();
        // A block of a different length fails the whole read.
        if (received != block) {
            result = tracker_status_no_memory_block;  // missing or short
            return;
        }
        destination += block;
        ++chunk;
        count -= block;
    }
    result = status_okay;
}

void tracker3d_Norvale::write_memory(KZ::status& result, int page, int chunk, int count, const std::uint8_t* source) {
    if (!memory_request_fits(page, chunk, count, source)) {
        result = status_failure;
        return;
    }
    reset();
    // A zero count writes nothing and leaves the result pending.
    result = status_pending;
    while (count > 0) {
        const int block = std::min(count, chunk_bytes);
        result = transact(write_memory_command(page, chunk, source, block), 2.0);
        if (!result.is_okay()) {
            result = status_failure;
            return;
        }
        ++chunk;
        // Each block waits 0.2 s after its acknowledgement before the next is sent.
        wait_seconds(0.2);
        source += block;
        count -= block;
    }
}

void tracker3d_Norvale::read_info_block(KZ::status& result, int page) {
    result = read_info_record(page);
}

void tracker3d_Norvale::write_info_block(KZ::status& result, int page) {
    result = write_info_record(page);
}

KZ::status tracker3d_Norvale::read_info_record(int page) {
    reset();
    // The valid byte and every d7 are spoiled before reading, so a failed read leaves no stale
    // model behind.
    info_.set_valid(255);
    for (int k = 0; k < sensor_count; ++k) info_.set_coefficient(k, 7, unsetValue);

    KZ::status result = status_failure;
    bool valid = false;
    // Only pages 0..2 are accepted. Each round tries page and then page + 1, for at most three
    // rounds: page 0 reads 0, 1, 0, 1, 0, 1 until one copy has valid byte 1.
    if (page >= 0 && page <= 2) {
        for (int round = 0; round < 3 && !valid; ++round) {
            for (int copy = page; copy <= page + 1 && !valid; ++copy) {
                read_memory(result, copy, 0, tracker3d_info_block::size, info_.data());
                valid = result.is_okay() && info_.valid() == 1;
            }
        }
    }
    if (!valid) {
        result = status_failure;
        // Whatever was read is no model: leave every sensor unmodelled.
        for (int k = 0; k < sensor_count; ++k) info_.set_coefficient(k, 7, unsetValue);
    }
    // The model is refreshed whether or not the read succeeded.
    model_ = info_.model();

    name = "Norvale";
    version = "01";
    version2 = "05";
    serial = info_.serial_text();
    date = info_.date_text();
    return result;
}

KZ::status tracker3d_Norvale::write_info_record(int page) {
    reset();
    KZ::status result;
    write_memory(result, page, 0, tracker3d_info_block::size, info_.data());
    // The same block goes to page and page + 1, the pair read_info_record tries; the status
    // returned is that of the second write.
    write_memory(result, page + 1, 0, tracker3d_info_block::size, info_.data());
    return result;
}

// ---- diagnostics ---------------------------------------------------------

void tracker3d_Norvale::get_channel(KZ::status& result, int& channel) {
    reset();
    result = transact(get_channel_command(), 3.0);
    // Only the low four bits of the reported channel are kept.
    channel = decoder_.state.channel & 0x0F;
}

void tracker3d_Norvale::set_channel(KZ::status& result, int channel) {
    reset();
    result = transact(set_channel_command(channel), 6.0);
}

void tracker3d_Norvale::scan_channels(KZ::status& result, std::array<float, channel_count>& levels) {
    // Refused while streaming.
    if (running) {
        result = status_failure;
        return;
    }
    reset();
    decoder_.state.levels_received = false;
    result = transact(noise_scan_command(), 4.0);
    if (!result.is_okay()) return;
    const tracker3d_deadline deadline(6.0);
    // The levels arrive in a separate reply, awaited for up to 6 s.
    while (!decoder_.state.levels_received && is_connected() && !deadline.passed()) {
        if (receive_reply(1.0).is_okay()) decode_reply();
    }
    if (!decoder_.state.levels_received) {
        result = status_failure;
        return;
    }
    for (int k = 0; k < channel_count; ++k)
        levels[static_cast<std::size_t>(k)] =
            static_cast<float>(decoder_.state.levels[static_cast<std::size_t>(k)] / 256.0);
    result = status_okay;
}

void tracker3d_Norvale::scan_markers(KZ::status& result, const tracker3d_scan_callback& callback, int count) {
    // One record per marker; readings and levels stay -100 until a frame fills them.
    std::vector<tracker3d_scan_record> records(static_cast<std::size_t>(marker_count()));
    for (int slot = 0; slot < marker_count(); ++slot) {
        tracker3d_scan_record& record = records[static_cast<std::size_t>(slot)];
        record.marker_id = static_cast<int>(markers[static_cast<std::size_t>(slot)]);
        record.slot = slot;
        record.datum.status = status_failure;
        record.readings.assign(sensor_count, -100.0);
        record.levels.assign(sensor_count, -100.0);
    }
    KZ::status ignored;
    result = status_okay;
    // Ten frames are read and discarded first; an ending or failing read stops the scan.
    for (int i = 0; i < 10; ++i) {
        read_frame(result, 1.0);
        if (result.is_ended() || result.is_failure()) {
            stop(ignored);
            return;
        }
    }
    for (int n = 0; n < count; ++n) {
        read_frame(result, 1.0);
        const sensor_frame& frame = decoder_.frames.current();
        for (tracker3d_scan_record& record : records) {
            if (const tracker3d_datum* datum = marker_datum(record.slot)) record.datum = *datum;
            // Only slots below max_entries have sensor readings in a frame.
            if (record.slot < max_entries) {
                for (int k = 0; k < sensor_count; ++k) {
                    const reading& r =
                        frame.readings[static_cast<std::size_t>(record.slot)][static_cast<std::size_t>(k)];
                    record.readings[static_cast<std::size_t>(k)] = r.value;
                    // A level of 0..255 becomes a percentage: 255 gives 100, 128 about 50.2.
                    record.levels[static_cast<std::size_t>(k)] = r.level / 255.0 * 100.0;
                }
            }
            // A callback returning false stops streaming and ends the scan.
            if (callback && !callback(record)) {
                stop(ignored);
                return;
            }
        }
    }
    // Streaming is stopped once all count frames have been reported.
    stop(ignored);
}

}  // namespace KZ
