// The legacy assessment page of a stored session: rows from the template or the
// session's own file, Save and its state, and what a save writes.

#include "assessment/assessment_activity_data.h"
#include "assessment/pages/activity_assessment_widget_legacy.h"
#include "assessment/pages/exercise_eval_widget.h"
#include "core/app/display_profile.h"
#include "shell/damaged_file_notice.h"
#include "shell/save_failed_notice.h"
#include "shell/session_tab_widget.h"
#include "tests/shell/dialogs_fixture.h"
#include "tests/support/damaged_files.h"
#include "tests/support/focus_takers.h"
#include "tests/support/screen_reader_names.h"
#include "tests/support/tab_walk.h"
#include "tests/support/whole_text.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

#include <memory>

namespace quarn::test {
namespace {

// Gives the marker "<missing>" when the file cannot be opened, so a missing file never compares
// equal to an empty one.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// An empty evaluation, the default, leaves the exercise without a current pick.
std::unique_ptr<AssessmentExerciseData> exercise(const QString& title, const QStringList& options,
                                                 const QString& evaluation = QString()) {
    auto made = std::make_unique<AssessmentExerciseData>(title);
    for (const QString& option : options) made->addOption(option);
    made->currentAssessment = evaluation;
    return made;
}

// What a font looks like on screen: the page's fonts differ by size.
QString looks(const QFont& font) {
    // Family, point size, pixel size and weight are all part of the text; Qt reports -1 for
    // whichever size was not set, so two fonts only match when their size was set in the same way.
    return QStringLiteral("%1 %2pt %3px w%4")
        .arg(font.family())
        .arg(font.pointSizeF())
        .arg(font.pixelSize())
        .arg(font.weight());
}

// Titles in the order the page shows its rows; the template's Foot row comes before its Left and
// Right children.
QStringList titlesOf(const ActivityAssessmentWidgetLegacy& page) {
    QStringList titles;
    for (const ExerciseEvalWidget* row : page.rows()) titles << row->titleLabel->text();
    return titles;
}

class LegacyAssessmentPageTest : public DialogsTest {
protected:
    // The app data folder is moved into scratch space so the template written here is the one the
    // page reads; the old value is kept for TearDown.
    void SetUp() override {
        DialogsTest::SetUp();
        GlobalData* data = GlobalData::instance();
        savedAppData = data->appDataFolder;
        data->appDataFolder = QString::fromStdString((scratch() / "appdata").string()) + "/";
        ASSERT_TRUE(QDir().mkpath(data->appDataFolder));
        // The session's info.session is stored in its folder and the session made active, so the
        // page's own file belongs to this folder.
        sessionFolder = path(QStringLiteral("ann@example.com/Alpha/Morning"));
        store(session, sessionFolder, "info.session");
        data->activeSession = &session;

        // The template has Hip and a Foot with Left and Right children; it is written as
        // default.assessment, which a session without its own file starts from.
        const QStringList grades{"-", "Good", "Poor"};
        const QStringList arches{"-", "High", "Low"};
        AssessmentActivityData plan;
        plan.exercises.push_back(exercise("Hip", grades));
        auto foot = exercise("Foot", arches);
        foot->children.push_back(exercise("Left", arches));
        foot->children.push_back(exercise("Right", arches));
        plan.exercises.push_back(std::move(foot));
        templatePath = data->appDataFolder + "default.assessment";
        plan.set_file_name(toString8(templatePath));
        ASSERT_TRUE(plan.write_file().is_okay());
    }

    void TearDown() override {
        // The page is destroyed before the app data folder is restored.
        page.reset();
        GlobalData::instance()->appDataFolder = savedAppData;
        DialogsTest::TearDown();
    }

    ActivityAssessmentWidgetLegacy& makePage() {
        // The new page is built before the old one is destroyed; tests that need the old page gone
        // first call page.reset() before this.
        page = std::make_unique<ActivityAssessmentWidgetLegacy>();
        return *page;
    }

    QString sessionFile() const { return sessionFolder + "/info.assessment"; }

    // Reads info.assessment from disk every time, so the result shows what a save wrote, not what
    // the page holds.
    std::unique_ptr<AssessmentActivityData> stored() const {
        auto record = std::make_unique<AssessmentActivityData>();
        record->set_file_name(toString8(sessionFile()));
        EXPECT_TRUE(record->read_file().is_okay());
        return record;
    }

