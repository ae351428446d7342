/*
 * Runs a simulated serial device on a pseudo-terminal for driver tests. Each SimulatedTracker's
 * thread polls the master side, records the driver's bytes and passes them to the SimProtocol
 * under protocolMutex_. It queues the returned replies with due times, and writeDue writes them
 * once due; tests can also queue bytes directly. One mutex and condition variable cover received
 * bytes, the reply queue and the counters, so every wait wakes at each step. A global list of live
 * simulators serves allIdle and waitUntilAllCaughtUp, and ScopedSerialPorts publishes device paths
 * through an environment variable.
 */
#include "tests/tracker/sim/simulated_tracker.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace quarn::test {

namespace {

// The simulators alive now, for allIdle.
std::mutex g_liveMutex;
// A simulator is added at the end of a successful constructor and removed first thing in the
// destructor, both under g_liveMutex.
std::vector<const SimulatedTracker*> g_live;

}  // namespace

void SimReplies::send(std::string bytes, int delayMs) {
    items.push_back({std::move(bytes), delayMs});
}

// A zero chunk size becomes 1. The first piece has no delay and each later piece gapMs; for
// example, 7 bytes in chunks of 3 give pieces of 3, 3 and 1 bytes, delayed 0, gapMs and gapMs.
void SimReplies::sendChunked(const std::string& bytes, std::size_t chunkSize, int gapMs) {
    chunkSize = std::max<std::size_t>(chunkSize, 1);
    for (std::size_t at = 0; at < bytes.size(); at += chunkSize) send(bytes.substr(at, chunkSize), at == 0 ? 0 : gapMs);
}

void SimReplies::sendGarbage(std::size_t count, std::uint32_t seed, int delayMs) {
    std::string noise(count, '\0');
    // A zero seed becomes 1, because xorshift starting from state 0 would yield only zero bytes.
    std::uint32_t state = seed ? seed : 1;
    for (char& c : noise) {
        // xorshift32: the same noise for the same seed on every run.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        c = static_cast<char>(state & 0xFF);
    }
    send(std::move(noise), delayMs);
}

SimulatedTracker::SimulatedTracker(std::unique_ptr<SimProtocol> protocol) : protocol_(std::move(protocol)) {
    termios raw{};
    cfmakeraw(&raw);
    cfsetispeed(&raw, B115200);
    cfsetospeed(&raw, B115200);
    char name[128] = {};
    // On failure both descriptors stay -1, no thread starts and the simulator is not listed, so
    // the device path stays empty.
    if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) {
        master_ = slave_ = -1;
        return;
    }
    // The master is non-blocking so that the write in writeDue, made under mutex_, returns EAGAIN
    // instead of blocking when the driver's input is full.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    devicePath_ = name;
    thread_ = std::thread([this] { run(); });
    std::lock_guard<std::mutex> live(g_liveMutex);
    g_live.push_back(this);
}

SimulatedTracker::~SimulatedTracker() {
    {
        std::lock_guard<std::mutex> live(g_liveMutex);
        // Unlisting first keeps allIdle and waitUntilAllCaughtUp from reaching an object being
        // torn down; the thread notices stopping_ after at most one poll of about 10 ms.
        g_live.erase(std::remove(g_live.begin(), g_live.end(), this), g_live.end());
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    if (thread_.joinable()) thread_.join();
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
}

std::string SimulatedTracker::received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

std::string SimulatedTracker::takeReceived() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns the bytes received so far and starts over from empty.
    return std::exchange(received_, std::string());
}

bool SimulatedTracker::waitForReceived(std::size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return received_.size() >= count; });
}

bool SimulatedTracker::waitForBytes(const std::string& bytes, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return received_.find(bytes) != std::string::npos; });
}

bool SimulatedTracker::waitUntilQuiet(int quietMs, int timeoutMs) const {
    const Clock::time_point called = Clock::now();
    const Clock::time_point end = called + std::chrono::milliseconds(timeoutMs);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Bytes the driver wrote just before the call may still be on their way.
        const Clock::time_point quietFrom = std::max(lastReceived_, called) + std::chrono::milliseconds(quietMs);
        const Clock::time_point now = Clock::now();
        if (pending_.empty() && now >= quietFrom) return true;
        if (now >= end) return false;
        // Woken by every byte received and every reply written.
        changed_.wait_until(lock, std::min(end, pending_.empty() ? quietFrom : end));
    }
}

