/*
 * Reads every operator file in the app data folder into the login dialog's user list and checks
 * the typed password against the chosen operator. On success it stores that operator in
 * `GlobalData` and emits `sigSuccessfulLogin`. `loadOperators` must run before a login: it fills
 * the list and, on a first run where the administrator has no password, loops on
 * `AdministratorPasswordDialog` until one is set, ending the program if that dialog is cancelled.
 * Every operator that is listed is owned by a process-lifetime static vector, so the raw pointers
 * in `operators` and `GlobalData` never dangle. Exit, Escape and an unknown user all go through
 * `endProgram`, whose behaviour `setProgramEnd` can replace.
 */
#include "shell/login_dialog.h"

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/records/failure_text.h"
#include "core/records/operator_files.h"
#include "core/records/user_operator.h"
#include "platform/gui/control_names.h"
#include "platform/gui/message_box.h"
#include "shell/invalid_file_name_box.h"
#include "shell/new_operator_dialog.h"

#include <QComboBox>
#include <QDebug>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>
#include <memory>
#include <utility>

namespace quarn {
namespace {

// A function-local static holds the hook set by `setProgramEnd`. While it is empty, `endProgram`
// falls back to `std::exit`.
std::function<void(int)>& programEnd() {
    static std::function<void(int)> end;
    return end;
}

// Operators stay alive until the process ends, whichever screen read them:
// GlobalData's current operator and the profile screen point at them.
void keepForProcessLifetime(std::unique_ptr<UserOperator> op) {
    // Entries are only ever added, never removed, so each operator is destroyed only when the
    // statics are torn down at exit.
    static std::vector<std::unique_ptr<UserOperator>> kept;
    kept.push_back(std::move(op));
}

// The first-run question: the new administrator password, typed twice.
class AdministratorPasswordDialog : public QDialog {
public:
    explicit AdministratorPasswordDialog(QWidget* parent) : QDialog(parent) {
        setModal(true);
        setWindowTitle(tr("Administrator Password"));
        auto* layout = new QGridLayout(this);
        auto* text = new QLabel(
            tr("To start, please set a password for the Administrator.  Make sure to either write this password "
               "down or use one that is easily remembered.  Once set, you will not be able to use the software "
               "without it!"),
            this);
        text->setWordWrap(true);
        text->setFont(DisplayProfile::instance()->boldFontMedium);
        newPassword = passwordField(QStringLiteral("newPassword"));
        confirmPassword = passwordField(QStringLiteral("confirmPassword"));
        auto* buttons = new QDialogButtonBox(this);
        buttons->addButton(tr("Submit"), QDialogButtonBox::AcceptRole);
        buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        // The grid is 10 columns wide: the text and the buttons span all of it, each label takes 7
        // columns and each field the last 3.
        layout->addWidget(text, 0, 0, 1, 10);
        layout->addWidget(new QLabel(tr("New Password: "), this), 1, 0, 1, 7);
        layout->addWidget(newPassword, 1, 7, 1, 3);
        layout->addWidget(new QLabel(tr("Confirm Password: "), this), 2, 0, 1, 7);
        layout->addWidget(confirmPassword, 2, 7, 1, 3);
        layout->addWidget(buttons, 3, 0, 1, 10);
        platform::nameFieldsByLabels(*this);
    }

    QLineEdit* newPassword;
    QLineEdit* confirmPassword;

