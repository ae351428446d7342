/*
 * Deletes the .avi files lying directly in a folder unless the caller's predicate reports them
 * held open, logging each outcome.
 */
#include "video/work_files.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegExp>

namespace quarn {

void removeWorkFiles(const QString& folder, const std::function<bool(const QString& path)>& heldOpen) {
    const QDir dir(folder);
    qDebug().noquote() << "!!!Removing all avi files from: " << dir.absolutePath();
    const QRegExp workFile(QStringLiteral(".*.avi"), Qt::CaseSensitive);
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!workFile.exactMatch(file.fileName())) continue;
        const QString path = file.absoluteFilePath();
        // heldOpen is asked first, so a held file never reaches QFile::remove; a held file and a
        // failed removal both log the same error line.
        if (!heldOpen(path) && QFile::remove(path))
            qDebug().noquote() << "Removed file: " << path;
        else
            qDebug().noquote() << "Error removing file: " << path;
    }
}

}  // namespace quarn
