#pragma once
// One thumbnail of the snapshot strip: the picture on a button, the caption
// below it. Clicking the picture opens the caption dialog, to rename the
// snapshot or save it again. A snapshot whose picture does not read is shown
// as a damaged row instead, and its dialog never opens: there is no picture
// to caption, and saving would write over the file.

#include "shell/damaged_row.h"

#include <QString>
#include <QWidget>

#include <optional>

class QGridLayout;
class QLabel;
class QPushButton;

namespace quarn {

class Snapshot;

class SnapshotWidget : public QWidget {
    Q_OBJECT

public:
    // `snapshot`, saved into `sessionFolder`, must outlive the thumbnail;
    // `damage` is the row of a snapshot whose file did not read.
    SnapshotWidget(Snapshot* snapshot, const QString& sessionFolder, std::optional<DamagedRow> damage = std::nullopt,
                   QWidget* parent = nullptr);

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
    void showDamage();
    // The caption, or the file's name for a damaged snapshot.
    QString shownCaption() const;

    Snapshot* snapshot;
    QString sessionFolder;
    std::optional<DamagedRow> damage;
    QPushButton* button;
    QLabel* captionLabel;
    QGridLayout* layout;
};

}  // namespace quarn
