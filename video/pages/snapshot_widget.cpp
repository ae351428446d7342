#include "video/pages/snapshot_widget.h"

#include "core/app/display_profile.h"
#include "video/pages/snapshot_edit_dialog.h"
#include "video/snapshot.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace quarn {

SnapshotWidget::SnapshotWidget(Snapshot* snapshot, const QString& sessionFolder, QWidget* parent)
    : QWidget(parent), snapshot(snapshot), sessionFolder(sessionFolder) {
    setMinimumSize(100, 100);
    setMaximumSize(140, 140);
    button = new QPushButton(this);
    button->setIcon(QIcon(QPixmap::fromImage(snapshot->picture)));
    button->setAccessibleName(tr("Snapshot %1").arg(snapshot->caption()));
    captionLabel = new QLabel(this);
    captionLabel->setFont(DisplayProfile::instance()->displayFont(3));
    // A long caption is shortened to the thumbnail's width; the whole caption
    // stays in its tool tip and is what a screen reader hears.
    captionLabel->setToolTip(snapshot->caption());
    captionLabel->setAccessibleName(snapshot->caption());

    layout = new QGridLayout(this);
    layout->addWidget(button, 0, 0, 10, 10);
    layout->addWidget(captionLabel, 11, 0, 2, 10, Qt::AlignCenter);
    fitIcon();
    connect(button, &QPushButton::clicked, this, &SnapshotWidget::slotImageButtonClicked);
}

void SnapshotWidget::slotImageButtonClicked() {
    SnapshotEditDialog dialog(snapshot, sessionFolder, this);
    if (dialog.exec() == QDialog::Accepted) emit changed();
}

void SnapshotWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitIcon();
}

// The icon takes 90 % of the thumbnail, its sides taken crosswise; the caption
// is shortened to the thumbnail's width.
void SnapshotWidget::fitIcon() {
    button->setIconSize(QSize(static_cast<int>(0.9 * height()), static_cast<int>(0.9 * width())));
    const QMargins margins = layout->contentsMargins();
    const int room = width() - margins.left() - margins.right();
    captionLabel->setText(captionLabel->fontMetrics().elidedText(snapshot->caption(), Qt::ElideRight, room));
}

}  // namespace quarn
