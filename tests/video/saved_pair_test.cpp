// Saving a recording's pair into the session: both files or neither.

#include "video/saved_pair.h"

#include "platform/file_size_limit.h"
#include "tests/support/isolated_environment.h"
#include "tests/support/outside_programs.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace quarn::test {
namespace {

namespace fs = std::filesystem;

QString qs(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// Files larger than `bytes` can't be written while it lives (as on a full
// disk). The process ignores the limit's signal, as the program does, so the
// write fails instead of ending it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        platform::ignoreFileSizeSignal();
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
};

class SavedPairTest : public IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        work = scratch() / "work";
        session = scratch() / "session";
        fs::create_directories(work);
        fs::create_directories(session);
        std::ofstream(work / "VideoOne.avi", std::ios::binary) << std::string(40000, 'a');
        std::ofstream(work / "VideoTwo.avi", std::ios::binary) << std::string(200000, 'b');
        std::ofstream(session / "Fit1.avi") << "old one";
        std::ofstream(session / "Fit2.avi") << "old two";
    }
    VideoPair recording() const { return {qs(work / "VideoOne.avi"), qs(work / "VideoTwo.avi")}; }
    VideoPair target() const { return {qs(session / "Fit1.avi"), qs(session / "Fit2.avi")}; }
    int filesInSession() const {
        int count = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(session)) ++count;
        return count;
    }

    fs::path work;
    fs::path session;
};

TEST_F(SavedPairTest, BothCopiesReplaceTheOldPair) {
    ASSERT_TRUE(saveVideoPair(recording(), target()));
    EXPECT_EQ(fileBytes(qs(session / "Fit1.avi")), fileBytes(qs(work / "VideoOne.avi")));
    EXPECT_EQ(fileBytes(qs(session / "Fit2.avi")), fileBytes(qs(work / "VideoTwo.avi")));
    EXPECT_EQ(filesInSession(), 2) << "no temporary file is left";
}

// Room for the first copy only: neither old file is replaced, no temporary
// file stays, the recording stays in its work files, and the failure names
// the file that did not fit and why.
TEST_F(SavedPairTest, NoRoomForTheSecondCopyReplacesNeither) {
    const QByteArray recorded[] = {fileBytes(qs(work / "VideoOne.avi")), fileBytes(qs(work / "VideoTwo.avi"))};
    KZ::file_result result;
    {
        FileSizeLimit limit(100000);
        result = saveVideoPair(recording(), target());
    }
    ASSERT_FALSE(result);
    EXPECT_EQ(result.file(), (session / "Fit2.avi").string());
    EXPECT_EQ(result.operation(), "write");
    EXPECT_EQ(result.reason(), "File too large");
    EXPECT_EQ(fileBytes(qs(session / "Fit1.avi")), QByteArray("old one"));
    EXPECT_EQ(fileBytes(qs(session / "Fit2.avi")), QByteArray("old two"));
    EXPECT_EQ(filesInSession(), 2);
    EXPECT_EQ(fileBytes(qs(work / "VideoOne.avi")), recorded[0]);
    EXPECT_EQ(fileBytes(qs(work / "VideoTwo.avi")), recorded[1]);
}

// The second copy can't take its place (a folder holding a file stands there)
// once the first has: the save ends with the first video new, and the message
// the fitter sees says which file is new and which is as it was. Nothing is
// left for the next start to put in place.
TEST_F(SavedPairTest, ASecondRenameThatFailsSaysWhichFileIsNew) {
    fs::remove(session / "Fit2.avi");
    fs::create_directories(session / "Fit2.avi");
    std::ofstream(session / "Fit2.avi" / "in the way") << "x";

    const KZ::file_result result = saveVideoPair(recording(), target());

    const std::string one = (session / "Fit1.avi").string();
    const std::string two = (session / "Fit2.avi").string();
    EXPECT_EQ(result.text(), "Could not rename \"" + two + "\": Is a directory. \"" + one +
                                 "\" holds the new content, \"" + two + "\" is as it was.");
    EXPECT_EQ(fileBytes(qs(session / "Fit1.avi")), fileBytes(qs(work / "VideoOne.avi")));
    EXPECT_EQ(filesInSession(), 2) << "no temporary file or marker is left";
    EXPECT_TRUE(fs::is_directory(session / "Fit2.avi"));
}

TEST_F(SavedPairTest, MissingFolderIsNamedWithTheSystemsReason) {
    const VideoPair gone{qs(scratch() / "gone/Fit1.avi"), qs(scratch() / "gone/Fit2.avi")};
    const KZ::file_result result = saveVideoPair(recording(), gone);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.text(),
              "Could not write \"" + (scratch() / "gone/Fit1.avi").string() + "\": No such file or directory");
}

}  // namespace
}  // namespace quarn::test
