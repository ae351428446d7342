#pragma once
// Clean-up of what a killed record write leaves behind.

#include <QString>

#include <vector>

namespace quarn {

// Removes every temporary record file (see KZ::is_temporary_record_file) in
// `folder` and the folders below it; linked folders are not followed. Runs at
// start-up, while the single-instance lock keeps other writers away. Returns
// how many files went.
int removeLeftoverTemporaryFiles(const QString& folder);

// The same clean-up and the search for the records named `recordName` below
// `folder` (as forEachRecordFile finds them) in one walk, which lists each of a
// data root's many folders once. Returns the records' paths in walking order.
std::vector<QString> removeLeftoversFindingRecords(const QString& folder, const QString& recordName);

}  // namespace quarn
