// The measurement-group list of the profile page: one row per group of the
// signed-in operator, deleting a group through its row, and the editor buttons,
// which run the editor the page was given or say that there is none.

#include "tests/shell/profile_fixture.h"

#include "shell/measurement_group_display_widget.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace quarn::test {
namespace {

// An editor that adds "Neck" when made for a new group and renames a given one.
class TestGroupEditor : public QDialog {
public:
    // A null group means the editor was opened for a new group.
    TestGroupEditor(MeasurementGroup* group, UserOperator& op) : group(group), op(op) {}

    // exec runs no event loop: it applies the change at once and reports Accepted.
    int exec() override {
        if (group) {
            group->title += QStringLiteral(" renamed");
        } else {
            // The new group is appended to op, so it is listed after the existing groups.
            op.addMeasurementGroup(std::make_unique<MeasurementGroup>(QStringLiteral("Neck")));
        }
        return Accepted;
    }

private:
    MeasurementGroup* group;
    UserOperator& op;
};

class ProfileGroupsTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        useEnglishTemplate();
        // Two groups, each given one measurement, built before the page so the reload lists them.
        for (const char* title : {"Knees", "Hips"}) {
            auto group = std::make_unique<MeasurementGroup>(QString::fromLatin1(title));
            group->addMeasurement(3);
            op.addMeasurementGroup(std::move(group));
        }
        // The English template is in place, so this reload shows no message and messages starts
        // empty.
        openScreen().slotReloadProfile();
    }

    QList<MeasurementGroupDisplayWidget*> rows() const {
        // Deferred deletes are flushed first, so rows removed with deleteLater are no longer found
        // among the children.
        flushDeferredDeletes();
        return screen->findChildren<MeasurementGroupDisplayWidget*>();
    }

    // A row's title is the text of the first QLabel found in it.
    static QString title(const MeasurementGroupDisplayWidget* row) { return row->findChild<QLabel*>()->text(); }

    static QStringList storedTitles(const UserOperator& read) {
        QStringList titles;
        for (int i = 0; i < read.measurementGroupCount(); ++i) titles << read.measurementGroup(i)->title;
        return titles;
    }
};

TEST_F(ProfileGroupsTest, EachGroupHasARowInListOrder) {
    const auto shown = rows();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(title(shown[0]), "Knees");
    EXPECT_EQ(title(shown[1]), "Hips");
    // The row points at op's own group object, not a copy.
    EXPECT_EQ(shown[0]->group(), op.measurementGroup(0));
}

TEST_F(ProfileGroupsTest, DeletingAsksFirstAndAYesRemovesTheGroupEverywhere) {
    // "No" to the question leaves op and the rows as they were; "Yes" then removes Knees from op,
    // from the rows and from the file.
    answer = QMessageBox::No;
    rows()[0]->findChild<QPushButton*>("deleteGroupButton")->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Are you sure you want to delete: Knees");
    EXPECT_EQ(op.measurementGroupCount(), 2);
    EXPECT_EQ(rows().size(), 2);

    answer = QMessageBox::Yes;
    rows()[0]->findChild<QPushButton*>("deleteGroupButton")->click();
    EXPECT_EQ(storedTitles(op), QStringList({"Hips"}));
    const auto shown = rows();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(title(shown[0]), "Hips");
    EXPECT_EQ(storedTitles(*stored()), QStringList({"Hips"}));  // the reload ends with a save
}

TEST_F(ProfileGroupsTest, TheEditorRunsOnANewGroupOrTheRowsGroupAndTheListFollows) {
    std::vector<MeasurementGroup*> editedGroups;
    std::vector<QPointer<QDialog>> editors;
    // groupEditor is set before openScreen because the page takes the editor when it is built; a
    // fresh page is opened for that reason.
    groupEditor = [&](MeasurementGroup* group, QWidget*) {
        editedGroups.push_back(group);
        editors.emplace_back(new TestGroupEditor(group, op));
        return editors.back().data();
    };
    openScreen().slotReloadProfile();

    screen->findChild<QPushButton*>("createGroupButton")->click();
    // Taken after the create click: Neck was appended last, so index 1 is still Hips.
    MeasurementGroup* const hips = op.measurementGroup(1);
    rows()[1]->findChild<QPushButton*>("editGroupButton")->click();

    // Null for the create button, then the Hips group for its row's edit button.
    EXPECT_EQ(editedGroups, (std::vector<MeasurementGroup*>{nullptr, hips}));
    QStringList shown;
    for (const MeasurementGroupDisplayWidget* row : rows()) shown << title(row);
    EXPECT_EQ(shown, QStringList({"Knees", "Hips renamed", "Neck"}));
    EXPECT_TRUE(messages.empty());
    // Each QPointer turns null when its dialog is deleted, so a live one means an editor was left
    // behind.
    for (const QPointer<QDialog>& editor : editors)
        EXPECT_TRUE(editor.isNull()) << "each editor is deleted after its run";
}

TEST_F(ProfileGroupsTest, WithoutAnEditorTheButtonsSaySoAndChangeNothing) {
    // The fixture's page was built with no editor, so both the edit and create buttons must say
    // "not available yet" and leave op's groups alone.
    QPushButton* const buttons[] = {rows()[1]->findChild<QPushButton*>("editGroupButton"),
                                    screen->findChild<QPushButton*>("createGroupButton")};
    for (QPushButton* button : buttons) {
        ASSERT_NE(button, nullptr);
        messages.clear();
        button->click();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].text.contains("not available yet"));
        EXPECT_EQ(storedTitles(op), QStringList({"Knees", "Hips"}));
    }
}

}  // namespace
}  // namespace quarn::test
