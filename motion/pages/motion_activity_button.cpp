/*
 * Gives DatedRecordButton a capture's title, its time and the fallback label, and keeps the
 * capture.
 */
#include "motion/pages/motion_activity_button.h"

#include "motion/motion.h"

namespace quarn {

MotionActivityButton::MotionActivityButton(Motion* motion)
    : DatedRecordButton(motion->title, motion->dateTime, tr("Pose Activity")), motion(motion) {}

}  // namespace quarn