    // The client is declared first because the frame and the session are built with pointers to
    // it.
    UserClient client;
    BikeFrame frame{&client};
    Session session{&frame, &client};
    QString sessionFolder;
    QString templatePath;
    QString savedAppData;
    std::unique_ptr<ActivityAssessmentWidgetLegacy> page;
};

TEST_F(LegacyAssessmentPageTest, NewSessionStartsFromTheTemplateAndSavesIntoItsOwnFile) {
    const QByteArray plan = bytesOf(templatePath);
    ActivityAssessmentWidgetLegacy& first = makePage();
    EXPECT_EQ(first.activityTitle, "Assessment Activity");
    // A new session shows the template's four rows, and no combo box has an entry chosen, not even
    // "-".
    EXPECT_EQ(titlesOf(first), (QStringList{"Hip", "Foot", "Left", "Right"}));
    for (const ExerciseEvalWidget* row : first.rows()) EXPECT_EQ(row->evaluationCombo->currentIndex(), -1);

    first.rows()[0]->evaluationCombo->setCurrentIndex(1);
    QTest::keyClicks(first.goalsEdit, "Ride");
    first.saveButton->click();
    // No message box appeared during the save.
    EXPECT_TRUE(boxes.empty());
    ASSERT_TRUE(QFile::exists(sessionFile()));
    // The save writes the session's own file and leaves the template's bytes as they were.
    EXPECT_EQ(bytesOf(templatePath), plan);

    // Reopened, the session shows its own file.
    page.reset();
    ActivityAssessmentWidgetLegacy& second = makePage();
    EXPECT_EQ(titlesOf(second), (QStringList{"Hip", "Foot", "Left", "Right"}));
    EXPECT_EQ(second.rows()[0]->evaluationCombo->currentText(), "Good");
    EXPECT_EQ(second.goalsEdit->toPlainText(), "Ride");
    EXPECT_FALSE(second.isDirty());
}

TEST_F(LegacyAssessmentPageTest, EveryControlIsNamedAndEveryLabelReadsWholeOnALaptop) {
    // The page's share of a 1366 x 768 screen below the session tabs.
    const QSize screen = DisplayProfile::instance()->screenSize();
    // The profile screen size is set to 1366 x 768 for this test and set back to the earlier size
    // at the end.
    DisplayProfile::instance()->setScreenSize(1366, 768);
    ActivityAssessmentWidgetLegacy& shown = makePage();
    // 620 pixels is the height left to the page below the session tabs.
    shown.resize(1366, 620);
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    for (const std::string& fault : test::namingFaults(shown)) ADD_FAILURE() << fault;
    for (const std::string& cut : test::cutLabels(shown)) ADD_FAILURE() << cut;
    DisplayProfile::instance()->setScreenSize(screen.width(), screen.height());
}

// Tab goes from the rows through the notes, goals and injuries without typing
// into any of them, so walking the page changes nothing.
TEST_F(LegacyAssessmentPageTest, TabLeavesEveryTextBoxAndChangesNothing) {
    ActivityAssessmentWidgetLegacy& p = makePage();
    p.resize(1280, 620);
    p.show();
    p.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    // The walk starts at the first row's combo box and follows Tab through the page.
    const std::vector<QWidget*> walk = test::tabWalk(p, *p.rows()[0]->evaluationCombo);
    for (QTextEdit* text : {p.notesEdit, p.goalsEdit, p.injuriesEdit}) {
        EXPECT_NE(std::find(walk.begin(), walk.end(), text), walk.end()) << text->accessibleName().toStdString();
        EXPECT_EQ(text->toPlainText(), QString()) << text->accessibleName().toStdString();
    }
    EXPECT_FALSE(p.isDirty());
    // Save is disabled while nothing has changed, so the walk ends at the injuries box.
    EXPECT_EQ(walk.back(), p.injuriesEdit) << "Save is the one stop after it, and shut while nothing changed";
}

TEST_F(LegacyAssessmentPageTest, SaveIsEnabledByAChangeAndDisabledBySaving) {
    ActivityAssessmentWidgetLegacy& p = makePage();
    EXPECT_FALSE(p.saveButton->isEnabled());
    EXPECT_EQ(p.saveButton->text(), "Save");
    EXPECT_FALSE(p.isDirty());

    QTest::keyClicks(p.goalsEdit, "x");
    EXPECT_TRUE(p.saveButton->isEnabled());
    EXPECT_TRUE(p.isDirty());
    p.saveButton->click();
    // A successful save disables the button and changes its text to Saved.
    EXPECT_FALSE(p.saveButton->isEnabled());
    EXPECT_EQ(p.saveButton->text(), "Saved");
    EXPECT_FALSE(p.isDirty());

    // A row's notes are a change too.
    QTest::keyClicks(p.rows()[2]->notesEdit, "y");
    EXPECT_TRUE(p.saveButton->isEnabled());
    EXPECT_EQ(p.saveButton->text(), "Save");
    EXPECT_TRUE(p.isDirty());
}

TEST_F(LegacyAssessmentPageTest, ChildrenFollowTheirParentAndSaveInsideIt) {
    ActivityAssessmentWidgetLegacy& p = makePage();
    ASSERT_EQ(p.rows().size(), 4);
    // Every title reads in one size; a child stands indented under its parent.
    const QString size = looks(DisplayProfile::instance()->displayFont(2));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(looks(p.rows()[i]->titleLabel->font()), size) << i;
        // Only rows 2 and 3, the children, are indented further than the first row.
        EXPECT_EQ(p.rows()[i]->titleLabel->indent() > p.rows()[0]->titleLabel->indent(), i >= 2) << i;
    }

