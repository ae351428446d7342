/*
 * Builds the measurement list once, at construction, from the catalogue's listed entries in
 * catalogue order; unlisted codes never appear.
 */
#include "motion/cyclist_measurement_container.h"

#include "motion/pose_codes.h"

namespace quarn {

CyclistMeasurementContainer::CyclistMeasurementContainer(QObject* parent) : QObject(parent) {
    const auto& catalogue = poseCodes();
    for (const PoseCode& entry : catalogue) {
        if (!entry.isListed()) continue;
        measurements_.emplace_back(entry.code, catalogue.title(entry), catalogue.description(entry), entry.unit);
    }
}

}  // namespace quarn
