/*
 * Checks names for record files and folders, and writes records into folders. fileNameProblem
 * reports the first problem it finds. childPath joins a name to a folder and refuses any result
 * that leaves that folder. The write helpers set the record's file name, then write it. When a
 * write fails they remove a folder they just made, or move a moved folder back. Failures come back
 * as file_result, with the errno reason when there is one.
 */
#include "core/records/file_name_check.h"

#include "core/records/record_io.h"
#include "foundation/serializable.h"
#include "platform/folders.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <cerrno>

namespace quarn {

namespace {
const QString& forbiddenCharacters() {
    static const QString characters = QStringLiteral("/\\:*?\"<>|");
    return characters;
}
}  // namespace

// The checks run in order and the first problem wins, so " a*" reports ForbiddenCharacter, not
// OuterBlank.
FileNameProblem fileNameProblem(const QString& name) {
    if (name.isEmpty()) return FileNameProblem::Empty;
    if (name == QLatin1String(".") || name == QLatin1String("..")) return FileNameProblem::DotName;
    for (const QChar c : name) {
        if (forbiddenCharacters().contains(c)) return FileNameProblem::ForbiddenCharacter;
        if (c.category() == QChar::Other_Control) return FileNameProblem::ControlCharacter;
    }
    if (name.front().isSpace() || name.back().isSpace()) return FileNameProblem::OuterBlank;
    if (name.front() == QLatin1Char('.')) return FileNameProblem::LeadingDot;
    // The limit counts UTF-8 bytes, not characters, so "é" counts as two.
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
    // An empty parent or an invalid name gives an empty path.
    if (parentFolder.isEmpty() || !isValidFileName(name)) return QString();
    const QString parent = QDir::cleanPath(QDir(parentFolder).absolutePath());
    const QString joined = QDir::cleanPath(parent + QLatin1Char('/') + name);
    // The joined path is accepted only when its folder is exactly the cleaned absolute parent.
    if (QFileInfo(joined).absolutePath() != parent) return QString();
    return joined;
}

bool siblingFolderExists(const QString& parentFolder, const QString& name, const QString& ownFolder) {
    if (parentFolder.isEmpty()) return false;
    // Folder names are compared after toLower, and hidden folders are searched too. The folder
    // given as ownFolder is passed over, so renaming a folder only in its case is not reported as
    // taken.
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

KZ::file_result makeRecordFolder(const QString& folder, const char* who) {
    // errno is cleared so a value left by an earlier call is not reported. When makePrivateFolder
    // fails without setting errno, a general reason is given instead.
    errno = 0;
    if (platform::makePrivateFolder(folder)) return {};
    const KZ::file_result failed =
        errno != 0 ? KZ::file_result::from_errno(toString8(folder), "create", errno)
                   : KZ::file_result::failed(toString8(folder), "create", "the folder could not be made");
    qDebug().noquote() << who << "Failure to create directory:" << toQString(failed.text());
    return failed;
}

KZ::file_result writeRecordInFolder(KZ::serializable_base& record, const QString& folder, const QString& fileName) {
    const QString path = childPath(folder, fileName);
    if (path.isEmpty()) {
        const char* why = folder.isEmpty() ? "there is no folder to hold it" : "the name can't lie in its folder";
        return KZ::file_result::failed(toString8(fileName), "write", why);
    }
    record.set_file_name(toString8(path));
    return record.write_file_result();
}

KZ::file_result writeRecordInNewFolder(KZ::serializable_base& record, const QString& folder, const QString& fileName,
                                       const char* who) {
    // Noted before the folder is made, so a failed write removes only a folder this call created.
    const bool existed = QFileInfo::exists(folder);
    if (KZ::file_result made = makeRecordFolder(folder, who); !made) return made;
    record.set_file_name(toString8(folder + QLatin1Char('/') + fileName));
    const KZ::file_result written = record.write_file_result();
    if (!written && !existed) {
        QDir().rmdir(folder);  // only an empty folder goes
    }
    return written;
}

KZ::file_result writeRecordInMovedFolder(KZ::serializable_base& edited, const QString& presentFolder,
                                         const QString& newFolder, const QString& fileName) {
    // Cleaned paths that match mean the folder stays where it is and no rename is tried.
    const bool moving = QDir::cleanPath(presentFolder) != QDir::cleanPath(newFolder);
    errno = 0;
    if (moving && !QDir().rename(presentFolder, newFolder)) {
        // Qt refuses a taken name before it asks the system, which then gives no reason.
        const bool taken = QFileInfo::exists(newFolder) || QFileInfo(newFolder).isSymLink();
        // errno is preferred. When it is zero, a target that exists or is a symbolic link gives
        // EEXIST; otherwise the general reason is used.
        const int error = errno != 0 ? errno : taken ? EEXIST : 0;
        const KZ::file_result failed =
            error != 0 ? KZ::file_result::from_errno(toString8(presentFolder), "move", error)
                       : KZ::file_result::failed(toString8(presentFolder), "move", "the folder could not be moved");
        qDebug().noquote() << "Failure to move directory:" << toQString(failed.text()) << "to" << newFolder;
        return failed;
    }
    edited.set_file_name(toString8(newFolder + QLatin1Char('/') + fileName));
    const KZ::file_result written = edited.write_file_result();
    // After a failed write the folder is moved back. If that move fails it is only logged, and the
    // write failure is still what is returned.
    if (!written && moving && !QDir().rename(newFolder, presentFolder)) {
        qDebug() << "Failure to move directory back: " << newFolder << "to" << presentFolder;
    }
    return written;
}

}  // namespace quarn
