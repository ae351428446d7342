#include "motion/pages/motion_activity_button.h"

#include "core/app/display_profile.h"
#include "motion/motion.h"

namespace quarn {

MotionActivityButton::MotionActivityButton(Motion* motion)
    : RecordButton(false, QSize(200, 85), nullptr), motion(motion) {}

bool MotionActivityButton::isEqualTo(const SortableButton* other) const {
    const auto* that = dynamic_cast<const MotionActivityButton*>(other);
    return that && motion->dateTime == that->motion->dateTime;
}

bool MotionActivityButton::isLessThan(const SortableButton* other) const {
    const auto* that = dynamic_cast<const MotionActivityButton*>(other);
    return that && that->motion->dateTime < motion->dateTime;
}

QString MotionActivityButton::mainText() const {
    return motion->title.isEmpty() ? tr("Pose Activity") : motion->title;
}

QString MotionActivityButton::bottomLeftText() const {
    return tr("Time: ") + motion->dateTime.toString(QStringLiteral("hh:mm:ss"));
}

const QFont& MotionActivityButton::bottomFont() const {
    return DisplayProfile::instance()->fontSmall;
}

}  // namespace quarn
