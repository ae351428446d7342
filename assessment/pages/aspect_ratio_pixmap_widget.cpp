/*
 * Holds a source picture and a scaled copy that is painted. setPixmap and loadPixmap replace the
 * source, and the two crop methods cut it in place. Only resizeEvent makes the scaled copy,
 * fitting the source into the new size with its aspect ratio kept. paintEvent draws that copy
 * centred, so a source set or cropped after the last resize is not painted until the next resize.
 */
#include "assessment/pages/aspect_ratio_pixmap_widget.h"

#include <QDebug>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace quarn {

namespace {

QString sizeText(int width, int height) { return QString::number(width) + QStringLiteral(", ") + QString::number(height); }

}  // namespace

AspectRatioPixmapWidget::AspectRatioPixmapWidget(QWidget* parent) : QWidget(parent) { setMinimumSize(120, 120); }

AspectRatioPixmapWidget::~AspectRatioPixmapWidget() = default;

void AspectRatioPixmapWidget::setPixmap(const QPixmap& pixmap) { source_ = std::make_unique<QPixmap>(pixmap); }

void AspectRatioPixmapWidget::loadPixmap(const QString& path) { setPixmap(QPixmap(path)); }

QSize AspectRatioPixmapWidget::pixmapSize() const { return hasSource() ? source_->size() : QSize(); }

// Example: a 400x300 source cut to 1:1 is wider than asked, so it keeps a width of 300 starting at
// x = 50. A 300x400 source instead keeps a height of 300 starting at y = 50.
void AspectRatioPixmapWidget::cropToAspectRatio(int width, int height) {
    if (!hasSource() || width <= 0 || height <= 0) return;
    const int sourceWidth = source_->width();
    const int sourceHeight = source_->height();
    const double wanted = static_cast<double>(width) / height;
    const double own = static_cast<double>(sourceWidth) / sourceHeight;
    if (wanted < own) {
        const int newWidth = static_cast<int>(wanted * sourceHeight);
        *source_ = source_->copy(sourceWidth / 2 - newWidth / 2, 0, newWidth, sourceHeight);
    } else {
        const int newHeight = static_cast<int>(sourceWidth / wanted);
        *source_ = source_->copy(0, sourceHeight / 2 - newHeight / 2, sourceWidth, newHeight);
    }
}

void AspectRatioPixmapWidget::cropPixmap(int x, int y, int width, int height) {
    if (!hasSource() || width <= 0 || height <= 0) return;
    const int sourceWidth = source_->width();
    const int sourceHeight = source_->height();
    qDebug().noquote() << QStringLiteral("Current Size of pixmap: ") + sizeText(sourceWidth, sourceHeight);
    qDebug().noquote() << QStringLiteral("Destination cropping: ") + sizeText(width, height);
    // Shape is height over width. Asking 200x100 from (0, 0) of a 400x300 source gives 400x200; of
    // a 400x100 source it gives 200x100.
    const double shape = static_cast<double>(height) / width;
    if (sourceWidth <= width) {
        if (sourceHeight < height) width = static_cast<int>(sourceHeight / shape);
    } else {
        // The largest part of the asked shape that the picture holds from (x, y).
        const int room = std::max(0, sourceWidth - x);
        const int headroom = std::max(0, sourceHeight - y);
        if (room * shape > headroom) {
            height = headroom;
            width = static_cast<int>(headroom / shape);
        } else {
            width = room;
            height = static_cast<int>(room * shape);
        }
    }
    qDebug().noquote() << QStringLiteral("Actual cropping: ") + sizeText(width, height);
    *source_ = source_->copy(QRect(x, y, width, height).intersected(source_->rect()));
    qDebug().noquote() << QStringLiteral("New Size of pixmap: ") + sizeText(source_->width(), source_->height());
}

int AspectRatioPixmapWidget::heightForWidth(int width) const {
    if (!hasSource()) return 0;
    // Follows the source's proportion: a 400x300 source at width 200 asks for 150.
    return static_cast<int>(static_cast<double>(source_->height()) * width / source_->width());
}

QSize AspectRatioPixmapWidget::sizeHint() const {
    if (!hasSource()) return QSize(0, 0);
    return QSize(width(), heightForWidth(width()));
}

QRect AspectRatioPixmapWidget::shownRect() const {
    // Centres the scaled copy: in a 300x300 widget, a 300x225 copy starts at (0, 38).
    return QRect(QPoint(width() / 2 - shown_.width() / 2, height() / 2 - shown_.height() / 2), shown_.size());
}

void AspectRatioPixmapWidget::paintEvent(QPaintEvent*) {
    if (shown_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(shownRect().topLeft(), shown_);
}

void AspectRatioPixmapWidget::resizeEvent(QResizeEvent* event) {
    shown_ = hasSource() ? source_->scaled(event->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation) : QPixmap();
}

}  // namespace quarn
