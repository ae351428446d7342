#include "video/snapshot.h"

#include "core/records/file_name_check.h"
#include "foundation/atomic_file.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegExp>

namespace quarn {

namespace {

const QString kSnapshotExtension = QStringLiteral(".png");

KZ::string8 fileSystemPath(const QString& path) {
    return KZ::string8(QFile::encodeName(path).toStdString());
}

}  // namespace

bool Snapshot::read(const QString& folder, const QString& fileName) {
    fileName_ = fileName;
    caption_ = fileName.left(fileName.size() - kSnapshotExtension.size());
    return picture.load(QDir(folder).filePath(fileName), "PNG");
}

QString Snapshot::pathFor(const QString& folder, const QString& caption) const {
    if (!isValidFileName(caption)) return QString();
    if (caption == caption_ && !fileName_.isEmpty()) return childPath(folder, fileName_);
    return childPath(folder, caption + kSnapshotExtension);
}

bool Snapshot::save(const QString& folder, const QString& newCaption) {
    const QString target = pathFor(folder, newCaption);
    if (target.isEmpty()) return false;
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) return false;
    if (!KZ::write_bytes_to_file(fileSystemPath(target), std::string_view(png.constData(), png.size()))) return false;
    const QString oldPath = fileName_.isEmpty() ? QString() : childPath(folder, fileName_);
    if (!oldPath.isEmpty() && oldPath != target) QFile::remove(oldPath);
    caption_ = newCaption;
    fileName_ = QFileInfo(target).fileName();
    return true;
}

QStringList snapshotFileNames(const QString& folder) {
    const QRegExp snapshotName(QStringLiteral(".*.png"), Qt::CaseSensitive);
    QStringList names;
    if (folder.isEmpty()) return names;
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : files) {
        if (snapshotName.exactMatch(name.toLower())) names << name;
    }
    return names;
}

}  // namespace quarn
