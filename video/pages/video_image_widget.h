#pragma once
// One view of the video page: shows a frame (OpenCV, BGR or grey) unscaled at
// its top left corner and gives back the picture it shows. It paints at once,
// because the frame loop lets events through only once per frame.

#include <QImage>
#include <QWidget>

#include <opencv2/core.hpp>

namespace quarn {

class VideoImageWidget : public QWidget {
    Q_OBJECT

public:
    explicit VideoImageWidget(QWidget* parent = nullptr);

    // The size of the picture shown; 0 x 0 before the first frame.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // Shows an 8-bit grey or BGR frame. A frame of any other type, or an empty
    // one, keeps the picture shown. The caller's frame is not changed.
    void showImage(const cv::Mat& image);
    // A copy of the picture shown now.
    QImage getImage() const { return shownImage.copy(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage shownImage;     // over convertedFrame's pixels
    cv::Mat convertedFrame;  // RGB, reused while the frame size stays the same
};

}  // namespace quarn
