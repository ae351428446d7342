/*
 * Draws a checkable, sortable button for one video pair. Its text is the first file's name with
 * the last five characters replaced by ".avi", drawn over the button in a smaller font. Buttons
 * are matched and ordered by that file name.
 */
#include "video/pages/video_activity_button.h"

#include "core/app/display_profile.h"

#include <QFileInfo>
#include <QPainter>

namespace quarn {

namespace {
constexpr int kCameraSuffixLength = 5;  // "1.avi"
}

VideoActivityButton::VideoActivityButton(const QString& videoOne, const QString& videoTwo)
    : SortableButton(false, nullptr), one(videoOne), two(videoTwo) {
    setCheckable(true);
    setMinimumSize(200, 85);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(DisplayProfile::instance()->displayFont(3));
    setAccessibleName(text());
}

QString VideoActivityButton::fileName() const {
    return QFileInfo(one).fileName();
}

QString VideoActivityButton::text() const {
    const QString name = fileName();
    // For example, "Fit1.avi" has 8 characters; left(3) gives "Fit", and adding ".avi" gives
    // "Fit.avi".
    return name.left(name.size() - kCameraSuffixLength) + QStringLiteral(".avi");
}

bool VideoActivityButton::isEqualTo(const SortableButton* other) const {
    const auto* that = dynamic_cast<const VideoActivityButton*>(other);
    return that && that->fileName() == fileName();
}

bool VideoActivityButton::isLessThan(const SortableButton* other) const {
    const auto* that = dynamic_cast<const VideoActivityButton*>(other);
    // This button counts as less when the other's name is smaller, so larger names sort first. A
    // button of another type is neither equal nor less.
    return that && that->fileName() < fileName();
}

void VideoActivityButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    QPainter painter(this);
    painter.setFont(DisplayProfile::instance()->displayFont(2));
    // The text is inset 6 px at the sides and 10 px top and bottom, and is cut with a trailing
    // ellipsis when wider than that.
    const QRect area = rect().adjusted(6, 10, -6, -10);
    painter.drawText(area, Qt::AlignCenter, painter.fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
}

}  // namespace quarn
