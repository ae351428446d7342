#pragma once
// The codes every report page may use about the client, the session, the studio
// and the bike frame, and the rule that keeps the page's markup its own.

#include <QString>

#include <functional>

namespace quarn {

class BikeFrame;
class Session;
class UserClient;
class site;

// The records a report is about, handed to its pages rather than looked up while
// they are made: the client, the bike frame and the session, the studio, and the
// program's own texts (codes below 100). None is owned; each must outlive the
// run, and nothing may change them while it runs. A missing one is none.
struct ReportRecords {
    const UserClient* client = nullptr;
    const BikeFrame* bikeFrame = nullptr;
    const Session* session = nullptr;
    const site* studio = nullptr;
    std::function<QString(int code)> programText;
};

// A record text as a page shows it: & < > " escaped, so a name or title typed
// with markup in it stays text.
QString htmlSafe(const QString& text);

// The HTML-safe text of `code` by the cover ranges, the code compared as an
// unsigned number (so a negative code counts as the highest): 70000 and up the
// bike frame, 400 and up the site, 300 and up the session, below 100 the
// program, the rest the client. A record that is missing gives the unknown-code
// text of `askedBy`.
QString coverRangeText(const ReportRecords& records, int code, const char* askedBy);

}  // namespace quarn
