#pragma once
// Clean-up of what a killed record write leaves behind.

#include <QString>

namespace quarn {

// Removes every temporary record file (see KZ::is_temporary_record_file) in
// `folder` and the folders below it; linked folders are not followed. Runs at
// start-up, while the single-instance lock keeps other writers away. Returns
// how many files went.
int removeLeftoverTemporaryFiles(const QString& folder);

}  // namespace quarn
