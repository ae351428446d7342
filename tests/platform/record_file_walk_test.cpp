// Finding the record files below a folder: at any depth, case variants, hidden
// folders (listed) and linked folders (not followed), the order of a single walk
// when several threads walk, and the records' reads started by a walk that reads
// the disk.

#include "platform/record_file_walk.h"
#include "tests/support/isolated_environment.h"
#include "tests/support/page_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace quarn::platform {
namespace {

namespace fs = std::filesystem;

class RecordFileWalkTest : public test::IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        root = scratch() / "Quarn_Data_V7";
        fs::create_directories(root);
    }

    std::string file(const fs::path& relative) {
        const fs::path path = root / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
        return path.string();
    }

    std::vector<std::string> found(const std::string& name = "info.client") const {
        return findRecordFiles(root.string() + "/", name);
    }

    static std::vector<std::string> sorted(std::vector<std::string> paths) {
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    fs::path root;
};

TEST_F(RecordFileWalkTest, FindsTheNameAtAnyDepthAndNothingElse) {
    const std::vector<std::string> expected = {
        file("info.client"),
        file("a@example.org/info.client"),
        file("b@example.org/old/deeper/still/info.client"),
    };
    file("a@example.org/info.bike");
    file("a@example.org/info.client.bak");
    fs::create_directories(root / "c@example.org" / "info.client" / "inner");  // a folder of that name
    EXPECT_EQ(sorted(found()), sorted(expected));
}

TEST_F(RecordFileWalkTest, ACaseVariantCountsOnlyWithoutTheExactName) {
    const std::string copied = file("copied@example.org/INFO.CLIENT");
    const std::string exact = file("both@example.org/info.client");
    file("both@example.org/Info.Client");
    EXPECT_EQ(sorted(found()), sorted({copied, exact}));
}

TEST_F(RecordFileWalkTest, HiddenFoldersAreListedAndLinkedFoldersPassedOver) {
    const std::string kept = file("a@example.org/info.client");
    const std::string hidden = file(".dotted@example.org/info.client");
    file("a@example.org/.info.client");
    const std::string elsewhere = file("../outside/linked/info.client");
    fs::create_directory_symlink(fs::path(elsewhere).parent_path(), root / "link@example.org");
    const std::string target = file("../outside/info.client");
    fs::create_directories(root / "filelink@example.org");
    fs::create_symlink(target, root / "filelink@example.org" / "info.client");
    EXPECT_EQ(sorted(found()), sorted({kept, hidden, (root / "filelink@example.org" / "info.client").string()}));
}

TEST_F(RecordFileWalkTest, AStartFolderThatIsALinkIsWalkedAndLinksBelowItAreNot) {
    // A studio's data kept on another disk, linked from the home folder.
    const fs::path elsewhere = scratch() / "srv" / "Quarn_Data_V7";
    fs::create_directories(elsewhere / "a@example.org");
    std::ofstream(elsewhere / "a@example.org" / "info.client") << "x";
    fs::create_directories(scratch() / "outside");
    std::ofstream(scratch() / "outside" / "info.client") << "x";
    fs::create_directory_symlink(scratch() / "outside", elsewhere / "link@example.org");
    const fs::path linked = scratch() / "home" / "Quarn_Data_V7";
    fs::create_directories(linked.parent_path());
    fs::create_directory_symlink(elsewhere, linked);
    EXPECT_EQ(findRecordFiles(linked.string() + "/", "info.client"),
              std::vector<std::string>{(linked / "a@example.org" / "info.client").string()});
}

TEST_F(RecordFileWalkTest, AMissingFolderHoldsNoFiles) {
    EXPECT_TRUE(findRecordFiles((scratch() / "none").string(), "info.client").empty());
}

TEST_F(RecordFileWalkTest, ManyFoldersComeInTheOrderOfOneWalk) {
    // Enough client folders for several threads, and a file at the root among them.
    file("info.client");
    for (int n = 0; n < 300; ++n) {
        const std::string client = "c" + std::to_string(n) + "@example.org/";
        file(client + "info.client");
        file(client + "frame/session" + std::to_string(n % 3) + "/info.client");
        if (n % 50 == 0) file("loose" + std::to_string(n) + "/info.client");
    }
    std::vector<std::string> oneWalk;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_regular_file() && it->path().filename() == "info.client") oneWalk.push_back(it->path().string());
    }
    EXPECT_EQ(found(), oneWalk);
}

