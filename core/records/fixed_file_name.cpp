/*
 * Finds a file by a fixed name in a folder, first by its exact path and then by listing the folder
 * and comparing names without regard to letter case; the two functions differ only in what they
 * give when nothing matches.
 */
#include "core/records/fixed_file_name.h"

#include <QDir>
#include <QFileInfo>

namespace quarn {

QString findFixedFile(const QString& folder, const QString& name) {
    const QString exact = folder + name;
    if (QFileInfo::exists(exact)) {
        return exact;
    }
    // Hidden files are listed too, and name order decides which file wins when several differ only
    // in letter case.
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& file : files) {
        if (file.compare(name, Qt::CaseInsensitive) == 0) {
            return folder + file;
        }
    }
    return exact;
}

QString fileIgnoringCase(const QString& folder, const QString& name) {
    // An empty folder gives no path rather than a lookup in the working directory that QDir would
    // take for it.
    if (folder.isEmpty()) return QString();
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(name))) return dir.filePath(name);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& file : files) {
        if (file.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(file);
    }
    return QString();
}

}  // namespace quarn
