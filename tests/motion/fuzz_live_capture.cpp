// Marker frames from arbitrary bytes into the live capture, as a tracker would
// send them: the capture controller warms up, finds the side and appends
// frames, and the live readout measures every frame as the live-pose window
// does. Nothing may crash, the capture must end when the frames do, and it may
// hold no more frames than a capture can.
//
// Each frame takes 105 bytes: the read's outcome, then for each of the eight
// harness markers its state and x, y, z (32-bit little-endian, 0.01 mm). A state
// byte with its top bit set gives the marker a position that is not finite. The
// first byte of the input chooses the tracker kind.

#include "motion/activity_pose_controller.h"
#include "motion/live_pose_readout.h"
#include "motion/motion.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t markerBytes = 13;
constexpr std::size_t frameBytes = 1 + quarn::harnessMarkerCount * markerBytes;

class FuzzedFrames : public quarn::MarkerFrameSource {
public:
    FuzzedFrames(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {
        if (size_ > 0) {
            kind_ = data_[0] % 2 ? Kind::t7300 : Kind::norvale;
            at_ = 1;
        }
    }

    Kind kind() const override { return kind_; }
    void useWiredHarness() override {}
    void useWirelessHarness() override {}
    void startStreaming() override { streaming_ = true; }
    bool isStreaming() const override { return streaming_; }
    void stopStreaming() override { streaming_ = false; }
    bool isConnected() const override { return true; }
    bool isInOtherUse() const override { return false; }

    void readMarkerFrame(KZ::status& result, quarn::MarkerFrame& frame, double) override {
        if (size_ - at_ < frameBytes) {
            result = KZ::status_ended;
            return;
        }
        const std::uint8_t* bytes = data_ + at_;
        at_ += frameBytes;
        static const KZ::status outcomes[] = {KZ::status_okay,    KZ::status_okay,    KZ::status_okay,
                                              KZ::status_warning, KZ::status_pending, KZ::status_failure};
        result = outcomes[bytes[0] % (sizeof outcomes / sizeof outcomes[0])];
        ++frameNumber_;
        frame.frameNumber = frameNumber_;
        const double time = frameNumber_ / 60.0;
        for (int m = 0; m < quarn::harnessMarkerCount; ++m) {
            const std::uint8_t* marker = bytes + 1 + m * markerBytes;
            quarn::MarkerSample& sample = frame.samples[static_cast<std::size_t>(m)];
            static const char states[] = {'s', 's', 'w', 'f'};
            sample.state = states[marker[0] % 4];
            sample.index = static_cast<std::uint16_t>(m);
            sample.time = time;
            double xyz[3];
            for (int i = 0; i < 3; ++i) {
                std::int32_t hundredths;
                std::memcpy(&hundredths, marker + 1 + 4 * i, sizeof hundredths);
                xyz[i] = hundredths * 1e-5;  // metres
            }
            sample.position = (marker[0] & 0x80) ? XYZ::vector3(std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0)
                                                 : XYZ::vector3(xyz[0], xyz[1], xyz[2]);
        }
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    Kind kind_ = Kind::norvale;
    bool streaming_ = false;
    std::uint16_t frameNumber_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedFrames frames(data, size);
    quarn::CaptureFlag captureFlag;
    quarn::ActivityPoseController controller(frames, captureFlag);
    quarn::Motion live;
    quarn::LivePoseReadout readout;
    readout.restart();
    const QMetaObject::Connection measuring = QObject::connect(
        &controller, &quarn::ActivityPoseController::signalNewMotionDataAvailable, [&] { readout.update(live); });
    const int result = controller.runAcquisition(live);
    QObject::disconnect(measuring);
    if (result == quarn::captureResult::refused) __builtin_trap();  // nothing else held the tracker
    if (captureFlag.isRaised()) __builtin_trap();                   // a returned capture lowers it
    if (frames.isStreaming() && result != quarn::captureResult::ended) __builtin_trap();
    if (live.frameCount() < 0 || live.frameCount() > quarn::Motion::maxFrames) __builtin_trap();
    return 0;
}
