/*
 * Answers every code of the cover page from the report's records, naming this writer in any
 * unknown-code text.
 */
#include "reports/reporter_cover.h"

#include "reports/cover_ranges.h"

namespace quarn {

reporter_cover::reporter_cover(ReportRecords records, const KZ::path_parts& templatePath)
    : reporter(templatePath), records_(std::move(records)) {}

QString reporter_cover::textOfParam(int code) {
    return coverRangeText(records_, code, "reporter_cover::textOfParam");
}

}  // namespace quarn
