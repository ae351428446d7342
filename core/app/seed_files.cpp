#include "core/app/seed_files.h"

#include "platform/folders.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace quarn {

QString installedSeedFolder() {
    const QString program = platform::programFolder();
    // Installed: the data folder seen from the program folder; in the build tree: beside the program.
    for (const QString& candidate :
         {program + QStringLiteral("/" QUARN_INSTALLED_SEED_FOLDER), program + QStringLiteral("/share/quarn/seed")}) {
        if (QFileInfo(candidate).isDir()) return QDir::cleanPath(candidate);
    }
    return {};
}

SeedResult copySeedFiles(const QString& seedFolder, const QString& appDataFolder) {
    SeedResult result;
    if (seedFolder.isEmpty() || appDataFolder.isEmpty() || !QFileInfo(seedFolder).isDir()) return result;
    const QDir seed(seedFolder);
    const QDir target(appDataFolder);
    // Hidden files (a placeholder such as ".keep") and hidden folders are not
    // seeds, but the folders they keep are: an empty template folder is still
    // where the operators' templates go.
    QDirIterator folders(seedFolder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                         QDirIterator::Subdirectories);
    while (folders.hasNext()) {
        const QString relative = seed.relativeFilePath(folders.next());
        if (!QDir().mkpath(target.filePath(relative))) {
            ++result.failed;
            qDebug() << "Could not make seed folder" << relative << "in" << appDataFolder;
        }
    }
    QDirIterator it(seedFolder, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = seed.relativeFilePath(source);
        const QString destination = target.filePath(relative);
        if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink()) continue;
        // A copy goes under a temporary name first, so a half-written seed file
        // never stands in for a whole one.
        const QString partial = destination + QStringLiteral(".seeding");
        QFile::remove(partial);
        const bool ok = QDir().mkpath(QFileInfo(destination).absolutePath()) && QFile::copy(source, partial) &&
                        QFile::rename(partial, destination);
        if (ok) {
            ++result.copied;
        } else {
            QFile::remove(partial);
            ++result.failed;
            qDebug() << "Could not copy seed file" << relative << "into" << appDataFolder;
        }
    }
    return result;
}

}  // namespace quarn
