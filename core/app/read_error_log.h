#pragma once
// Puts the foundation's reports of records read with errors into the program's log,
// so a file that loaded although parts of it were unreadable leaves a trace.

#include "foundation/serializable.h"

#include <QString>

namespace quarn {

// The log line of one report: the file, how many errors, the first of them, and
// for a read that failed, its failure ("Could not read "<file>": <reason>").
QString readErrorLogLine(const KZ::read_error_report& report);

// Installs the hook once at start-up; every report then goes to the log.
void installReadErrorLog();

}  // namespace quarn