TEST_F(RecordFileWalkTest, EveryRecordIsHandedOverOnceAsTheWalkFindsIt) {
    file("info.client");
    for (int n = 0; n < 300; ++n) file("c" + std::to_string(n) + "@example.org/frame/info.client");
    const std::string leftover = file("c1@example.org/info.client.0123456789abcdef.tmp");
    std::mutex guard;
    std::vector<std::string> handedOver;
    const FoundFiles both = findRecordAndOtherFiles(
        root.string(), "info.client",
        [](std::string_view name) { return name.size() > 4 && name.substr(name.size() - 4) == ".tmp"; },
        [&](const std::string& path) {
            const std::lock_guard<std::mutex> lock(guard);
            handedOver.push_back(path);
        });
    EXPECT_EQ(both.records.size(), 301u);
    EXPECT_EQ(sorted(handedOver), sorted(both.records));
    EXPECT_EQ(both.others, std::vector<std::string>{leftover});
}

TEST_F(RecordFileWalkTest, AWalkReadingTheDiskStartsReadingTheRecordsItFinds) {
    if (test::onMemoryFileSystem(root.string())) GTEST_SKIP() << "the temporary folder is in memory";
    if (test::bytesReadFromDisk() < 0) GTEST_SKIP() << "the system does not count a process's disk reads";
    const std::string content(64 * 1024, 'x');
    std::vector<std::string> records;
    std::vector<std::string> others;
    for (int n = 0; n < 200; ++n) {
        const fs::path client = root / ("c" + std::to_string(n) + "@example.org");
        fs::create_directories(client / "frame" / "session");
        std::ofstream(client / "info.client") << content;
        std::ofstream(client / "info.bike") << content;
        ASSERT_TRUE(test::dropFromMemory((client / "info.client").string()));
        ASSERT_TRUE(test::dropFromMemory((client / "info.bike").string()));
        records.push_back((client / "info.client").string());
        others.push_back((client / "info.bike").string());
    }
    // A walk that finds its folders in memory leaves the records to be read later.
    ASSERT_EQ(found().size(), 200u);
    EXPECT_LT(std::count_if(records.begin(), records.end(), test::firstPageInMemory), 20);

    // Folders leave the memory only with the machine's whole page cache, so the
    // walk meets the disk through its filter instead: each name it asks about has
    // its thread read a file of the test's own from the disk, as it would read a
    // folder. The walk learns it reads the disk once a subfolder's walk is done,
    // so the subfolders taken after the first walks ended find the flag set,
    // however the threads are scheduled.
    std::vector<std::string> elsewhere;
    for (int n = 0; n < 200; ++n) {
        elsewhere.push_back((scratch() / ("elsewhere" + std::to_string(n))).string());
        std::ofstream(elsewhere.back()) << content;
        ASSERT_TRUE(test::dropFromMemory(elsewhere.back()));
    }
    std::atomic<std::size_t> asked{0};
    const FoundFiles walked = findRecordAndOtherFiles(root.string(), "info.client", [&](std::string_view name) {
        const std::size_t n = asked++;
        if (n < elsewhere.size()) {
            std::ifstream in(elsewhere[n], std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), content);
        }
        return name == "info.bike";
    });
    ASSERT_EQ(walked.records.size(), 200u);
    ASSERT_EQ(walked.others.size(), 200u);
    // Those found before the walk knew it read the disk were left to be read
    // later; the rest were asked of the disk as they were found, so reading them
    // now waits for the disk's read, if it is still under way, and asks nothing more.
    EXPECT_LE(std::count_if(walked.records.begin(), walked.records.end(), test::firstPageReadFromDisk), 100);
    EXPECT_LT(std::count_if(others.begin(), others.end(), test::firstPageInMemory), 20);
}

}  // namespace
}  // namespace quarn::platform
