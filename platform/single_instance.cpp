/*
 * Holds an exclusive flock on a lock file for as long as the object lives. Any other holder that
 * tries to acquire a lock on the same path gets false until this one is destroyed.
 */
#include "platform/single_instance.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quarn::platform {

SingleInstanceLock::~SingleInstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool SingleInstanceLock::acquire(const QString& lockFilePath) {
    // A second acquire on a lock already held succeeds without opening the file again, whatever
    // path it is given.
    if (fd_ >= 0) return true;
    if (lockFilePath.isEmpty()) return false;
    const QByteArray path = QFile::encodeName(lockFilePath);
    // Close-on-exec, so outside programs we start never inherit the lock.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

QString instanceLockPath(const QString& appDataFolder) {
    // The file name is appended directly, so the folder must end with a separator.
    return appDataFolder.isEmpty() ? QString() : appDataFolder + QStringLiteral("QUARNAPP.lock");
}

}  // namespace quarn::platform
