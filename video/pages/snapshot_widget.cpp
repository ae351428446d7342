#include "video/pages/snapshot_widget.h"

#include "core/app/display_profile.h"
#include "video/pages/snapshot_edit_dialog.h"
#include "video/snapshot.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace quarn {

SnapshotWidget::SnapshotWidget(Snapshot* snapshot, const QString& sessionFolder, std::optional<DamagedRow> damage,
                               QWidget* parent)
    : QWidget(parent), snapshot(snapshot), sessionFolder(sessionFolder), damage(std::move(damage)) {
    setMinimumSize(100, 100);
    setMaximumSize(140, 140);
    button = new QPushButton(this);
    button->setIcon(QIcon(QPixmap::fromImage(snapshot->picture)));
    button->setAccessibleName(tr("Snapshot %1").arg(snapshot->caption()));
    captionLabel = new QLabel(this);
    captionLabel->setFont(DisplayProfile::instance()->displayFont(3));
    // A long caption is shortened to the thumbnail's width; the whole caption
    // stays in its tool tip and is what a screen reader hears.
    captionLabel->setToolTip(shownCaption());
    captionLabel->setAccessibleName(shownCaption());

    layout = new QGridLayout(this);
    layout->addWidget(button, 0, 0, 10, 10);
    layout->addWidget(captionLabel, 11, 0, 2, 10, Qt::AlignCenter);
    if (this->damage) showDamage();
    fitIcon();
    connect(button, &QPushButton::clicked, this, &SnapshotWidget::slotImageButtonClicked);
}

// The damage stands on the button, wrapped to its width, where the picture
// would be, so the button takes the picture's room; it keeps the focus so a
// screen reader reaches the whole notice.
void SnapshotWidget::showDamage() {
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* notice = new QLabel(damage->damageText(), button);
    notice->setObjectName(QStringLiteral("damageNotice"));  // the style sheet draws it dark on the light face
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignCenter);
    notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* face = new QVBoxLayout(button);
    face->setContentsMargins(2, 2, 2, 2);  // a thumbnail has little room for words
    face->addWidget(notice);
    damage->describe(*button);
}

QString SnapshotWidget::shownCaption() const {
    return damage ? damage->name() : snapshot->caption();
}

void SnapshotWidget::slotImageButtonClicked() {
    if (damage) return;
    SnapshotEditDialog dialog(snapshot, sessionFolder, this);
    if (dialog.exec() == QDialog::Accepted) emit changed();
}

void SnapshotWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitIcon();
}

// The icon takes 90 % of the thumbnail, its sides taken crosswise; the caption
// is shortened to the thumbnail's width, a damaged snapshot's keeping the name
// of its file before its folder.
void SnapshotWidget::fitIcon() {
    button->setIconSize(QSize(static_cast<int>(0.9 * height()), static_cast<int>(0.9 * width())));
    const QMargins margins = layout->contentsMargins();
    const int room = width() - margins.left() - margins.right();
    const QFontMetrics metrics = captionLabel->fontMetrics();
    captionLabel->setText(damage ? damage->fittedName(metrics, room)
                                 : metrics.elidedText(snapshot->caption(), Qt::ElideRight, room));
}

}  // namespace quarn
