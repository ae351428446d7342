#include "core/records/file_name_check.h"

#include "core/records/record_io.h"
#include "foundation/serializable.h"
#include "platform/folders.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace quarn {

namespace {
const QString& forbiddenCharacters() {
    static const QString characters = QStringLiteral("/\\:*?\"<>|");
    return characters;
}
}  // namespace

FileNameProblem fileNameProblem(const QString& name) {
    if (name.isEmpty()) return FileNameProblem::Empty;
    if (name == QLatin1String(".") || name == QLatin1String("..")) return FileNameProblem::DotName;
    for (const QChar c : name) {
        if (forbiddenCharacters().contains(c)) return FileNameProblem::ForbiddenCharacter;
        if (c.category() == QChar::Other_Control) return FileNameProblem::ControlCharacter;
    }
    if (name.front().isSpace() || name.back().isSpace()) return FileNameProblem::OuterBlank;
    if (name.front() == QLatin1Char('.')) return FileNameProblem::LeadingDot;
    if (name.toUtf8().size() > kMaxFileNameBytes) return FileNameProblem::TooLong;
    return FileNameProblem::None;
}

QString forbiddenFileNameCharacters() {
    QString listed;
    for (const QChar c : forbiddenCharacters()) {
        listed += QLatin1Char(' ');
        listed += c;
    }
    return listed + QLatin1Char(' ');
}

QString childPath(const QString& parentFolder, const QString& name) {
    if (parentFolder.isEmpty() || !isValidFileName(name)) return QString();
    const QString parent = QDir::cleanPath(QDir(parentFolder).absolutePath());
    const QString joined = QDir::cleanPath(parent + QLatin1Char('/') + name);
    if (QFileInfo(joined).absolutePath() != parent) return QString();
    return joined;
}

bool siblingFolderExists(const QString& parentFolder, const QString& name, const QString& ownFolder) {
    if (parentFolder.isEmpty()) return false;
    const QString wanted = name.toLower();
    QDirIterator it(parentFolder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        if (it.fileName().toLower() != wanted) continue;
        if (!ownFolder.isEmpty() && QDir::cleanPath(it.fileInfo().absoluteFilePath()) == QDir::cleanPath(ownFolder)) {
            continue;
        }
        return true;
    }
    return false;
}

QString folderOfFile(const QString& filePath) {
    return filePath.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(filePath).absolutePath());
}

bool makeRecordFolder(const QString& folder, const char* who) {
    if (platform::makePrivateFolder(folder)) return true;
    qDebug() << who << "Failure to create directory: " << folder;
    return false;
}

bool writeRecordInNewFolder(KZ::serializable_base& record, const QString& folder, const QString& fileName,
                            const char* who) {
    const bool existed = QFileInfo::exists(folder);
    makeRecordFolder(folder, who);
    record.set_file_name(toString8(folder + QLatin1Char('/') + fileName));
    if (record.write_file().is_okay()) return true;
    if (!existed) {
        QDir().rmdir(folder);  // only an empty folder goes
    }
    return false;
}

bool writeRecordInMovedFolder(KZ::serializable_base& edited, const QString& presentFolder, const QString& newFolder,
                              const QString& fileName) {
    const bool moving = QDir::cleanPath(presentFolder) != QDir::cleanPath(newFolder);
    if (moving && !QDir().rename(presentFolder, newFolder)) {
        qDebug() << "Failure to move directory: " << presentFolder << "to" << newFolder;
        return false;
    }
    edited.set_file_name(toString8(newFolder + QLatin1Char('/') + fileName));
    if (edited.write_file().is_okay()) return true;
    if (moving && !QDir().rename(newFolder, presentFolder)) {
        qDebug() << "Failure to move directory back: " << newFolder << "to" << presentFolder;
    }
    return false;
}

}  // namespace quarn
