#pragma once
// A simulated tracker on a pseudo-terminal, for driver tests.
//
// The driver opens devicePath() like a real serial device (ScopedSerialPorts makes
// it COM1). A background thread records every byte the driver sends and writes
// the replies that are queued: by the test itself (send, sendChunked,
// sendGarbage) or by a protocol handler (SimProtocol) answering what arrived.
// Every wait here is bounded, so a silent driver or tracker cannot hang a test.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quarn::test {

// Replies waiting to be written, in order; each is written its delay after the
// one before it (or after it was queued, when nothing is waiting).
class SimReplies {
public:
    void send(std::string bytes, int delayMs = 0);
    // The bytes in pieces of chunkSize, gapMs apart: a reply that arrives cut up.
    void sendChunked(const std::string& bytes, std::size_t chunkSize, int gapMs);
    // count bytes of repeatable noise.
    void sendGarbage(std::size_t count, std::uint32_t seed = 1, int delayMs = 0);

    struct Item {
        std::string bytes;
        int delayMs = 0;
    };
    std::vector<Item> items;
};

// The protocol of one tracker model. Called on the simulator's thread with each
// batch of bytes as it arrives (a command may be split over batches, or several
// commands share one); the handler keeps its own partial input. The simulator
// holds its protocol lock during the call (see SimulatedTracker::lockProtocol).
class SimProtocol {
public:
    virtual ~SimProtocol() = default;
    virtual void onBytesReceived(const std::string& bytes, SimReplies& replies) = 0;
};

class SimulatedTracker {
public:
    // With no protocol the simulator only records and sends what the test queues.
    explicit SimulatedTracker(std::unique_ptr<SimProtocol> protocol = nullptr);
    ~SimulatedTracker();
    SimulatedTracker(const SimulatedTracker&) = delete;
    SimulatedTracker& operator=(const SimulatedTracker&) = delete;

    // False when the pseudo-terminal could not be made (devicePath() is then empty).
    bool isReady() const { return !devicePath_.empty(); }
    const std::string& devicePath() const { return devicePath_; }

    // Everything the driver has sent so far.
    std::string received() const;
    // Returns and forgets what was received so far.
    std::string takeReceived();
    // Waits until at least `count` bytes were received in all; false after the timeout.
    bool waitForReceived(std::size_t count, int timeoutMs = 2000) const;
    // Waits until what was received (since the last takeReceived) holds `bytes`.
    bool waitForBytes(const std::string& bytes, int timeoutMs = 2000) const;
    // Waits until every queued reply has been written and nothing has arrived for
    // quietMs (counted from the call at the earliest); false after the timeout.
    bool waitUntilQuiet(int quietMs = 30, int timeoutMs = 2000) const;

    // Replies queued by the test.
    void send(std::string bytes, int delayMs = 0);
    void sendChunked(const std::string& bytes, std::size_t chunkSize, int gapMs);
    void sendGarbage(std::size_t count, std::uint32_t seed = 1, int delayMs = 0);
    // Waits until every queued reply has been written; false after the timeout.
    bool waitUntilSent(int timeoutMs = 2000) const;
    // Replies written whole so far; each frame of a stream is one.
    std::size_t repliesWritten() const;
    // Waits until `count` replies have been written in all; false after the timeout.
    bool waitForRepliesWritten(std::size_t count, int timeoutMs = 2000) const;

    // A silent tracker still records what it receives but answers nothing:
    // its protocol is not asked and queued replies are dropped.
    void setSilent(bool silent);

    // The device goes away, as a tracker unplugged mid-stream: both ends of the
    // pseudo-terminal close, so the driver's open port hangs up. Returns once done.
    void vanish();

    // True while no live simulated tracker has anything on its way: no reply
    // waiting to be written, no byte of the driver's unread, and nothing received
    // or written for settleMs. A driver that waits then waits for nothing, so a
    // test clock may let its time run fast.
    static bool allIdle(int settleMs);
    // Waits until every live simulated tracker has answered all it was sent: no
    // byte of the driver's unread, no reply being made, none past its due time.
    // Only a busy machine makes this wait: the simulator's thread has not had its
    // turn yet. False after the timeout.
    static bool waitUntilAllCaughtUp(int timeoutMs);

    // Hold this while touching the protocol's state from the test.
    std::unique_lock<std::mutex> lockProtocol() { return std::unique_lock<std::mutex>(protocolMutex_); }
    SimProtocol* protocol() const { return protocol_.get(); }

private:
    using Clock = std::chrono::steady_clock;
    struct Pending {
        std::string bytes;
        Clock::time_point due;
    };

    bool isIdle(int settleMs) const;
    bool waitUntilCaughtUp(Clock::time_point end) const;
    void run();
    void enqueue(const std::vector<SimReplies::Item>& items);
    void receiveAvailable();
    void writeDue();
    // Milliseconds the thread may sleep before a reply falls due (at most 10).
    int idleMs() const;

    std::unique_ptr<SimProtocol> protocol_;
    int master_ = -1;
    int slave_ = -1;  // kept open so the device stays alive between driver opens
    std::string devicePath_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::string received_;
    std::deque<Pending> pending_;
    std::size_t repliesWritten_ = 0;
    Clock::time_point lastDue_{};
    Clock::time_point lastReceived_{};
    Clock::time_point lastWritten_{};
    bool handling_ = false;  // received bytes are with the protocol
    bool silent_ = false;
    bool stopping_ = false;
    bool vanishing_ = false;
    bool vanished_ = false;

    std::mutex protocolMutex_;
    std::thread thread_;
};

// Points QUARN_SERIAL_PORTS at the given devices (COM1 first) for its lifetime
// and then restores the previous value.
class ScopedSerialPorts {
public:
    explicit ScopedSerialPorts(const std::vector<std::string>& devicePaths);
    ~ScopedSerialPorts();
    ScopedSerialPorts(const ScopedSerialPorts&) = delete;
    ScopedSerialPorts& operator=(const ScopedSerialPorts&) = delete;

private:
    std::optional<std::string> previous_;
};

}  // namespace quarn::test
