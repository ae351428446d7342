#pragma once
// Clean-up of what a killed record write or report merger leaves behind.

#include <QString>

#include <functional>
#include <vector>

namespace quarn {

// Removes every temporary file the program wrote (see KZ::is_temporary_file),
// a merger's temporary report included, in `folder` and the folders below it,
// after finishing the saves whose markers it finds there (see
// KZ::finish_commit); linked folders are not followed. Runs at
// start-up, while the single-instance lock keeps other writers away. Returns
// how many files went.
int removeLeftoverTemporaryFiles(const QString& folder);

// The same clean-up and the search for the records named `recordName` below
// `folder` (as forEachRecordFile finds them) in one walk, which lists each of a
// data root's many folders once. Returns the records' paths in walking order.
// `recordFound`, when given, is called with each record's path on the walking
// threads, several at once, as the walk finds it, so that reading the records
// keeps pace with the walk; the leftovers are removed after the walk.
std::vector<QString> removeLeftoversFindingRecords(const QString& folder, const QString& recordName,
                                                   const std::function<void(const QString&)>& recordFound = {});

}  // namespace quarn
