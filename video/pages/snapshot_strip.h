#pragma once
// The column of the session's snapshots beside the video views: a thumbnail
// for every snapshot file of the session folder, top to bottom in the order
// the folder lists them. New snapshots are captioned through the strip, and
// the strip is read again after every save.

#include <QScrollArea>
#include <QString>

#include <memory>
#include <vector>

class QImage;
class QSpacerItem;
class QVBoxLayout;

namespace quarn {

class Snapshot;
class SnapshotWidget;

class SnapshotStrip : public QScrollArea {
    Q_OBJECT

public:
    explicit SnapshotStrip(QWidget* parent = nullptr);
    ~SnapshotStrip() override;

    // Shows the snapshots of `sessionFolder`; an empty folder shows none.
    void loadSnapshots(const QString& sessionFolder);
    // Asks a caption for a new snapshot of `picture` (its dialog over
    // `dialogParent`) and shows it once it is saved.
    void takeSnapshot(const QImage& picture, QWidget* dialogParent);

    // The thumbnails shown, top to bottom.
    const std::vector<SnapshotWidget*>& thumbnails() const { return shown; }

private slots:
    void slotSnapshotChanged();

private:
    void clear();

    QWidget* strip;
    QVBoxLayout* stripLayout;
    QSpacerItem* spacer;
    QString folder;
    std::vector<std::unique_ptr<Snapshot>> snapshots;
    std::vector<SnapshotWidget*> shown;
};

}  // namespace quarn
