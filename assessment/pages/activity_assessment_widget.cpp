/*
 * Sets the shared "Assessment Activity" title and starts the page unmarked as changed.
 */
#include "assessment/pages/activity_assessment_widget.h"

namespace quarn {

ActivityAssessmentWidget::ActivityAssessmentWidget(int assessmentType, QWidget* parent)
    : ActivityWidgetBase(parent), assessmentType(assessmentType) {
    activityTitle = tr("Assessment Activity");
    dirtyBit = false;
}

}  // namespace quarn
