// The current-format assessment tab of a stored session: paging through the
// pages, what reaches "pelk.assessment" and when, reading odd files, a failing
// folder, and every page whole on a small screen.

#include "assessment/pages/activity_assessment_widget_pelk.h"
#include "assessment/pages/aspect_ratio_pixmap_widget.h"
#include "assessment/pages/assessment_widget_pelk.h"
#include "foundation/serializable.h"
#include "resources/resources.h"
#include "shell/activity_page_makers.h"
#include "shell/session_tab_widget.h"
#include "tests/assessment/full_assessment.h"
#include "shell/damaged_file_notice.h"
#include "shell/save_failed_notice.h"
#include "tests/shell/dialogs_fixture.h"
#include "tests/support/damaged_files.h"
#include "tests/support/screen_reader_names.h"
#include "tests/support/whole_text.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace quarn::test {
namespace {

// Gives the marker "<missing>" when the file cannot be opened, so a missing file never compares
// equal to an empty one.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every page element with its text fields, which a file holds even when empty,
// in the order of the file.
const std::vector<std::pair<const char*, QStringList>> fileFields = {
    {"injuryHistory",
     {"neck", "shoulders", "midBack", "lowBack", "LLD", "hips", "knees", "ankles", "feet", "orthotics", "hands", "misc"}},
    {"experience", {"cyclingBackground", "cyclingDiscomfort", "goals", "occupation", "otherActivities", "notes"}},
    {"ischialTuberosity", {"ischialTuberosity"}},
    {"kneelingForefoot", {"notes"}},
    {"footStructure", {"notes"}},
    {"hipFlexion", {"leftMeasurement", "rightMeasurement", "notes"}},
    {"kneePosition", {"notes"}},
    {"levelPelvis", {"notes"}},
    {"spineCurvature", {"notes"}},
    {"scapularPosition", {"notes"}},
    {"spinalFlexibility", {"notes"}},
    {"cervicalSpine", {"notes"}},
    {"shoulderFlexion", {"notes"}},
    {"footRotation", {"notes"}},
    {"straightLegRaise", {"leftMeasurement", "rightMeasurement", "notes"}},
    {"ankleFlexion", {"notes"}},
    {"lld", {"notes"}},
    {"tibialTuberosity", {"notes"}},
    {"thomasTestQuadHip", {"notes"}},
    {"thomasTestIT", {"notes"}},
    {"oneThirdKneeBend", {"notes"}},
    {"coreStrength", {"notes"}},
    {"qAngle", {"notes"}},
};

class PelkActivityTest : public DialogsTest {
protected:
    // Resources are set up once for the whole suite, before any page loads its pictures.
    static void SetUpTestSuite() { initResources(); }

    // The session is stored in its folder and made active, so the tab reads and writes
    // pelk.assessment there.
    void SetUp() override {
        DialogsTest::SetUp();
        sessionFolder = path(QStringLiteral("ann@example.com/Alpha/Morning"));
        store(session, sessionFolder, "info.session");
        GlobalData::instance()->activeSession = &session;
    }

    void TearDown() override {
        // The activity is destroyed first, so a change still waiting is saved while the session
        // folder exists; the read error hook is then cleared, because it may capture a test's
        // local vector.
        activity.reset();
        KZ::set_read_error_hook({});
        DialogsTest::TearDown();
    }

    // The time seen through this override is `clockMs`, which the tests move forward by hand to
    // step over saveIntervalMs.
    std::int64_t monotonicMs() override { return clockMs; }

    ActivityAssessmentWidgetPelk& makeActivity() {
        activity = std::make_unique<ActivityAssessmentWidgetPelk>();
        // 1366 x 768 is the small screen every page must fit.
        activity->resize(1366, 768);
        activity->show();
        return *activity;
    }

    // Finds a page by its description key; if there is none, it records a test failure and returns
    // null.
    AssessmentWidgetPelk* pageKeyed(const QString& key) const {
        for (AssessmentWidgetPelk* page : activity->pages())
            if (page->description().key == key) return page;
        ADD_FAILURE() << "no page " << key.toStdString();
        return nullptr;
    }

    // Returns null when the page is missing, so callers can assert before typing.
    QLineEdit* field(const QString& page, const QString& key) const {
        AssessmentWidgetPelk* shown = pageKeyed(page);
        return shown ? shown->textField(shown->description().valueIndex(key)) : nullptr;
    }

    QString file() const { return sessionFolder + "/pelk.assessment"; }

