/*
 * Derives the program's folder paths from Qt standard locations, the home folder and the
 * executable's folder, and creates private folders one level at a time.
 */
#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

#include <cerrno>

namespace quarn::platform {

QString commonAppDataFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString dataRootFolder() {
    return QDir::cleanPath(QDir::homePath()) + QStringLiteral("/Quarn_Data_V7/");
}

QString podFolder() {
    const QString common = commonAppDataFolder();
    // With no generic data location the result stays empty instead of becoming a path under the
    // root.
    return common.isEmpty() ? QString() : common + QStringLiteral("/Morvane/Norvale/pods/");
}

bool makePrivateFolder(const QString& path) {
    if (path.isEmpty()) return false;
    // A relative path is resolved against the current directory first.
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    // Walk down from the root so that each level we create gets mode 0700.
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current;
    for (const QString& part : parts) {
        current += QLatin1Char('/') + part;
        // Levels that already exist keep their own mode; only levels created here get 0700.
        if (QFileInfo(current).isDir()) continue;
        const QByteArray native = QFile::encodeName(current);
        if (mkdir(native.constData(), S_IRWXU) != 0) {
            const int error = errno;  // the look below may change it
            // A level created by someone else since the check above counts as success. Otherwise
            // errno is left as mkdir set it.
            if (QFileInfo(current).isDir()) continue;
            errno = error;
            return false;
        }
    }
    return QFileInfo(clean).isDir();
}

QString programFolder() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath());
}

}  // namespace quarn::platform
