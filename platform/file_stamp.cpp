/*
 * Reads a path's stat data into a FileStamp and compares stamps field by field. A replaced file
 * differs in inode or device, size, or nanosecond modification time.
 */
#include "platform/file_stamp.h"

#include <QFile>

#include <sys/stat.h>

namespace quarn::platform {

bool FileStamp::operator==(const FileStamp& other) const {
    return exists == other.exists && device == other.device && inode == other.inode && modifiedNs == other.modifiedNs &&
           size == other.size;
}

FileStamp fileStamp(const QString& path) {
    FileStamp stamp;
    struct stat status {};
    // A failed stat returns the default stamp, so two missing files compare equal.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return stamp;
    stamp.exists = true;
    stamp.device = static_cast<std::uint64_t>(status.st_dev);
    stamp.inode = static_cast<std::uint64_t>(status.st_ino);
    // 12 s and 5 ns give 12000000005.
    stamp.modifiedNs = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    stamp.size = static_cast<std::int64_t>(status.st_size);
    return stamp;
}

}  // namespace quarn::platform