    // Two passwords that can't be set are told over the dialog, which stays
    // open with what was typed.
    void accept() override {
        // The empty check comes first because two empty fields would otherwise pass the match
        // test.
        const QString password = newPassword->text();
        if (password.isEmpty()) {
            platform::showPlainMessage(LoginDialog::tr("Password is empty, please enter a password."), this);
            return;
        }
        if (password != confirmPassword->text()) {
            platform::showPlainMessage(LoginDialog::tr("Passwords do not match, please try again."), this);
            return;
        }
        QDialog::accept();
    }

private:
    QLineEdit* passwordField(const QString& name) {
        auto* field = new QLineEdit(this);
        field->setObjectName(name);
        field->setEchoMode(QLineEdit::Password);
        return field;
    }
};

// No parent is passed, so the message is not tied to any window.
void tell(const QString& text) {
    platform::showPlainMessage(text);
}

// A damaged operator file is kept as it is: named, never listed, never asked a
// new password for and never written, so a cut administrator's file can't
// become a first run that hands the administrator's login to whoever starts
// the program.
void tellDamaged(const KZ::file_result& failure, bool administrators) {
    // `administrators` picks the text, and `%1` is filled with the failing file's path before the
    // failure details are appended.
    const QString text = administrators
                             ? LoginDialog::tr(
                                   "The administrator's operator file \"%1\" is damaged and was kept as it is. "
                                   "To go on, restore it from a backup, or remove it to set a new administrator "
                                   "password at the next start.")
                             : LoginDialog::tr(
                                   "The operator file \"%1\" is damaged and was kept as it is; its operator "
                                   "can't sign in until it is restored from a backup.");
    qWarning().noquote() << failureText(failure) << "- kept as it is";
    platform::showWarning(nullptr, LoginDialog::tr("Damaged operator file"),
                          withFailure(text.arg(QString::fromStdString(failure.file())), failure));
}

}  // namespace

// When a hook is set it is called instead of exiting, and control returns here. That is why each
// caller returns right after calling `endProgram`.
void endProgram(int exitCode) {
    if (programEnd()) {
        programEnd()(exitCode);
        return;
    }
    std::exit(exitCode);
}

void setProgramEnd(std::function<void(int exitCode)> end) {
    programEnd() = std::move(end);
}

LoginDialog::LoginDialog(QWidget* parent) : QDialog(parent) {
    // Embedded in the start-up screen's grid rather than a window of its own.
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setPalette(DisplayProfile::applicationPalette());
    QFont font = DisplayProfile::instance()->fontNormal;
    font.setStyleStrategy(QFont::PreferAntialias);
    setFont(font);

    userLabel = new QLabel(tr("Username"), this);
    userBox = new QComboBox(this);
    userBox->setObjectName(QStringLiteral("userBox"));
    userBox->setEditable(false);
    userLabel->setBuddy(userBox);
    passwordLabel = new QLabel(tr("Password"), this);
    passwordField = new QLineEdit(this);
    passwordField->setObjectName(QStringLiteral("passwordField"));
    passwordField->setEchoMode(QLineEdit::Password);
    passwordLabel->setBuddy(passwordField);
    // Focus given to the dialog, or to the login button through its proxy, lands in the password
    // field.
    setFocusProxy(passwordField);
    for (QLabel* label : {userLabel, passwordLabel}) {
        label->setFont(DisplayProfile::instance()->fontNormal);
        label->setForegroundRole(QPalette::BrightText);
    }

    buttonBox = new QDialogButtonBox(this);
    // The standard Ok, Close and Reset buttons are reused and relabelled Login, Exit and Create
    // New Login. Each gets its own clicked handler, so their standard roles do not decide what
    // happens.
    loginButton = buttonBox->addButton(QDialogButtonBox::Ok);
    exitButton = buttonBox->addButton(QDialogButtonBox::Close);
    createButton = buttonBox->addButton(QDialogButtonBox::Reset);
    loginButton->setText(tr("Login"));
    exitButton->setText(tr("Exit"));
    createButton->setText(tr("Create New Login"));
    // Only Login is default, so Enter in the password field logs in and never triggers Exit or
    // Create.
    loginButton->setAutoDefault(true);
    loginButton->setDefault(true);
    loginButton->setFocusProxy(passwordField);
    exitButton->setAutoDefault(false);
    createButton->setAutoDefault(false);
    for (QPushButton* button : {loginButton, exitButton, createButton}) button->setFont(font);
    connect(loginButton, &QPushButton::clicked, this, &LoginDialog::slotLoginClicked);
    connect(exitButton, &QPushButton::clicked, this, &LoginDialog::slotCancelClicked);
    connect(createButton, &QPushButton::clicked, this, &LoginDialog::slotCreateNewLoginClicked);
    // The button starts disabled: the combo box is still empty here.
    updateLoginButton();

    auto* layout = new QGridLayout(this);
    layout->addWidget(userLabel, 0, 0);
    layout->addWidget(userBox, 0, 1);
    layout->addWidget(passwordLabel, 1, 0);
    layout->addWidget(passwordField, 1, 1);
    layout->addWidget(buttonBox, 2, 0, 1, 2);
}

LoginDialog::~LoginDialog() = default;

void LoginDialog::loadOperators() {
    const QString folder = GlobalData::instance()->appDataFolder;
    bool administratorsFileDamaged = false;
    for (const QString& name : operatorFileNames(folder)) {
        // A fresh record per file, so a failed read leaves nothing listed: the `continue` destroys
        // the partly read operator.
        auto op = std::make_unique<UserOperator>();
        const QString path = operatorFilePath(folder, name);
        KZ::file_result failure;
        if (!readOperatorFile(*op, path, &failure)) {
            // Whether a damaged file is the administrator's is judged from its path and whatever
            // part of the record was read before the failure.
            const bool administrators = isAdministratorsFile(path, *op);
            // This flag stays set once any damaged file is the administrator's, which blocks the
            // first-run question below.
            administratorsFileDamaged = administratorsFileDamaged || administrators;
            tellDamaged(failure, administrators);
            continue;
        }
        addOperator(op.get());
        keepForProcessLifetime(std::move(op));
    }

    // Only the first "Admin" is the administrator; any later one is never looked at.
    // While the administrator's own file is damaged there is no first run.
    if (UserOperator* administrator = findAdministrator(operators);
        !administratorsFileDamaged && administrator && administrator->hasNoPassword()) {
        if (!askAdministratorPassword(*administrator)) {
            // Cancelling the first-run question ends the program with code 0. The return keeps
            // `sigOperatorsLoaded` from being emitted if the end hook returns.
            endProgram(0);
            return;
        }
    }
    emit sigOperatorsLoaded();
}

bool LoginDialog::askAdministratorPassword(UserOperator& administrator) {
    // The loop repeats while no password is set, so a failed `setPassword` brings the dialog back.
    // A failed write only shows an error box: if the password was set in memory, the loop still
    // ends and true is returned.
    while (administrator.hasNoPassword()) {
        AdministratorPasswordDialog question(this);
        if (question.exec() != QDialog::Accepted) return false;
        if (!administrator.setPassword(question.newPassword->text())) {
            tell(
                tr("The password was not changed successfully, please restart the software and try again or "
                   "contact customer service."));
        }
        if (const KZ::file_result written = writeOperatorFile(administrator); !written) {
            qDebug() << "LoginDialog::loadOperators could not write the administrator's file";
            showFileWriteErrorBox(this, written);
        }
    }
    return true;
}

UserOperator* LoginDialog::findOperator(const QString& loginName) const {
    for (UserOperator* op : operators) {
        // The match is exact on `email`, and the first operator with that login wins.
        if (op->email == loginName) return op;
    }
    return nullptr;
}

void LoginDialog::addOperator(UserOperator* op) {
    // Push before `addItem` so that combo index i always names `operators[i]`.
    operators.push_back(op);
    userBox->addItem(op->email);
    updateLoginButton();
}

void LoginDialog::updateLoginButton() {
    loginButton->setEnabled(userBox->count() > 0);
}

void LoginDialog::slotLoginClicked() {
    // An unmatched name ends the program with code 1; this is reachable only if the combo text
    // names no listed operator.
    UserOperator* op = findOperator(userBox->currentText());
    if (!op) {
        qDebug() << "LoginDialog::slotLoginClicked"
                 << "User that logged in was not found when compared to list of users in site, exiting the application";
        endProgram(1);
        return;
    }
    if (!checkOperatorPassword(*op, passwordField->text())) {
        // After a wrong password the text is selected so that the next keystrokes replace it. The
        // chosen operator stays selected.
        passwordField->selectAll();
        emit sigFailedLogin();
        return;
    }
    // Set before the signal is emitted, so receivers of `sigSuccessfulLogin` already see the
    // logged-in operator.
    GlobalData::instance()->currentOperator = op;
    emit sigSuccessfulLogin();
}

void LoginDialog::slotCancelClicked() {
    endProgram(0);
}

void LoginDialog::slotCreateNewLoginClicked() {
    NewOperatorDialog dialog(operators, nullptr, this);
    // The connection lives only as long as this stack dialog; `exec` blocks until it closes.
    connect(&dialog, &NewOperatorDialog::sigOperatorCreated, this, &LoginDialog::slotNewOperatorCreated);
    dialog.exec();
}

void LoginDialog::slotNewOperatorCreated(UserOperator* newOperator) {
    qDebug() << "LoginDialog::slotNewOperatorCreated"
             << "slot new operator created";
    addOperator(newOperator);
    // From here on the static vector owns the emitted operator and deletes it at process end.
    keepForProcessLifetime(std::unique_ptr<UserOperator>(newOperator));
}

void LoginDialog::keyPressEvent(QKeyEvent* event) {
    // Escape ends the program instead of QDialog's usual reject; every other key gets QDialog's
    // normal handling.
    if (event->key() == Qt::Key_Escape) {
        endProgram(0);
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace quarn
