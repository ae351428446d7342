// Finding and opening the video module, and video files written and read through it.

#include "platform/video_module.h"

#include "tests/support/isolated_environment.h"

#include <QFile>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace quarn::platform {
namespace {

namespace fs = std::filesystem;

// The folder list is reset after every test, so one test's folders never govern a later load.
class VideoModuleTest : public test::IsolatedTest {
protected:
    void TearDown() override {
        setVideoModuleFolders({});
        IsolatedTest::TearDown();
    }
    // This creates scratch/name before returning its path, so even an empty folder exists when it
    // is searched.
    QString folder(const char* name) const {
        fs::create_directories(scratch() / name);
        return QString::fromStdString((scratch() / name).string());
    }
};

// The module is found in the first folder that has it, and a file written
// through it reads back frame for frame at its size and rate.
TEST_F(VideoModuleTest, FirstFolderHoldingTheModuleGivesItsVideoFiles) {
    // The empty folder is searched first and has no module, so the lookup must go on to the
    // build's module folder.
    setVideoModuleFolders({folder("empty"), QStringLiteral(QUARN_VIDEO_MODULE_FOLDER)});
    const VideoModule module = loadVideoModule();
    ASSERT_NE(module.io, nullptr) << module.problem.toStdString();
    EXPECT_TRUE(module.problem.isEmpty());

    const std::string file = (scratch() / "clip.avi").string();
    // A code of three characters is refused with nullptr.
    EXPECT_EQ(module.io->createFile(file, "DIV", 18, cv::Size(64, 48)), nullptr);  // not a four-character code
    {
        // The writer lives only in this block, so it is released before the file is opened for
        // reading.
        const auto output = module.io->createFile(file, "DIVX", 18, cv::Size(64, 48));
        ASSERT_NE(output, nullptr);
        for (int i = 0; i < 7; ++i) output->write(cv::Mat(48, 64, CV_8UC3, cv::Scalar(255, 0, 0)));
    }
    const auto input = module.io->openFile(file);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->property(VideoProperty::FrameCount), 7);
    EXPECT_EQ(input->property(VideoProperty::FrameRate), 18);
    EXPECT_EQ(input->property(VideoProperty::Width), 64);
    EXPECT_EQ(input->property(VideoProperty::Height), 48);
    // After seeking to frame 5 of 7, reading yields frames 5 and 6, so exactly two reads succeed.
    input->seek(5);
    cv::Mat frame;
    int left = 0;
    while (input->read(frame)) ++left;
    EXPECT_EQ(left, 2);
    EXPECT_EQ(module.io->openFile((scratch() / "none.avi").string()), nullptr);
}

// Without a usable module nothing opens, and the reason names the file or the folder.
TEST_F(VideoModuleTest, MissingOrForeignModuleIsNamedWithTheReason) {
    // dladdr gives the file of the loaded library that holds cv::getTickCount. The foreign case
    // links that real library under the module's file name.
    Dl_info core{};
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(&cv::getTickCount), &core), 0);
    const struct {
        const char* folder;
        std::function<void(const fs::path& module)> place;
        const char* reason;
    } cases[] = {
        {"nothing", [](const fs::path&) {}, "was not found in"},
        {"text", [](const fs::path& module) { std::ofstream(module) << "not a library"; }, "could not be loaded: "},
        {"foreign", [&](const fs::path& module) { fs::create_symlink(core.dli_fname, module); },
         "belongs to another version of QuarnApp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString place = folder(c.folder);
        const fs::path module = scratch() / c.folder / "libquarn_video_io.so";
        c.place(module);
        setVideoModuleFolders({place});
        const VideoModule loaded = loadVideoModule();
        EXPECT_EQ(loaded.io, nullptr);
        const std::string problem = loaded.problem.toStdString();
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
        // When a file stands at the module's name, the message names that file; in the nothing
        // case, it names the searched folder.
        const std::string named = fs::exists(module) ? module.string() : place.toStdString();
        EXPECT_NE(problem.find(named), std::string::npos) << problem;
        EXPECT_NE(problem.find("Cameras, recording and playback are not available"), std::string::npos) << problem;
    }
}

}  // namespace
}  // namespace quarn::platform
