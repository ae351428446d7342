/*
 * Keeps a scrolling column of snapshot thumbnails in step with the session folder. loadSnapshots
 * clears the strip, then builds one thumbnail for each snapshot file, each pointing at a Snapshot
 * that the strip owns in `snapshots`. `shown` and `snapshots` are filled and cleared together. A
 * save from takeSnapshot, or a thumbnail's `changed` signal, rebuilds the whole strip from the
 * folder.
 */
#include "video/pages/snapshot_strip.h"

#include "shell/damaged_row.h"
#include "video/pages/snapshot_edit_dialog.h"
#include "video/pages/snapshot_widget.h"
#include "video/snapshot.h"

#include <QCommonStyle>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace quarn {

SnapshotStrip::SnapshotStrip(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // setStyle does not take ownership of the style, so the style is parented to the strip and
    // freed with it.
    auto* style = new QCommonStyle;
    style->setParent(this);
    setStyle(style);
    setMinimumWidth(120);
    setAccessibleName(tr("Snapshots"));
    strip = new QWidget;
    stripLayout = new QVBoxLayout(strip);
    // The spacer takes up the height left over, so the thumbnails stay packed at the top.
    spacer = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding);
    stripLayout->addItem(spacer);
    setWidget(strip);
}

SnapshotStrip::~SnapshotStrip() = default;

void SnapshotStrip::clear() {
    for (SnapshotWidget* thumbnail : shown) {
        stripLayout->removeWidget(thumbnail);
        // A thumbnail may be the one whose signal is being handled; one not yet
        // gone when the strip goes is freed with it.
        thumbnail->hide();
        thumbnail->deleteLater();
    }
    shown.clear();
    snapshots.clear();
}

void SnapshotStrip::loadSnapshots(const QString& sessionFolder) {
    clear();
    folder = sessionFolder;
    // The spacer is taken out and put back after the thumbnails, so it always stays last, below
    // every one of them.
    stripLayout->removeItem(spacer);
    for (const QString& name : snapshotFileNames(folder)) {
        // Each Snapshot is held on the heap, so its address stays fixed while the vector grows;
        // the thumbnail keeps that raw pointer.
        auto snapshot = std::make_unique<Snapshot>();
        // A picture that does not read keeps its place, as a damaged thumbnail.
        auto* thumbnail = new SnapshotWidget(snapshot.get(), folder, DamagedRow::of(snapshot->read(folder, name)));
        connect(thumbnail, &SnapshotWidget::changed, this, &SnapshotStrip::slotSnapshotChanged);
        stripLayout->addWidget(thumbnail);
        shown.push_back(thumbnail);
        snapshots.push_back(std::move(snapshot));
    }
    stripLayout->addItem(spacer);
}

void SnapshotStrip::takeSnapshot(const QImage& picture, QWidget* dialogParent) {
    // The new snapshot lives only as long as the dialog. Once it is saved, the strip reads it back
    // from the folder; a rejected dialog leaves the strip unchanged.
    Snapshot snapshot(picture);
    SnapshotEditDialog dialog(&snapshot, folder, dialogParent);
    if (dialog.exec() == QDialog::Accepted) loadSnapshots(folder);
}

void SnapshotStrip::slotSnapshotChanged() {
    loadSnapshots(folder);
}

}  // namespace quarn
