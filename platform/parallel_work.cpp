#include "platform/parallel_work.h"

#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace quarn::platform {

std::size_t usableCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (::sched_getaffinity(0, sizeof cores, &cores) == 0)
        return static_cast<std::size_t>(std::max(1, CPU_COUNT(&cores)));
    return std::max(1u, std::thread::hardware_concurrency());
}

std::size_t diskRequestsInFlight() {
    // Measured on a data root of 90,000 folders read cold from a virtual disk: 8
    // threads kept 60,000 reads a second going, 32 about 80,000, 64 the disk's
    // most (128 no more).
    return std::max<std::size_t>(64, usableCores());
}

void shareMemoryPoolsAmongCores() {
    ::mallopt(M_ARENA_MAX, static_cast<int>(usableCores()));
}

std::uint64_t blocksReadByThisThread() {
    struct rusage usage {};
    if (::getrusage(RUSAGE_THREAD, &usage) != 0) return 0;
    return static_cast<std::uint64_t>(usage.ru_inblock);
}

namespace {

// The threads of one runInParallel call, which may grow while they work.
class Workers {
public:
    Workers(std::size_t count, const std::function<void(std::size_t)>& job) : count(count), job(job) {}

    void start(std::size_t threads) {
        for (std::size_t t = 1; t < threads; ++t) addThread();
    }

    // Works on the calling thread, then waits for every thread started.
    void finish() {
        work();
        for (std::size_t joined = 0;; ++joined) {
            std::thread next;
            {
                const std::lock_guard<std::mutex> lock(guard);
                if (joined == threads.size()) return;
                next = std::move(threads[joined]);
            }
            next.join();
        }
    }

private:
    void work() {
        for (std::size_t i = next++; i < count; i = next++) {
            const std::uint64_t before = blocksReadByThisThread();
            job(i);
            // The next items are likely to wait on the disk too: one more thread
            // keeps one more read in flight, while items are left for it.
            if (blocksReadByThisThread() != before) addThreadForWaiting();
        }
    }

    void addThreadForWaiting() {
        const std::lock_guard<std::mutex> lock(guard);
        const std::size_t taken = next;
        const std::size_t working = threads.size() + 1;
        if (working >= diskRequestsInFlight() || taken >= count || count - taken <= working) return;
        try {
            addThreadLocked();
        } catch (const std::system_error&) {
            // The threads there are do the work.
        }
    }

    void addThread() {
        const std::lock_guard<std::mutex> lock(guard);
        addThreadLocked();
    }

    void addThreadLocked() {
        threads.emplace_back([this] { work(); });
    }

    const std::size_t count;
    const std::function<void(std::size_t)>& job;
    std::atomic<std::size_t> next{0};
    std::mutex guard;
    std::vector<std::thread> threads;
};

}  // namespace

void runInParallel(std::size_t count, std::size_t itemsPerThread, const std::function<void(std::size_t)>& job) {
    Workers workers(count, job);
    workers.start(std::min<std::size_t>(count / std::max<std::size_t>(itemsPerThread, 1) + 1, usableCores()));
    workers.finish();
}

}  // namespace quarn::platform
