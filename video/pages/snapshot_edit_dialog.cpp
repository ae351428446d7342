#include "video/pages/snapshot_edit_dialog.h"

#include "core/app/display_profile.h"
#include "core/records/file_name_check.h"
#include "platform/gui/keyboard_walk.h"
#include "platform/gui/message_box.h"
#include "shell/invalid_file_name_box.h"
#include "video/snapshot.h"

#include <QDebug>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace quarn {

namespace {

// Makes a picture wider than a screen of `screenWidth` allows smaller by steps
// of 1.1, keeping its shape.
QImage fittedToScreen(QImage picture, int screenWidth) {
    const int maximumWidth = static_cast<int>(screenWidth / 1.3);
    if (maximumWidth <= 0) return picture;  // no screen measured
    while (picture.width() > maximumWidth) {
        picture = picture.scaled(static_cast<int>(picture.width() / 1.1), static_cast<int>(picture.height() / 1.1),
                                 Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return picture;
}

}  // namespace

SnapshotEditDialog::SnapshotEditDialog(Snapshot* snapshot, const QString& sessionFolder, QWidget* parent)
    : QDialog(parent), snapshot(snapshot), sessionFolder(sessionFolder), promptText(tr("Type caption here")) {
    snapshot->picture = fittedToScreen(snapshot->picture, DisplayProfile::instance()->screenWidth);
    move(75, 75);
    resize(snapshot->picture.size());
    // A new snapshot asks for its caption; a captioned one is edited.
    setWindowTitle(snapshot->caption().isEmpty() ? tr("Caption Snapshot") : tr("Edit Snapshot"));
    setAccessibleName(windowTitle());

    save = new QPushButton(tr("Save"), this);
    cancel = new QPushButton(tr("Cancel"), this);
    connect(save, &QPushButton::clicked, this, &SnapshotEditDialog::slotSaveButtonClicked);
    connect(cancel, &QPushButton::clicked, this, &SnapshotEditDialog::slotCancelButtonClicked);

    pictureLabel = new QLabel(this);
    pictureLabel->setPixmap(QPixmap::fromImage(snapshot->picture));
    pictureLabel->setAccessibleName(tr("Snapshot picture"));
    edit = new QLineEdit(snapshot->caption().isEmpty() ? promptText : snapshot->caption(), this);
    edit->setAccessibleName(tr("Caption"));

    layout = new QGridLayout(this);
    layout->addWidget(pictureLabel, 0, 0, 10, 10, Qt::AlignCenter);
    layout->addWidget(cancel, 10, 0, 1, 2);
    layout->addWidget(edit, 10, 2, 1, 6);
    layout->addWidget(save, 10, 8, 1, 2);

    save->setAutoDefault(true);
    cancel->setAutoDefault(false);
    platform::orderTabsByLayout(*this);
    edit->setFocus();
    edit->selectAll();
}

void SnapshotEditDialog::slotSaveButtonClicked() {
    const QString caption = edit->text();
    if (caption.isEmpty() || caption == promptText) {
        platform::showPlainMessage(tr("Please caption the photo before saving"));
        return;
    }
    // A file named after the caption is written through a temporary beside it,
    // whose name must fit too: for a new snapshot, and for a renamed one, as
    // every later edit of it saves the same way.
    if (refuseTitleWithoutRoom(this, caption, kSnapshotExtension)) return;
    // The one name check, so no caption makes a file outside the session folder.
    if (!isValidFileName(caption)) {
        showInvalidFileNameBox(this, caption);
        return;
    }
    if (caption != snapshot->caption()) {
        const QString target = snapshot->pathFor(sessionFolder, caption);
        qDebug() << "Title changed!!";
        qDebug().noquote() << "snapshotFilePath: " << target;
        if (QFileInfo::exists(target) &&
            platform::askQuestion(nullptr, QString(),
                                  tr("The file:") + QLatin1Char(' ') + caption + QLatin1Char(' ') +
                                      tr("already exists, do you want to overwrite it?"),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    if (const KZ::file_result saved = snapshot->save(sessionFolder, caption); !saved) {
        showFileWriteErrorBox(this, saved);
        return;
    }
    accept();
}

void SnapshotEditDialog::slotCancelButtonClicked() {
    reject();
}

}  // namespace quarn
