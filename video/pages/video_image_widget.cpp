#include "video/pages/video_image_widget.h"

#include <QPainter>

#include <opencv2/imgproc.hpp>

namespace quarn {

VideoImageWidget::VideoImageWidget(QWidget* parent) : QWidget(parent) {}

QSize VideoImageWidget::sizeHint() const {
    return shownImage.size().expandedTo(QSize(0, 0));
}

// The layout may give a view less room than its picture (the page scales the
// next frames to the room there is): a picture never pushes its neighbour aside.
QSize VideoImageWidget::minimumSizeHint() const {
    return QSize(0, 0);
}

void VideoImageWidget::showImage(const cv::Mat& image) {
    if (image.empty()) return;
    if (image.type() == CV_8UC1)
        cv::cvtColor(image, convertedFrame, cv::COLOR_GRAY2RGB);
    else if (image.type() == CV_8UC3)
        cv::cvtColor(image, convertedFrame, cv::COLOR_BGR2RGB);
    // Any other type leaves the converted frame, and so the picture, as it was.
    const QSize before = shownImage.size();
    if (!convertedFrame.empty())
        shownImage = QImage(convertedFrame.data, convertedFrame.cols, convertedFrame.rows,
                            static_cast<int>(convertedFrame.step), QImage::Format_RGB888);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A picture of another size places the view again, centred in its cell.
    if (shownImage.size() != before) updateGeometry();
    repaint();
}

void VideoImageWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, shownImage);
}

}  // namespace quarn
