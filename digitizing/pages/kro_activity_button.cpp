/*
 * Wraps a Kro record in a dated button titled and dated from it; kroData must not be null, because
 * the initializer reads it.
 */
#include "digitizing/pages/kro_activity_button.h"

#include "core/records/activity_kro_data.h"

namespace quarn {

KroActivityButton::KroActivityButton(ActivityKroData* kroData, bool showEditButton)
    : DatedRecordButton(kroData->title, kroData->dateTime, tr("Kro Activity")), kroData(kroData) {
    this->showEditButton = showEditButton;
}

}  // namespace quarn
