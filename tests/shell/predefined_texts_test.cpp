// The predefined texts dialog: the operator's three texts in and out as plain
// text, Cancel, and the way back to the operator's file through the profile page.

#include "tests/shell/profile_fixture.h"

#include "shell/predefined_text_screen.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace quarn::test {
namespace {

// The fixture's op is the operator these tests edit, so each test fills op before building the
// dialog, because the dialog shows the texts it finds when it is constructed.
class PredefinedTextsTest : public ProfileTest {
protected:
    // Looks up a text box by object name; a missing one is reported by name as a non-fatal failure
    // and null is still returned.
    static QTextEdit* text(QWidget* dialog, const char* name) {
        auto* found = dialog->findChild<QTextEdit*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

// The texts carry tags, an entity, a leading newline, a tab and an unclosed tag; had they been
// loaded as rich text, toPlainText would drop the tags and turn "&amp;" into "&", so equality
// shows they went in as plain text.
TEST_F(PredefinedTextsTest, TextsThatLookLikeMarkupComeBackUnchanged) {
    const QString marked = QStringLiteral("<b>Saddle</b> up 5 mm & <i>back</i> 2 &amp; more");
    const QString lines = QStringLiteral("\nfirst\n\n  indented\t<p>");
    op.predefinedTextA = marked;
    op.predefinedTextB = lines;
    op.predefinedTextC = QStringLiteral("plain");
    PredefinedTextScreen dialog;
    EXPECT_EQ(text(&dialog, "templateA")->toPlainText(), marked);
    EXPECT_EQ(text(&dialog, "templateB")->toPlainText(), lines);

    // Clearing the third box checks that an emptied text is stored as an empty QString, while the
    // first two come back unchanged.
    text(&dialog, "templateC")->clear();
    button(&dialog, "Save")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Saving writes the boxes back into op; the Cancel test below shows nothing reaches op without
    // it.
    EXPECT_EQ(op.predefinedTextA, marked);
    EXPECT_EQ(op.predefinedTextB, lines);
    EXPECT_EQ(op.predefinedTextC, QString());
}

TEST_F(PredefinedTextsTest, TabIsTypedIntoTheTextInsteadOfLeavingIt) {
    op.predefinedTextA.clear();
    PredefinedTextScreen dialog;
    // The dialog must be shown and exposed before focus and key clicks reach a live window, or
    // focusWidget would be null.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTextEdit* first = text(&dialog, "templateA");
    first->setFocus();
    QTest::keyClicks(first, "Saddle");
    QTest::keyClick(first, Qt::Key_Tab);
    QTest::keyClicks(first, "5 mm");
    EXPECT_EQ(first->toPlainText(), "Saddle\t5 mm");
    // Focus stays in the box, so Tab was typed as text rather than moving to the next widget.
    EXPECT_EQ(QApplication::focusWidget(), first);
}

TEST_F(PredefinedTextsTest, CancelLeavesTheTextsAlone) {
    op.predefinedTextA = QStringLiteral("keep");
    PredefinedTextScreen dialog;
    // The box is changed directly, and Cancel then rejects the dialog without copying it into op.
    text(&dialog, "templateA")->setPlainText("changed");
    button(&dialog, "Cancel")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(op.predefinedTextA, "keep");
}

TEST_F(PredefinedTextsTest, TheProfilePageWritesSavedTextsWithItsNextSave) {
    openScreen().slotReloadProfile();
    ModalScript script;
    // Runs on the modal dialog that the Predefined Text button opens, checks its type, edits text
    // B and saves it.
    script.then([](QDialog* dialog) {
        EXPECT_NE(qobject_cast<PredefinedTextScreen*>(dialog), nullptr);
        text(dialog, "templateB")->setPlainText("a <b>b</b>\nc");
        button(dialog, "Save")->click();
    });
    button(screen.get(), "Predefined Text")->click();
    EXPECT_TRUE(script.finished());
    auto* save = screen->findChild<QPushButton*>("saveFitterButton");
    EXPECT_EQ(save->text(), "Save");
    EXPECT_TRUE(save->isEnabled());
    // The page's Save button is enabled with the new text waiting, but the file still holds the
    // empty text written by the reload; only the click below writes "a <b>b</b>\nc".
    EXPECT_TRUE(stored()->predefinedTextB.isEmpty());

    save->click();
    EXPECT_EQ(stored()->predefinedTextB, "a <b>b</b>\nc");
}

}  // namespace
}  // namespace quarn::test
