/*
 * Drives NewSessionDialog for the bike frame of a stored client. It checks the session folder and
 * record written under the bike's folder, the message boxes, the sigSessionCreated signal and the
 * global active session. SetUp stores the client and its bike record first, so every session
 * folder goes under bikeFolder. A successful save closes the dialog and clears any active session.
 * Refusals and failed writes keep the dialog visible, leave the active session set and leave the
 * bike folder unchanged.
 */
#include "shell/new_session_dialog.h"
#include "tests/shell/dialogs_fixture.h"

#include <QLineEdit>

#include <memory>
#include <vector>

namespace quarn {
namespace {

class SessionDialogTest : public test::DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        store(client, path(QStringLiteral("ann@example.com")), "info.client");
        // Unlike root, bikeFolder has no trailing slash, so session paths add "/" themselves.
        bikeFolder = path(QStringLiteral("ann@example.com/Alpha_Beta_2016_56_Road"));
        store(frame, bikeFolder, "info.bike");
    }

    // Types the title and saves; the dialog was shown first, so a close hides it.
    void saveTitle(NewSessionDialog& dialog, const QString& title) {
        dialog.show();
        dialog.findChild<QLineEdit*>("title")->setText(title);
        test::dialogButton(&dialog, QStringLiteral("Save"))->click();
    }

    UserClient client;
    BikeFrame frame{&client};
    QString bikeFolder;
    // Collects emitted sessions. The receiver owns them, and each test that gets one deletes it.
    std::vector<Session*> created;
};

TEST_F(SessionDialogTest, CreateWritesTheSessionAndClosesTheActiveOne) {
    // A separate session object on the same frame and client, made active so the test can see a
    // successful save clear the global pointer.
    Session active(&frame, &client);
    GlobalData::instance()->activeSession = &active;
    NewSessionDialog dialog(&frame, &client);
    QObject::connect(&dialog, &NewSessionDialog::sigSessionCreated, [&](Session* s) { created.push_back(s); });
    saveTitle(dialog, QStringLiteral("First fit"));

    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(GlobalData::instance()->activeSession, nullptr);
    ASSERT_EQ(created.size(), 1u);
    // Taken into a unique_ptr because the receiver owns the emitted session.
    std::unique_ptr<Session> session(created[0]);
    EXPECT_EQ(session->bikeFrame(), &frame);
    EXPECT_EQ(session->client(), &client);
    EXPECT_EQ(filePath(*session), bikeFolder + QStringLiteral("/First fit/info.session"));
    // The start time comes from the fixture's pinned clock and the operator lines from the
    // fixture's current operator. The notes block holds one empty segment.
    EXPECT_EQ(test::fileText(filePath(*session)),
              test::recordText(
                  {"<session>", "\t<title>First fit</title>", "\t<startTime>2026-06-15T09:30:00</startTime>",
                   "\t<operatorfirstname>Fay</operatorfirstname>", "\t<operatorlastname>Fitter</operatorlastname>",
                   "\t<operatoremail>fay@studio.example</operatoremail>", "\t<postSessionNotes>",
                   "\t\t<segment></segment>", "\t</postSessionNotes>", "</session>"}));
}

