#pragma once
// Finding record files below a client's, bike frame's or session's folder.
// Hidden folders are walked too (nothing saved under a name beginning with "."
// drops out of sight) and linked folders are not followed; files come in the
// order the file system gives.

#include <QString>

#include <filesystem>
#include <functional>

namespace quarn {

// Sees every entry of a walk before its type is looked up, so a walk that wants
// few names costs one listing per folder.
using FileFilter = std::function<bool(const std::filesystem::directory_entry&)>;

// Calls `found` with the path of every regular file below `folder`, at any
// depth, that `wanted` accepts.
void forEachFileBelow(const QString& folder, const FileFilter& wanted,
                      const std::function<void(const QString&)>& found);

// Accepts files named `name`; a name that differs only in letter case counts
// when its folder has no file of the exact name.
FileFilter recordFileNamed(const QString& name);

// Accepts files whose name ends in `extension` (".kro") in any letter case,
// with something before it.
FileFilter recordFilesEndingIn(const QString& extension);

// Every file below `folder` that recordFileNamed(name) accepts.
void forEachRecordFile(const QString& folder, const QString& name, const std::function<void(const QString&)>& found);

}  // namespace quarn
