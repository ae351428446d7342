// Sharing items among threads: every item done once, and no more threads than
// the cores the process may use.

#include "platform/parallel_work.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace quarn::platform {
namespace {

// Runs 1,000 items of one per thread and gives how many threads took part.
std::size_t threadsTakingPart() {
    std::vector<std::atomic<int>> done(1000);
    std::mutex guard;
    std::set<std::thread::id> threads;
    runInParallel(done.size(), 1, [&](std::size_t i) {
        ++done[i];
        const std::lock_guard<std::mutex> lock(guard);
        threads.insert(std::this_thread::get_id());
    });
    for (const std::atomic<int>& count : done) EXPECT_EQ(count.load(), 1);
    return threads.size();
}

TEST(ParallelWorkTest, AProcessLimitedToOneCoreWorksOnOneThread) {
    cpu_set_t before;
    ASSERT_EQ(::sched_getaffinity(0, sizeof before, &before), 0);
    int first = 0;
    while (!CPU_ISSET(first, &before)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    const std::size_t cores = usableCores();
    const std::size_t threads = threadsTakingPart();
    ::sched_setaffinity(0, sizeof before, &before);
    EXPECT_EQ(cores, 1u);
    EXPECT_EQ(threads, 1u);
    EXPECT_EQ(usableCores(), static_cast<std::size_t>(CPU_COUNT(&before)));
    EXPECT_LE(threadsTakingPart(), usableCores());
}

}  // namespace
}  // namespace quarn::platform
