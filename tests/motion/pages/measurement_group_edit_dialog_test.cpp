// The measurement-group editor: what Save refuses and why, a new group joining
// the operator and its file, an edit in place, Cancel after a refusal, a row's
// delete answered No, and the profile page reaching the editor through its maker.

#include "motion/pages/measurement_group_edit_dialog.h"

#include "motion/cyclist_measurement_container.h"
#include "shell/measurement_group_display_widget.h"
#include "tests/shell/dialogs_fixture.h"
#include "tests/shell/profile_fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <map>
#include <memory>
#include <vector>

namespace quarn::test {
namespace {

// Fixture over ProfileTest, whose op, folder, messages, answer and stored() are used as they
// stand. Every test starts with two groups, Knees and Hips, and with the catalogue's ids and
// names, which let tests find a measurement's check box by its label.
class MeasurementGroupEditDialogTest : public ProfileTest {
protected:
    // SetUp needs the catalogue to have at least 11 entries. Hips takes codes[10], and later tests
    // also use codes[20].
    void SetUp() override {
        ProfileTest::SetUp();
        const CyclistMeasurementContainer catalogue;
        for (const SessionMeasurement& m : catalogue.measurements()) {
            titles[m.id] = m.name;
            codes.push_back(m.id);
        }
        // Knees holds codes[3] and codes[4], and Hips holds codes[10]. Several tests compare Knees
        // against exactly {codes[3], codes[4]}, so changing these picks means changing those
        // expectations.
        knees = addGroup("Knees", {codes[3], codes[4]});
        addGroup("Hips", {codes[10]});
    }

    // Hands ownership of the new group to op, then reads it back at the last index. This relies on
    // addMeasurementGroup appending.
    MeasurementGroup* addGroup(const char* title, const QVector<int>& groupCodes) {
        auto group = std::make_unique<MeasurementGroup>(QString::fromLatin1(title));
        for (int code : groupCodes) group->addMeasurement(code);
        op.addMeasurementGroup(std::move(group));
        return op.measurementGroup(op.measurementGroupCount() - 1);
    }

    // Matches a check box by its visible text against the catalogue name of the code. The first
    // box with that text wins. With no match it records a non-fatal failure and returns nullptr.
    QCheckBox* box(QWidget& dialog, int code) {
        for (QCheckBox* b : dialog.findChildren<QCheckBox*>()) {
            if (b->text() == titles[code]) return b;
        }
        ADD_FAILURE() << "no box for " << code;
        return nullptr;
    }

    // Sets the title (unless null) and ticks exactly the given codes.
    void fill(QWidget& dialog, const char* title, const std::vector<int>& ticked) {
        // A null title keeps whatever the dialog put in the field. For a new group that is "Enter
        // title here", which Save refuses as a placeholder.
        if (title) dialog.findChild<QLineEdit*>("titleEdit")->setText(QString::fromUtf8(title));
        // Unticks every catalogue box first, so boxes the dialog pre-ticked for an edited group do
        // not leak into the case.
        for (int code : codes) box(dialog, code)->setChecked(false);
        for (int code : ticked) box(dialog, code)->setChecked(true);
    }

    static void click(QWidget& dialog, const char* name) { dialog.findChild<QPushButton*>(name)->click(); }

    // Tells whether a save reached the operator's file under the fixture's folder. Tests use it to
    // separate saving to the file from changing memory only.
    bool operatorFileWritten() const { return QFile::exists(folder + "1.operator"); }

