#pragma once
// Tells whether the file at a path is still the one seen before: a file written
// anew and renamed into place has another stamp, even within the same second.

#include <QString>

#include <cstdint>

namespace quarn::platform {

struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t size = 0;

    bool operator==(const FileStamp& other) const;
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

// The stamp of the file at `path` (through a symbolic link); `exists` is false
// when nothing is there.
FileStamp fileStamp(const QString& path);

}  // namespace quarn::platform
