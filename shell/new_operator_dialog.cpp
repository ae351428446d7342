/*
 * Builds a login form whose rows depend on the mode: an edit adds an old-password row, a creation
 * an admin-password row. Save checks the login name and the matching password pair. A creation
 * also needs the administrator's password; an edit needs the old password only when a new one is
 * typed. Only then are the fields copied into the operator and its file written. Success emits
 * sigOperatorCreated and closes the dialog; each refusal shows a notice and keeps the dialog open.
 */
#include "shell/new_operator_dialog.h"

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/records/operator_files.h"
#include "core/records/record_io.h"
#include "core/records/user_operator.h"
#include "platform/gui/message_box.h"
#include "shell/record_dialog_parts.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace quarn {

NewOperatorDialog::NewOperatorDialog(const std::vector<UserOperator*>& operatorList, UserOperator* edited,
                                     QWidget* parent)
    : QDialog(parent),
      editedOperator(edited),
      loginNameAtOpening(edited ? edited->email : QString()),
      createMode(edited == nullptr),
      operators(operatorList) {
    setWindowTitle(tr("New Quarn Operator"));
    setFont(DisplayProfile::instance()->fontMedium);
    gridLayout = new QGridLayout(this);

    firstNameField = addRow(tr("First Name"), QStringLiteral("firstName"), false);
    lastNameField = addRow(tr("Last Name"), QStringLiteral("lastName"), false);
    suffixField = addRow(tr("Suffix"), QStringLiteral("suffix"), false);
    emailField = addRow(tr("Email"), QStringLiteral("email"), false);
    phoneField = addRow(tr("Phone Number"), QStringLiteral("phone"), false);
    // Rows are placed through nextRow, so leaving one out moves the later rows up; the password
    // field that isn't made stays null.
    if (!createMode) oldPasswordField = addRow(tr("Old Password"), QStringLiteral("oldPassword"), true);
    newPasswordField = addRow(tr("New Password"), QStringLiteral("newPassword"), true);
    confirmPasswordField = addRow(tr("Confirm Password"), QStringLiteral("confirmPassword"), true);
    if (createMode) adminPasswordField = addRow(tr("Admin Password"), QStringLiteral("adminPassword"), true);

    const SaveCancelButtons buttons = makeSaveCancelButtons(this, firstNameField);
    connect(buttons.save, &QPushButton::clicked, this, &NewOperatorDialog::slotSaveClicked);
    connect(buttons.cancel, &QPushButton::clicked, this, &NewOperatorDialog::slotCancelClicked);
    // nextRow now points just past the last field, so the buttons sit under it whichever rows were
    // made.
    gridLayout->addWidget(buttons.box, nextRow, 0, 1, 2);

    if (editedOperator) {
        firstNameField->setText(editedOperator->firstName);
        lastNameField->setText(editedOperator->lastName);
        suffixField->setText(editedOperator->suffix);
        emailField->setText(editedOperator->email);
        phoneField->setText(editedOperator->phone);
    }
    firstNameField->setFocus();
}

NewOperatorDialog::~NewOperatorDialog() = default;

QLineEdit* NewOperatorDialog::addRow(const QString& label, const QString& objectName, bool password) {
    QLineEdit* field = addFormTextRow(gridLayout, nextRow++, label, objectName);
    if (password) field->setEchoMode(QLineEdit::Password);
    return field;
}