    // Writes raw bytes under any name, so files with odd names or damaged content can be put in
    // the folder.
    void writeFile(const QString& name, const QByteArray& bytes) const {
        QFile out(sessionFolder + "/" + name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    UserClient client;
    BikeFrame frame{&client};
    Session session{&frame, &client};
    QString sessionFolder;
    // The clock starts at 1000 ms.
    std::int64_t clockMs = 1000;
    std::unique_ptr<ActivityAssessmentWidgetPelk> activity;
};

TEST_F(PelkActivityTest, ANewSessionStartsOnTheFirstPageAndItsFirstKeyWritesTheWholeFile) {
    ActivityAssessmentWidgetPelk& shown = makeActivity();
    EXPECT_EQ(shown.activityTitle, "Assessment Activity");
    EXPECT_EQ(shown.titleComboBox->currentText(), "Injury History");
    EXPECT_EQ(shown.currentPage()->title(), "Injury History");
    EXPECT_FALSE(shown.prevButton->isEnabled());
    EXPECT_TRUE(shown.nextButton->isEnabled());
    // A new session has no file until something changes.
    EXPECT_FALSE(QFileInfo::exists(file()));

    QLineEdit* neck = field("injuryHistory", "neck");
    ASSERT_NE(neck, nullptr);
    EXPECT_EQ(neck->accessibleName(), "Neck");
    QTest::keyClicks(neck, "a");

    // The expected file has four header lines, then each page element with all its text fields
    // (empty ones too) between its opening and closing lines.
    QStringList lines = {"<Assessment>", "\t<MajorVersion>7</MajorVersion>", "\t<MinorVersion>0</MinorVersion>",
                         "\t<AssessmentType>1</AssessmentType>"};
    for (const auto& [page, fields] : fileFields) {
        lines << QStringLiteral("\t<%1>").arg(page);
        for (const QString& key : fields)
            lines << QStringLiteral("\t\t<%1>%2</%1>").arg(key, key == "neck" ? "a" : "");
        lines << QStringLiteral("\t</%1>").arg(page);
    }
    lines << "</Assessment>";
    // 4 header lines, 23 pages times 2 lines, 43 fields and the closing tag give 94 lines.
    ASSERT_EQ(lines.size(), 94);
    // Lines end in CR LF, including the last one, and the first key's "a" is the only text.
    EXPECT_EQ(bytesOf(file()).toStdString(), (lines.join("\r\n") + "\r\n").toUtf8().toStdString());
    // The tab is not dirty after the save the first key caused.
    EXPECT_FALSE(shown.isDirty());
}

TEST_F(PelkActivityTest, NextAndPrevSaveButChoosingATitleOnlyShowsThePage) {
    ActivityAssessmentWidgetPelk& shown = makeActivity();
    const int last = shown.titleComboBox->count() - 1;
    // Picking a title only switches pages; with neither Next nor Prev pressed, no file appears.
    shown.titleComboBox->setCurrentIndex(shown.titleComboBox->findText("Level Pelvis"));
    EXPECT_EQ(shown.currentPage()->title(), "Level Pelvis");
    EXPECT_TRUE(shown.prevButton->isEnabled());
    EXPECT_TRUE(shown.nextButton->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(file())) << "choosing a title saves nothing";

    // From the second-to-last page, Next goes to the last page (Q-Angle), disables itself and
    // writes the file.
    shown.titleComboBox->setCurrentIndex(last - 1);
    QTest::mouseClick(shown.nextButton, Qt::LeftButton);
    EXPECT_EQ(shown.currentPage()->title(), "Q-Angle");
    EXPECT_EQ(shown.titleComboBox->currentText(), "Q-Angle");
    EXPECT_FALSE(shown.nextButton->isEnabled());
    EXPECT_TRUE(shown.prevButton->isEnabled());
    EXPECT_TRUE(QFileInfo::exists(file())) << "Next saves";

    // From index 1, Prev returns to the first page and disables itself.
    shown.titleComboBox->setCurrentIndex(1);
    QTest::mouseClick(shown.prevButton, Qt::LeftButton);
    EXPECT_EQ(shown.currentPage()->title(), "Injury History");
    EXPECT_FALSE(shown.prevButton->isEnabled());
    EXPECT_TRUE(shown.nextButton->isEnabled());
}

TEST_F(PelkActivityTest, KeyStrokesInABurstAreSavedOncePerIntervalAndTheLastAlways) {
    makeActivity();
    QLineEdit* notes = field("qAngle", "notes");
    ASSERT_NE(notes, nullptr);
    // Reads the file fresh each time and returns the Q-Angle notes, code 81134.
    const auto stored = [&] {
        PelkAssessmentRecord record;
        record.set_file_name(toString8(file()));
        record.read_file();
        return record.textOfParam(81134).toStdString();
    };
    QTest::keyClick(notes, 'a');
    // The first key after a quiet spell is saved at once.
    EXPECT_EQ(stored(), "a") << "the first change after a quiet spell is saved at once";
    clockMs += 50;
    QTest::keyClick(notes, 'b');
    clockMs += 50;
    QTest::keyClick(notes, 'c');
    QCoreApplication::processEvents();
    // "b" and "c" arrive 50 ms apart, which is within the interval, so they wait; processEvents
    // does not write them.
    EXPECT_EQ(stored(), "a") << "no second save within the interval";
    clockMs += ActivityAssessmentWidgetPelk::saveIntervalMs;
    // Once the clock has moved a full interval on, the waiting save runs; qWaitFor keeps events
    // flowing until it does.
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored() == "abc"; }, 5000)) << stored();

