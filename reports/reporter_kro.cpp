#include "reports/reporter_kro.h"

#include "core/records/activity_kro_data.h"
#include "reports/cover_ranges.h"

namespace quarn {

namespace {

// Notes the records already turn into HTML: the Kro record's and the session's.
constexpr int kroNotesCode = 73001;
constexpr int fitSummaryCode = 310;

}  // namespace

reporter_kro::reporter_kro(const ActivityKroData* record, const KZ::path_parts& templatePath)
    : reporter(templatePath), record_(record) {}

QString reporter_kro::textOfParam(int code) {
    const QString text = record_->textOfParam(code, true, true);
    return code == kroNotesCode || code == fitSummaryCode ? text : htmlSafe(text);
}

}  // namespace quarn
