// Sharing items among threads: every item done once, no more threads than the
// cores the process may use for work done from memory, and more threads while
// the items wait on the disk.

#include "platform/parallel_work.h"
#include "tests/support/isolated_environment.h"
#include "tests/support/page_cache.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace quarn::platform {
namespace {

// Runs `count` items of one per thread, each calling `item(i)`, and gives how
// many threads took part.
std::size_t threadsTakingPart(std::size_t count, const std::function<void(std::size_t)>& item = {}) {
    std::vector<std::atomic<int>> done(count);
    std::mutex guard;
    std::set<std::thread::id> threads;
    runInParallel(done.size(), 1, [&](std::size_t i) {
        if (item) item(i);
        ++done[i];
        const std::lock_guard<std::mutex> lock(guard);
        threads.insert(std::this_thread::get_id());
    });
    for (const std::atomic<int>& times : done) EXPECT_EQ(times.load(), 1);
    return threads.size();
}

// Limits the process to its first usable core while it lives.
class OneCore {
public:
    OneCore() {
        EXPECT_EQ(::sched_getaffinity(0, sizeof before, &before), 0);
        int first = 0;
        while (!CPU_ISSET(first, &before)) ++first;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        EXPECT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    }
    ~OneCore() { ::sched_setaffinity(0, sizeof before, &before); }
    int coresBefore() const { return CPU_COUNT(&before); }

private:
    cpu_set_t before;
};

TEST(ParallelWorkTest, AProcessLimitedToOneCoreWorksOnOneThread) {
    int coresBefore = 0;
    {
        const OneCore oneCore;
        coresBefore = oneCore.coresBefore();
        EXPECT_EQ(usableCores(), 1u);
        EXPECT_EQ(threadsTakingPart(1000), 1u);
    }
    EXPECT_EQ(usableCores(), static_cast<std::size_t>(coresBefore));
    EXPECT_LE(threadsTakingPart(1000), usableCores());
}

// Files in a folder on a disk, each written, put on the disk and dropped from the
// memory, so that reading one waits on the disk.
class FilesOnDiskTest : public test::IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        std::filesystem::create_directories(scratch());
        if (test::onMemoryFileSystem(scratch()))
            GTEST_SKIP() << "the temporary folder is in memory, with no disk to wait on";
    }

    std::vector<std::string> filesOnDiskOnly(int count) const {
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i) {
            paths.push_back((scratch() / ("file" + std::to_string(i))).string());
            std::ofstream(paths.back()) << std::string(64 * 1024, 'x');
        }
        for (const std::string& path : paths) EXPECT_TRUE(test::dropFromMemory(path)) << path;
        return paths;
    }

    static void readWhole(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.size(), 64u * 1024);
    }
};

TEST_F(FilesOnDiskTest, CountsTheBlocksAThreadHadReadFromTheDisk) {
    const std::string path = filesOnDiskOnly(1).front();
    const std::uint64_t before = blocksReadByThisThread();
    readWhole(path);
    const std::uint64_t afterFirst = blocksReadByThisThread();
    readWhole(path);
    EXPECT_GE(afterFirst - before, 64u * 1024 / 512);
    EXPECT_EQ(blocksReadByThisThread(), afterFirst);  // the second read came from memory
}

TEST_F(FilesOnDiskTest, ItemsWaitingOnTheDiskStartMoreThreadsThanCores) {
    const std::vector<std::string> paths = filesOnDiskOnly(200);
    const OneCore oneCore;
    const std::size_t threads = threadsTakingPart(paths.size(), [&](std::size_t i) { readWhole(paths[i]); });
    EXPECT_GT(threads, 1u);
    EXPECT_LE(threads, diskRequestsInFlight());
}

}  // namespace
}  // namespace quarn::platform