    // A change waiting for its turn is saved when the page is hidden, or destroyed.
    clockMs += 10;
    QTest::keyClick(notes, 'd');
    EXPECT_EQ(stored(), "abc");
    // A change still waiting is written when the tab is hidden, and also when it is destroyed.
    activity->hide();
    EXPECT_EQ(stored(), "abcd");
    clockMs += 10;
    QTest::keyClick(notes, 'e');
    activity.reset();
    EXPECT_EQ(stored(), "abcde");
}

TEST_F(PelkActivityTest, AFullAssessmentAnswersEveryCodeAsTheFileDoesAndIsRewrittenUnchanged) {
    PelkAssessmentRecord full = fullAssessment();
    store(full, sessionFolder, "pelk.assessment");
    const QByteArray written = bytesOf(file());
    ActivityAssessmentWidgetPelk& shown = makeActivity();
    // Every code from 80990 to 81400, and the extreme int values, must answer the same text in the
    // tab as in the record that was stored.
    for (int code = 80990; code <= 81400; ++code)
        EXPECT_EQ(shown.textOfParam(code, 1, 1).toStdString(), full.textOfParam(code).toStdString()) << code;
    for (int code : {80000, 2147483647, -2147483647 - 1})
        EXPECT_EQ(shown.textOfParam(code, 1, 1).toStdString(), full.textOfParam(code).toStdString()) << code;
    // Saving straight after reading gives the exact stored bytes again.
    shown.slotSaveClicked();
    EXPECT_EQ(bytesOf(file()).toStdString(), written.toStdString());
}

TEST_F(PelkActivityTest, OddFilesAreReadWholeAndRewrittenInPlaceInTheirOwnForm) {
    std::vector<KZ::read_error_report> reports;
    KZ::set_read_error_hook([&](const KZ::read_error_report& report) { reports.push_back(report); });
    // The file name differs in case, the major version is 6, and an unknown <older> element wraps
    // the kneePosition page.
    writeFile("PELK.Assessment",
              "<Assessment>\r\n<MajorVersion>6</MajorVersion>\r\n"
              "<qAngle>\r\n<eval>Mild</eval>\r\n</qAngle>\r\n"
              "<older>\r\n<kneePosition>\r\n<eval>Neutral</eval>\r\n<notes>inside</notes>\r\n</kneePosition>\r\n</older>\r\n"
              "<injuryHistory>\r\n<neck>stiff</neck>\r\n</injuryHistory>\r\n"
              "<hipFlexion>\r\n<leftMeasurement>120</leftMeasurement>\r\n</hipFlexion>\r\n</Assessment>\r\n");
    ActivityAssessmentWidgetPelk& shown = makeActivity();
    const std::vector<std::pair<int, std::string>> codes = {
        {81133, "Mild"}, {81101, "Neutral"}, {81102, "inside"}, {81000, "stiff"}, {81110, "120"}, {81108, "Full ROM"}};
    for (const auto& [code, text] : codes) EXPECT_EQ(shown.textOfParam(code).toStdString(), text) << code;
    // Exactly one read error is reported, for the unknown tag.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first_code, KZ::Error_UnknownTag);
    EXPECT_EQ(reports[0].first_name, "Error_UnknownTag");

    // Reading the file a second time gives the same answers.
    shown.read_file();
    for (const auto& [code, text] : codes) EXPECT_EQ(shown.textOfParam(code).toStdString(), text) << "again " << code;

    shown.slotSaveClicked();
    // The save goes into the existing PELK.Assessment instead of creating a lowercase
    // pelk.assessment beside it.
    EXPECT_EQ(QDir(sessionFolder).entryList({"*.assessment"}, QDir::Files, QDir::Name), QStringList{"PELK.Assessment"})
        << "no twin beside the copy";
    PelkAssessmentRecord canonical;
    canonical.set_file_name(toString8(sessionFolder + "/PELK.Assessment"));
    ASSERT_TRUE(canonical.read_file().is_okay());
    EXPECT_EQ(canonical.textOfParam(81102), "inside");
    canonical.set_file_name(toString8(sessionFolder + "/canonical"));
    ASSERT_TRUE(canonical.write_file().is_okay());
    // Its bytes match what a record read from it writes, so the odd file is rewritten in the
    // standard form.
    EXPECT_EQ(bytesOf(sessionFolder + "/PELK.Assessment").toStdString(), bytesOf(sessionFolder + "/canonical").toStdString());
}

