#pragma once
// A simulated Norvale for driver tests: it answers the framed byte protocol the
// way the device does, keeps its own memory pages (the information block with a
// sensor model among them), and streams sensor readings of markers placed in
// space. Faults on demand: a silent sensor, short memory blocks, no answer to
// the connection test.
//
// It builds every byte itself rather than borrowing the driver's code, so a
// fault in the driver's framing or layout shows as a failing exchange.

#include "tests/tracker/sim/simulated_tracker.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quarn::test {

class NorvaleSimProtocol : public SimProtocol {
public:
    using Sensor = std::array<double, 9>;
    using Model = std::array<Sensor, 4>;
    struct Point {
        double x, y, z;  // m
    };

    static constexpr int kPages = 255;
    static constexpr int kPageBytes = 480;

    NorvaleSimProtocol();

    void onBytesReceived(const std::string& bytes, SimReplies& replies) override;

    // Writes an information block into pages `page` and `page` + 1.
    void setInfoBlock(int page, const Model& model, const std::string& serial, int year, int month, int day,
                      std::uint8_t valid = 1);
    std::vector<std::uint8_t>& page(int n) { return memory_[static_cast<std::size_t>(n)]; }

    // Settings and faults; change them under SimulatedTracker::lockProtocol().
    Model model{};                 // what the streamed readings follow
    std::map<int, Point> markers;  // marker id -> where it is; others are not seen
    // A recorded movement: when not empty, frame `sequence` places the markers of
    // ride[sequence % size] in place of `markers`.
    std::vector<std::map<int, Point>> ride;
    int channel = 0;
    std::array<std::uint8_t, 16> noise{};
    int framesPerStart = 60;  // frames streamed after each start
    int framePeriodMs = 4;
    int probeByte = -1;        // >= 0: a probe-present reply opens each frame
    int silentSensor = -1;     // this sensor sends no readings
    int weakSensor = -1;       // this sensor reads every marker at level 15
    int shortBlockBytes = -1;  // >= 0: memory blocks carry only this many bytes
    bool answersConnectionTest = true;
    bool strayReplyBeforeBlock = false;
    bool cutReplies =
        false;  // every answer arrives in 3-byte pieces  // a stop report between acknowledgement and block

    // Every command received, as its bytes after the length (code first).
    std::vector<std::vector<std::uint8_t>> commands;
    std::vector<std::uint8_t> markerList;  // ids of the last marker list

private:
    void handle(const std::vector<std::uint8_t>& command, SimReplies& replies);
    void answer(SimReplies& replies, const std::string& bytes, int delayMs = 0) const;
    void stream(SimReplies& replies);
    std::string frameReplies(int sequence) const;

    std::vector<std::uint8_t> input_;
    std::vector<std::vector<std::uint8_t>> memory_;
    bool streaming_ = false;
    int nextSequence_ = 0;
};

// One reply frame: 5A n type payload trailer, n = payload size + 1.
std::string norvaleSimReply(std::uint8_t type, const std::vector<std::uint8_t>& payload);

}  // namespace quarn::test
