#pragma once
// The recording's work files ("VideoOne.avi", "VideoTwo.avi") in the
// application-data folder, and their removal before a new loop or recording.

#include <QString>

#include <functional>

namespace quarn {

inline const QString kWorkFileOne = QStringLiteral("VideoOne.avi");
inline const QString kWorkFileTwo = QStringLiteral("VideoTwo.avi");

// Removes every file of `folder` (not its subfolders) whose whole name matches
// ".*.avi", logging each. A file for which `heldOpen` holds is kept, with the
// line "Error removing file: ", so that a recording being played can still be saved.
void removeWorkFiles(const QString& folder, const std::function<bool(const QString& path)>& heldOpen);

}  // namespace quarn
