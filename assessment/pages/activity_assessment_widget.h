#pragma once
// The base of the session's two assessment pages, the current format and the
// legacy exercise list: the session tabs hold either as this type. Both are the
// "Assessment Activity", and both save on their own terms and mark changes.

#include "shell/activity_widget_base.h"

namespace quarn {

class ActivityAssessmentWidget : public ActivityWidgetBase {
    Q_OBJECT

public:
    // 1 for the current format, 0 for the legacy format.
    ActivityAssessmentWidget(int assessmentType, QWidget* parent);

    const int assessmentType;

public slots:
    virtual void slotSaveClicked() = 0;
    // Marks the page as holding changes that are not saved.
    virtual void slotSetDirtyBit() = 0;
};

}  // namespace quarn
