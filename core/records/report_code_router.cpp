/*
 * Picks the record that owns a report code's range and returns that record's text for the code.
 * Each range branch returns only when its record exists; every other case falls through to the
 * unknown-code text, named after the caller.
 */
#include "core/records/report_code_router.h"

#include "core/records/bike_frame.h"
#include "core/records/record_context.h"
#include "core/records/record_io.h"
#include "core/records/session.h"
#include "core/records/site.h"
#include "core/records/user_client.h"

namespace quarn {

QString routeReportCode(int code, const char* askedBy) {
    const Session* session = contextSession();
    if (code >= 70000 && code < 71000) {
        if (session != nullptr && session->bikeFrame() != nullptr) {
            return session->bikeFrame()->textOfParam(code);
        }
    } else if (code >= 400 && code < 70000) {
        return site::instance().textOfParam(code);
    } else if (code >= 300 && code < 400) {
        if (session != nullptr) {
            return session->textOfParam(code);
        }
    } else if (code >= 100 && code < 300) {
        if (session != nullptr && session->client() != nullptr) {
            return session->client()->textOfParam(code);
        }
    } else if (code >= 0 && code < 100) {
        // The program's own answerer is optional: when it is not set, codes 0 to 99 get the
        // unknown-code text.
        if (const auto& program = recordContext().programTextOfParam) {
            return program(code);
        }
    }
    return unknownCodeText(askedBy, code);
}

}  // namespace quarn
