#pragma once
// Hands a report code to the record that owns its range: the active session's
// bike frame (70000 to 70999), the site (400 to 69999), the active session (300
// to 399), its client (100 to 299) and the program itself (0 to 99).
//
// A code outside these ranges, or one whose record is missing (no active
// session, or a session without a bike frame or client), gets the unknown-code
// text of the record that asked.

#include <QString>

namespace quarn {

QString routeReportCode(int code, const char* askedBy);

}  // namespace quarn
