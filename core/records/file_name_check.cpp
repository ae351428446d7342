#include "core/records/file_name_check.h"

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
    if (!isValidFileName(name)) return QString();
    const QString parent = QDir::cleanPath(QDir(parentFolder).absolutePath());
    const QString joined = QDir::cleanPath(parent + QLatin1Char('/') + name);
    if (QFileInfo(joined).absolutePath() != parent) return QString();
    return joined;
}

bool siblingFolderExists(const QString& parentFolder, const QString& name, const QString& ownFolder) {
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

QString folderOfFile(const QString& filePath) { return QDir::cleanPath(QFileInfo(filePath).absolutePath()); }

}  // namespace quarn
