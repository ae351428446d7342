#pragma once
// The 7300 tracker's side of its line protocol, for the simulated tracker.
//
// Commands arrive ended by a carriage return; replies are lines ended by a line
// feed. The simulation answers the handshake ("Okay:") and the information
// query, remembers which marker outputs and the frame-end line are switched on,
// and sends frames: one per "d", a burst of frames after "b1". Each frame holds
// one line per marker output whose hardware id has a position, then the
// frame-end line when it is on. A marker's x grows by 1 mm per frame, so that
// frames can be told apart. After "ox <id> ..." every "d" is answered with the
// marker diagnostic of that id instead: a chatter line, the "e" line and the
// sensor line (sensorLine).

#include "tests/tracker/sim/simulated_tracker.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace quarn::test {

class T7300Sim : public SimProtocol {
public:
    struct Info {
        std::string version = "3.02";
        std::string model = "DLT";
        std::string serial = "S-1234";
        std::string date = "2025-03-01";
    };

    void onBytesReceived(const std::string& bytes, SimReplies& replies) override;

    // The marker's x in mm in a frame.
    double markerX(int hardwareId, int frame) const;

    // False: the device shakes hands but never identifies itself.
    bool answersInfo = true;
    Info info;
    // Marker positions (x, y, z in mm) by hardware id.
    std::map<int, std::array<double, 3>> markerPositions;
    // A recorded movement: when not empty, frame n (from 1) shows the markers of
    // ride[(n - 1) % size] (x, y, z in mm and the sample time in s by hardware id)
    // in place of markerPositions; a marker it leaves out is not sent.
    std::vector<std::map<int, std::array<double, 4>>> ride;
    // Lines (each ended by a line feed) put in front of the marker lines of every frame.
    std::string frameExtra;
    // The per-sensor line that follows each diagnostic "e" line.
    std::string sensorLine = "7 1 2 3 4095 0.5 0 -1.5 4 5 2048 2.0 1024 3.0 6 7 8 4.0 9 5.0 ";
    int burstFrames = 40;
    int burstGapMs = 5;

private:
    void handle(const std::string& command, SimReplies& replies);
    std::string frame();
    std::string markerLine(int hardwareId, int slot, int frame) const;

    std::string partial_;
    std::map<int, int> slotOfOutput_;  // hardware id -> slot, for outputs that are on
    int diagnosticId_ = -1;
    bool frameEndOn_ = false;
    int frameNumber_ = 1;
};

}  // namespace quarn::test