    // Index 2 of the arch options is "Low".
    p.rows()[3]->evaluationCombo->setCurrentIndex(2);
    p.rows()[3]->notesEdit->setText("flat");
    p.saveButton->click();
    const auto record = stored();
    ASSERT_EQ(record->exercises.size(), 2u);
    // The children are saved nested inside Foot's record, and Foot's own evaluation stays empty
    // because none was picked.
    const AssessmentExerciseData& foot = *record->exercises[1];
    EXPECT_TRUE(foot.currentAssessment.isEmpty());
    ASSERT_EQ(foot.children.size(), 2u);
    EXPECT_TRUE(foot.children[0]->currentAssessment.isEmpty());
    EXPECT_EQ(foot.children[1]->currentAssessment, "Low");
    EXPECT_EQ(foot.children[1]->notes, "flat");
}

TEST_F(LegacyAssessmentPageTest, EvaluationNotAmongTheOptionsIsKeptUntilOneIsPicked) {
    // The session's own file holds an evaluation that is not one of the options, plus an exercise
    // with no options at all.
    AssessmentActivityData own;
    own.exercises.push_back(exercise("Hip", {"-", "Good", "Poor"}, "Tight"));
    own.exercises.push_back(exercise("Posture", {}, "Upright"));
    own.exercises.back()->notes = "stooped";
    own.set_file_name(toString8(sessionFile()));
    ASSERT_TRUE(own.write_file().is_okay());

    ActivityAssessmentWidgetLegacy& p = makePage();
    ASSERT_EQ(p.rows().size(), 2);
    // "Tight" matches no entry, so the combo box shows none, and the row without options hides its
    // combo box.
    EXPECT_EQ(p.rows()[0]->evaluationCombo->currentIndex(), -1);
    EXPECT_FALSE(p.rows()[1]->evaluationCombo->isVisibleTo(&p));
    QTest::keyClicks(p.notesEdit, "n");
    p.saveButton->click();
    auto record = stored();
    // A save made while the row is untouched keeps the stored "Tight", and the option-less row
    // keeps its evaluation and notes.
    EXPECT_EQ(record->exercises[0]->currentAssessment, "Tight");
    EXPECT_EQ(record->exercises[1]->currentAssessment, "Upright");
    EXPECT_EQ(record->exercises[1]->notes, "stooped");
    EXPECT_EQ(record->notesMain, "n");

    p.rows()[0]->evaluationCombo->setCurrentIndex(2);
    p.saveButton->click();
    // Once an entry is picked, index 2 ("Poor") replaces the kept evaluation.
    EXPECT_EQ(stored()->exercises[0]->currentAssessment, "Poor");
}

TEST_F(LegacyAssessmentPageTest, FailedWriteIsNamedAndKeepsThePageDirtyAndTheOldFileWhole) {
    ActivityAssessmentWidgetLegacy& p = makePage();
    QTest::keyClicks(p.goalsEdit, "a");
    // The first save creates the file, so a later failed write has existing bytes to leave intact.
    p.saveButton->click();
    const QByteArray before = bytesOf(sessionFile());
    ASSERT_NE(before, "<missing>");

    QTest::keyClicks(p.goalsEdit, "b");
    {
        // Writes fail only while `full` is in scope, and report "File too large".
        FileWritesFail full;
        p.saveButton->click();
    }
    EXPECT_EQ(boxTitles(), QStringList{"File Write Error"});
    // A single message box names the session file and the reason.
    EXPECT_EQ(boxes.at(0).text, fileWriteErrorText(sessionFile(), "File too large"));
    EXPECT_TRUE(p.isDirty());
    EXPECT_TRUE(p.saveButton->isEnabled());
    EXPECT_EQ(p.saveButton->text(), "Save");
    // After the failure the old bytes are still on disk, the page is still dirty and Save is
    // enabled again.
    EXPECT_EQ(bytesOf(sessionFile()), before);
    EXPECT_FALSE(p.saveNotice->isHidden());
    EXPECT_TRUE(p.saveNotice->text().startsWith("info.assessment could not be saved"));
    EXPECT_TRUE(p.saveNotice->text().contains("Reason: File too large"));

    // The next try writes what the page shows, and the notice goes.
    p.saveButton->click();
    EXPECT_EQ(stored()->goals, "ab");
    EXPECT_TRUE(p.saveNotice->isHidden());
}

TEST_F(LegacyAssessmentPageTest, ADamagedSessionFileIsNamedShownUnchangeableAndNeverWritten) {
    AssessmentActivityData own;
    own.exercises.push_back(exercise("Hip", {"-", "Good"}, "Good"));
    own.goals = QStringLiteral("Ride");
    own.set_file_name(toString8(sessionFile()));
    ASSERT_TRUE(own.write_file().is_okay());
    // Each damaged form of a valid file is written in turn and opened in a fresh page.
    for (const DamagedForm& form : damagedForms(bytesOf(sessionFile()))) {
        SCOPED_TRACE(form.name);
        ASSERT_TRUE(putBytes(sessionFile(), form.bytes));
        ActivityAssessmentWidgetLegacy& shown = makePage();
        const auto* notice = shown.findChild<DamagedFileNotice*>();
        ASSERT_NE(notice, nullptr);
        EXPECT_FALSE(notice->isHidden());
        EXPECT_TRUE(notice->text().startsWith(
            QStringLiteral("info.assessment is damaged and was kept as it is; it is not changed here.")));
        EXPECT_TRUE(notice->toolTip().contains(sessionFile()));
        // The damaged file makes the goals box read-only and disables every row.
        EXPECT_TRUE(shown.goalsEdit->isReadOnly());
        for (const ExerciseEvalWidget* row : shown.rows()) EXPECT_FALSE(row->isEnabled());

        // Text set from code does not enable Save, and calling slotSaveClicked directly, which
        // skips the disabled button, leaves the page not dirty.
        shown.goalsEdit->setPlainText(QStringLiteral("changed"));
        EXPECT_FALSE(shown.saveButton->isEnabled());
        shown.slotSaveClicked();
        EXPECT_FALSE(shown.isDirty());
        // The page is destroyed before the check, so any write it would make at the end has
        // already happened.
        page.reset();
        EXPECT_EQ(bytesOf(sessionFile()), form.bytes);
    }
}

TEST_F(LegacyAssessmentPageTest, ADamagedTemplateIsNamedAndTheSessionStartsEmptyInItsOwnFile) {
    // The last damaged form of the template is written over it.
    const QByteArray damaged = damagedForms(bytesOf(templatePath)).back().bytes;
    ASSERT_TRUE(putBytes(templatePath, damaged));
    ActivityAssessmentWidgetLegacy& shown = makePage();
    const auto* notice = shown.findChild<DamagedFileNotice*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->text().startsWith(QStringLiteral("default.assessment is damaged")));
    // A damaged template gives a page with no rows, but saving still writes the session's own file
    // and leaves the template's bytes alone.
    EXPECT_TRUE(shown.rows().isEmpty());

