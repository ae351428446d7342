/*
 * Stands in for the serial library: the constructor installs it through setSerialLibrary and the
 * destructor installs nullptr, so one instance serves a test's calls for as long as it lives. Each
 * override except slotAvailable appends its name and integer arguments to calls as one
 * space-separated string and returns its answer field, or 0 where no field exists; slotAvailable
 * logs nothing and answers from busySlots. A test sets answers first, then drives the port, then
 * compares calls.
 */
#pragma once
// A serial library that records every call and answers as the test says, for
// checking how KZ::serial_port drives the library and maps its results.

#include "platform/serial_port.h"

#include <set>
#include <string>
#include <vector>

namespace quarn::test {

class FakeSerialLibrary : public platform::SerialLibrary {
public:
    // Installing a second fake replaces the first, and destroying either one leaves no library
    // installed.
    FakeSerialLibrary() { platform::setSerialLibrary(this); }
    ~FakeSerialLibrary() override { platform::setSerialLibrary(nullptr); }

    // Answers.
    std::set<int> busySlots;
    int openResult = 0;
    int closeResult = 0;
    int setLineResult = 0;
    int transferResult = 0;  // write, writeString, read, bytesWaiting, purge, modemLine

    // Every call, as "name arg arg ...".
    std::vector<std::string> calls;

    bool slotAvailable(int slot) override { return busySlots.count(slot) == 0; }
    int open(int slot, int portIndex, int rx, int tx) override {
        return log({"open", slot, portIndex, rx, tx}, openResult);
    }
    int close(int slot) override { return log({"close", slot}, closeResult); }
    int setLine(int slot, int rateCode, int parity, int dataBits, int stopBits, int handshake) override {
        return log({"setLine", slot, rateCode, parity, dataBits, stopBits, handshake}, setLineResult);
    }
    // setCustomRate and setWaitMode have no answer field: the call is logged and setWaitMode
    // returns 0.
    void setCustomRate(int rate) override { log({"setCustomRate", rate}, 0); }
    int setWaitMode(int slot, int mode) override { return log({"setWaitMode", slot, mode}, 0); }
    // Buffers are not logged, only their slot and byte count.
    int write(int slot, int count, const void*) override { return log({"write", slot, count}, transferResult); }
    int writeString(int slot, const char*) override { return log({"writeString", slot}, transferResult); }
    int read(int slot, int count, void*) override { return log({"read", slot, count}, transferResult); }
    int bytesWaiting(int slot) override { return log({"bytesWaiting", slot}, transferResult); }
    int waitForBytes(int slot, int timeoutMs) override {
        return log({"waitForBytes", slot, timeoutMs}, transferResult);
    }
    int purge(int slot) override { return log({"purge", slot}, transferResult); }
    int modemLine(int slot, platform::ModemLine line) override {
        return log({"modemLine", slot, static_cast<int>(line)}, transferResult);
    }

private:
    // Converts implicitly from text and from int, so one braced list can mix a call's name with
    // its numbers; ints become decimal text.
    struct Arg {
        Arg(const char* t) : text(t) {}          // NOLINT
        Arg(int n) : text(std::to_string(n)) {}  // NOLINT
        std::string text;
    };
    int log(std::initializer_list<Arg> args, int result) {
        std::string call;
        // Puts a single space between the parts, so {"open", 2, 0, 1, 1} becomes "open 2 0 1 1".
        for (const Arg& a : args) call += (call.empty() ? "" : " ") + a.text;
        calls.push_back(call);
        return result;
    }
};

}  // namespace quarn::test
