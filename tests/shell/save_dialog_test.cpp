/*
 * Drives SaveDialog as a user would: each case builds a fresh dialog with an empty initial title
 * and an ending, types a title, presses Save, then checks the dialog's result, whether it is still
 * shown, and the message boxes the DialogsTest fixture collected in `boxes`. A refused title
 * leaves the dialog open with exactly one box, and an accepted one closes it with none. Typing
 * alone shows no box; checks run on Save or on Enter in the title.
 */
#include "shell/save_dialog.h"
#include "tests/shell/dialogs_fixture.h"
#include "tests/support/log_capture.h"

#include <QLineEdit>
#include <QTest>

#include <vector>

namespace quarn {
namespace {

// The ending passed to most dialogs here; its 4 UTF-8 bytes count against the file name limit.
const QString kro = QStringLiteral(".kro");

class SaveDialogTest : public test::DialogsTest {
protected:
    // Types `title` into a shown dialog and presses Save.
    void pressSave(SaveDialog& dialog, const QString& title) {
        // Shown first so that isVisible afterwards tells whether Save closed the dialog.
        dialog.show();
        dialog.titleEdit()->setText(title);
        dialog.saveButton()->click();
    }
};

TEST_F(SaveDialogTest, SaveAcceptsOnlyTitlesThatCanBecomeFileNames) {
    const QString pleaseEnter = QStringLiteral("Please enter a title");
    struct Case {
        QString title;
        bool accepted;
        QString boxText;  // empty: no box; "*": the name check's box, whatever it says
    };
    const Case cases[] = {
        {QString(), false, pleaseEnter},
        {QStringLiteral("Road fit 2-1"), true, QString()},
        {QStringLiteral("a:b"), false, test::invalidFileNameText},
        {QStringLiteral("a?b"), false, test::invalidFileNameText},
        {QStringLiteral("a<b"), false, test::invalidFileNameText},
        {QStringLiteral("a>b"), false, test::invalidFileNameText},
        {QStringLiteral("a\"b"), false, test::invalidFileNameText},
        {QStringLiteral("a*b"), false, test::invalidFileNameText},
        {QStringLiteral("a/b"), false, test::invalidFileNameText},
        {QStringLiteral("a|b"), false, test::invalidFileNameText},
        {QStringLiteral("a\\b"), false, test::invalidFileNameText},
        // Titles that pass a plain character check but would not stay a name
        // inside the session folder.
        {QStringLiteral(" "), false, QStringLiteral("*")},
        {QStringLiteral(".."), false, QStringLiteral("*")},
        {QStringLiteral("fit\t2"), false, QStringLiteral("*")},
    };
    for (const Case& c : cases) {
        // The fixture's box list is shared by every case in the loop, so it is emptied before each
        // one.
        boxes.clear();
        SaveDialog dialog{QString(), kro};
        pressSave(dialog, c.title);
        const std::string label = c.title.toStdString();
        EXPECT_EQ(dialog.result(), c.accepted ? QDialog::Accepted : QDialog::Rejected) << label;
        // Accepting closes the dialog; a refusal must keep it open for another try.
        EXPECT_EQ(dialog.isVisible(), !c.accepted) << label;
        if (c.boxText.isEmpty()) {
            EXPECT_TRUE(boxes.empty()) << label;
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u) << label;
        // For the "*" cases only the empty-title wording is ruled out, so any text from the name
        // check passes.
        if (c.boxText == QStringLiteral("*")) {
            EXPECT_NE(boxes[0].text, pleaseEnter) << label;
        } else {
            EXPECT_EQ(boxes[0].text, c.boxText) << label;
        }
    }
}

// Title plus ending may take 234 bytes. With .kro (4 bytes) that leaves 230: 230 ASCII letters
// pass and 231 fail. A two-byte letter counts twice, so 115 of them make 230 bytes and pass while
// 116 make 232 and fail. The ending " (Right).pose" is 13 bytes, leaving 221.
TEST_F(SaveDialogTest, RefusesATitleWhoseWholeFileNameWouldNotFitWithItsOwnMessage) {
    // A record file's name, ending included, leaves 21 bytes for the temporary
    // name of its atomic write: 234 bytes in all.
    struct Case {
        const char* what;
        QString title;
        QString ending;
        bool accepted;
    };
    // UTF-8 stores U+00FC in two bytes, so these titles have twice as many bytes as characters.
    const QChar twoByte(0x00FC);
    const std::vector<Case> cases = {
        {"230 + .kro", QString(230, 'a'), kro, true},
        {"231 + .kro", QString(231, 'a'), kro, false},
        {"115 two-byte letters + .kro", QString(115, twoByte), kro, true},
        {"116 two-byte letters + .kro", QString(116, twoByte), kro, false},
        {"221 + (Right).pose", QString(221, 'a'), QStringLiteral(" (Right).pose"), true},
        {"222 + (Right).pose", QString(222, 'a'), QStringLiteral(" (Right).pose"), false},
        {"a name too long on its own", QString(256, 'a'), kro, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        // A capture per case, so each case's log lines are checked on their own.
        test::LogCapture log;
        SaveDialog dialog{QString(), c.ending};
        pressSave(dialog, c.title);
        EXPECT_EQ(dialog.result(), c.accepted ? QDialog::Accepted : QDialog::Rejected);
        if (c.accepted) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, QStringLiteral("Title Too Long"));
        // The message names the bytes left after the ending, e.g. 234 - 4 = 230 for .kro, and the
        // title's own byte count.
        const int most = 234 - c.ending.toUtf8().size();
        EXPECT_EQ(boxes[0].text, QStringLiteral("This title is too long for a file name. Please shorten it to at "
                                                "most %1 bytes (it has %2).")
                                     .arg(most)
                                     .arg(c.title.toUtf8().size()));
        // The refusal line must carry the title's byte count.
        EXPECT_TRUE(log.hasLineWith({"refused a title of", QString::number(c.title.toUtf8().size())}));
        EXPECT_FALSE(log.contains(c.title)) << "the title itself is not logged";
    }
}

TEST_F(SaveDialogTest, ShowsTheInitialTitleAndNeverBlocksTyping) {
    SaveDialog dialog(QStringLiteral("Capture 3"), kro);
    EXPECT_EQ(dialog.title(), QStringLiteral("Capture 3"));
    dialog.titleEdit()->clear();
    // keyClicks sends one key event per character, so characters the name check would refuse still
    // reach the edit, with no box.
    QTest::keyClicks(dialog.titleEdit(), QStringLiteral("a:b*c"));
    EXPECT_EQ(dialog.title(), QStringLiteral("a:b*c"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SaveDialogTest, EnterInTheTitleActsAsSave) {
    SaveDialog dialog{QString(), kro};
    dialog.show();
    // Return in the title edit runs the same check as Save: with no title it shows one box and
    // keeps the dialog open.
    QTest::keyClick(dialog.titleEdit(), Qt::Key_Return);
    EXPECT_EQ(boxes.size(), 1u);  // the empty title was checked
    EXPECT_TRUE(dialog.isVisible());

    dialog.titleEdit()->setText(QStringLiteral("Morning"));
    QTest::keyClick(dialog.titleEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.title(), QStringLiteral("Morning"));
}

TEST_F(SaveDialogTest, CancelAfterARefusalRejects) {
    SaveDialog dialog{QString(), kro};
    pressSave(dialog, QString());
    dialog.cancelButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    // In a QDialog an auto-default button becomes the one Return presses once it has focus, so
    // Cancel must not be one.
    EXPECT_FALSE(dialog.cancelButton()->autoDefault());
}

}  // namespace
}  // namespace quarn
