#pragma once
// The ring of log files: log0.txt to log4.txt in the application-data folder, one
// of which is always missing so the next start knows where the last one wrote.

#include <QString>

namespace quarn {

// Picks this run's log file in `folder` (ending in "/") and deletes the file after
// it in the ring; returns the picked file's path. The first missing file of
// log0.txt to log5.txt is picked; when log0.txt to log4.txt all exist the ring
// starts over at log0.txt; when log0.txt to log5.txt all exist log6.txt is picked.
QString chooseLogFile(const QString& folder);

}  // namespace quarn
