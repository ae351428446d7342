// A fresh machine: the installation's seed files alone must let the first user in.

#include "core/app/seed_files.h"
#include "shell/login_screen.h"
#include "tests/shell/login_fixture.h"

#include <QComboBox>
#include <QSignalSpy>

namespace quarn::test {
namespace {

class StartupSeedTest : public LoginTest {};

QString sourceSeedFolder() {
    return QStringLiteral(QUARN_SEED_SOURCE);
}

TEST_F(StartupSeedTest, FirstUserSetsTheAdministratorPasswordAndLogsIn) {
    // The copy has to bring at least two files with none failing, and it has to leave a default
    // operator profile in the folder.
    const SeedResult seeded = copySeedFiles(sourceSeedFolder(), folder);
    ASSERT_GE(seeded.copied, 2);
    EXPECT_EQ(seeded.failed, 0);
    ASSERT_FALSE(defaultOperatorProfilePath(folder).isEmpty());

    // The script's single step answers the password prompt that LoginScreen raises while it is
    // being built, which is why it is queued before the screen.
    ModalScript script;
    script.then(submitPasswords("first", "first"));
    LoginScreen screen;
    ASSERT_TRUE(script.finished());
    auto* box = screen.loginDialog()->findChild<QComboBox*>(QStringLiteral("userBox"));
    // Only Admin may be offered, because the default profile must not appear as a login.
    ASSERT_EQ(box->count(), 1) << "the default profile is no login";
    EXPECT_EQ(box->itemText(0), "Admin");

    QSignalSpy started(&screen, &LoginScreen::sigStartMainWidget);
    screen.show();
    screen.slotClientsLoadingComplete(0);
    field(screen.loginDialog(), "passwordField")->setText("first");
    button(screen.loginDialog(), QStringLiteral("Login"))->click();
    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(messages.empty());

    // The next start asks nothing more.
    ModalScript quiet;
    // This dialog is built with an empty script, so loading has to succeed with no prompt, and the
    // password chosen at first start has to be stored.
    LoginDialog again;
    QSignalSpy loaded(&again, &LoginDialog::sigOperatorsLoaded);
    again.loadOperators();
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_TRUE(again.findOperator("Admin")->checkPassword("first"));
}

}  // namespace
}  // namespace quarn::test
