#pragma once
// Puts every record file that could not be saved into the program's log, with its
// path, status and the reason, so a lost save leaves a trace even where no dialog
// reports it.

#include "foundation/serializable.h"

#include <QString>

namespace quarn {

// The log line of one failed save.
QString writeFailureLogLine(const KZ::file_result& failure, KZ::status result);

// Installs the hook once at start-up; every failed save then goes to the log.
void installWriteFailureLog();

}  // namespace quarn