    QTest::keyClicks(shown.goalsEdit, "Ride");
    shown.saveButton->click();
    EXPECT_EQ(stored()->goals, QStringLiteral("Ride"));
    EXPECT_EQ(bytesOf(templatePath), damaged);
}

// Save shuts itself once saved: the focus goes straight to the control before
// it on the page, without passing the tab bar (a screen reader would be told
// of that one too, and last), and Ctrl+Tab then turns to the session's next tab.
TEST_F(LegacyAssessmentPageTest, AfterSaveTheFocusStaysOnThePage) {
    ActivityPageMakers makers = standInPageMakers();
    makers.assessmentLegacy = [] { return new ActivityAssessmentWidgetLegacy; };
    SessionTabWidget tabs(makers);
    tabs.activeSessionAvailable();
    auto* shown = qobject_cast<ActivityAssessmentWidgetLegacy*>(tabs.widget(0));
    ASSERT_NE(shown, nullptr);
    tabs.resize(1280, 720);
    tabs.show();
    tabs.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tabs));
    QTest::keyClicks(shown->goalsEdit, "Ride");
    // The focus is put on Save directly, the way Tab would reach it.
    shown->saveButton->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), shown->saveButton);

    {
        // FocusTakers records each widget that takes the focus while it exists.
        FocusTakers took;
        QTest::keyClick(shown->saveButton, Qt::Key_Space);
        ASSERT_EQ(shown->saveButton->text(), "Saved");
        // Saving disables the button, and the focus moves to the injuries box, the control before
        // Save.
        EXPECT_EQ(QApplication::focusWidget(), shown->injuriesEdit);
        ASSERT_FALSE(took.takers().empty());
        EXPECT_EQ(took.takers().back(), shown->injuriesEdit) << took.told().toStdString();
        EXPECT_FALSE(took.tabBarTookIt()) << took.told().toStdString();
    }
    // Ctrl+Tab from the page's own widget goes to the session's next tab, index 1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs.currentIndex(), 1);
}

}  // namespace
}  // namespace quarn::test
