#include "core/app/seed_files.h"

#include "foundation/atomic_file.h"
#include "platform/folders.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace quarn {
namespace {

KZ::string8 pathOf(const QString& path) {
    return KZ::string8(QFile::encodeName(path).toStdString());
}

}  // namespace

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
    // Every folder made here holds the studio's own files: open to the owner alone.
    platform::makePrivateFolder(appDataFolder);  // where it can't be made, every copy fails and says why
    // Hidden files (a placeholder such as ".keep") and hidden folders are not
    // seeds, but the folders they keep are: an empty template folder is still
    // where the operators' templates go.
    QDirIterator folders(seedFolder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                         QDirIterator::Subdirectories);
    while (folders.hasNext()) {
        const QString relative = seed.relativeFilePath(folders.next());
        if (!platform::makePrivateFolder(target.filePath(relative))) {
            ++result.failed;
            qDebug() << "Could not make seed folder" << relative << "in" << appDataFolder;
        }
    }
    std::vector<KZ::file_copy> copies;
    QDirIterator it(seedFolder, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString destination = target.filePath(seed.relativeFilePath(source));
        if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink()) continue;
        copies.push_back({pathOf(source), pathOf(destination)});
    }
    // The copies go on the disk together, each under a temporary name until it is
    // whole there: a start cut short leaves only temporaries, which the next start
    // removes before it copies the missing files again.
    for (const KZ::file_result& copied : KZ::copy_files_to(copies)) {
        if (copied) {
            ++result.copied;
        } else {
            ++result.failed;
            qDebug() << "Could not copy a seed file:" << QString::fromStdString(copied.text());
        }
    }
    return result;
}

}  // namespace quarn