TEST_F(PelkActivityTest, AFailedSaveIsNamedOnThePageAndListedAsUnsavedUntilASaveSucceeds) {
    PelkAssessmentRecord empty;
    store(empty, sessionFolder, "pelk.assessment");  // the session's tabs then take the current format
    ActivityPageMakers makers = standInPageMakers();
    makers.assessmentCurrent = [] { return new ActivityAssessmentWidgetPelk; };
    SessionTabWidget tabs(makers);
    tabs.activeSessionAvailable();
    auto* shown = qobject_cast<ActivityAssessmentWidgetPelk*>(tabs.widget(0));
    ASSERT_NE(shown, nullptr);
    QLineEdit* neck = shown->pages().front()->textField(0);
    const QByteArray before = bytesOf(file());
    EXPECT_TRUE(shown->saveNotice->isHidden());
    QStringList unsaved;
    {
        // While `full` exists, each write fails with "File too large".
        FileWritesFail full;
        QTest::keyClick(neck, 'a');
    }
    // The failed save leaves the old bytes and the typed text, and the tab reports its activity as
    // unsaved.
    EXPECT_TRUE(tabs.unsavedActivities(unsaved));
    EXPECT_EQ(unsaved, QStringList{"Assessment Activity"});
    EXPECT_EQ(bytesOf(file()), before);
    EXPECT_EQ(neck->text(), "a");
    EXPECT_FALSE(shown->saveNotice->isHidden());
    EXPECT_TRUE(shown->saveNotice->text().startsWith("pelk.assessment could not be saved"));
    EXPECT_TRUE(shown->saveNotice->text().contains("Reason: File too large"));
    EXPECT_TRUE(shown->saveNotice->toolTip().contains(file()));

    // A full interval on, the next key is saved at once; the write succeeds and clears both the
    // unsaved state and the notice.
    clockMs += ActivityAssessmentWidgetPelk::saveIntervalMs;
    QTest::keyClick(neck, 'b');
    unsaved.clear();
    EXPECT_FALSE(tabs.unsavedActivities(unsaved));
    EXPECT_TRUE(unsaved.isEmpty());
    EXPECT_TRUE(bytesOf(file()).contains("<neck>ab</neck>"));
    EXPECT_TRUE(shown->saveNotice->isHidden());
}

TEST_F(PelkActivityTest, ADamagedFileIsNamedShownUnchangeableAndNeverWritten) {
    PelkAssessmentRecord full = fullAssessment();
    store(full, sessionFolder, "pelk.assessment");
    // Each damaged form of a complete file is written in turn and opened in a fresh tab.
    for (const DamagedForm& form : damagedForms(bytesOf(file()))) {
        SCOPED_TRACE(form.name);
        writeFile("pelk.assessment", form.bytes);
        ActivityAssessmentWidgetPelk& shown = makeActivity();
        EXPECT_FALSE(shown.damagedNotice->isHidden());
        EXPECT_TRUE(shown.damagedNotice->text().startsWith(
            QStringLiteral("pelk.assessment is damaged and was kept as it is; it is not changed here.")));
        EXPECT_TRUE(shown.damagedNotice->toolTip().contains(file()));
        EXPECT_TRUE(shown.damagedNotice->text().contains(QStringLiteral("\nReason: ")))
            << "the reason stands on the page";
        // A damaged file disables the page.
        EXPECT_FALSE(shown.currentPage()->isEnabled());

        QTest::mouseClick(shown.nextButton, Qt::LeftButton);
        // The clock moves a full interval between page turns, so each turn could save at once;
        // paging still works.
        clockMs += ActivityAssessmentWidgetPelk::saveIntervalMs;
        QTest::mouseClick(shown.nextButton, Qt::LeftButton);
        clockMs += ActivityAssessmentWidgetPelk::saveIntervalMs;
        QTest::mouseClick(shown.prevButton, Qt::LeftButton);
        EXPECT_EQ(shown.currentPage()->title(), shown.pages()[1]->title()) << "paging still shows the pages";
        // The save, the hide and the destruction below are each a chance to write, and none of
        // them changes the file's bytes.
        shown.slotSaveClicked();
        activity->hide();
        activity.reset();
        EXPECT_EQ(bytesOf(file()), form.bytes);
    }
}