TEST_F(SessionDialogTest, RefusedTitlesKeepTheActiveSessionOpen) {
    // A folder already named "First Fit" makes "FIRST fit" a duplicate, because the comparison
    // ignores case. It is also the only folder each case must leave behind.
    ASSERT_TRUE(QDir().mkpath(bikeFolder + QStringLiteral("/First Fit")));
    Session active(&frame, &client);
    GlobalData::instance()->activeSession = &active;
    struct Case {
        const char* label;
        QString title;
        QString boxTitle;
        QString boxText;  // empty: not looked at
    };
    const QString invalid = QStringLiteral("Invalid Filename");
    // Session titles get more checks than client e-mails: a leading dot, leading or trailing
    // blanks, and length. "256 bytes" uses 256 one-byte characters, one over the 255-byte limit.
    const Case cases[] = {
        {"empty", QString(), QStringLiteral("No Title"), {}},
        {"duplicate in other case", QStringLiteral("FIRST fit"), QStringLiteral("Duplicate Session"), {}},
        {"slash", QStringLiteral("a/b"), invalid, test::invalidFileNameText},
        {"dot dot", QStringLiteral(".."), invalid, QStringLiteral("The name can not be \".\" or \"..\".")},
        {"dot", QStringLiteral("."), invalid, QStringLiteral("The name can not be \".\" or \"..\".")},
        {"control character", QStringLiteral("fit\x1b"), invalid,
         QStringLiteral("The name can not hold control characters such as a tab or a line break.")},
        {"only blanks", QStringLiteral("  "), invalid, QStringLiteral("The name can not begin or end with a blank.")},
        {"leading dot", QStringLiteral(".fit"), invalid, QStringLiteral("The name can not begin with \".\".")},
        {"256 bytes", QString(256, QLatin1Char('f')), invalid,
         QStringLiteral("The name is too long for a file name, it can hold at most 255 bytes.")},
    };
    for (const Case& c : cases) {
        boxes.clear();
        NewSessionDialog dialog(&frame, &client);
        QObject::connect(&dialog, &NewSessionDialog::sigSessionCreated, [&](Session* s) { created.push_back(s); });
        saveTitle(dialog, c.title);
        EXPECT_EQ(boxTitles(), QStringList{c.boxTitle}) << c.label;
        // The text check is skipped when boxText is empty, and also when no box was shown, since
        // the title check has already failed then.
        if (!c.boxText.isEmpty() && !boxes.empty()) {
            EXPECT_EQ(boxes[0].text, c.boxText) << c.label;
        }
        EXPECT_TRUE(dialog.isVisible()) << c.label;
        // Validation runs before the active session is touched, so every refusal leaves it open.
        EXPECT_EQ(GlobalData::instance()->activeSession, &active) << c.label;
        EXPECT_TRUE(created.empty()) << c.label;
        EXPECT_EQ(test::folderNames(bikeFolder), QStringList{QStringLiteral("First Fit")}) << c.label;
    }
}

TEST_F(SessionDialogTest, AFolderThatCannotBeMadeKeepsTheActiveSessionOpen) {
    // A plain file at the folder's path makes creating the session folder fail.
    QFile blocker(bikeFolder + QStringLiteral("/First fit"));  // a file where the folder would go
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Session active(&frame, &client);
    GlobalData::instance()->activeSession = &active;
    NewSessionDialog dialog(&frame, &client);
    QObject::connect(&dialog, &NewSessionDialog::sigSessionCreated, [&](Session* s) { created.push_back(s); });
    saveTitle(dialog, QStringLiteral("First fit"));

    // That failure shows the same "File Write Error" title as a failed record write.
    EXPECT_EQ(boxTitles(), QStringList{QStringLiteral("File Write Error")});
    EXPECT_EQ(GlobalData::instance()->activeSession, &active);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(created.empty());
}

TEST_F(SessionDialogTest, FailedWriteKeepsTheDialogOpenAndLeavesNoFolder) {
    NewSessionDialog dialog(&frame, &client);
    QObject::connect(&dialog, &NewSessionDialog::sigSessionCreated, [&](Session* s) { created.push_back(s); });
    {
        // Only the record write fails inside this block. The session folder is still made, so the
        // dialog must remove it afterwards.
        test::FileWritesFail failing;
        saveTitle(dialog, QStringLiteral("First fit"));
    }
    EXPECT_EQ(boxTitles(), QStringList{QStringLiteral("File Write Error")});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(created.empty());
    EXPECT_TRUE(test::folderNames(bikeFolder).isEmpty());

    // The retry is not refused as a duplicate.
    boxes.clear();
    // A retry without retyping. Had the folder stayed, this title would be refused as a duplicate.
    test::dialogButton(&dialog, QStringLiteral("Save"))->click();
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(created.size(), 1u);
    // The receiver owns the emitted session and deletes it here.
    delete created[0];
    EXPECT_EQ(test::folderNames(bikeFolder), QStringList{QStringLiteral("First fit")});
}

TEST_F(SessionDialogTest, CancelClosesWithoutMakingAnything) {
    NewSessionDialog dialog(&frame, &client);
    // Shown first, so that the hidden state after Cancel shows the dialog closed.
    dialog.show();
    dialog.findChild<QLineEdit*>("title")->setText(QStringLiteral("First fit"));
    test::dialogButton(&dialog, QStringLiteral("Cancel"))->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(test::folderNames(bikeFolder).isEmpty());
}

}  // namespace
}  // namespace quarn
