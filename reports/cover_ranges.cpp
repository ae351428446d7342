#include "reports/cover_ranges.h"

#include "core/records/bike_frame.h"
#include "core/records/record_context.h"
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

QString coverRangeText(int code, const char* askedBy) {
    const auto u = static_cast<unsigned>(code);
    const Session* session = contextSession();
    if (u >= 70000u) {
        if (session != nullptr && session->bikeFrame() != nullptr)
            return htmlSafe(session->bikeFrame()->textOfParam(code));
    } else if (u >= 400u) {
        return htmlSafe(site::instance().textOfParam(code));
    } else if (u >= 300u) {
        if (session != nullptr) {
            const QString text = session->textOfParam(code);
            return code == fitSummaryCode ? text : htmlSafe(text);
        }
    } else if (u < 100u) {
        if (const auto& program = recordContext().programTextOfParam) return htmlSafe(program(code));
    } else if (session != nullptr && session->client() != nullptr) {
        return htmlSafe(session->client()->textOfParam(code));
    }
    return htmlSafe(unknownCodeText(askedBy, code));
}

}  // namespace quarn
