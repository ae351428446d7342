#pragma once
// One thumbnail of the snapshot strip: the picture on a button, the caption
// below it. Clicking the picture opens the caption dialog, to rename the
// snapshot or save it again.

#include <QString>
#include <QWidget>

class QGridLayout;
class QLabel;
class QPushButton;

namespace quarn {

class Snapshot;

class SnapshotWidget : public QWidget {
    Q_OBJECT

public:
    // `snapshot`, saved into `sessionFolder`, must outlive the thumbnail.
    SnapshotWidget(Snapshot* snapshot, const QString& sessionFolder, QWidget* parent = nullptr);

    QPushButton* imageButton() const { return button; }

signals:
    // The snapshot was saved from its dialog.
    void changed();

public slots:
    void slotImageButtonClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitIcon();

    Snapshot* snapshot;
    QString sessionFolder;
    QPushButton* button;
    QLabel* captionLabel;
    QGridLayout* layout;
};

}  // namespace quarn
