#include "core/app/leftover_files.h"

#include "foundation/serializable.h"

#include <QDebug>
#include <QDirIterator>
#include <QFile>

namespace quarn {

int removeLeftoverTemporaryFiles(const QString& folder) {
    if (folder.isEmpty()) return 0;
    int removed = 0;
    QDirIterator it(folder, {QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!KZ::is_temporary_record_file(KZ::string8(QFile::encodeName(path).toStdString()))) continue;
        if (QFile::remove(path)) {
            ++removed;
        } else {
            qDebug() << "Could not remove the unfinished write" << path;
        }
    }
    return removed;
}

}  // namespace quarn