bool SimulatedTracker::allIdle(int settleMs) {
    std::lock_guard<std::mutex> live(g_liveMutex);
    return std::all_of(g_live.begin(), g_live.end(),
                       [&](const SimulatedTracker* sim) { return sim->isIdle(settleMs); });
}

bool SimulatedTracker::isIdle(int settleMs) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // A queued reply, even one due later, or a protocol call in progress counts as busy.
    if (!pending_.empty() || handling_) return false;
    // Bytes cross the pseudo-terminal a little after they were written.
    if (Clock::now() - std::max(lastReceived_, lastWritten_) < std::chrono::milliseconds(settleMs)) return false;
    // Nothing on its way in either direction: the driver's bytes not yet read
    // here, and replies written but not yet read by the driver.
    int unread = 0;
    // FIONREAD on the master counts the driver's bytes not yet read here; on the slave, it counts
    // replies the driver has not yet read. A failing ioctl counts as idle.
    if (master_ >= 0 && ioctl(master_, FIONREAD, &unread) == 0 && unread > 0) return false;
    int unreadByDriver = 0;
    return slave_ < 0 || ioctl(slave_, FIONREAD, &unreadByDriver) != 0 || unreadByDriver == 0;
}

bool SimulatedTracker::waitUntilAllCaughtUp(int timeoutMs) {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // All simulators share one deadline, and g_liveMutex is held for the whole wait.
    std::lock_guard<std::mutex> live(g_liveMutex);
    return std::all_of(g_live.begin(), g_live.end(),
                       [&](const SimulatedTracker* sim) { return sim->waitUntilCaughtUp(end); });
}

bool SimulatedTracker::waitUntilCaughtUp(Clock::time_point end) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // Woken by every byte this thread takes in, every reply written and the end
    // of every reply being made: each step that can end the wait.
    return changed_.wait_until(lock, end, [&] {
        // Unlike isIdle, replies not yet due do not hold this up. Only a due but unwritten reply,
        // a call in progress or unread input does.
        if (handling_ || (!pending_.empty() && pending_.front().due <= Clock::now())) return false;
        int unread = 0;
        return master_ < 0 || ioctl(master_, FIONREAD, &unread) != 0 || unread == 0;
    });
}

void SimulatedTracker::vanish() {
    std::unique_lock<std::mutex> lock(mutex_);
    vanishing_ = true;
    // The thread closes both ends and drops the queue. The wait also ends at once when no thread
    // was ever started.
    changed_.wait(lock, [&] { return vanished_ || !thread_.joinable(); });
}

void SimulatedTracker::send(std::string bytes, int delayMs) {
    SimReplies replies;
    replies.send(std::move(bytes), delayMs);
    enqueue(replies.items);
}

void SimulatedTracker::sendChunked(const std::string& bytes, std::size_t chunkSize, int gapMs) {
    SimReplies replies;
    replies.sendChunked(bytes, chunkSize, gapMs);
    enqueue(replies.items);
}

void SimulatedTracker::sendGarbage(std::size_t count, std::uint32_t seed, int delayMs) {
    SimReplies replies;
    replies.sendGarbage(count, seed, delayMs);
    enqueue(replies.items);
}

bool SimulatedTracker::waitUntilSent(int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return pending_.empty(); });
}

std::size_t SimulatedTracker::repliesWritten() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return repliesWritten_;
}

bool SimulatedTracker::waitForRepliesWritten(std::size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return repliesWritten_ >= count; });
}

void SimulatedTracker::setSilent(bool silent) {
    std::lock_guard<std::mutex> lock(mutex_);
    silent_ = silent;
    // Going silent drops every queued reply. Later enqueues are ignored, and received bytes are
    // recorded without reaching the protocol.
    if (silent) pending_.clear();
    changed_.notify_all();
}

void SimulatedTracker::enqueue(const std::vector<SimReplies::Item>& items) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (silent_) return;
    for (const SimReplies::Item& item : items) {
        // Delays chain: each item is due its delay after the later of now and the previous due
        // time. Items with delays 0, 5 and 5, queued at t on an empty queue, are due at t, t + 5
        // and t + 10 ms.
        const Clock::time_point start = pending_.empty() ? Clock::now() : std::max(lastDue_, Clock::now());
        lastDue_ = start + std::chrono::milliseconds(std::max(item.delayMs, 0));
        pending_.push_back({item.bytes, lastDue_});
    }
}

