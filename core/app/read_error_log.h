#pragma once
// Puts the foundation's reports of records read with errors into the program's log,
// so a file that loaded although parts of it were unreadable leaves a trace.

#include "foundation/serializable.h"

#include <QString>

namespace quarn {

// The log line of one report: the file, how many errors, and the first of them.
QString readErrorLogLine(const KZ::read_error_report& report);

// Installs the hook once at start-up; every report then goes to the log.
void installReadErrorLog();

}  // namespace quarn
