// The view that shows one video frame.

#include "video/pages/video_image_widget.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

namespace {

using quarn::VideoImageWidget;

// An empty view hints a size of 0x0 and holds a null picture. A 3-row, 4-column BGR frame of (0,
// 0, 255) sets the hint to 4x3, and the channels are reordered, so the bottom-right pixel reads
// back as QColor red.
TEST(VideoImageWidget, ShowsBgrAndGreyFramesAndKeepsThePictureForOthers) {
    VideoImageWidget view;
    EXPECT_EQ(view.sizeHint(), QSize(0, 0));
    EXPECT_TRUE(view.getImage().isNull());

    const cv::Mat red(3, 4, CV_8UC3, cv::Scalar(0, 0, 255));  // BGR
    view.showImage(red);
    EXPECT_EQ(view.sizeHint(), QSize(4, 3));
    EXPECT_EQ(view.getImage().pixelColor(3, 2), QColor(255, 0, 0));
    EXPECT_EQ(view.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);

    // Each of these is left unshown: a four-channel frame, a 16-bit three-channel frame and an
    // empty Mat. After each one the picture must still be the earlier 4x3 red one.
    for (const cv::Mat& ignored : {cv::Mat(5, 5, CV_8UC4, cv::Scalar(255, 0, 0, 255)),
                                   cv::Mat(5, 5, CV_16UC3, cv::Scalar(0, 65535, 0)), cv::Mat()}) {
        view.showImage(ignored);
        EXPECT_EQ(view.getImage().size(), QSize(4, 3));
        EXPECT_EQ(view.getImage().pixelColor(0, 0), QColor(255, 0, 0));
    }

    // A single-channel 8-bit frame of 90 is drawn as grey, with all three components at 90.
    view.showImage(cv::Mat(2, 2, CV_8UC1, cv::Scalar(90)));
    EXPECT_EQ(view.getImage().pixelColor(1, 1), QColor(90, 90, 90));
}

TEST(VideoImageWidget, PictureHandedOutOutlivesTheNextFrame) {
    VideoImageWidget view;
    view.showImage(cv::Mat(3, 4, CV_8UC3, cv::Scalar(255, 0, 0)));
    // This copy must keep the 3x4 blue frame's pixels after the 30x40 green frame replaces it in
    // the view.
    const QImage blue = view.getImage();
    view.showImage(cv::Mat(30, 40, CV_8UC3, cv::Scalar(0, 255, 0)));
    EXPECT_EQ(blue.pixelColor(1, 1), QColor(0, 0, 255));
    EXPECT_EQ(view.getImage().pixelColor(1, 1), QColor(0, 255, 0));
}

}  // namespace