int SimulatedTracker::idleMs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // This is the poll timeout: 10 ms with nothing queued, otherwise the time to the next due
    // reply clamped to 0..10 ms, so a due reply is written without waiting for input.
    if (pending_.empty()) return 10;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(pending_.front().due - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 10));
}

void SimulatedTracker::run() {
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
            // Vanishing is handled here so the descriptors close on the thread that polls them;
            // waiters in vanish wake on the notify.
            if (vanishing_) {
                close(slave_);
                close(master_);
                slave_ = master_ = -1;
                pending_.clear();
                vanished_ = true;
                changed_.notify_all();
                return;
            }
        }
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, idleMs()) > 0 && (p.revents & POLLIN)) {
            {
                // Busy from before the read, so that bytes taken off the
                // device are never in nobody's hands.
                std::lock_guard<std::mutex> lock(mutex_);
                handling_ = true;
            }
            receiveAvailable();
        }
        // Due replies are written after every poll, whether input came or the timeout ran out.
        writeDue();
    }
}

void SimulatedTracker::receiveAvailable() {
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    // A read of zero or less means nothing was taken, so handling_, set before the call, is
    // cleared.
    if (n <= 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        handling_ = false;
        changed_.notify_all();
        return;
    }
    const std::string bytes(buffer, static_cast<std::size_t>(n));
    bool silent = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        received_ += bytes;
        lastReceived_ = Clock::now();
        silent = silent_;
        // handling_ stays set until the replies are queued, so no waiter sees an idle gap between
        // receiving and answering.
        handling_ = !silent && protocol_;
        changed_.notify_all();
    }
    if (silent || !protocol_) return;
    SimReplies replies;
    {
        // The protocol runs under protocolMutex_ alone, not mutex_, so waits and direct sends
        // proceed meanwhile, and settings changed while holding protocolMutex_ never change during
        // a call.
        std::lock_guard<std::mutex> lock(protocolMutex_);
        protocol_->onBytesReceived(bytes, replies);
    }
    enqueue(replies.items);
    std::lock_guard<std::mutex> lock(mutex_);
    handling_ = false;
    changed_.notify_all();
}

void SimulatedTracker::writeDue() {
    std::lock_guard<std::mutex> lock(mutex_);
    while (!pending_.empty() && pending_.front().due <= Clock::now()) {
        std::string& bytes = pending_.front().bytes;
        // Empty items, used to carry a delay, write nothing but still count as written replies.
        const ssize_t n = bytes.empty() ? 0 : write(master_, bytes.data(), bytes.size());
        // On EAGAIN or EINTR the item stays at the front and is retried on the next pass; on any
        // other error it is dropped without being counted.
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) return;  // the device's input is full: later
            bytes.clear();                                  // nobody can receive it
        } else {
            // A partial write keeps the rest at the front and stops, so later items never overtake
            // it.
            bytes.erase(0, static_cast<std::size_t>(n));
            if (n > 0) lastWritten_ = Clock::now();
        }
        if (!bytes.empty()) return;
        if (n >= 0) ++repliesWritten_;
        pending_.pop_front();
        changed_.notify_all();
    }
}

ScopedSerialPorts::ScopedSerialPorts(const std::vector<std::string>& devicePaths) {
    // The earlier value, if any, is kept for the destructor.
    if (const char* value = std::getenv("QUARN_SERIAL_PORTS")) previous_ = value;
    std::string list;
    // Paths are joined with colons, so two paths a and b give a:b, and an empty list gives an
    // empty value.
    for (const std::string& path : devicePaths) list += (list.empty() ? "" : ":") + path;
    setenv("QUARN_SERIAL_PORTS", list.c_str(), 1);
}

ScopedSerialPorts::~ScopedSerialPorts() {
    // Restores the earlier value, or removes the variable when none was set.
    if (previous_)
        setenv("QUARN_SERIAL_PORTS", previous_->c_str(), 1);
    else
        unsetenv("QUARN_SERIAL_PORTS");
}

}  // namespace quarn::test
