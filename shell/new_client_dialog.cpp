/*
 * Builds a form for a client's names, e-mail, phone, birthday and sex, prefilled when an existing
 * client is given. Save runs its checks in order: duplicate e-mail folder, birthday in the future,
 * empty e-mail, unusable folder name. It stops at the first check that fails and shows a notice.
 * It then writes a new record under the data root or rewrites the edited one. A client used by the
 * active session is changed only once that session closes.
 */
#include "shell/new_client_dialog.h"

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/records/session.h"
#include "core/records/user_client.h"
#include "platform/clock.h"
#include "shell/record_dialog_parts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace quarn {

namespace {
const char* const kFileName = "info.client";

bool isActiveSessionClient(const UserClient* client) {
    return activeSessionUses(client,
                             [](const Session& session) -> const KZ::serializable_base* { return session.client(); });
}
}  // namespace

NewClientDialog::NewClientDialog(const std::vector<UserClient*>& /*clients*/, UserClient* edited, QWidget* parent)
    : QDialog(parent), client(edited) {
    setWindowTitle(edited ? tr("Edit Client") : tr("New Client"));
    setFont(DisplayProfile::instance()->fontMedium);
    if (isActiveSessionClient(client)) showActiveSessionEditWarning(this);

    layout = new QGridLayout(this);
    firstNameField = addFormTextRow(layout, 0, tr("First Name"), "firstName");
    lastNameField = addFormTextRow(layout, 1, tr("Last Name"), "lastName");
    suffixField = addFormTextRow(layout, 2, tr("Suffix"), "suffix");
    emailField = addFormTextRow(layout, 3, tr("Email"), "email");
    phoneField = addFormTextRow(layout, 4, tr("Phone Number"), "phone");
    birthdayField = new QDateEdit(this);
    addFormRow(layout, 5, tr("Birthday"), birthdayField, "birthday");
    sexBox = new QComboBox(this);
    sexBox->addItems({tr("Unspecified"), tr("Female"), tr("Male")});
    addFormRow(layout, 6, tr("Sex"), sexBox, "sex");

    const SaveCancelButtons buttons = makeSaveCancelButtons(this, firstNameField);
    connect(buttons.save, &QPushButton::clicked, this, &NewClientDialog::slotSaveClicked);
    connect(buttons.cancel, &QPushButton::clicked, this, &NewClientDialog::slotCancelClicked);
    layout->addWidget(buttons.box, 7, 0, 1, 2);

    if (client) {
        firstNameField->setText(client->firstName);
        lastNameField->setText(client->lastName);
        suffixField->setText(client->suffix);
        emailField->setText(client->email);
        phoneField->setText(client->phone);
        // An invalid stored birthday leaves the date editor at its own default, which
        // copyFieldsInto ignores unless the operator changes the date.
        if (client->birthday.isValid()) birthdayField->setDate(client->birthday);
        // An unknown gender name makes findText return -1, which qMax turns into index 0,
        // "Unspecified".
        sexBox->setCurrentIndex(qMax(0, sexBox->findText(UserClient::genderName(client->gender))));
    }
    // Connected only after the prefill, so the setDate above does not count as the operator's
    // edit.
    connect(birthdayField, &QDateEdit::dateChanged, this, [this] { birthdayEdited = true; });
    firstNameField->setFocus();
}

bool NewClientDialog::clientExists() const {
    const QString ownFolder = client ? folderOfFile(toQString(client->file_name())) : QString();
    // The folder is named by the e-mail as typed, so the duplicate test compares e-mail folders
    // under the data root. In edit mode the client's current folder goes along as well.
    return siblingFolderExists(GlobalData::dataRootFolder(), emailField->text(), ownFolder);
}

QString NewClientDialog::clientDirectory() const {
    return childPath(GlobalData::dataRootFolder(), emailField->text());
}

void NewClientDialog::copyFieldsInto(UserClient& record) const {
    record.firstName = firstNameField->text();
    record.lastName = lastNameField->text();
    record.suffix = suffixField->text();
    record.email = emailField->text();
    record.phone = phoneField->text();
    // An edit invents no birthday for a client known only by a stored age.
    if (record.birthday.isValid() || birthdayEdited || !client) record.birthday = birthdayField->date();
    // Stored as the index genderIndex gives for the chosen text, the reverse of the genderName
    // lookup used in the prefill.
    record.gender = UserClient::genderIndex(sexBox->currentText());
}

void NewClientDialog::slotSaveClicked() {
    if (clientExists()) {
        showDialogNotice(this, tr("Duplicate Client"), tr("This client already exists in the system."));
        return;
    }
    if (birthdayField->date() > platform::currentDateTime().date()) {
        showDialogNotice(this, tr("Birthday is set in the future"),
                         tr("The birthday was set to a date in the future, please re-enter."));
        return;
    }
    if (emailField->text().isEmpty()) {
        showDialogNotice(this, tr("No email"), tr("You must enter a client email address"));
        return;
    }
    const QString folder = clientDirectory();
    // An empty path means the e-mail could not serve as a folder name.
    if (folder.isEmpty()) {
        showInvalidFileNameBox(this, emailField->text());
        return;
    }
    if (client ? editClient(folder) : createClient(folder)) accept();
}

bool NewClientDialog::createClient(const QString& folder) {
    auto created = std::make_unique<UserClient>();
    copyFieldsInto(*created);
    UserClient* written = writeNewRecord(this, std::move(created), folder, QString::fromLatin1(kFileName),
                                         "NewClientDialog::slotSaveClicked");
    if (!written) return false;
    client = written;
    emit sigClientCreated(client);
    return true;
}

bool NewClientDialog::editClient(const QString& folder) {
    // If the active session refuses to close, the client stays unchanged and the dialog stays
    // open.
    if (isActiveSessionClient(client) && !GlobalData::instance()->closeActiveSession()) {
        showDialogNotice(this, tr("Did not modify user"), tr("User was not modified."));
        return false;
    }
    return writeEditedRecord(this, *client, folder, QString::fromLatin1(kFileName),
                             [this](UserClient& edited) { copyFieldsInto(edited); });
}

void NewClientDialog::slotCancelClicked() {
    reject();
}

}  // namespace quarn
