/*
 * Asks for a title and creates a session of a bike frame for a client. The session lives in a
 * folder named by the title inside the frame's folder, with "info.session" in it. Save checks the
 * title, makes the folder, closes the active session, and only then writes the new record. The
 * record carries the current operator's name and e-mail when one is logged in.
 */
#include "shell/new_session_dialog.h"

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/records/bike_frame.h"
#include "core/records/session.h"
#include "core/records/user_operator.h"
#include "shell/record_dialog_parts.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace quarn {

NewSessionDialog::NewSessionDialog(BikeFrame* frame, UserClient* owner, QWidget* parent)
    : QDialog(parent), bikeFrame(frame), client(owner) {
    setWindowTitle(tr("New Session"));
    setFont(DisplayProfile::instance()->fontMedium);
    layout = new QGridLayout(this);
    titleLabel = new QLabel(tr("Please title the session: "), this);
    titleField = new QLineEdit(this);
    titleField->setObjectName(QStringLiteral("title"));
    titleLabel->setBuddy(titleField);
    layout->addWidget(titleLabel, 0, 0);
    layout->addWidget(titleField, 0, 3);

    const SaveCancelButtons buttons = makeSaveCancelButtons(this, titleField);
    connect(buttons.save, &QPushButton::clicked, this, &NewSessionDialog::slotSaveClicked);
    connect(buttons.cancel, &QPushButton::clicked, this, &NewSessionDialog::slotCancelClicked);
    layout->addWidget(buttons.box, 1, 0, 2, 2);
    titleField->setFocus();
}

bool NewSessionDialog::sessionExists() const {
    // Only the title names the folder, so two sessions of one frame cannot share a title.
    return siblingFolderExists(folderOfFile(toQString(bikeFrame->file_name())), titleField->text());
}

QString NewSessionDialog::sessionDirectory() const {
    return childPath(folderOfFile(toQString(bikeFrame->file_name())), titleField->text());
}

void NewSessionDialog::slotSaveClicked() {
    // Every check and the new folder come while the active session is still
    // open, so a refused title or a folder that can't be made costs the
    // operator nothing.
    const QString title = titleField->text();
    if (title.isEmpty()) {
        showDialogNotice(this, tr("No Title"), tr("Please enter a title for this session."));
        return;
    }
    if (sessionExists()) {
        showDialogNotice(this, tr("Duplicate Session"), tr("This session already exists for this bike frame."));
        return;
    }
    const QString folder = sessionDirectory();
    if (folder.isEmpty()) {
        showInvalidFileNameBox(this, title);
        return;
    }
    // Taken before makeRecordFolder, so a rollback removes only a folder that this save made.
    const bool folderExisted = QFileInfo::exists(folder);
    if (const KZ::file_result made = makeRecordFolder(folder, "NewSessionDialog::slotSaveClicked"); !made) {
        showFileWriteErrorBox(this, made);
        return;
    }
    const auto removeNewFolder = [&] {
        if (!folderExisted) QDir().rmdir(folder);  // only an empty folder goes
    };
    // When the active session won't close, the new folder is removed and the whole dialog closes,
    // not just the save.
    if (!GlobalData::instance()->closeActiveSession()) {
        removeNewFolder();
        close();
        return;
    }

    // Created only after the old session has closed. This unique_ptr owns the record until
    // writeNewRecord takes it.
    auto session = std::make_unique<Session>(bikeFrame, client);
    if (const UserOperator* op = GlobalData::instance()->currentOperator) {
        session->operatorFirstName = op->firstName;
        session->operatorLastName = op->lastName;
        session->operatorEmail = op->email;
    }
    session->title = title;
    Session* written = writeNewRecord(this, std::move(session), folder, QStringLiteral("info.session"),
                                      "NewSessionDialog::slotSaveClicked");
    // A failed write removes the new folder and leaves the dialog open for another try.
    if (!written) {
        removeNewFolder();
        return;
    }
    // The written record goes out by signal before the dialog closes.
    emit sigSessionCreated(written);
    close();
}

void NewSessionDialog::slotCancelClicked() {
    close();
}

}  // namespace quarn
