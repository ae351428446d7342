#pragma once
// A picture that fills its widget as far as its aspect ratio lets it, centred.
// Pages cut their pictures to a common shape before they are first shown.
//
// A widget without a picture, or whose picture did not load, asks for no space,
// crops nothing and paints nothing.

#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <memory>

namespace quarn {

class AspectRatioPixmapWidget : public QWidget {
    Q_OBJECT

public:
    explicit AspectRatioPixmapWidget(QWidget* parent = nullptr);
    ~AspectRatioPixmapWidget() override;

    // A file or resource path.
    void loadPixmap(const QString& path);
    // The source picture's size; empty without one.
    QSize pixmapSize() const;

    // Keeps the largest centred part of the source with the shape width : height.
    void cropToAspectRatio(int width, int height);
    // Keeps the rectangle (x, y, width, height) of the source, clipped to it. A source
    // not wider than the rectangle but lower keeps the rectangle's shape within its
    // height; a source wider than the rectangle gives the largest part of the
    // rectangle's shape from (x, y).
    void cropPixmap(int x, int y, int width, int height);

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    // Where the scaled picture is painted, in widget coordinates.
    QRect shownRect() const;

public slots:
    void setPixmap(const QPixmap& pixmap);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool hasSource() const { return source_ && !source_->isNull(); }

    QPixmap shown_;
    std::unique_ptr<QPixmap> source_;
};

}  // namespace quarn
