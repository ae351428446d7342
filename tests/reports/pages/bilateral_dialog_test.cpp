/*
 * Tests the dialog that picks one left-side and one right-side pose capture for a bilateral
 * report, using a session folder that SetUp builds and makes the active session. Column 0 lists
 * the left captures and column 1 the right ones. A second tick in one column brings up a message
 * box and is undone. Saving first asks for a title through a scripted SaveDialog and only then
 * checks the ticks. A saved dialog hands over a MotionPair once through takePair, and the pair
 * stays valid after the dialog is destroyed.
 */
#include "reports/motion_pair.h"
#include "reports/pages/create_bilateral_report_dialog.h"
#include "shell/save_dialog.h"
#include "tests/motion/synthetic_ride.h"
#include "tests/shell/dialogs_fixture.h"
#include "tests/shell/login_fixture.h"
#include "tests/support/log_capture.h"

#include <QCheckBox>
#include <QLabel>

#include <memory>
#include <vector>

namespace quarn {
namespace {

// A session with captures of the left side ("Left A", "Left B"), one of the
// right ("Right"), one whose side cannot be told and a damaged pose file.
class BilateralDialogTest : public test::DialogsTest {
protected:
    // Every file is written before the active session is set, so each dialog a test builds reads a
    // complete folder; the unsided and damaged files check that the dialog logs such files and
    // leaves them out.
    void SetUp() override {
        DialogsTest::SetUp();
        folder = path(QStringLiteral("ann@example.com/Alpha/Morning"));
        store(session, folder, "info.session");
        // a.pose and c.pose are both left captures, so column 0 gets two entries for the
        // one-per-side rule to act on.
        storeRide(QStringLiteral("Left A"), false, "a.pose");
        storeRide(QStringLiteral("Right"), true, "b.pose");
        storeRide(QStringLiteral("Left B"), false, "c.pose");
        // A Motion with no ride data, whose side the dialog cannot determine.
        Motion blank;
        blank.title = QStringLiteral("No side");
        store(blank, folder, "d.pose");
        // An unclosed XML fragment that cannot be read back as a pose.
        QFile damaged(folder + QStringLiteral("/e.pose"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("<motion><frame>");
        damaged.close();
        // The dialog takes its folder from the active session; the session is a fixture member, so
        // the pointer stays valid for the whole test.
        GlobalData::instance()->activeSession = &session;
    }

    // Builds a three-second synthetic ride seen from the chosen side and stores it under fileName
    // with the given title.
    void storeRide(const QString& title, bool fromRight, const char* fileName) {
        test::RideConstruction ride;
        ride.seconds = 3.0;
        ride.seenFromRight = fromRight;
        auto pose = test::syntheticRide(ride);
        pose->title = title;
        store(*pose, folder, fileName);
    }

    // The accessible names of one column's check boxes, in the dialog's order, for comparing
    // against the stored titles.
    static QStringList labels(const CreateBilateralReportDialog& dialog, int column) {
        QStringList texts;
        for (QCheckBox* box : dialog.entries(column)) texts << box->accessibleName();
        return texts;
    }

    // Answers the title dialog with `title`, or cancels it when empty.
    void typeTitle(const QString& title) {
        // Queued on the modal script, so this answer runs when the save button opens its modal; a
        // modal that is not a SaveDialog fails the test there.
        modals.then([title](QDialog* dialog) {
            auto* save = qobject_cast<SaveDialog*>(dialog);
            ASSERT_NE(save, nullptr);
            if (title.isEmpty()) {
                save->cancelButton()->click();
                return;
            }
            save->titleEdit()->setText(title);
            save->saveButton()->click();
        });
    }

    UserClient client;
    BikeFrame frame{&client};
    Session session{&frame, &client};
    QString folder;
    test::ModalScript modals;
};

// Left A and Left B appear in file order even though Right was stored between them; the unsided
// and damaged files show up only in the log.
TEST_F(BilateralDialogTest, ListsEachReadableCaptureUnderTheSideItShows) {
    test::LogCapture log;
    CreateBilateralReportDialog dialog;
    EXPECT_EQ(labels(dialog, 0), (QStringList{QStringLiteral("Left A"), QStringLiteral("Left B")}));
    EXPECT_EQ(labels(dialog, 1), QStringList{QStringLiteral("Right")});
    EXPECT_TRUE(log.hasLineWith({QStringLiteral("Error in determing pose capture side")}));
    EXPECT_TRUE(log.hasLineWith({QStringLiteral("Error reading in Pose from file: "), folder + "/e.pose"}));
    // No busy cursor is left set once the dialog has finished loading the folder.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(BilateralDialogTest, ASecondTickInAColumnIsRefusedAndUndone) {
    CreateBilateralReportDialog dialog;
    dialog.show();
    // Left A and then Right: one tick per column, so no box appears.
    dialog.entries(0)[0]->click();
    dialog.entries(1)[0]->click();  // the other column is free
    EXPECT_TRUE(boxes.empty());
    // Left B goes into the column that already holds Left A, which triggers the refusal.
    dialog.entries(0)[1]->click();

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Too many poses selected"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("You can only select one pose per side"));
    // The earlier tick stays and the new one is cleared, while the other column keeps its tick.
    EXPECT_TRUE(dialog.entries(0)[0]->isChecked());
    EXPECT_FALSE(dialog.entries(0)[1]->isChecked());
    EXPECT_TRUE(dialog.entries(1)[0]->isChecked());
}

TEST_F(BilateralDialogTest, SaveHandsOnTheTickedCapturesUnderTheTitle) {
    // Held in a unique_ptr so the dialog can be destroyed before the pair is read.
    auto dialog = std::make_unique<CreateBilateralReportDialog>();
    dialog->show();
    dialog->entries(1)[0]->click();
    typeTitle(QStringLiteral("Right only"));
    // The click runs the title answer queued just above and then accepts with only the right
    // capture ticked.
    dialog->saveButton()->click();

    EXPECT_TRUE(modals.finished());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    std::unique_ptr<MotionPair> pair = dialog->takePair();
    // takePair moves ownership out, so a second call returns null.
    EXPECT_EQ(dialog->takePair(), nullptr);  // handed over once
    dialog.reset();  // the pair outlives the dialog
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->title, QStringLiteral("Right only"));
    // With no left tick, left stays null while right holds the capture loaded from b.pose.
    EXPECT_EQ(pair->left, nullptr);
    ASSERT_NE(pair->right, nullptr);
    EXPECT_EQ(pair->right->title, QStringLiteral("Right"));
    EXPECT_EQ(toQString(pair->right->file_name()), folder + QStringLiteral("/b.pose"));
}

TEST_F(BilateralDialogTest, SaveWithNothingTickedAsksTheTitleThenRefuses) {
    CreateBilateralReportDialog dialog;
    dialog.show();
    typeTitle(QStringLiteral("Empty"));
    // The title is asked even though nothing is ticked; the empty selection is refused only after
    // the title is given.
    dialog.saveButton()->click();

    EXPECT_TRUE(modals.finished());  // the title came first
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("No poses selected"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("You must select at least one pose"));
    EXPECT_EQ(dialog.takePair(), nullptr);
    // After the refusal the dialog stays open and no pair is made.
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(BilateralDialogTest, ACancelledTitleKeepsTheDialogAndItsTicks) {
    CreateBilateralReportDialog dialog;
    dialog.show();
    dialog.entries(0)[1]->click();
    // An empty title makes typeTitle click cancel instead of save.
    typeTitle(QString());
    dialog.saveButton()->click();

    EXPECT_TRUE(modals.finished());
    EXPECT_EQ(dialog.takePair(), nullptr);
    // Cancelling shows no box, makes nothing and keeps the tick on Left B.
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.entries(0)[1]->isChecked());
}

}  // namespace
}  // namespace quarn