TEST_F(PelkActivityTest, EveryPageShowsWholeWithItsPicturesOnASmallScreen) {
    ActivityAssessmentWidgetPelk& shown = makeActivity();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    // The tab's own rectangle is the area everything must fit inside.
    const QRect visible = shown.rect();
    for (int i = 0; i < shown.titleComboBox->count(); ++i) {
        shown.titleComboBox->setCurrentIndex(i);
        // processEvents lets the newly chosen page lay itself out before it is measured.
        QApplication::processEvents();
        AssessmentWidgetPelk* page = shown.currentPage();
        const QRect pageArea(page->mapTo(&shown, QPoint(0, 0)), page->size());
        EXPECT_TRUE(visible.contains(pageArea)) << page->title().toStdString();
        for (QWidget* control : page->findChildren<QWidget*>()) {
            // Only buttons and line edits are checked, and each must be visible, not empty, and
            // inside the page's area.
            if (!qobject_cast<QAbstractButton*>(control) && !qobject_cast<QLineEdit*>(control)) continue;
            const QRect area(control->mapTo(&shown, QPoint(0, 0)), control->size());
            EXPECT_TRUE(control->isVisible() && pageArea.contains(area) && !area.isEmpty())
                << page->title().toStdString() << ": " << control->accessibleName().toStdString();
        }
        // Each picture must have a pixmap loaded.
        for (AspectRatioPixmapWidget* picture : page->findChildren<AspectRatioPixmapWidget*>())
            EXPECT_FALSE(picture->pixmapSize().isEmpty())
                << page->title().toStdString() << ": " << picture->accessibleName().toStdString();
        for (const std::string& cut : cutLabels(*page)) ADD_FAILURE() << page->title().toStdString() << ": " << cut;
        for (const std::string& row : unevenButtonRows(*page))
            ADD_FAILURE() << page->title().toStdString() << ": " << row;
        // A unit stands right beside the field it belongs to.
        for (const QLabel* unit : page->findChildren<QLabel*>()) {
            if (unit->text().compare("degrees", Qt::CaseInsensitive) != 0) continue;
            const QRect unitArea(unit->mapTo(page, QPoint(0, 0)), unit->size());
            // The gap starts at the page width, so a "degrees" label with no field to its left
            // fails the 30 px check.
            int gap = page->width();
            for (const QLineEdit* field : page->findChildren<QLineEdit*>()) {
                const QRect fieldArea(field->mapTo(page, QPoint(0, 0)), field->size());
                // Only fields that end left of the unit and whose vertical center lies within the
                // unit's height count as beside it.
                if (fieldArea.right() < unitArea.left() && fieldArea.center().y() >= unitArea.top() &&
                    fieldArea.center().y() <= unitArea.bottom())
                    gap = std::min(gap, unitArea.left() - fieldArea.right());
            }
            EXPECT_LE(gap, 30) << page->title().toStdString();
        }
        // The options of one choice are one size.
        for (int v = 0; v < static_cast<int>(page->description().values.size()); ++v) {
            // Values that are not choices have no button group and are skipped.
            const QButtonGroup* group = page->optionGroup(v);
            if (!group) continue;
            // Each option must be within 2 px of the width of its group's first option.
            for (const QAbstractButton* option : group->buttons())
                EXPECT_NEAR(option->width(), group->buttons().front()->width(), 2)
                    << page->title().toStdString() << ": " << option->accessibleName().toStdString();
        }
    }
    for (const std::string& fault : namingFaults(shown)) ADD_FAILURE() << fault;
    // The paging controls and the title box must also lie inside the tab.
    for (QWidget* control : {static_cast<QWidget*>(shown.prevButton), static_cast<QWidget*>(shown.nextButton),
                             static_cast<QWidget*>(shown.helpButton), static_cast<QWidget*>(shown.titleComboBox)})
        EXPECT_TRUE(visible.contains(QRect(control->mapTo(&shown, QPoint(0, 0)), control->size())));
}

}  // namespace
}  // namespace quarn::test
