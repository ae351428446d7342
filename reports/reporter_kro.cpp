#include "reports/reporter_kro.h"

#include "core/records/activity_kro_data.h"
#include "core/records/session_measurement.h"
#include "digitizing/bike_fit_codes.h"
#include "digitizing/bike_geometry.h"
#include "reports/cover_ranges.h"
#include "reports/shown_value.h"

namespace quarn {

namespace {

// Notes the records already turn into HTML: the Kro record's and the session's.
constexpr int kroNotesCode = 73001;
constexpr int fitSummaryCode = 310;
// The record's own codes begin with its components.
constexpr int firstRecordCode = 71000;

}  // namespace

reporter_kro::reporter_kro(ReportRecords records, const ActivityKroData* record, const KZ::path_parts& templatePath)
    : reporter(templatePath), records_(std::move(records)), record_(record) {}

QString reporter_kro::textOfParam(int code) {
    // A fit measurement reads as the Show Values screen shows it.
    const BikeFitCode* measurement = bikeFitCodes().find(code);
    const BikeGeometry* geometry = measurement != nullptr ? bikeGeometryOf(*record_) : nullptr;
    if (geometry != nullptr) {
        const SessionMeasurement shown(code, QString(), QString(), measurement->unit,
                                       (geometry->*measurement->value)());
        return htmlSafe(withUnitLabel(shown.valueText(), measurement->unit));
    }
    if (code >= 0 && code < firstRecordCode) return coverRangeText(records_, code, "ActivityKroData::textOfParam");
    const QString text = record_->textOfParam(code, true, true);
    return code == kroNotesCode || code == fitSummaryCode ? text : htmlSafe(text);
}

}  // namespace quarn