bool NewOperatorDialog::operatorExists(const QString& loginName) const {
    for (const UserOperator* op : operators) {
        // Example: a typed "Login" matches a stored "LOGIN".
        if (op->email.compare(loginName, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

void NewOperatorDialog::tell(const QString& title, const QString& text) {
    // A question box with only Ok serves as a plain notice.
    platform::askQuestion(this, title, text, QMessageBox::Ok);
}

bool NewOperatorDialog::loginNameAllowed(const QString& loginName) {
    if (loginName.isEmpty()) {
        tell(tr("No Email"), tr("You must enter an email address to create a login."));
        return false;
    }
    // A name that differs from the opening one only in letter case skips the duplicate test, so an
    // operator may recase its own login.
    if (loginName.compare(loginNameAtOpening, Qt::CaseInsensitive) != 0 && operatorExists(loginName)) {
        tell(tr("Duplicate Operator"), tr("This operator already exists in the system."));
        return false;
    }
    // The administrator is found by its exact name, so no operator may take a
    // look-alike of it; a name kept as it was is not taken.
    if (isAdministratorName(loginName) && loginName != loginNameAtOpening) {
        tell(tr("Reserved Name"), tr("The login name Admin belongs to the administrator, please choose another."));
        return false;
    }
    return true;
}

std::unique_ptr<UserOperator> NewOperatorDialog::makeOperator() {
    auto op = std::make_unique<UserOperator>();
    // The password goes in first; a failure there returns before any file path is chosen.
    if (!op->setPassword(newPasswordField->text())) {
        tell(tr("Oops"), tr("Could not create user due to password creation error"));
        return nullptr;
    }
    const QString folder = GlobalData::instance()->appDataFolder;
    const QString profilePath = defaultOperatorProfilePath(folder);
    if (!profilePath.isEmpty()) {
        UserOperator profile;
        // Settings come from the default profile only when a path exists and the file reads.
        // Otherwise the new operator keeps its constructed defaults.
        if (readOperatorFile(profile, profilePath)) op->copySettingsFrom(profile);
    }
    // The file name is fixed now, from the first free operator file name in the app data folder;
    // slotSaveClicked writes the file later.
    op->set_file_name(toString8(operatorFilePath(folder, firstFreeOperatorFileName(folder))));
    return op;
}

void NewOperatorDialog::slotSaveClicked() {
    const QString loginName = emailField->text();
    if (!loginNameAllowed(loginName)) return;
    if (confirmPasswordField->text() != newPasswordField->text()) {
        tell(tr("Passwords don't match"), tr("The two operator passwords do not match, please try again."));
        // The admin field is null in edit mode, hence the check. The old-password field is not
        // cleared here.
        for (QLineEdit* field : {newPasswordField, confirmPasswordField, adminPasswordField}) {
            if (field) field->clear();
        }
        return;
    }

    std::unique_ptr<UserOperator> created;
    if (createMode) {
        if (newPasswordField->text().isEmpty()) {
            tell(tr("No password"), tr("Please enter a password."));
            return;
        }
        UserOperator* administrator = findAdministrator(operators);
        if (!administrator) {
            tell(tr("No administrator"),
                 tr("There is no Admin login to approve a new login, so no login can be created."));
            return;
        }
        if (!checkOperatorPassword(*administrator, adminPasswordField->text())) {
            tell(tr("Wrong admin password"), tr("The admin password is incorrect, please try again."));
            adminPasswordField->clear();
            return;
        }
        created = makeOperator();
        if (!created) return;
    } else if (!newPasswordField->text().isEmpty() &&
               !editedOperator->changePassword(newPasswordField->text(), oldPasswordField->text())) {
        // Before any field is copied: a wrong old password saves nothing.
        tell(tr("Wrong old password"), tr("The old password is incorrect, please try again."));
        oldPasswordField->clear();
        return;
    }

    // In create mode `created` owns the record until the release below, so any return before then
    // frees it.
    UserOperator* op = createMode ? created.get() : editedOperator;
    op->firstName = firstNameField->text();
    op->lastName = lastNameField->text();
    op->suffix = suffixField->text();
    op->email = loginName;
    op->phone = phoneField->text();

    // A failed write reports both the file and the reason.
    if (const KZ::file_result written = writeOperatorFile(*op); !written) {
        tell(tr("Save Failed"), tr("The operator file could not be written: %1").arg(toQString(written.file())) +
                                    QLatin1Char('\n') + tr("Reason: %1").arg(toQString(written.reason())));
        return;
    }
    // A created operator passes to the receiver. An edited one is sent as the same pointer it came
    // in as.
    emit sigOperatorCreated(createMode ? created.release() : op);
    close();
}

void NewOperatorDialog::slotCancelClicked() {
    close();
}

}  // namespace quarn
