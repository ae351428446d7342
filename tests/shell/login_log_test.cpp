// Nothing the login screens log may carry a password or a password hash.

#include "shell/new_operator_dialog.h"
#include "tests/shell/login_fixture.h"
#include "tests/support/log_capture.h"

#include <QComboBox>
#include <QCryptographicHash>

namespace quarn::test {
namespace {

// The capture is a member of the fixture, so it collects log lines from before SetUp until the
// test ends.
class LoginLogTest : public LoginTest {
protected:
    LogCapture log;
};

TEST_F(LoginLogTest, NoPasswordOrHashIsLogged) {
    // 1.operator is given a legacy MD5 hash so that its login goes through the rehash path.
    const QByteArray legacyHash = QCryptographicHash::hash("Legacy9pw", QCryptographicHash::Md5).toHex();
    // An administrator with no password starts the first-run question when the operators are
    // loaded.
    writeOperator("0.operator", "Admin");
    putFile("1.operator", "<operator>\r\n\t<e-mail>old@studio</e-mail>\r\n\t<passwordHash>" + legacyHash +
                              "</passwordHash>\r\n</operator>\r\n");

    ModalScript script;
    script.then([](QDialog* question) {
        // The first confirmation differs from the password only in the case of its last letter, so
        // that refusal path is exercised too.
        submitPasswords("Adm1nSecret", "Adm1nSecreT")(question);
        submitPasswords("Adm1nSecret", "Adm1nSecret")(question);
    });
    LoginDialog login;
    login.loadOperators();
    ASSERT_TRUE(script.finished());

    auto* box = login.findChild<QComboBox*>(QStringLiteral("userBox"));
    box->setCurrentText("old@studio");
    // The wrong password is tried before the right one, which also replaces the legacy hash in the
    // file.
    for (const char* password : {"WrongPw77", "Legacy9pw"}) {
        field(&login, "passwordField")->setText(password);
        button(&login, QStringLiteral("Login"))->click();
    }
    ASSERT_EQ(GlobalData::instance()->currentOperator, login.findOperator("old@studio"));

    NewOperatorDialog create(login.operatorList(), nullptr);
    std::unique_ptr<UserOperator> handedOn;
    // The test takes ownership of the pointer the dialog hands on.
    QObject::connect(&create, &NewOperatorDialog::sigOperatorCreated, [&](UserOperator* op) { handedOn.reset(op); });
    field(&create, "email")->setText("new@studio");
    field(&create, "newPassword")->setText("NewOp5pw");
    field(&create, "confirmPassword")->setText("NewOp5pw");
    for (const char* admin : {"BadAdmin3", "Adm1nSecret"}) {
        field(&create, "adminPassword")->setText(admin);
        button(&create, QStringLiteral("Save"))->click();
    }
    ASSERT_TRUE(handedOn);
    // Passing an operator opens the dialog for editing, where the old password is needed to change
    // it.
    NewOperatorDialog edit(login.operatorList(), handedOn.get());
    field(&edit, "oldPassword")->setText("NewOp5pw");
    field(&edit, "newPassword")->setText("Changed8pw");
    field(&edit, "confirmPassword")->setText("Changed8pw");
    button(&edit, QStringLiteral("Save"))->click();
    // The new operator was given 2.operator because 0 and 1 were already taken.
    ASSERT_TRUE(stored("2.operator")->checkPassword("Changed8pw"));

    QStringList secrets = {"Adm1nSecret", "Adm1nSecreT", "WrongPw77",  "Legacy9pw",
                           "NewOp5pw",    "BadAdmin3",   "Changed8pw", QString::fromLatin1(legacyHash),
                           "pbkdf2"};
    for (const char* name : {"0.operator", "1.operator", "2.operator"}) {
        // The parts of each stored hash that are 8 or more bytes long are treated as secrets, so
        // pieces of the current hashes are searched for as well.
        for (const QByteArray& part : stored(name)->passwordHash().split('$')) {
            if (part.size() >= 8) secrets << QString::fromLatin1(part);
        }
    }
    // The nine typed entries plus at least six hash parts from the three files show that the
    // hashes did split.
    ASSERT_GE(secrets.size(), 9 + 6);
    // A line known to be logged proves the capture worked, so an empty log cannot pass.
    ASSERT_TRUE(log.lines().contains("Valid password")) << "the log was captured";
    for (const QString& line : log.lines()) {
        for (const QString& secret : secrets) {
            // The search ignores case, so a secret logged in another letter case is still caught.
            EXPECT_FALSE(line.contains(secret, Qt::CaseInsensitive))
                << line.toStdString() << " shows " << secret.toStdString();
        }
    }
}

}  // namespace
}  // namespace quarn::test
