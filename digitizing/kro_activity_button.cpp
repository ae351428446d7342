/*
 * Presents one stored Kro activity as a sortable record button, showing its title or a default
 * text and its time of day, and ordering it by its date and time.
 */
#include "digitizing/kro_activity_button.h"

#include "core/app/display_profile.h"
#include "core/records/activity_kro_data.h"

namespace quarn {

KroActivityButton::KroActivityButton(ActivityKroData* kroData, bool showEditButton)
    : RecordButton(false, QSize(200, 85), nullptr), kroData(kroData) {
    this->showEditButton = showEditButton;
}

bool KroActivityButton::isEqualTo(const SortableButton* other) const {
    const auto* that = dynamic_cast<const KroActivityButton*>(other);
    // A button of another type gives a null cast and is never equal.
    return that && kroData->dateTime == that->kroData->dateTime;
}

bool KroActivityButton::isLessThan(const SortableButton* other) const {
    const auto* that = dynamic_cast<const KroActivityButton*>(other);
    // The comparison is reversed so that the later activity sorts first.
    return that && that->kroData->dateTime < kroData->dateTime;
}

QString KroActivityButton::mainText() const {
    return kroData->title.isEmpty() ? tr("Kro Activity") : kroData->title;
}

QString KroActivityButton::bottomLeftText() const {
    return tr("Time: ") + kroData->dateTime.toString(QStringLiteral("hh:mm:ss"));
}

const QFont& KroActivityButton::bottomFont() const {
    return DisplayProfile::instance()->fontSmall;
}

}  // namespace quarn
