#include "shell/save_dialog.h"
#include "tests/shell/dialogs_fixture.h"

#include <QLineEdit>
#include <QTest>

namespace quarn {
namespace {

class SaveDialogTest : public test::DialogsTest {
protected:
    // Types `title` into a shown dialog and presses Save.
    void pressSave(SaveDialog& dialog, const QString& title) {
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
        boxes.clear();
        SaveDialog dialog{QString()};
        pressSave(dialog, c.title);
        const std::string label = c.title.toStdString();
        EXPECT_EQ(dialog.result(), c.accepted ? QDialog::Accepted : QDialog::Rejected) << label;
        EXPECT_EQ(dialog.isVisible(), !c.accepted) << label;
        if (c.boxText.isEmpty()) {
            EXPECT_TRUE(boxes.empty()) << label;
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u) << label;
        if (c.boxText == QStringLiteral("*")) {
            EXPECT_NE(boxes[0].text, pleaseEnter) << label;
        } else {
            EXPECT_EQ(boxes[0].text, c.boxText) << label;
        }
    }
}

TEST_F(SaveDialogTest, ShowsTheInitialTitleAndNeverBlocksTyping) {
    SaveDialog dialog(QStringLiteral("Capture 3"));
    EXPECT_EQ(dialog.title(), QStringLiteral("Capture 3"));
    dialog.titleEdit()->clear();
    QTest::keyClicks(dialog.titleEdit(), QStringLiteral("a:b*c"));
    EXPECT_EQ(dialog.title(), QStringLiteral("a:b*c"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SaveDialogTest, EnterInTheTitleActsAsSave) {
    SaveDialog dialog{QString()};
    dialog.show();
    QTest::keyClick(dialog.titleEdit(), Qt::Key_Return);
    EXPECT_EQ(boxes.size(), 1u);  // the empty title was checked
    EXPECT_TRUE(dialog.isVisible());

    dialog.titleEdit()->setText(QStringLiteral("Morning"));
    QTest::keyClick(dialog.titleEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.title(), QStringLiteral("Morning"));
}

TEST_F(SaveDialogTest, CancelAfterARefusalRejects) {
    SaveDialog dialog{QString()};
    pressSave(dialog, QString());
    dialog.cancelButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.cancelButton()->autoDefault());
}

}  // namespace
}  // namespace quarn