    // Catalogue id to display name, used only to find check boxes by their text.
    std::map<int, QString> titles;
    std::vector<int> codes;  // catalogue order
    // Points into op's list, so tests can check that an edit changes this same object.
    MeasurementGroup* knees = nullptr;
};

// One row of the Save table: which dialog to open, what to type and tick, and the message
// expected.
struct SaveCase {
    const char* name;
    bool editKnees;       // else a new group
    const char* title;    // null: leave the field as the dialog filled it
    // For example, 2 ticks codes[0] and codes[1]. Zero ticks nothing.
    int tickedCount;      // the first n catalogue codes
    // An empty string means Save must close the dialog as Accepted with no message.
    const char* refusal;  // empty: accepted
};

// Each case opens a fresh dialog. A refusal must show exactly one message, keep the dialog open
// and leave the group count and Knees unchanged. Accepted cases change the shared groups, so the
// counts are taken anew for each case.
TEST_F(MeasurementGroupEditDialogTest, SaveRefusesWhatItCannotStoreAndSaysWhy) {
    const SaveCase cases[] = {
        {"nothing checked", false, "Neck", 0, "Please select at least one measurement"},
        {"nothing checked on an edit", true, "Knees", 0, "Please select at least one measurement"},
        {"the placeholder title", false, nullptr, 2, "Please enter a valid title"},
        {"an empty title", false, "  ", 2, "Please enter a valid title"},
        {"another group's title", false, "Hips", 2, "This title is already in use"},
        {"renamed to another group's title", true, "Hips", 2, "This title is already in use"},
        {"renamed to its own title", true, "Knees", 2, ""},
        {"a fresh title", false, "Neck", 2, ""},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // messages builds up across the loop's cases, so it is cleared before each case.
        messages.clear();
        const int groupsBefore = op.measurementGroupCount();
        // Knees' codes are copied before the dialog opens, so a refused edit can be checked
        // against them afterwards.
        const QVector<int> kneeCodes = knees->codes();
        MeasurementGroupEditDialog dialog(c.editKnees ? knees : nullptr);
        QSignalSpy finished(&dialog, &QDialog::finished);
        fill(dialog, c.title, std::vector<int>(codes.begin(), codes.begin() + c.tickedCount));
        click(dialog, "saveButton");

        // A non-empty refusal text marks a case Save must turn down.
        if (*c.refusal) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, c.refusal);
            // No finished signal means the refusal did not close or reject the dialog.
            EXPECT_EQ(finished.count(), 0) << "the dialog stays open";
            EXPECT_EQ(op.measurementGroupCount(), groupsBefore);
            EXPECT_EQ(knees->title, "Knees");
            EXPECT_EQ(knees->codes(), kneeCodes);
        } else {
            EXPECT_TRUE(messages.empty());
            ASSERT_EQ(finished.count(), 1);
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
    }
}

TEST_F(MeasurementGroupEditDialogTest, ANewGroupIsAppendedAndTheOperatorFileWritten) {
    MeasurementGroupEditDialog dialog(nullptr);
    EXPECT_EQ(dialog.findChild<QLineEdit*>("titleEdit")->text(), "Enter title here");
    // One check box per catalogue measurement, 34 in all.
    EXPECT_EQ(dialog.findChildren<QCheckBox*>().size(), 34);
    fill(dialog, "Neck", {codes[20], codes[1]});
    click(dialog, "saveButton");

    ASSERT_EQ(op.measurementGroupCount(), 3);
    const MeasurementGroup* neck = op.measurementGroup(2);
    EXPECT_EQ(neck->title, "Neck");
    EXPECT_EQ(neck->codes(), QVector<int>({codes[1], codes[20]})) << "catalogue order";

    // The group must come back from the file the same as in memory: a third group named Neck with
    // the same codes.
    const auto read = stored();
    ASSERT_EQ(read->measurementGroupCount(), 3);
    EXPECT_EQ(read->measurementGroup(2)->title, "Neck");
    EXPECT_EQ(read->measurementGroup(2)->codes(), neck->codes());
}

TEST_F(MeasurementGroupEditDialogTest, AFailedWriteOfANewGroupNamesTheFileAndKeepsTheGroup) {
    MeasurementGroupEditDialog dialog(nullptr);
    fill(dialog, "Neck", {codes[1]});
    {
        // Writes fail only inside this block, so the click's write fails and nothing after it is
        // affected.
        FileWritesFail full;
        click(dialog, "saveButton");
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "File Write Error");
    EXPECT_EQ(messages[0].text, fileWriteErrorText(folder + "1.operator", "File too large"));
    EXPECT_FALSE(operatorFileWritten());
    // The failed write still leaves Neck appended in memory as the third group.
    ASSERT_EQ(op.measurementGroupCount(), 3);
    EXPECT_EQ(op.measurementGroup(2)->title, "Neck");
}

TEST_F(MeasurementGroupEditDialogTest, AnEditChangesTheGroupInPlace) {
    MeasurementGroupEditDialog dialog(knees);
    EXPECT_EQ(dialog.findChild<QLineEdit*>("titleEdit")->text(), "Knees");
    std::vector<int> shownChecked;
    for (int code : codes)
        if (box(dialog, code)->isChecked()) shownChecked.push_back(code);
    // The editor opens showing the group's own ticks, in catalogue order.
    EXPECT_EQ(shownChecked, (std::vector<int>{codes[3], codes[4]}));

    fill(dialog, "Knees and ankles", {codes[4], codes[0]});
    click(dialog, "saveButton");

    // The count stays 2 and index 0 is still the same pointer. The edit changes Knees itself
    // rather than adding or replacing a group.
    ASSERT_EQ(op.measurementGroupCount(), 2);
    EXPECT_EQ(op.measurementGroup(0), knees);
    EXPECT_EQ(knees->title, "Knees and ankles");
    EXPECT_EQ(knees->codes(), QVector<int>({codes[0], codes[4]}));
    EXPECT_FALSE(operatorFileWritten()) << "an edit reaches the file with the operator's next write";
}

TEST_F(MeasurementGroupEditDialogTest, CancelAfterARefusedSaveLeavesTheGroupAsItWas) {
    MeasurementGroupEditDialog dialog(knees);
    QSignalSpy finished(&dialog, &QDialog::finished);
    // "Hips" is taken, so this Save is refused. Cancel then has to leave Knees as it was before
    // the dialog opened.
    fill(dialog, "Hips", {codes[7]});
    click(dialog, "saveButton");
    ASSERT_EQ(messages.size(), 1u);
    click(dialog, "cancelButton");

    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(knees->title, "Knees");
    EXPECT_EQ(knees->codes(), QVector<int>({codes[3], codes[4]}));
    EXPECT_FALSE(operatorFileWritten());
}

TEST_F(MeasurementGroupEditDialogTest, DeleteAnsweredNoChangesNothing) {
    // A display row for Knees, built with an empty second argument.
    MeasurementGroupDisplayWidget row(knees, {});
    QSignalSpy reload(&row, &MeasurementGroupDisplayWidget::signalReloadProfile);
    // The fixture answers the delete question with No.
    answer = QMessageBox::No;
    row.findChild<QPushButton*>("deleteGroupButton")->click();

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Are you sure you want to delete: Knees");
    EXPECT_EQ(reload.count(), 0);
    ASSERT_EQ(op.measurementGroupCount(), 2);
    EXPECT_EQ(op.measurementGroup(0), knees);
    EXPECT_EQ(knees->codes(), QVector<int>({codes[3], codes[4]}));
}

// Clicking Create on the profile page must open the editor through groupEditor. Saving there has
// to add a third row and a third group in the file.
TEST_F(MeasurementGroupEditDialogTest, TheProfilePageOpensTheEditorThroughItsMaker) {
    useEnglishTemplate();
    groupEditor = [](MeasurementGroup* group, QWidget* parent) {
        return new MeasurementGroupEditDialog(group, parent);
    };
    openScreen().slotReloadProfile();
    ModalScript script;
    // Any other dialog is rejected and recorded as a failure. The editor gets Neck with codes[2]
    // and is saved.
    script.then([&](QDialog* dialog) {
        if (!qobject_cast<MeasurementGroupEditDialog*>(dialog)) {
            ADD_FAILURE() << "another dialog came up";
            dialog->reject();
            return;
        }
        fill(*dialog, "Neck", {codes[2]});
        click(*dialog, "saveButton");
    });
    child<QPushButton>("createGroupButton")->click();

    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(messages.empty());
    // Flushes deferred deletes first, so rows already scheduled for deletion are not among those
    // found.
    flushDeferredDeletes();
    QStringList rows;
    // Each row's first label holds its group's title. The expected order is Knees, Hips, then the
    // new Neck.
    for (const MeasurementGroupDisplayWidget* row : screen->findChildren<MeasurementGroupDisplayWidget*>())
        rows << row->findChild<QLabel*>()->text();
    EXPECT_EQ(rows, QStringList({"Knees", "Hips", "Neck"}));
    EXPECT_EQ(stored()->measurementGroupCount(), 3);
}

}  // namespace
}  // namespace quarn::test
