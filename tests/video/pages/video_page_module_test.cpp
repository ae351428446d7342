// The video page on a machine whose video module is missing.

#include "tests/video/pages/video_page_fixture.h"
#include "video/pages/video_image_widget.h"

#include <opencv2/videoio.hpp>

namespace quarn::test {
namespace {

// Stream says the module is missing and still streams the synthetic camera;
// Record and a saved pair that FFmpeg reads well say the same.
TEST_F(VideoPageTest, MissingVideoModuleIsToldAndTheSyntheticCameraStillStreams) {
    const std::filesystem::path noModule = scratch() / "lib";
    std::filesystem::create_directories(noModule);
    const QString folder = QString::fromStdString(noModule.string());
    platform::setVideoModuleFolders({folder});
    const std::filesystem::path video = scratch() / "Fit1.avi";
    {
        cv::VideoWriter writer(video.string(), cv::VideoWriter::fourcc('D', 'I', 'V', 'X'), 18, cv::Size(64, 48));
        ASSERT_TRUE(writer.isOpened());
        for (int i = 0; i < 5; ++i) writer.write(cv::Mat(48, 64, CV_8UC3, cv::Scalar(0, 0, 255)));
    }

    makePage("synthetic=Logitech Cam One");
    auto* view = named<VideoImageWidget>("View one");
    ASSERT_NE(view, nullptr);
    LoopScript streaming;
    streaming.then([&] { button("Stream")->click(); })
        .then([&] { return page->state() == VideoState::Streaming && !view->getImage().isNull(); }, [] {});
    ASSERT_TRUE(streaming.run(*page)) << messages.join("\n").toStdString();
    ASSERT_EQ(messages.size(), 1);
    const QString missing = messages.first();
    EXPECT_TRUE(missing.contains("libquarn_video_io.so") && missing.contains(folder)) << missing.toStdString();
    EXPECT_TRUE(missing.contains("Cameras, recording and playback are not available")) << missing.toStdString();

    // Record needs the module's writer: it says the module is missing.
    messages.clear();
    LoopScript recording;
    recording.then([&] { button("Record")->click(); });
    ASSERT_TRUE(recording.run(*page));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("An error occured during recording\nCould not open "))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith(missing)) << messages[0].toStdString();
    EXPECT_EQ(page->state(), VideoState::Streaming);

    messages.clear();
    LoopScript playing;
    playing.then([&] { page->loadAndPlayVideos(QString::fromStdString(video.string()), QString()); });
    ASSERT_TRUE(playing.run(*page));
    EXPECT_EQ(messages, QStringList{missing});
    EXPECT_FALSE(page->isPlaybackLoaded());
}

}  // namespace
}  // namespace quarn::test
