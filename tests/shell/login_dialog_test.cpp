// The login dialog against real operator files: the list it reads, the
// administrator's first password, logins with current and legacy hashes, and
// the ways it ends the program.

#include "tests/shell/login_fixture.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTest>

namespace quarn::test {
namespace {

// Adds two helpers to the login fixture: one reaches the operator list by its object name, and one
// drives a login through the same widgets a user would touch.
class LoginDialogTest : public LoginTest {
protected:
    // Gives null when the dialog has no combo box named "userBox".
    QComboBox* userBox(LoginDialog& dialog) { return dialog.findChild<QComboBox*>(QStringLiteral("userBox")); }

    // Loads the operators and logs in as `loginName` with `password`.
    void attempt(LoginDialog& dialog, const QString& loginName, const QString& password) {
        QComboBox* box = userBox(dialog);
        // findText gives -1 for a name the box does not list, and index -1 clears the selection,
        // so the check below fails instead of logging in as whoever was selected before.
        box->setCurrentIndex(box->findText(loginName));
        ASSERT_EQ(box->currentText(), loginName);
        // The password goes in before the click because Login reads the field at that moment.
        field(&dialog, "passwordField")->setText(password);
        button(&dialog, QStringLiteral("Login"))->click();
    }
};

TEST_F(LoginDialogTest, ListsOperatorFilesInNameOrderWithoutTheDefaultProfile) {
    // A.operator sorts before b.operator, so Admin must come first in the list although its file
    // is written second.
    writeOperator("b.operator", "bob@studio", "pw");
    writeOperator("A.operator", "Admin", "pw");
    // This is a well-formed record, so it can only be left out because of its file name.
    writeOperator("Default_Quarn_Operator.operator", "profile");
    // These raw bytes are not a record, so the loader has to report the file rather than list it.
    putFile("c.operator", "not a record");
    // This is a valid record under an extension other than .operator, and it is expected to be
    // passed over without any message.
    writeOperator("notes.txt", "stray");

    LoginDialog dialog;
    dialog.loadOperators();

    QStringList names;
    for (int i = 0; i < userBox(dialog)->count(); ++i) names << userBox(dialog)->itemText(i);
    // The unreadable file has no entry; it is named, and kept as it is.
    EXPECT_EQ(names, QStringList({"Admin", "bob@studio"}));
    // Only the two parsed operators are held; the damaged file and the default profile do not
    // count toward the size.
    ASSERT_EQ(dialog.operatorList().size(), 2u);
    // The default profile and the stray text file add no message, so the single message is the
    // damaged-file warning.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains("\"" + path("c.operator") + "\" is damaged and was kept as it is"))
        << messages[0].text.toStdString();
    // Loading must not rewrite or clear the damaged file.
    EXPECT_EQ(fileBytes("c.operator"), "not a record");
    // Lookup returns the same object the list holds at index 1, not a copy.
    EXPECT_EQ(dialog.findOperator("bob@studio"), dialog.operatorList()[1]);
    // Lookup is case-sensitive, so another letter case finds nothing.
    EXPECT_EQ(dialog.findOperator("BOB@studio"), nullptr);
}

TEST_F(LoginDialogTest, FirstRunAsksUntilAPasswordIsSetAndStoresIt) {
    // An administrator record with no password is what makes loading ask for a first password.
    writeOperator("0.operator", "Admin");
    // Each refusal is told over the question, which stays on the screen under it.
    QStringList toldOverQuestion;
    ModalScript script;
    script.then([&](QDialog* question) {
        // This replaces the fixture's answerer for the rest of the test so that it can also see
        // which window each message box is parented to.
        platform::setMessageBoxAnswerer([&, question](const platform::MessageBoxRequest& box) {
            messages.push_back({box.title, box.text, box.icon});
            if (box.parent == question && question->isVisible()) toldOverQuestion << box.text;
            return int(QMessageBox::Ok);
        });
        // All three answers run in one step on the same dialog pointer, so the question must stay
        // open after each refusal; the answerer returns at once, so each click returns before the
        // next answer is typed.
        submitPasswords("", "")(question);
        submitPasswords("saddle", "sadle")(question);
        submitPasswords("saddle", "saddle")(question);
    });

    LoginDialog dialog;
    QSignalSpy loaded(&dialog, &LoginDialog::sigOperatorsLoaded);
    dialog.loadOperators();

    EXPECT_TRUE(script.finished());
    const QStringList refusals{"Password is empty, please enter a password.",
                               "Passwords do not match, please try again."};
    // Only the two refusals are recorded, so the accepted password shows no message.
    EXPECT_EQ(messageTexts(), refusals);
    EXPECT_EQ(toldOverQuestion, refusals);
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_FALSE(endedWith);
    EXPECT_TRUE(stored("0.operator")->checkPassword("saddle"));
    // Only the owner bits are left after masking, so the file is expected to be 0600.
    EXPECT_EQ(modeOf("0.operator"), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(LoginDialogTest, CancellingTheFirstRunQuestionEndsTheProgramBeforeTheOperatorsAreLoaded) {
    writeOperator("0.operator", "Admin");
    ModalScript script;
    // Cancel is the only step, and it is taken on the first-run question.
    script.then([](QDialog* dialog) { button(dialog, QStringLiteral("Cancel"))->click(); });

    LoginDialog dialog;
    QSignalSpy loaded(&dialog, &LoginDialog::sigOperatorsLoaded);
    dialog.loadOperators();

    // Zero is the code recorded by the fixture's program-end hook; the process itself keeps
    // running.
    EXPECT_EQ(endedWith, 0);
    EXPECT_EQ(loaded.count(), 0);
    // The cancelled question leaves the file as it was, still without a password.
    EXPECT_TRUE(stored("0.operator")->hasNoPassword());
}

TEST_F(LoginDialogTest, OnlyTheFirstAdminIsAskedForAFirstPassword) {
    // The first administrator already has a password, and a later "Admin" or "admin" without one
    // must not start a first run.
    writeOperator("0.operator", "Admin", "set");
    writeOperator("1.operator", "Admin");
    writeOperator("2.operator", "admin");
    ModalScript script;  // no steps: any question fails the test

    LoginDialog dialog;
    QSignalSpy loaded(&dialog, &LoginDialog::sigOperatorsLoaded);
    dialog.loadOperators();  // a question would block here until the script rejects it

    EXPECT_EQ(loaded.count(), 1);
    // The password-less duplicates also produce no message box.
    EXPECT_TRUE(messages.empty());
}

// A cut administrator's file must never turn into a first run that lets whoever
// starts the program set the administrator's password.
TEST_F(LoginDialogTest, ACutAdministratorsFileIsKeptAndNamedWithoutAFirstRunAndOthersStillSignIn) {
    writeOperator("0.operator", "Admin", "boss");
    const QByteArray whole = fileBytes("0.operator");
    // The offset of the hash tag marks where the two cuts are made.
    const int hash = whole.indexOf("<passwordHash>");
    // A positive offset keeps the cut "before its hash" from leaving an empty file.
    ASSERT_GT(hash, 0);
    // sizeof counts the trailing NUL, so with a 14-character tag and "pbkdf2" the second cut is
    // hash + 21 - 1, which ends 20 bytes on, just after "pbkdf2" and inside the hash value.
    const struct {
        const char* where;
        int length;
    } cuts[] = {
        {"before its hash", hash},
        {"inside its hash", hash + int(sizeof "<passwordHash>pbkdf2") - 1},
    };
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.where);
        // Each cut overwrites the whole file starting from the full record.
        putFile("0.operator", whole.left(cut.length));
        writeOperator("1.operator", "kim@studio", "cadence");
        // Messages from the previous cut are dropped so that each cut is checked for exactly one.
        messages.clear();
        ModalScript script;  // no steps: a password question fails the test

        LoginDialog dialog;
        QSignalSpy loaded(&dialog, &LoginDialog::sigOperatorsLoaded);
        dialog.loadOperators();

        EXPECT_EQ(loaded.count(), 1);
        EXPECT_FALSE(endedWith);
        // The cut administrator is not listed, which is why no first-run question can follow.
        EXPECT_EQ(dialog.findOperator("Admin"), nullptr);
        ASSERT_EQ(messages.size(), 1u);
        const QString& text = messages[0].text;
        EXPECT_TRUE(text.contains("\"" + path("0.operator") + "\" is damaged and was kept as it is"))
            << text.toStdString();
        EXPECT_TRUE(text.contains("restore it from a backup, or remove it to set a new administrator password"));
        // The reason is the parser's own text for input that stops inside an open element.
        EXPECT_TRUE(text.contains("input ends inside \"")) << text.toStdString();
        EXPECT_EQ(fileBytes("0.operator"), whole.left(cut.length));

        QSignalSpy succeeded(&dialog, &LoginDialog::sigSuccessfulLogin);
        attempt(dialog, "kim@studio", "cadence");
        EXPECT_EQ(succeeded.count(), 1);
        // Signing in as another operator must leave the damaged file byte for byte as it was.
        EXPECT_EQ(fileBytes("0.operator"), whole.left(cut.length));
        // Clears the sign-in so the next cut starts with no one signed in.
        GlobalData::instance()->currentOperator = nullptr;
    }
}

TEST_F(LoginDialogTest, RightPasswordSignsInAndWrongPasswordIsSelectedForRetyping) {
    writeOperator("0.operator", "Admin", "set");
    writeOperator("1.operator", "kim@studio", "cadence");
    LoginDialog dialog;
    dialog.loadOperators();
    QSignalSpy succeeded(&dialog, &LoginDialog::sigSuccessfulLogin);
    QSignalSpy failed(&dialog, &LoginDialog::sigFailedLogin);

    // A misspelt password fires the failure signal once and signs no one in.
    attempt(dialog, "kim@studio", "cadense");
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(succeeded.count(), 0);
    EXPECT_EQ(GlobalData::instance()->currentOperator, nullptr);
    QLineEdit* password = field(&dialog, "passwordField");
    // The whole wrong password is left selected, so retyping replaces it.
    EXPECT_EQ(password->selectedText(), "cadense");

    // Passwords are checked per operator, so kim's password fails for Admin.
    attempt(dialog, "Admin", "cadence");  // another operator's password
    EXPECT_EQ(failed.count(), 2);

    attempt(dialog, "kim@studio", "cadence");
    EXPECT_EQ(succeeded.count(), 1);
    // The signed-in operator is the very object the dialog lists.
    EXPECT_EQ(GlobalData::instance()->currentOperator, dialog.findOperator("kim@studio"));
    EXPECT_FALSE(endedWith);
}

TEST_F(LoginDialogTest, EnterInThePasswordFieldLogsIn) {
    writeOperator("0.operator", "kim@studio", "cadence");
    LoginDialog dialog;
    dialog.loadOperators();
    dialog.show();
    QSignalSpy succeeded(&dialog, &LoginDialog::sigSuccessfulLogin);

    QLineEdit* password = field(&dialog, "passwordField");
    password->setText("cadence");
    // Return in the password field has the same effect as the Login button.
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_EQ(succeeded.count(), 1);
}

TEST_F(LoginDialogTest, LegacyHashLogsInAndIsReplacedInTheFile) {
    // An unsalted MD5 hex digest is the legacy hash form kept in this record.
    const QByteArray md5 = QCryptographicHash::hash("pedal", QCryptographicHash::Md5).toHex();
    // The record is built by hand because the records code writes only the current hash form.
    putFile("0.operator", "<operator>\r\n\t<e-mail>old@studio</e-mail>\r\n\t<passwordHash>" + md5 +
                              "</passwordHash>\r\n</operator>\r\n");
    LoginDialog dialog;
    dialog.loadOperators();
    QSignalSpy succeeded(&dialog, &LoginDialog::sigSuccessfulLogin);

    attempt(dialog, "old@studio", "pedals");
    // A failed legacy check must not rehash the file or write it.
    EXPECT_EQ(stored("0.operator")->passwordHash(), md5) << "a wrong password changes nothing";

    attempt(dialog, "old@studio", "pedal");
    ASSERT_EQ(succeeded.count(), 1);
    const auto renewed = stored("0.operator");
    // After a successful legacy login the file holds a hash in the current form, and that hash
    // still verifies the same password while the other fields are kept.
    EXPECT_TRUE(renewed->passwordHash().startsWith("pbkdf2-sha256$"));
    EXPECT_TRUE(renewed->checkPassword("pedal"));
    EXPECT_EQ(renewed->email, "old@studio");
}

TEST_F(LoginDialogTest, LoginIsOffWhileNoOperatorIsListed) {
    LoginDialog dialog;
    // The fresh folder holds no operator files, so the list is empty.
    dialog.loadOperators();
    EXPECT_FALSE(button(&dialog, QStringLiteral("Login"))->isEnabled());
}

TEST_F(LoginDialogTest, LeavingEndsTheProgramWithItsCode) {
    const struct {
        const char* what;
        std::function<void(LoginDialog&)> act;
        int code;
    } cases[] = {
        {"Escape", [](LoginDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 0},
        {"Exit", [](LoginDialog& d) { button(&d, QStringLiteral("Exit"))->click(); }, 0},
        {"unknown name",
         [](LoginDialog& d) {
             auto* box = d.findChild<QComboBox*>(QStringLiteral("userBox"));
             // "ghost" is listed in the box but has no operator behind it, and that is the case
             // that ends the program with code 1.
             box->addItem(QStringLiteral("ghost"));
             box->setCurrentText(QStringLiteral("ghost"));
             button(&d, QStringLiteral("Login"))->click();
         },
         1},
    };
    // One operator is written so that Login is enabled for the "unknown name" case.
    writeOperator("0.operator", "kim@studio", "cadence");
    for (const auto& c : cases) {
        // Each case starts without a recorded end, so a code left over from the previous case
        // cannot pass the next one.
        endedWith.reset();
        LoginDialog dialog;
        dialog.loadOperators();
        dialog.show();
        QSignalSpy succeeded(&dialog, &LoginDialog::sigSuccessfulLogin);
        c.act(dialog);
        EXPECT_EQ(endedWith, c.code) << c.what;
        EXPECT_EQ(succeeded.count(), 0) << c.what;
    }
}

TEST_F(LoginDialogTest, CreateNewLoginAddsTheOperatorToTheEndOfTheList) {
    writeOperator("0.operator", "Admin", "boss");
    LoginDialog dialog;
    dialog.loadOperators();
    ModalScript script;
    // The step fills the new-login dialog, including the administrator's password "boss", and
    // saves it.
    script.then([](QDialog* d) {
        field(d, "email")->setText("new@studio");
        field(d, "newPassword")->setText("fresh");
        field(d, "confirmPassword")->setText("fresh");
        field(d, "adminPassword")->setText("boss");
        button(d, QStringLiteral("Save"))->click();
    });
    // The click opens the new-login dialog modally, and the script's step answers it.
    button(&dialog, QStringLiteral("Create New Login"))->click();

    EXPECT_TRUE(script.finished());
    ASSERT_EQ(userBox(dialog)->count(), 2);
    // The new operator is added after the existing one rather than sorted in among them.
    EXPECT_EQ(userBox(dialog)->itemText(1), "new@studio");
    QSignalSpy succeeded(&dialog, &LoginDialog::sigSuccessfulLogin);
    // The new login works at once, without reloading the operators.
    attempt(dialog, "new@studio", "fresh");
    EXPECT_EQ(succeeded.count(), 1);
}

}  // namespace
}  // namespace quarn::test
