#pragma once
// Keeps a second copy of the program from running at the same time.

#include <QString>

namespace quarn::platform {

// An exclusive lock on a file, held while the object lives. The kernel drops it
// when the process dies, so a crash never leaves a stale lock.
class SingleInstanceLock {
public:
    SingleInstanceLock() = default;
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // False when another holder has the lock or the file can't be opened.
    bool acquire(const QString& lockFilePath);
    bool isHeld() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The lock file of the program in its application-data folder (with trailing "/").
QString instanceLockPath(const QString& appDataFolder);

}  // namespace quarn::platform
