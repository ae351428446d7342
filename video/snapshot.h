#pragma once
// A snapshot: one captioned picture of the session, kept as the file
// "<caption>.png" in the session folder. The caption is the only name it has.
// The video page takes and renames snapshots; the report reads them back.

#include "foundation/failure.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace quarn {

// The ending a snapshot's file name is given.
inline const QString kSnapshotExtension = QStringLiteral(".png");

class Snapshot {
public:
    // An empty snapshot: no picture, no caption, no file.
    Snapshot() = default;
    // A picture just taken, not yet saved.
    explicit Snapshot(QImage picture) : picture(std::move(picture)) {}

    // Reads the file `fileName` of `folder`; the caption is the name without its
    // last 4 characters (".png" in any letter case). A picture that can't be
    // read leaves the snapshot an empty picture, and the failure names the
    // file and why.
    KZ::file_result read(const QString& folder, const QString& fileName);

    // Keeps the snapshot under `newCaption` in `folder` and takes that caption.
    // A snapshot not yet saved, one whose caption stays the same or whose
    // picture changed since it was read is written as PNG (whole or not at
    // all); a saved snapshot only given another caption has its file renamed
    // in one step, so there is never a moment with two files of it. The
    // failure (nothing changed) names the file and the reason: a caption that
    // fails the name check, an empty picture, or the system's.
    KZ::file_result save(const QString& folder, const QString& newCaption);

    // The path `caption` would be saved to in `folder`: the snapshot's own
    // file for its present caption, else "<caption>.png"; empty for a caption
    // that fails the name check.
    QString pathFor(const QString& folder, const QString& caption) const;

    QImage picture;
    const QString& caption() const { return caption_; }
    // The name of the snapshot's file; empty before the first save.
    const QString& fileName() const { return fileName_; }

private:
    QString caption_;
    QString fileName_;
    qint64 filePicture_ = 0;  // the cache key of the picture as its file holds it
};

// The snapshot files of `folder`, not of its subfolders, in the order the
// folder lists them: every file whose name, in lower case, matches ".*.png"
// as a whole (the dot before "png" stands for any character).
QStringList snapshotFileNames(const QString& folder);

}  // namespace quarn
