// The dialogs with an active session that holds unsaved work, shown in a real
// main window, so the unsaved-data question decides whether anything changes.

#include "shell/active_session_widget.h"
#include "shell/activity_page_makers.h"
#include "shell/main_widget.h"
#include "shell/new_bike_frame_dialog.h"
#include "shell/new_client_dialog.h"
#include "shell/new_session_dialog.h"
#include "tests/shell/dialogs_fixture.h"

#include <QLineEdit>

#include <memory>

namespace quarn {
namespace {

// Runs each dialog against a main window whose active session reports one unsaved activity, so
// saving a dialog must first ask whether to drop that work, and the answer the fixture gives
// decides whether anything is written.
class UnsavedSessionTest : public test::DialogsTest {
protected:
    // Writes a client, one bike frame below it and one session below that to disk, then opens that
    // session in a main window whose Kro page is dirty.
    void SetUp() override {
        DialogsTest::SetUp();
        clientFolder = path(QStringLiteral("ann@example.com"));
        client.email = QStringLiteral("ann@example.com");
        store(client, clientFolder, "info.client");
        // The frame folder name follows the frame's make, model, year, size and class, so a later
        // change of make shows up as a rename of this folder.
        bikeFolder = clientFolder + QStringLiteral("/Alpha_Beta_2016_56_Road");
        frame.setMake(QStringLiteral("Alpha"));
        frame.setModel(QStringLiteral("Beta"));
        frame.setYear(2016);
        frame.setSize(QStringLiteral("56"));
        frame.setFrameClass(0);
        store(frame, bikeFolder, "info.bike");
        active.title = QStringLiteral("Fit");
        store(active, bikeFolder + QStringLiteral("/Fit"), "info.session");

        ShellPageMakers makers = standInShellPageMakers();
        // Wraps the Kro page maker so every page it builds has dirtyBit set; that is what makes
        // the window count the session as holding unsaved work.
        makers.activities.kro = [standIn = makers.activities.kro] {
            ActivityCapturePage* page = standIn();
            page->dirtyBit = true;
            return page;
        };
        mainWindow = std::make_unique<MainWidget>(nullptr, makers);
        // The global pointer must name the session before the slot runs, because the slot opens
        // the session it finds there.
        GlobalData::instance()->activeSession = &active;
        mainWindow->activeSessionWidget()->slotActiveSessionAvailable();
        // Guards every test: if no activity read as unsaved, the dialogs would never ask and the
        // tests could pass for the wrong reason.
        ASSERT_EQ(mainWindow->unsavedActivities(), QStringList{QStringLiteral("Kro Activity")});
        // Drops any boxes shown while setting up, so unsavedQuestionAsked sees only what the test
        // itself triggers.
        boxes.clear();
        answer = QMessageBox::Cancel;  // keeps the session; notices ignore the answer
    }

    // Clears the global pointer before the window and the fixture's session are destroyed, so
    // nothing global is left pointing at a dead record.
    void TearDown() override {
        GlobalData::instance()->activeSession = nullptr;
        mainWindow.reset();
        DialogsTest::TearDown();
    }

    // Matches on the question's opening words only, so the wording after them does not matter.
    bool unsavedQuestionAsked() const {
        for (const test::ShownBox& b : boxes) {
            if (b.text.startsWith(QStringLiteral("The active session contains unsaved data"))) return true;
        }
        return false;
    }

    // Clicks the dialog's button labelled Save, the same path a user takes.
    static void save(QWidget& dialog) { test::dialogButton(&dialog, QStringLiteral("Save"))->click(); }

    // Declared in this order so each record is built after the ones whose addresses its
    // constructor takes; the active session takes both.
    UserClient client;
    BikeFrame frame{&client};
    Session active{&frame, &client};
    QString clientFolder;
    QString bikeFolder;
    std::unique_ptr<MainWidget> mainWindow;
};

// With Cancel answered, the new-session dialog still closes, but sigSessionCreated never fires,
// the old session stays active and no second session folder appears.
TEST_F(UnsavedSessionTest, KeepingTheSessionClosesTheSessionDialogWithNothingMade) {
    NewSessionDialog dialog(&frame, &client);
    int created = 0;
    QObject::connect(&dialog, &NewSessionDialog::sigSessionCreated, [&](Session*) { ++created; });
    dialog.show();
    dialog.findChild<QLineEdit*>("title")->setText(QStringLiteral("Second fit"));
    save(dialog);
    EXPECT_TRUE(unsavedQuestionAsked());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(created, 0);
    EXPECT_EQ(GlobalData::instance()->activeSession, &active);
    EXPECT_EQ(test::folderNames(bikeFolder), QStringList{QStringLiteral("Fit")});
}

TEST_F(UnsavedSessionTest, KeepingTheSessionLeavesTheEditedRecordsUntouched) {
    // Reads the files' text before editing so the end can prove neither file was written, not just
    // that the fields in memory match.
    const QString clientBefore = test::fileText(filePath(client));
    const QString frameBefore = test::fileText(filePath(frame));
    {
        NewClientDialog dialog({}, &client);
        dialog.findChild<QLineEdit*>("email")->setText(QStringLiteral("new@example.com"));
        save(dialog);
        EXPECT_TRUE(unsavedQuestionAsked());
        EXPECT_EQ(boxTitles().last(), QStringLiteral("Did not modify user"));
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    // Cleared between the two dialogs so the checks on the frame dialog cannot be met by boxes the
    // client dialog showed.
    boxes.clear();
    {
        NewBikeFrameDialog dialog(nullptr, &frame);
        dialog.findChild<QLineEdit*>("make")->setText(QStringLiteral("Gamma"));
        save(dialog);
        EXPECT_TRUE(unsavedQuestionAsked());
        EXPECT_EQ(boxTitles().last(), QStringLiteral("Did not modify bike frame"));
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(GlobalData::instance()->activeSession, &active);
    EXPECT_EQ(client.email, QStringLiteral("ann@example.com"));
    EXPECT_EQ(frame.make(), QStringLiteral("Alpha"));
    // Only the one client folder, still under its old email, and the one frame folder remain: a
    // refused save moved or made nothing.
    EXPECT_EQ(test::folderNames(root), QStringList{QStringLiteral("ann@example.com")});
    EXPECT_EQ(test::folderNames(clientFolder), QStringList{QStringLiteral("Alpha_Beta_2016_56_Road")});
    EXPECT_EQ(test::fileText(filePath(client)), clientBefore);
    EXPECT_EQ(test::fileText(filePath(frame)), frameBefore);
}

// Answering Yes drops the unsaved work: the session is closed, the frame is saved and its folder
// is renamed from the new make, so Alpha_Beta_2016_56_Road becomes Gamma_Beta_2016_56_Road.
TEST_F(UnsavedSessionTest, DiscardingTheWorkClosesTheSessionAndSaves) {
    answer = QMessageBox::Yes;
    NewBikeFrameDialog dialog(nullptr, &frame);
    dialog.findChild<QLineEdit*>("make")->setText(QStringLiteral("Gamma"));
    save(dialog);
    EXPECT_TRUE(unsavedQuestionAsked());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(GlobalData::instance()->activeSession, nullptr);
    EXPECT_EQ(test::folderNames(clientFolder), QStringList{QStringLiteral("Gamma_Beta_2016_56_Road")});
    EXPECT_EQ(filePath(frame), clientFolder + QStringLiteral("/Gamma_Beta_2016_56_Road/info.bike"));
}

}  // namespace
}  // namespace quarn
