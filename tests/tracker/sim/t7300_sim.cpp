/*
 * Splits the incoming bytes into carriage-return-ended commands and answers each one by queuing
 * replies, all on the simulator's thread. State left by one command shapes the answers to later
 * ones. "o0" clears the marker outputs, the frame-end line and the diagnostic id; "oe", "ob" and
 * "ox" set them. "d" and "b1" then build frames from that state. frame() numbers frames from 1 and
 * advances the counter on each call, so single requests and bursts share one sequence.
 */
#include "tests/tracker/sim/t7300_sim.h"

#include <cstdio>
#include <sstream>

namespace quarn::test {

// Bytes after the last carriage return stay in partial_ until a later batch ends the command: "?"
// then "c\rd" handles "?c" and keeps "d".
void T7300Sim::onBytesReceived(const std::string& bytes, SimReplies& replies) {
    partial_ += bytes;
    std::size_t end = 0;
    while ((end = partial_.find('\r')) != std::string::npos) {
        const std::string command = partial_.substr(0, end);
        partial_.erase(0, end + 1);
        handle(command, replies);
    }
}

// The x grows by 1 mm per frame from the stored x, so frame 3 of a marker stored at x 500 gives
// 503. at() throws for an id with no position.
double T7300Sim::markerX(int hardwareId, int frame) const {
    return markerPositions.at(hardwareId)[0] + frame;
}

namespace {

// Formats one marker output line: coordinates with one decimal, a fixed hexadecimal field, then
// the time with three decimals.
std::string seenMarkerLine(int slot, double x, double y, double z, double time) {
    char line[160];
    std::snprintf(line, sizeof line, "*%d %1.1f %1.1f %1.1f %4X %1.3f\n", slot, x, y, z, 0x1000u, time);
    return line;
}

}  // namespace

std::string T7300Sim::markerLine(int hardwareId, int slot, int frame) const {
    const auto& p = markerPositions.at(hardwareId);
    return seenMarkerLine(slot, markerX(hardwareId, frame), p[1], p[2], frame * 0.01);
}

// With a ride set, frame n shows entry (n - 1) mod size, so with 3 entries frame 4 shows entry 0
// again, and ids missing from that entry send no line. Without a ride, only ids that have a
// position are sent.
std::string T7300Sim::frame() {
    std::string text = frameExtra;
    for (const auto& [id, slot] : slotOfOutput_) {
        if (!ride.empty()) {
            const auto& shown = ride[static_cast<std::size_t>(frameNumber_ - 1) % ride.size()];
            const auto where = shown.find(id);
            if (where != shown.end()) {
                const auto& [x, y, z, time] = where->second;
                text += seenMarkerLine(slot, x, y, z, time);
            }
        } else if (markerPositions.count(id)) {
            text += markerLine(id, slot, frameNumber_);
        }
    }
    if (frameEndOn_) {
        char end[32];
        // The end line carries this frame's number in hex before the counter advances, so frame 10
        // ends with "__ A".
        std::snprintf(end, sizeof end, "__ %X\n", static_cast<unsigned>(frameNumber_));
        text += end;
    }
    ++frameNumber_;
    return text;
}

// Unknown verbs get no reply. The diagnostic "d" branch comes before the plain one and applies
// only when the chosen id has a position; otherwise "d" sends a normal frame.
void T7300Sim::handle(const std::string& command, SimReplies& replies) {
    std::istringstream words(command);
    std::string verb;
    words >> verb;
    if (verb == "i1") {
        replies.send("i0\nOkay:\n");
    } else if (verb == "?c" && answersInfo) {
        replies.send("version: " + info.version + "\nmodel: " + info.model + "\narray s.n.: " + info.serial +
                     "\ndate: " + info.date + "\n");
    } else if (verb == "o0") {
        slotOfOutput_.clear();
        frameEndOn_ = false;
        diagnosticId_ = -1;
    } else if (verb == "ox") {
        words >> diagnosticId_;
    } else if (verb == "oe") {
        // oe <id> "*<slot> <format>" switches a marker output on; oe <id> "" off.
        int id = -1;
        words >> id;
        // The digits right after the quote and star are read as the slot. Without that pair the
        // output is switched off, and erasing an id that is not on changes nothing.
        const std::size_t star = command.find("\"*");
        if (star == std::string::npos)
            slotOfOutput_.erase(id);
        else
            slotOfOutput_[id] = std::stoi(command.substr(star + 2));
    } else if (verb == "ob") {
        frameEndOn_ = true;
    } else if (verb == "d" && diagnosticId_ >= 0 && markerPositions.count(diagnosticId_)) {
        const auto& p = markerPositions.at(diagnosticId_);
        char line[160];
        std::snprintf(line, sizeof line, "e %d %1.1f %1.1f %1.1f %4X\n", diagnosticId_, p[0], p[1], p[2], 0x1000u);
        replies.send("chatter\n" + std::string(line) + sensorLine + "\n");
    } else if (verb == "d") {
        replies.send(frame());
    } else if (verb == "b1") {
        // The first frame of a burst is due at once, and each later one burstGapMs after the one
        // before.
        for (int n = 0; n < burstFrames; ++n) replies.send(frame(), n == 0 ? 0 : burstGapMs);
    }
}

}  // namespace quarn::test
