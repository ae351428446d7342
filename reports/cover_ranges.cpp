/*
 * Answers a report code with text from the record its numeric range selects, escaped for HTML. The
 * session's fit summary is the one exception left unescaped.
 */
#include "reports/cover_ranges.h"

#include "core/records/bike_frame.h"
#include "core/records/record_io.h"
#include "core/records/session.h"
#include "core/records/site.h"
#include "core/records/user_client.h"

namespace quarn {

namespace {

// The session's fit summary, which the session already turns into HTML.
constexpr int fitSummaryCode = 310;

}  // namespace

QString htmlSafe(const QString& text) {
    return text.toHtmlEscaped();
}

QString coverRangeText(const ReportRecords& records, int code, const char* askedBy) {
    // Casting to unsigned sends negative codes to the top range: -1 becomes 4294967295 and goes to
    // the bike frame.
    const auto u = static_cast<unsigned>(code);
    if (u >= 70000u) {
        if (records.bikeFrame != nullptr) return htmlSafe(records.bikeFrame->textOfParam(code));
    } else if (u >= 400u) {
        if (records.studio != nullptr) return htmlSafe(records.studio->textOfParam(code));
    } else if (u >= 300u) {
        if (records.session != nullptr) {
            const QString text = records.session->textOfParam(code);
            // Code 310 is already HTML, so escaping it would show its markup as text.
            return code == fitSummaryCode ? text : htmlSafe(text);
        }
    } else if (u < 100u) {
        if (records.programText) return htmlSafe(records.programText(code));
    } else if (records.client != nullptr) {
        return htmlSafe(records.client->textOfParam(code));
    }
    // Also reached when the record for the code's range is missing.
    return htmlSafe(unknownCodeText(askedBy, code));
}

}  // namespace quarn
