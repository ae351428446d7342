/*
 * Puts the Norvale and 7300 drivers behind one object: open tries the Norvale first, then the
 * 7300, and points active_ at whichever opens, and later calls go through active_. Two modes share
 * the active driver. The harness stream (startStreaming, readMarkerFrame, stopStreaming) is
 * tracked by streaming_, and the probe (ConnectProbe, GetLatestProbeDatum) by probeActive_.
 * Starting either mode clears the other's flag and the driver's datums. Each driver's
 * on_device_gone goes to deviceGone, which ends both modes and emits connectionLost only for the
 * active driver. The Norvale information block is read until one read succeeds, and infoBlockRead_
 * records that success.
 */
#include "tracker/tracker_quarn.h"

#include "tracker/pod_description.h"
#include "tracker/tracker3d_wait.h"
#include "tracker/tracker_environment.h"

#include <QCoreApplication>
#include <QDebug>

#include <iostream>
#include <thread>

namespace quarn {
namespace {

// Passed as the third argument of both drivers' open.
constexpr int frameBatch = 8;
// Start mode for the harness stream and the 7300 probe; ConnectProbe starts the Norvale with 0
// instead.
constexpr int continuousMode = 1;
// Passed to the 7300's set_sv_mode for a wired harness and for the probe; svWireless is used for a
// wireless harness.
constexpr int svWired = 3;
constexpr int svWireless = 0;
// Marker outputs the 7300 must keep quiet while a wireless harness is in use.
constexpr int wirelessQuietIds[] = {33, 34, 35};

// Pod description loaded for the probe body when the Norvale is active.
constexpr const char* probePodName = "Quarn_Kro";
// Name and serial are set on the probe body directly, because on the 7300 no pod description is
// loaded.
constexpr const char* t7300ProbeName = "QuarnW01";
constexpr const char* t7300ProbeSerial = "000000";
constexpr int t7300ProbeSlot = 1;  // the Norvale's probe slot 0 comes with its pod description
// ConnectProbe waits through at most six Norvale reads of up to 2 s each for the probe to appear.
constexpr int norvaleProbeConnectTries = 6;

// The stop result is ignored, so clear and close run whatever stop answered.
void stopAndClose(KZ::tracker3d_base& driver) {
    KZ::status ignored;
    driver.stop(ignored);
    driver.clear();
    driver.close();
}

}  // namespace

// active_ starts at the 7300 so that calls made before open still have a driver to ask; the
// harness callback asks which driver is active each time it is called, not once here.
tracker_Quarn::tracker_Quarn() : QObject(nullptr), active_(&t7300_), harness_([this] { return isNorvaleActive(); }) {
    axis1.normalize();
    axis2.normalize();
    axis3.normalize();
    norvale_.on_device_gone = [this] { deviceGone(norvale_); };
    t7300_.on_device_gone = [this] { deviceGone(t7300_); };
}

tracker_Quarn::~tracker_Quarn() {
    if (!isConnected()) return;
    stopAndClose(*active_);
    if (active_->is_connected()) active_->close();
}

bool tracker_Quarn::isConnected() const {
    return active_->is_connected();
}

bool tracker_Quarn::checkConnection() {
    return active_->check_connection();
}

// Any driver's loss is logged, but only the active driver's loss clears the modes and emits the
// signal.
void tracker_Quarn::deviceGone(const KZ::tracker3d_base& driver) {
    qWarning().noquote() << "tracker_Quarn::deviceGone: the" << QString::fromStdString(driver.name)
                         << "tracker went away (unplugged or switched off); its connection is closed";
    if (&driver != active_) return;
    streaming_ = false;
    probeActive_ = false;
    emit connectionLost();
}

// The 7300 is tried only when the Norvale fails, and the same status decides for both. active_
// changes only on success. After the info read, stopStreaming leaves the device idle, which on the
// 7300 means running without markers.
void tracker_Quarn::open(KZ::status& result) {
    if (isConnected()) {
        result = KZ::status_okay;
        return;
    }
    KZ::status opened;
    norvale_.open(opened, "", frameBatch);
    KZ::tracker3d_base* answered = &norvale_;
    if (!opened.is_okay()) {
        t7300_.open(opened, "", frameBatch);
        answered = &t7300_;
    }
    if (!opened.is_okay()) {
        result = KZ::status_failure;
        return;
    }
    active_ = answered;
    readTrackerInfo(result);
    stopStreaming();
}

void tracker_Quarn::close() {
    if (isConnected()) stopAndClose(*active_);
}

void tracker_Quarn::readTrackerInfo(KZ::status& result) {
    // A failed read leaves infoBlockRead_ false, so the next call tries again.
    if (!isNorvaleActive() || infoBlockRead_) {
        result = KZ::status_okay;
        return;
    }
    norvale_.read_info_block(result, 0);
    infoBlockRead_ = result.is_okay();
}

bool tracker_Quarn::startStreaming() {
    if (!isConnected()) {
        const auto& show = trackerEnvironment().showMessage;
        if (show) {
            show(QString(), isNorvaleActive()
                                ? tr("There is no connection to the optical tracker. \n                    To ensure a "
                                     "proper connection, go to the diagnostic tab. \n                    Also, make "
                                     "certain that the harness is operating on the\n                    same wireless "
                                     "channel as the dongle and the Norvale\n.")
                                : tr("There is no connection to the optical tracker. \n                           To "
                                     "ensure a proper connection, go to the diagnostic tab."));
        }
        return false;
    }
    // Clearing here also ends probe mode, because the probe and the stream share the active
    // driver.
    active_->clear();
    probeActive_ = false;
    streaming_ = true;

    KZ::status result;
    if (isNorvaleActive()) {
        // Wireless ids are set before the id list is built, and the Norvale's info block must read
        // okay before markers are given; a failing read returns false.
        harness_.setWirelessHarnessIds();
        readTrackerInfo(result);
        if (!result.is_okay()) return false;
        const int* ids = harness_.buildIdList();
        norvale_.set_markers(harness_.count, ids);
        norvale_.start(result, continuousMode);
    } else {
        const int* ids = harness_.buildIdList();
        // For a wireless harness, the suppressed marker is set before the markers, and the quiet
        // ids are added after the mode, in the same order as restart7300WithoutMarkers.
        if (harness_.wireless) {
            t7300_.set_suppressed_marker(harness_.suppressedId);
            t7300_.set_markers(harness_.count, ids);
            t7300_.set_sv_mode(svWireless);
            for (int id : wirelessQuietIds) t7300_.add_suppressed_marker(id);
        } else {
            t7300_.set_markers(harness_.count, ids);
            t7300_.set_sv_mode(svWired);
        }
        t7300_.start(result, continuousMode);
    }
    // This first read, waiting up to 2 s, alone decides the return value.
    active_->read_frame(result, 2.0);
    return result.is_okay();
}

void tracker_Quarn::stopUntilAnswered() {
    // An answer counts when any bit outside status_code_mask is set; otherwise stop is called
    // again after yielding.
    const auto answered = [](KZ::status s) { return (s.value() & ~KZ::status_code_mask) != 0; };
    KZ::status result;
    for (active_->stop(result); !answered(result); active_->stop(result)) std::this_thread::yield();
}

void tracker_Quarn::stopStreaming() {
    if (!isConnected()) return;
    // Stop is sent only when the stream or the probe was running.
    if (streaming_ || isProbeReady()) stopUntilAnswered();
    active_->clear();
    probeActive_ = false;
    streaming_ = false;
    if (!isNorvaleActive()) restart7300WithoutMarkers();
}

// Repeats the mode and suppression setup of startStreaming without set_markers, then starts the
// 7300.
void tracker_Quarn::restart7300WithoutMarkers() {
    if (harness_.wireless) {
        t7300_.set_sv_mode(svWireless);
        for (int id : wirelessQuietIds) t7300_.add_suppressed_marker(id);
    } else {
        t7300_.set_sv_mode(svWired);
    }
    KZ::status ignored;
    t7300_.start(ignored, continuousMode);
}

void tracker_Quarn::readMarkerFrame(KZ::status& result, MarkerFrame& frame, double seconds) {
    if (!streaming_) {
        result = KZ::status_failure;
        return;
    }
    // A call with no time reads nothing and only copies the current datums.
    KZ::status last = KZ::status_pending;
    // With seconds at 0 or below, the loop never runs and last stays pending. The check after the
    // loop needs seconds > 0, so the datums are still copied and the result is pending.
    const double deadline = KZ::clock_seconds() + seconds;
    while (KZ::clock_seconds() < deadline) {
        if (isNorvaleActive() && !norvale_.is_running()) {
            result = KZ::status_ended;
            return;
        }
        KZ::status read;
        // Each read waits at most 0.1 s. Only a read whose own status is okay ends the loop early;
        // a warning is recorded as okay and the loop goes on.
        active_->read_frame(read, 0.1);
        // A read can close the driver through its device-gone callback, so the connection is
        // checked after each read.
        if (!isConnected()) {
            result = KZ::tracker_status_device_gone;
            return;
        }
        if (read.is_ended()) {
            result = KZ::status_ended;
            return;
        }
        last = read.is_warning() ? KZ::status(KZ::status_okay) : read;
        if (read.is_okay()) break;
    }
    // No frame came within the time: the datums are left alone, since asking the
    // 7300 for them would read a frame without an outcome, which the next read
    // would then drop unseen and uncounted.
    if (seconds > 0.0 && !last.is_okay()) {
        result = last;
        return;
    }
    // slotOrder maps a harness position to the driver's marker slot. A missing datum returns
    // pending, and samples filled before it stay changed.
    for (int k = 0; k < harnessMarkerCount; ++k) {
        const KZ::tracker3d_datum* datum = active_->marker_datum(harness_.slotOrder[static_cast<std::size_t>(k)]);
        if (datum == nullptr) {
            result = KZ::status_pending;
            return;
        }
        fillMarkerSample(frame.samples[static_cast<std::size_t>(k)], datum);
        // The frame field of the first harness marker's datum, kept as it is:
        // on the Norvale it carries the probe byte (the button state), and the
        // motion capture reads the frame number with that meaning.
        if (k == 0) frame.frameNumber = static_cast<std::uint16_t>(datum->frame);
    }
    result = last;
}

void tracker_Quarn::fillMarkerSample(MarkerSample& sample, const KZ::tracker3d_datum* datum) {
    if (datum == nullptr) {
        sample.index = missingMarkerIndex;
        sample.state = 'f';
        sample.time = 0.0;
        sample.position = XYZ::invalidPoint;
        return;
    }
    // The index is cut to 16 bits; a frame-end index of 0xFFFF still fits.
    sample.index = static_cast<std::uint16_t>(datum->index);
    sample.time = datum->time;
    sample.position = datum->position;
    // 's' for an okay status, 'w' for a warning, 'f' for anything else.
    sample.state = datum->status.is_okay() ? 's' : datum->status.is_warning() ? 'w' : 'f';
}

// ---- the probe ----

bool tracker_Quarn::isProbeReady() const {
    // On the Norvale, the driver must also be running and report the probe present; on the 7300
    // only the flag counts.
    if (isNorvaleActive()) return probeActive_ && norvale_.is_running() && norvale_.probe_present();
    return probeActive_;
}

bool tracker_Quarn::ConnectProbe() {
    probeActive_ = false;
    streaming_ = false;
    // Fails only when neither driver is connected, whether or not it is the active one.
    if (!norvale_.is_connected() && !t7300_.is_connected()) return false;
    active_->clear();

    // The probe body is set up once: empty marker ids mean it has not been loaded or laid out yet.
    if (probeBody_.marker_ids.empty()) {
        if (isNorvaleActive()) {
            KZ::status loaded;
            LoadPodDescription(loaded, probeBody_, probePodName);
            if (!loaded.is_okay()) return false;
        } else {
            KZ::set_probe_body_slot(t7300ProbeSlot);
            probeBody_.name = t7300ProbeName;
            probeBody_.set_serial_number(t7300ProbeSerial);
            probeBody_.set_layout(3, 4, 3);
        }
    }
    // The body is registered with the active driver on every call, at the shared probe slot.
    active_->set_body(&probeBody_, KZ::probe_body_slot());

    KZ::status result;
    if (isNorvaleActive()) {
        // The Norvale starts in mode 0 only after a good info read. result is then forced to
        // failure, so only a read that finds the probe present succeeds; after six misses the code
        // falls through to stopStreaming.
        readTrackerInfo(result);
        if (result.is_okay()) norvale_.start(result, 0);
        result = KZ::status_failure;
        for (int attempt = 0; attempt < norvaleProbeConnectTries; ++attempt) {
            KZ::status read;
            norvale_.read_frame(read, 2.0);
            if (!read.is_failure() && norvale_.probe_present()) {
                probeActive_ = true;
                return true;
            }
        }
    } else {
        // The 7300 probe always uses the wired mode, whatever the harness is, and start's result
        // decides success.
        t7300_.set_sv_mode(svWired);
        t7300_.start(result, continuousMode);
    }
    if (result.is_okay()) {
        probeActive_ = true;
        return true;
    }
    stopStreaming();
    probeActive_ = false;
    return false;
}

// GetLatestProbeDatum loops until the deadline, checking probeActive_ again on each pass, because
// a device-gone callback during a read clears it.
void tracker_Quarn::GetLatestProbeDatum(KZ::status& result, KZ::tracker3d_datum& datum, double seconds) {
    if (!probeActive_) {
        result = KZ::status_failure;
        return;
    }
    const double deadline = KZ::clock_seconds() + seconds;
    while (KZ::clock_seconds() < deadline) {
        if (!probeActive_) {
            result = KZ::status_failure;
            return;
        }
        // An absent Norvale probe leaves the loop early, which stops the tracker and ends probe
        // mode below.
        if (isNorvaleActive() && !norvale_.probe_present()) break;
        KZ::status read;
        active_->read_frame(read, 2.0);
        if (read.is_okay() || read.is_warning()) {
            const KZ::tracker3d_datum* probe = active_->body_datum(KZ::probe_body_slot());
            if (probe == nullptr) {
                result = KZ::status_pending;
                return;
            }
            // A nonzero frame is the Norvale probe byte, meaning the button is pressed; the beep
            // is high for an okay pose and low otherwise.
            if (probe->frame != 0) {
                const TrackerEnvironment& environment = trackerEnvironment();
                const auto& beep = probe->status.is_okay() ? environment.beepHigh : environment.beepLow;
                if (beep) beep();
            }
            datum = *probe;
            // Lets queued GUI events run before the pose is returned.
            QCoreApplication::processEvents();
            result = KZ::status_okay;
            return;
        }
        if (read.is_ended()) {
            datum.status = KZ::status_ended;
            result = KZ::status_ended;
            return;
        }
        // A failed read is only logged, and the loop tries again until the deadline.
        if (read.is_failure()) {
            std::cout << "------->failure status: " << read << " " << deadline - KZ::clock_seconds() << std::endl;
        }
    }
    // Reached on timeout or an absent probe: the driver is stopped, probe mode ends, and the
    // result is failure.
    stopUntilAnswered();
    probeActive_ = false;
    result = KZ::status_failure;
}

}  // namespace quarn
