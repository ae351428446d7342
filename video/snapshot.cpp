/*
 * Reads, saves and lists the PNG snapshot files of a folder. A Snapshot remembers its file's name
 * and the cache key its picture had when that file was last read or written. Save compares that
 * key with the picture's present key to choose between renaming the file and writing the picture
 * anew.
 */
#include "video/snapshot.h"

#include "core/records/file_name_check.h"
#include "core/records/record_io.h"
#include "foundation/atomic_file.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegExp>

#include <cerrno>
#include <cstdio>

namespace quarn {

namespace {

KZ::string8 fileSystemPath(const QString& path) {
    // Turns a Qt path into the local file-system encoding, which std::rename and the KZ file calls
    // take.
    return KZ::string8(QFile::encodeName(path).toStdString());
}

// Why the picture at `path` did not read: the system's words when the file
// does not open, else whether it holds a picture at all. Qt's reader gives the
// same words for every fault in the data, so they tell the fitter nothing.
QString unreadPictureReason(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return file.errorString();
    // imageFormat probes the bytes of the open file, not the name's ending, so a text file named
    // "a.png" gets this reason.
    if (QImageReader::imageFormat(&file).isEmpty()) return QStringLiteral("the file is not a picture");
    return QStringLiteral("the picture cannot be read");
}

}  // namespace

KZ::file_result Snapshot::read(const QString& folder, const QString& fileName) {
    fileName_ = fileName;
    // Drops the last 4 characters whatever they are: "door.PNG" gives the caption "door".
    caption_ = fileName.left(fileName.size() - kSnapshotExtension.size());
    const QString path = QDir(folder).filePath(fileName);
    const bool loaded = picture.load(path, "PNG");
    // Recorded whether or not the load worked; save later compares it with the picture's key to
    // tell an untouched picture from an edited one.
    filePicture_ = picture.cacheKey();
    if (loaded) return {};
    return KZ::file_result::failed(fileSystemPath(path), "read", toString8(unreadPictureReason(path)));
}

QString Snapshot::pathFor(const QString& folder, const QString& caption) const {
    if (!isValidFileName(caption)) return QString();
    // The unchanged caption keeps the file's own name, so a snapshot read from "x.PNG" saves back
    // to "x.PNG" rather than beside it as "x.png".
    if (caption == caption_ && !fileName_.isEmpty()) return childPath(folder, fileName_);
    return childPath(folder, caption + kSnapshotExtension);
}

KZ::file_result Snapshot::save(const QString& folder, const QString& newCaption) {
    const QString target = pathFor(folder, newCaption);
    if (target.isEmpty())
        return KZ::file_result::failed(fileSystemPath(QDir(folder).filePath(newCaption + kSnapshotExtension)), "write",
                                       "the caption can't be a file name");
    const QString oldPath = fileName_.isEmpty() ? QString() : childPath(folder, fileName_);
    const bool newName = !oldPath.isEmpty() && oldPath != target;
    // An equal cache key means the picture is as its file holds it, so moving the file is enough
    // and no PNG is encoded.
    if (newName && picture.cacheKey() == filePicture_) {
        if (std::rename(fileSystemPath(oldPath).c_str(), fileSystemPath(target).c_str()) != 0)
            return KZ::file_result::from_errno(fileSystemPath(target), "rename", errno);
    } else {
        QByteArray png;
        QBuffer buffer(&png);
        // Encoding into memory first makes a picture that can't become a PNG fail before any file
        // is touched.
        if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
            return KZ::file_result::failed(fileSystemPath(target), "write", "the picture can't be made a PNG");
        const std::string_view bytes(png.constData(), static_cast<std::size_t>(png.size()));
        // Not a new name: either a first save, with no old file, or the same file written over in
        // place.
        if (!newName) {
            if (KZ::file_result written = KZ::write_bytes_to_file(fileSystemPath(target), bytes); !written)
                return written;
        } else {
            // The new picture takes its place and the old file goes as one save,
            // finished at the next start should the program be killed in between.
            KZ::string8 staged;
            if (KZ::file_result written = KZ::stage_bytes(fileSystemPath(target), bytes, staged); !written)
                return written;
            if (KZ::file_result committed =
                    KZ::commit_steps({{staged, fileSystemPath(target)}, {KZ::string8(), fileSystemPath(oldPath)}});
                !committed)
                return committed;
        }
    }
    // Set only after the file work succeeded, so a failed save can be retried against the same old
    // file.
    caption_ = newCaption;
    fileName_ = QFileInfo(target).fileName();
    filePicture_ = picture.cacheKey();
    return {};
}

QStringList snapshotFileNames(const QString& folder) {
    const QRegExp snapshotName(QStringLiteral(".*.png"), Qt::CaseSensitive);
    QStringList names;
    // An empty folder gives no names, rather than the current directory that QDir takes for an
    // empty path.
    if (folder.isEmpty()) return names;
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : files) {
        // Matching the lower-cased name lets "A.PNG" through, and it is returned with its own
        // case.
        if (snapshotName.exactMatch(name.toLower())) names << name;
    }
    return names;
}

}  // namespace quarn
