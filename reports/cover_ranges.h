#pragma once
// The codes every report page may use about the client, the session, the studio
// and the bike frame, and the rule that keeps the page's markup its own.

#include <QString>

namespace quarn {

// A record text as a page shows it: & < > " escaped, so a name or title typed
// with markup in it stays text.
QString htmlSafe(const QString& text);

// The HTML-safe text of `code` by the cover ranges, the code compared as an
// unsigned number (so a negative code counts as the highest): 70000 and up the
// active session's bike frame, 400 and up the site, 300 and up the active
// session, below 100 the program, the rest the session's client. A record that
// is missing gives the unknown-code text of `askedBy`.
QString coverRangeText(int code, const char* askedBy);

}  // namespace quarn
