#pragma once
// A snapshot: one captioned picture of the session, kept as the file
// "<caption>.png" in the session folder. The caption is the only name it has.
// The video page takes and renames snapshots; the report reads them back.

#include <QImage>
#include <QString>
#include <QStringList>

namespace quarn {

class Snapshot {
public:
    // An empty snapshot: no picture, no caption, no file.
    Snapshot() = default;
    // A picture just taken, not yet saved.
    explicit Snapshot(QImage picture) : picture(std::move(picture)) {}

    // Reads the file `fileName` of `folder`; the caption is the name without its
    // last 4 characters (".png" in any letter case). False when the picture
    // can't be read: the snapshot then holds an empty picture.
    bool read(const QString& folder, const QString& fileName);

    // Writes the picture as PNG under `newCaption` into `folder` and takes that
    // caption. The new file is whole before the old one goes: a snapshot renamed
    // loses the file under its old name only once the new one is written, and a
    // failed write leaves every file as it was. A caption that stays the same
    // rewrites the snapshot's own file, whatever the case of its extension.
    // False (nothing changed) when the caption fails the name check, the
    // picture is empty or the file can't be written.
    bool save(const QString& folder, const QString& newCaption);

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
};

// The snapshot files of `folder`, not of its subfolders, in the order the
// folder lists them: every file whose name, in lower case, matches ".*.png"
// as a whole (the dot before "png" stands for any character).
QStringList snapshotFileNames(const QString& folder);

}  // namespace quarn
