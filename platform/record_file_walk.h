#pragma once
// Finds every file of one name below a folder, at any depth: the client, bike frame
// and session records of the data root (and the leftovers of unfinished writes).
//
// A studio's data root holds tens of thousands of folders, so the walk lists each
// folder once (open, list, close: the listing gives the entry types, so only
// linked or untyped entries cost a lookup of their own) and walks the root's
// subfolders on several threads, more of them while the folders come from the
// disk. Once the walk reads the disk, the records it finds are read ahead while it
// walks on. The files come back in the order a single walk would find them: the
// root's entries in the order the file system gives, each subfolder's files
// depth-first.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quarn::platform {

// Whether the walk passes over an entry of this name: only the folder's links to
// itself and its parent. Hidden folders are walked too, so a record saved under a
// name beginning with "." stays listed.
bool walkSkips(std::string_view entryName);

// The paths of the regular files named `fileName` below `folder` (a file linked
// there counts; linked folders below `folder` are not followed, while `folder`
// itself may be a link). In a folder without a file of the exact name, a file
// whose name differs only in letter case counts, for data copied from Windows. A
// folder that cannot be listed is passed over; a missing `folder` holds no files.
std::vector<std::string> findRecordFiles(const std::string& folder, const std::string& fileName);

// The paths of the regular files below `folder` whose names `wanted` takes, walked
// the same way; linked files and linked folders are passed over.
std::vector<std::string> findFiles(const std::string& folder, std::function<bool(std::string_view)> wanted);

struct FoundFiles {
    std::vector<std::string> records;
    std::vector<std::string> others;
};

// Both in one walk, which lists each folder once: the files findRecordFiles(folder,
// fileName) finds as records and those findFiles(folder, wanted) finds as others.
// `recordFound`, when given, is called with the path of each record (as it stands
// in `records`) on the walking thread, once the walk below the record's folder is
// done, so that the records are read while the walk goes on; calls come from
// several threads at once.
FoundFiles findRecordAndOtherFiles(const std::string& folder, const std::string& fileName,
                                   std::function<bool(std::string_view)> wanted,
                                   const std::function<void(const std::string&)>& recordFound = {});

}  // namespace quarn::platform
