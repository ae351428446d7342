#include "assessment/assessment_activity_data.h"
#include "core/app/display_profile.h"
#include "core/records/activity_kro_data.h"
#include "reports/pages/activity_report_widget.h"
#include "reports/pages/create_bilateral_report_dialog.h"
#include "reports/pages/create_snapshot_report_dialog.h"
#include "reports/pages/summary_button.h"
#include "reports/pages/summary_selection_window.h"
#include "shell/damaged_file_notice.h"
#include "shell/save_failed_notice.h"
#include "tests/support/damaged_files.h"
#include "platform/gui/file_dialog.h"
#include "shell/activity_page_makers.h"
#include "shell/save_dialog.h"
#include "shell/session_tab_widget.h"
#include "tests/motion/synthetic_ride.h"
#include "tests/reports/pages/report_pages_fixture.h"
#include "tests/shell/login_fixture.h"
#include "tests/shell/selection_columns.h"
#include "tests/support/log_capture.h"
#include "tests/support/outside_programs.h"
#include "tests/support/screen_reader_names.h"
#include "tests/support/tab_walk.h"
#include "tests/support/whole_text.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace quarn {
namespace {

// Stands in for the desktop's file browser.
class OpenedUrls : public QObject {
    Q_OBJECT

public slots:
    // QDesktopServices calls this slot by name with each URL it is asked to open, and the test
    // reads the list afterwards.
    void open(const QUrl& url) { urls.append(url); }

public:
    QList<QUrl> urls;
};

// The report page in the session's tabs, as the fitter reaches it.
class ActivityReportWidgetTest : public test::ReportPagesTest {
protected:
    // Every message box is recorded in asked and answered with the fixture's answer, which each
    // test sets before the click that raises the box.
    void SetUp() override {
        ReportPagesTest::SetUp();
        platform::setMessageBoxAnswerer([this](const platform::MessageBoxRequest& box) {
            asked.push_back(box);
            return int(answer);
        });
        fitter.predefinedTextA = QStringLiteral("Text A");
        // The second text spans two lines, so loading it also checks that its line break is stored
        // as it is.
        fitter.predefinedTextB = QStringLiteral("Text B\nsecond line");
    }

    // Builds the session's tabs with the real report page and enters its tab.
    void openTabs(const QSize& size = QSize(1366, 768)) {
        // The other tabs come from standInPageMakers; only the report tab gets the real page.
        ActivityPageMakers makers = standInPageMakers();
        makers.report = [] { return new ActivityReportWidget; };
        tabs = std::make_unique<SessionTabWidget>(makers);
        tabs->activeSessionAvailable();
        // What the main window answers for the tabs it shows.
        QObject::connect(GlobalData::instance(), &GlobalData::sigUnsavedActivities, tabs.get(),
                         [this](QStringList& titles) { tabs->unsavedActivities(titles); });
        tabs->resize(size);
        tabs->show();
        // Entering happens last, after the tabs are sized and shown, so the page reads the session
        // as a fitter would find it.
        enterReportTab();
    }

    // Index 4 is the report page and index 1 another page; leaving and entering makes the page
    // read the session and its folder again, which several tests use to see what survives.
    void enterReportTab() { tabs->setCurrentIndex(reportTab); }
    void leaveReportTab() { tabs->setCurrentIndex(1); }

    // Returns null when tab 4 is not an ActivityReportWidget.
    ActivityReportWidget* page() const { return qobject_cast<ActivityReportWidget*>(tabs->widget(reportTab)); }
    // The first QTextEdit that findChild meets under the page.
    QTextEdit* summary() const { return page()->findChild<QTextEdit*>(); }

    // An ASSERT in this helper ends only the helper: a missing button records a failure and the
    // calling test carries on.
    void click(const QString& text) const {
        QPushButton* button = test::button(page(), text);
        ASSERT_NE(button, nullptr);
        button->click();
    }

    // The names of the report's parts, top to bottom.
    QStringList parts() const {
        // New rows show only after events run and the layout is activated; only then do their
        // positions order them top to bottom.
        QWidget* area = page()->findChild<QScrollArea*>()->widget();
        QCoreApplication::processEvents();  // new rows show once events run
        area->layout()->activate();
        QList<QCheckBox*> boxes = area->findChildren<QCheckBox*>();
        // stable_sort keeps findChildren's order for boxes at the same height.
        std::stable_sort(boxes.begin(), boxes.end(), [area](QWidget* a, QWidget* b) {
            return a->mapTo(area, QPoint()).y() < b->mapTo(area, QPoint()).y();
        });
        QStringList names;
        for (QCheckBox* box : boxes) names << box->accessibleName();
        return names;
    }

    // Records a failure and returns null when no box has that accessible name.
    QCheckBox* part(const QString& name) const {
        for (QCheckBox* box : page()->findChildren<QCheckBox*>()) {
            if (box->accessibleName() == name) return box;
        }
        ADD_FAILURE() << "no part " << name.toStdString();
        return nullptr;
    }

    // The tabs append the titles of their unsaved activities to the empty list.
    QStringList unsavedTitles() const {
        QStringList titles;
        tabs->unsavedActivities(titles);
        return titles;
    }

    // Saves a kro record of the active frame, with only its title set, into the session folder.
    void storeKro(const QString& title, const char* fileName) {
        ActivityKroData kro(&activeFrame);
        kro.title = title;
        store(kro, sessionFolder, fileName);
    }

    // Writes raw bytes, for files that are not valid records.
    void writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(sessionFolder + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Puts our pdfmerge where the report run looks for it.
    static bool useTheRealMerger() {
        const QString merger = GlobalData::instance()->appDataFolder + QStringLiteral("Scripts/pdfmerge/pdfmerge");
        QDir().mkpath(QFileInfo(merger).absolutePath());
        QFile::remove(merger);
        return QFile::link(QStringLiteral(QUARN_PDFMERGE), merger);
    }

    static constexpr int reportTab = 4;
    // Each message box request, in the order raised; tests clear it before the step they check.
    std::vector<platform::MessageBoxRequest> asked;
    std::unique_ptr<SessionTabWidget> tabs;
};

// Each keystroke stores the whole summary at once: "S", then "Sa".
TEST_F(ActivityReportWidgetTest, TheSummaryIsStoredAtEveryChangeAndShownAgainOnEntering) {
    openTabs();
    summary()->setFocus();
    QTest::keyClicks(summary(), QStringLiteral("S"));
    EXPECT_EQ(storedSummary(), QStringLiteral("S"));
    QTest::keyClicks(summary(), QStringLiteral("a"));
    EXPECT_EQ(storedSummary(), QStringLiteral("Sa"));

    // The notes change in memory while the tab is left; entering shows and stores them, and the
    // session counts as saved with no question asked.
    leaveReportTab();
    active.postSessionNotes = QStringLiteral("Changed meanwhile\n\n  indented");
    enterReportTab();
    EXPECT_EQ(summary()->toPlainText(), active.postSessionNotes);
    EXPECT_EQ(storedSummary(), active.postSessionNotes);
    EXPECT_TRUE(unsavedTitles().isEmpty());
    EXPECT_TRUE(asked.empty());
}

// Tab reads the page from its first part to its last button, through the
// summary without typing into it, so nothing is stored.
TEST_F(ActivityReportWidgetTest, TabLeavesTheSummaryAndChangesNothing) {
    active.postSessionNotes = QStringLiteral("Saddle up 5 mm");
    openTabs();
    tabs->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tabs.get()));
    // firstStop is where focus first lands in the page; the walk follows Tab from there.
    QWidget* first = test::firstStop(*page());
    ASSERT_NE(first, nullptr);
    const std::vector<QWidget*> walk = test::tabWalk(*page(), *first);
    const auto summaryStop = std::find(walk.begin(), walk.end(), summary());
    ASSERT_NE(summaryStop, walk.end());
    // The summary must not be the last stop: Tab moves on instead of being typed into the text.
    EXPECT_NE(summaryStop + 1, walk.end()) << "the focus stayed in the summary";
    // The walk ends on the folder button, the page's last control.
    EXPECT_EQ(walk.back(), test::button(page(), QStringLiteral("Open Session Folder")));
    for (const std::string& fault : test::readingOrderFaults(*page(), walk)) ADD_FAILURE() << fault;
    // After the walk the summary and the session are as they were before it.
    EXPECT_EQ(summary()->toPlainText(), QStringLiteral("Saddle up 5 mm"));
    EXPECT_TRUE(unsavedTitles().isEmpty());
}

TEST_F(ActivityReportWidgetTest, ADamagedSessionFileKeepsTheSummaryReadOnlyAndUnwrittenUntilItReadsWhole) {
    const QString file = toQString(active.file_name());
    const QByteArray whole = test::bytesAt(file);
    // Each damaged form replaces the session file before fresh tabs read it.
    for (const test::DamagedForm& form : test::damagedForms(whole)) {
        SCOPED_TRACE(form.name);
        ASSERT_TRUE(test::putBytes(file, form.bytes));
        openTabs();
        const auto* notice = page()->findChild<DamagedFileNotice*>();
        ASSERT_NE(notice, nullptr);
        EXPECT_FALSE(notice->isHidden());
        // The notice names the file in its text and gives the full path in its tool tip.
        EXPECT_TRUE(notice->text().startsWith(
            QStringLiteral("info.session is damaged and was kept as it is; it is not changed here.")));
        EXPECT_TRUE(notice->toolTip().contains(file));
        EXPECT_TRUE(summary()->isReadOnly());
        // Loading a predefined text is off while the file is damaged.
        EXPECT_FALSE(test::button(page(), QStringLiteral("Load A"))->isEnabled());

        summary()->setFocus();
        QTest::keyClicks(summary(), QStringLiteral("S"));
        // setPlainText changes a read-only QTextEdit too, so this checks that even a change made
        // in code is not written.
        summary()->setPlainText(QStringLiteral("typed"));
        leaveReportTab();
        enterReportTab();
        // The damaged bytes stay exactly as they were, and nothing counts as unsaved.
        EXPECT_EQ(test::bytesAt(file), form.bytes);
        EXPECT_TRUE(unsavedTitles().isEmpty());
        // Dropping the tabs makes the next form be read by a new page.
        tabs.reset();
    }

    // Restored from a backup, the file takes the summary again.
    ASSERT_TRUE(test::putBytes(file, whole));
    openTabs();
    EXPECT_TRUE(page()->findChild<DamagedFileNotice*>()->isHidden());
    summary()->setFocus();
    QTest::keyClicks(summary(), QStringLiteral("S"));
    // Once the file reads whole, the first keystroke is stored again.
    EXPECT_EQ(storedSummary(), QStringLiteral("S"));
}

// A field's text before loading, the message-box answer, and the text expected after.
struct LoadCase {
    const char* name;
    QString before;
    QMessageBox::StandardButton answer;
    QString after;
};

TEST_F(ActivityReportWidgetTest, APredefinedTextGoesInAtOnceOrAsTheFitterChooses) {
    // Text in the field raises one question: Yes overwrites, No appends after a line break, Cancel
    // keeps the old text; an empty field takes the text with no question.
    const LoadCase cases[] = {
        {"empty: no question", QString(), QMessageBox::NoButton, QStringLiteral("Text A")},
        {"overwrite", QStringLiteral("Old"), QMessageBox::Yes, QStringLiteral("Text A")},
        {"append", QStringLiteral("Old"), QMessageBox::No, QStringLiteral("Old\nText A")},
        {"cancel", QStringLiteral("Old"), QMessageBox::Cancel, QStringLiteral("Old")},
    };
    openTabs();
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        summary()->setPlainText(c.before);
        asked.clear();
        answer = c.answer;
        click(QStringLiteral("Load A"));
        EXPECT_EQ(summary()->toPlainText(), c.after);
        EXPECT_EQ(storedSummary(), c.after);
        // No question is asked for an empty field and exactly one otherwise, so asked[0] is only
        // read when a box was raised.
        ASSERT_EQ(asked.size(), c.before.isEmpty() ? 0u : 1u);
        if (asked.empty()) continue;
        EXPECT_EQ(asked[0].icon, QMessageBox::Warning);
        EXPECT_EQ(asked[0].title, QStringLiteral("Loading predefined text"));
        EXPECT_EQ(asked[0].text,
                  QStringLiteral("There is already text in this field, would you like to overwrite, append, or cancel?"));
        using Texts = std::vector<std::pair<QMessageBox::StandardButton, QString>>;
        // The three standard buttons are relabelled Overwrite, Append and Cancel.
        EXPECT_EQ(asked[0].buttonTexts, (Texts{{QMessageBox::Yes, QStringLiteral("Overwrite")},
                                               {QMessageBox::No, QStringLiteral("Append")},
                                               {QMessageBox::Cancel, QStringLiteral("Cancel")}}));
    }

    // An emptied field takes the two-line text B as it is, without a question.
    summary()->clear();
    asked.clear();
    click(QStringLiteral("Load B"));
    EXPECT_EQ(storedSummary(), fitter.predefinedTextB);
    EXPECT_TRUE(asked.empty());
}

// The same overwrite-or-append question as for predefined texts, but the text comes from the
// summary selection window that Load Summary opens.
TEST_F(ActivityReportWidgetTest, AnEarlierSummaryIsPickedAndPutInTheSameWay) {
    const LoadCase cases[] = {
        {"empty: no question", QString(), QMessageBox::NoButton, eveningSummary},
        {"append", QStringLiteral("Old"), QMessageBox::No, QStringLiteral("Old\n") + eveningSummary},
        {"cancel", QStringLiteral("Old"), QMessageBox::Cancel, QStringLiteral("Old")},
    };
    openTabs();
    test::OpenedWindows windows;
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        summary()->setPlainText(c.before);
        asked.clear();
        answer = c.answer;
        // A new script per case, so each case drives its own selection window.
        test::ModalScript modals;
        // Picks "Beta, Road" in column 0 and "Evening" in column 2; column 4 then shows the
        // summary, whose button hands it back to the page.
        modals.then([](QDialog* dialog) {
            auto* window = qobject_cast<SummarySelectionWindow*>(dialog);
            ASSERT_NE(window, nullptr);
            test::choose(*window, 0, QStringLiteral("Beta, Road"));
            test::choose(*window, 2, QStringLiteral("Evening"));
            QWidget* column = test::shownIn(*window, 4);
            ASSERT_NE(column, nullptr);
            column->findChild<SummaryButton*>()->click();
        });
        click(QStringLiteral("Load Summary"));
        EXPECT_TRUE(modals.finished());
        EXPECT_EQ(storedSummary(), c.after);
        EXPECT_EQ(asked.size(), c.before.isEmpty() ? 0u : 1u);
    }
    // One selection window per case, three in all.
    EXPECT_EQ(windows.opened(), 3);
    for (const std::string& fault : windows.faults()) ADD_FAILURE() << fault;
}

TEST_F(ActivityReportWidgetTest, EveryKroRecordIsAnUntickedRowADamagedOneNamedAndNeverTicked) {
    storeKro(QStringLiteral("Kro One"), "one.kro");
    storeKro(QStringLiteral("Kro Two"), "two.kro");
    // A bikeFrame root in a .kro file gives a damaged row; the .txt file is not a record and gives
    // no row.
    writeFile(QStringLiteral("damaged.kro"), "<bikeFrame></bikeFrame>");
    writeFile(QStringLiteral("notes.txt"), "not a record");
    const QString damagedPath = sessionFolder + QStringLiteral("/damaged.kro");
    const QByteArray before = test::bytesAt(damagedPath);
    openTabs();
    const QString damagedRow = QStringLiteral("Morning/damaged.kro, damaged");
    // Rows run cover, assessment, one per kro file, then the two definition documents; the damaged
    // row is named by its folder and file.
    EXPECT_EQ(parts(), (QStringList{QStringLiteral("Cover Page"), QStringLiteral("Physical Assessment"), damagedRow,
                                    QStringLiteral("Kro One"), QStringLiteral("Kro Two"),
                                    QStringLiteral("Kro Measurement Definitions"),
                                    QStringLiteral("Pose Measurement Definitions")}));
    EXPECT_FALSE(part(QStringLiteral("Kro One"))->isChecked());
    EXPECT_FALSE(part(QStringLiteral("Kro Two"))->isChecked());

    QCheckBox* damaged = part(damagedRow);
    ASSERT_NE(damaged, nullptr);
    EXPECT_TRUE(damaged->toolTip().contains(damagedPath)) << damaged->toolTip().toStdString();
    EXPECT_EQ(damaged->accessibleDescription(), damaged->toolTip());
    // A real mouse click on the damaged row leaves it unticked, and it stays disabled.
    QTest::mouseClick(damaged, Qt::LeftButton);
    EXPECT_FALSE(damaged->isChecked());
    EXPECT_FALSE(damaged->isEnabled());
    leaveReportTab();
    enterReportTab();
    // Entering again still gives seven rows, so no row is added twice, and reading the damaged
    // file did not change it.
    EXPECT_EQ(parts().size(), 7);
    EXPECT_EQ(test::bytesAt(damagedPath), before);
}

TEST_F(ActivityReportWidgetTest, TheAssessmentRowSaysWhenThereIsNoneAndCannotBeTickedThen) {
    openTabs();
    QCheckBox* box = part(QStringLiteral("Physical Assessment"));
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(box->accessibleDescription().isEmpty());
    // The row's text is the label whose buddy is the box.
    const auto labelOf = [box]() {
        for (QLabel* label : box->parentWidget()->findChildren<QLabel*>())
            if (label->buddy() == box) return label->text();
        return QString();
    };
    EXPECT_TRUE(labelOf().contains(QStringLiteral("no assessment is saved"))) << labelOf().toStdString();

    AssessmentActivityData assessment;
    // An empty assessment saved as info.assessment is enough: the same box survives re-entering
    // and comes back enabled, ticked and with its plain label.
    store(assessment, sessionFolder, "info.assessment");
    leaveReportTab();
    enterReportTab();
    EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(labelOf(), QStringLiteral("Physical Assessment"));
}

// Bilateral and snapshot pages are added through their dialogs and last until the tab is left,
// while the fixed rows keep the ticks set here.
TEST_F(ActivityReportWidgetTest, BilateralAndSnapshotPagesLastUntilTheTabIsLeftAndTicksOfTheFixedPartsStay) {
    storeKro(QStringLiteral("Kro One"), "one.kro");
    test::RideConstruction ride;
    ride.seconds = 3.0;
    auto pose = test::syntheticRide(ride);
    pose->title = QStringLiteral("Left ride");
    store(*pose, sessionFolder, "left.pose");
    QImage knee(16, 12, QImage::Format_RGB32);
    knee.fill(Qt::darkGreen);
    ASSERT_TRUE(knee.save(sessionFolder + QStringLiteral("/Knee.png"), "PNG"));
    openTabs();
    part(QStringLiteral("Kro One"))->setChecked(true);
    part(QStringLiteral("Physical Assessment"))->setChecked(false);
    part(QStringLiteral("Pose Measurement Definitions"))->setChecked(true);

    // windows counts every window opened in this scope and lists faults found in them.
    test::OpenedWindows windows;
    test::ModalScript modals;
    modals.then([](QDialog* dialog) {
        auto* bilateral = qobject_cast<CreateBilateralReportDialog*>(dialog);
        ASSERT_NE(bilateral, nullptr);
        // Each dialog says what to choose inside its window and reads whole.
        for (const std::string& fault : test::namingFaults(*bilateral)) ADD_FAILURE() << fault;
        for (const std::string& cut : test::cutLabels(*bilateral)) ADD_FAILURE() << cut;
        for (const std::string& row : test::unevenButtonRows(*bilateral)) ADD_FAILURE() << row;
        ASSERT_EQ(bilateral->entries(0).size(), 1u);
        // Ticks the single entry in list 0, which the assert above requires.
        bilateral->entries(0)[0]->click();
        // Later, so that the title dialog it opens comes to the next step.
        QTimer::singleShot(0, bilateral->saveButton(), &QPushButton::click);
    });
    modals.then([](QDialog* dialog) {
        // The title typed here becomes the name of the bilateral page's row.
        auto* title = qobject_cast<SaveDialog*>(dialog);
        ASSERT_NE(title, nullptr);
        title->titleEdit()->setText(QStringLiteral("Both sides"));
        title->saveButton()->click();
    });
    click(QStringLiteral("Add Bilateral Report"));
    modals.then([](QDialog* dialog) {
        auto* snapshots = qobject_cast<CreateSnapshotReportDialog*>(dialog);
        ASSERT_NE(snapshots, nullptr);
        for (const std::string& fault : test::namingFaults(*snapshots)) ADD_FAILURE() << fault;
        for (const std::string& cut : test::cutLabels(*snapshots)) ADD_FAILURE() << cut;
        ASSERT_EQ(snapshots->entries(0).size(), 1u);
        snapshots->entries(0)[0]->click();
        snapshots->saveButton()->click();
    });
    click(QStringLiteral("Add Snapshot Report"));
    EXPECT_TRUE(modals.finished());
    EXPECT_EQ(windows.opened(), 3) << "both dialogs and the title dialog";
    for (const std::string& fault : windows.faults()) ADD_FAILURE() << fault;
    // The added pages follow the kro row, at rows 3 and 4, both ticked; the snapshot row takes its
    // picture's file name.
    EXPECT_EQ(parts().mid(3, 2), (QStringList{QStringLiteral("Both sides"), QStringLiteral("Knee")}));
    EXPECT_TRUE(part(QStringLiteral("Both sides"))->isChecked());
    EXPECT_TRUE(part(QStringLiteral("Knee"))->isChecked());

    // The pairs and the Kro record of the dropped rows are freed (the leak
    // checker watches); the records are read again, unticked.
    leaveReportTab();
    enterReportTab();
    // Added pages are gone after re-entering, the kro record is read again once and unticked, and
    // the fixed rows keep their ticks: assessment off, pose definitions on.
    EXPECT_FALSE(parts().contains(QStringLiteral("Both sides")));
    EXPECT_FALSE(parts().contains(QStringLiteral("Knee")));
    EXPECT_EQ(parts().count(QStringLiteral("Kro One")), 1);
    EXPECT_FALSE(part(QStringLiteral("Kro One"))->isChecked());
    EXPECT_FALSE(part(QStringLiteral("Physical Assessment"))->isChecked());
    EXPECT_TRUE(part(QStringLiteral("Pose Measurement Definitions"))->isChecked());
}

TEST_F(ActivityReportWidgetTest, ASummaryThatCannotBeStoredIsNamedAndUnsavedWorkUntilAWriteSucceeds) {
    openTabs();
    summary()->setFocus();
    const auto* notice = page()->findChild<SaveFailedNotice*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isHidden());
    {
        // Within this scope every file write fails and the log is captured; the failed store must
        // be logged under the page's text-changed slot.
        test::FileWritesFail noWrites;
        test::LogCapture log;
        QTest::keyClicks(summary(), QStringLiteral("Lost?"));
        EXPECT_TRUE(log.contains(QStringLiteral("ActivityReportWidget::slotSummaryTextChanged")));
    }
    // Nothing reached the file, the tabs list the summary as unsaved work, the typed text stays in
    // the field and the notice gives the reason and the file's path.
    EXPECT_EQ(storedSummary(), QString());
    EXPECT_EQ(unsavedTitles(), QStringList{QStringLiteral("Fit Summary")});
    EXPECT_EQ(summary()->toPlainText(), QStringLiteral("Lost?"));
    EXPECT_FALSE(notice->isHidden());
    EXPECT_TRUE(notice->text().startsWith(QStringLiteral("info.session could not be saved")));
    EXPECT_TRUE(notice->text().contains(QStringLiteral("Reason: File too large")));
    EXPECT_TRUE(notice->toolTip().contains(sessionFolder + QStringLiteral("/info.session")));

    // With writes working again, the next keystroke stores the whole text, clearing the unsaved
    // title and hiding the notice.
    QTest::keyClicks(summary(), QStringLiteral(" No"));
    EXPECT_EQ(storedSummary(), QStringLiteral("Lost? No"));
    EXPECT_TRUE(unsavedTitles().isEmpty());
    EXPECT_EQ(page()->activityTitle, QString());
    EXPECT_TRUE(notice->isHidden());
}

struct CreateCase {
    const char* name;
    bool unsaved;                           // the Kro page holds unsaved work
    QMessageBox::StandardButton goOn;       // the answer to the unsaved-data question
    QString typed;                          // the file dialog's answer; empty: Cancel
    QString remembered;                     // the operator's report location after
};

TEST_F(ActivityReportWidgetTest, CreateReportAsksAboutUnsavedWorkAndWhereTheReportGoes) {
    const QString before = QStringLiteral("/reports/earlier.pdf");
    // A cancelled dialog keeps the earlier location; a name without an extension gets ".pdf",
    // while ".PDF" is kept as typed; stopping at the unsaved-work question opens no file dialog.
    const CreateCase cases[] = {
        {"cancelled file dialog", false, QMessageBox::NoButton, QString(), before},
        {"name without extension", false, QMessageBox::NoButton, QStringLiteral("/reports/Ann"),
         QStringLiteral("/reports/Ann.pdf")},
        {"unsaved work, go on", true, QMessageBox::Yes, QStringLiteral("/reports/Ann.PDF"),
         QStringLiteral("/reports/Ann.PDF")},
        {"unsaved work, stop", true, QMessageBox::Cancel, QStringLiteral("/reports/never.pdf"), before},
    };
    // Giving the operator a file lets the chosen location be written and read back.
    fitter.set_file_name(toString8(path(QStringLiteral("fay.operator"))));
    client.firstName = QStringLiteral("Ann");
    client.lastName = QStringLiteral("Lee/Smith");
    active.startTime = QDateTime(QDate(2026, 3, 14), QTime(9, 30));
    openTabs();
    for (const CreateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same stored location.
        fitter.reportPDFLocation = before;
        ASSERT_TRUE(fitter.write_file().is_okay());
        auto* kroPage = qobject_cast<ActivityWidgetBase*>(tabs->widget(1));
        // Marks tab 1 as holding unsaved work, which the question lists as Kro Activity.
        kroPage->dirtyBit = c.unsaved;
        asked.clear();
        answer = c.goOn;
        std::vector<platform::SaveFileRequest> files;
        // The answerer captures the case and files by reference, so it is removed right after the
        // click.
        platform::setSaveFileAnswerer([&](const platform::SaveFileRequest& request) {
            files.push_back(request);
            return c.typed;
        });
        click(QStringLiteral("Create Report"));
        platform::setSaveFileAnswerer({});

        // The report itself fails here (no templates): only the question counts.
        const auto question = std::find_if(asked.begin(), asked.end(), [](const auto& box) {
            return box.text.startsWith(QStringLiteral("The current session contains unsaved data"));
        });
        ASSERT_EQ(question != asked.end(), c.unsaved);
        if (c.unsaved) {
            EXPECT_EQ(question->text, QStringLiteral("The current session contains unsaved data in the following "
                                                    "activities:\n\n- Kro Activity\n\nAre you sure you want to "
                                                    "create a report without these changes?"));
            // The question's default answer is Cancel.
            EXPECT_EQ(question->defaultButton, QMessageBox::Cancel);
        }
        // The file dialog opens unless the fitter stopped at the question.
        ASSERT_EQ(files.size(), c.goOn == QMessageBox::Cancel ? 0u : 1u);
        if (!files.empty()) {
            EXPECT_EQ(files[0].caption, QStringLiteral("Where would you like to save the report?"));
            // The last report's folder is gone: the session's folder, with a proposed name.
            EXPECT_EQ(files[0].directory, sessionFolder + QStringLiteral("/Ann LeeSmith 2026-03-14.pdf"));
            EXPECT_EQ(files[0].filter, QStringLiteral("PDF (*.pdf)"));
        }
        // Reads the operator file anew, so the check sees what was written rather than the fitter
        // in memory.
        UserOperator stored;
        stored.set_file_name(fitter.file_name());
        ASSERT_TRUE(stored.read_file().is_okay());
        EXPECT_EQ(stored.reportPDFLocation, c.remembered);
    }
}

TEST_F(ActivityReportWidgetTest, TheSaveDialogOpensInTheLastReportsFolderWithAProposedName) {
    client.firstName = QStringLiteral("Ann");
    client.lastName = QStringLiteral("Lee");
    active.startTime = QDateTime(QDate(2026, 3, 14), QTime(9, 30));
    const QString reports = path(QStringLiteral("reports"));
    ASSERT_TRUE(QDir().mkpath(reports));
    // The stored location's folder exists, so the dialog opens there, with the stored file name
    // replaced by one proposed for this client and session.
    fitter.reportPDFLocation = reports + QStringLiteral("/Bob 2026-01-02.pdf");
    openTabs();
    QStringList directories;
    platform::setSaveFileAnswerer([&](const platform::SaveFileRequest& request) {
        directories << request.directory;
        // An empty answer cancels, so no report is made.
        return QString();
    });
    click(QStringLiteral("Create Report"));
    platform::setSaveFileAnswerer({});
    EXPECT_EQ(directories, QStringList{reports + QStringLiteral("/Ann Lee 2026-03-14.pdf")});
}

// The ticked parts become one PDF file through the staged templates, the real
// wkhtmltopdf and pdfmerge: every page made, then both definition documents.
TEST_F(ActivityReportWidgetTest, CreateReportMakesThePdfOfTheTickedParts) {
    // Staged templates and resources are real files, so the report goes through the real page
    // maker and merger.
    const QString templates = QStringLiteral(QUARN_SEED_STAGE "/Resources/ReportTemplates/Legacy_Reports/English_USA");
    fitter.reportTemplateLocation = templates;
    GlobalData* global = GlobalData::instance();
    // The resources folder is global, so it is saved here and put back after the report.
    const QString savedResources = global->reportResourcesFolder;
    global->reportResourcesFolder = QStringLiteral(QUARN_SEED_STAGE "/Resources/ReportResources/");
    ASSERT_TRUE(useTheRealMerger());

    activeFrame.setFrameClass(0);  // a road bike: its measurement page
    storeKro(QStringLiteral("Kro One"), "one.kro");
    AssessmentActivityData assessment;
    assessment.goals = QStringLiteral("Ride the Alps");
    store(assessment, sessionFolder, "info.assessment");
    test::RideConstruction ride;
    ride.seconds = 3.0;
    auto pose = test::syntheticRide(ride);
    pose->title = QStringLiteral("Left ride");
    store(*pose, sessionFolder, "left.pose");
    QImage knee(64, 48, QImage::Format_RGB32);
    knee.fill(Qt::darkGreen);
    ASSERT_TRUE(knee.save(sessionFolder + QStringLiteral("/Knee.png"), "PNG"));
    openTabs();
    // Ticks the kro row and both definition documents; the stored assessment already gives a
    // ticked row.
    part(QStringLiteral("Kro One"))->setChecked(true);
    part(QStringLiteral("Kro Measurement Definitions"))->setChecked(true);
    part(QStringLiteral("Pose Measurement Definitions"))->setChecked(true);
    test::ModalScript modals;
    modals.then([](QDialog* dialog) {
        auto* bilateral = qobject_cast<CreateBilateralReportDialog*>(dialog);
        ASSERT_NE(bilateral, nullptr);
        bilateral->entries(0)[0]->click();
        QTimer::singleShot(0, bilateral->saveButton(), &QPushButton::click);
    });
    modals.then([](QDialog* dialog) {
        auto* title = qobject_cast<SaveDialog*>(dialog);
        ASSERT_NE(title, nullptr);
        title->titleEdit()->setText(QStringLiteral("Both sides"));
        title->saveButton()->click();
    });
    click(QStringLiteral("Add Bilateral Report"));
    modals.then([](QDialog* dialog) {
        auto* snapshots = qobject_cast<CreateSnapshotReportDialog*>(dialog);
        ASSERT_NE(snapshots, nullptr);
        snapshots->entries(0)[0]->click();
        snapshots->saveButton()->click();
    });
    click(QStringLiteral("Add Snapshot Report"));
    ASSERT_TRUE(modals.finished());

    const QString report = path(QStringLiteral("reports/Ann.pdf"));
    QDir().mkpath(QFileInfo(report).absolutePath());
    // Every save-file request gets this path.
    platform::setSaveFileAnswerer([&](const platform::SaveFileRequest&) { return report; });
    click(QStringLiteral("Create Report"));
    platform::setSaveFileAnswerer({});
    global->reportResourcesFolder = savedResources;

    // A message box here would mean the run stopped or warned; its text is printed.
    EXPECT_TRUE(asked.empty()) << (asked.empty() ? "" : asked[0].text.toStdString());
    // Cover, assessment, Kro, bilateral and snapshot pages, each on A4, then the definitions.
    int pages = 0;
    for (int n = 0; n < 5; ++n) {
        // Each page made leaves a work file report_N.pdf in the app data folder; each must be A4,
        // and their page counts are summed.
        const QString work = global->appDataFolder + QStringLiteral("report_%1.pdf").arg(n);
        EXPECT_TRUE(test::pdfInfo(work, QStringLiteral("Page size")).contains(QStringLiteral("A4"))) << "page " << n;
        pages += test::pdfPageCount(work);
    }
    for (const char* definition : {"/Bike-Measurement-Definitions_V7.pdf", "/Cyclist-Measurement-Definitions_V7.pdf"})
        pages += test::pdfPageCount(templates + QLatin1String(definition));
    // No sixth work file, so exactly five pages were made.
    EXPECT_FALSE(QFile::exists(global->appDataFolder + QStringLiteral("report_5.pdf")));
    // The merged report has every page of the five work files and of both definition documents.
    EXPECT_EQ(test::pdfPageCount(report), pages);
    const QString text = test::pdfText(report);
    for (const char* shown : {"Ride the Alps", "Kro One", "Both sides", "Knee"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << " in " << text.toStdString();
    // The snapshot, scaled to 640 pixels wide, is among the report's pictures.
    const QString pictures = QString::fromUtf8(test::runTool(QStringLiteral("pdfimages"), {"-list", report}).output);
    // The 64 by 48 picture scaled to 640 wide is 640 by 480, so the list must hold a row with
    // those two numbers.
    EXPECT_TRUE(pictures.contains(QRegularExpression(QStringLiteral("\\s640\\s+480\\s")))) << pictures.toStdString();
}

// The merger first writes the report beside the chosen file under a name 21
// bytes longer, and no file name may pass 255 bytes: a report's name of up to
// 234 bytes is made, a longer one refused before any page is made, saying by
// how much. Bytes, not characters, count.
TEST_F(ActivityReportWidgetTest, AReportNameWithoutRoomForItsTemporaryIsRefusedBeforeAnyPageIsMade) {
    struct Case {
        const char* what;
        QString typed;  // the file dialog's answer, without its folder
        int bytes;      // of the report's file name, ".pdf" added
        const char* over = "";  // how the refusal counts the bytes too many
    };
    // ü takes 2 bytes in UTF-8 and € takes 3: 115 × 2 + 4 = 234 bytes and 3 + 114 × 2 + 4 = 235
    // bytes, both in 119 characters.
    const QString twoByte(QChar(0x00FC));
    const QString threeByte(QChar(0x20AC));
    const Case cases[] = {
        {"234 bytes in 119 characters", twoByte.repeated(115) + QStringLiteral(".pdf"), 234},
        {"235 bytes", QString(231, QLatin1Char('a')) + QStringLiteral(".pdf"), 235, "1 byte"},
        {"235 bytes in 119 characters", threeByte + twoByte.repeated(114) + QStringLiteral(".pdf"), 235, "1 byte"},
        {"247 bytes once .pdf is added", QString(243, QLatin1Char('a')), 247, "13 bytes"},
    };
    // 255 less the 21 bytes the merger's temporary name adds.
    constexpr int most = 234;
    // A one-line cover template is enough for a one-page report.
    fitter.reportTemplateLocation = path(QStringLiteral("templates"));
    ASSERT_TRUE(QDir().mkpath(fitter.reportTemplateLocation));
    QFile cover(fitter.reportTemplateLocation + QStringLiteral("/cover_page.html"));
    ASSERT_TRUE(cover.open(QIODevice::WriteOnly));
    cover.write("<html><body><p>Cover</p></body></html>\n");
    cover.close();
    ASSERT_TRUE(useTheRealMerger());
    // The first page's work file; its absence after a refused case shows no page was made.
    const QString firstPage = GlobalData::instance()->appDataFolder + QStringLiteral("report_0.html");
    const QDir reports(path(QStringLiteral("reports")));
    openTabs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = c.typed.endsWith(QStringLiteral(".pdf")) ? c.typed : c.typed + QStringLiteral(".pdf");
        // Checks the case's own byte count in the local file-name encoding before the page sees
        // the name.
        ASSERT_EQ(QFile::encodeName(name).size(), c.bytes);
        // Each case starts with an empty reports folder and no first page.
        ASSERT_TRUE(QDir(reports.path()).removeRecursively() && reports.mkpath(QStringLiteral(".")));
        QFile::remove(firstPage);
        asked.clear();
        platform::setSaveFileAnswerer([&](const platform::SaveFileRequest&) { return reports.filePath(c.typed); });
        test::OpenedWindows windows;
        click(QStringLiteral("Create Report"));
        platform::setSaveFileAnswerer({});

        // Hidden and system files are listed too, so a temporary left beside the report would
        // show.
        const QStringList left = reports.entryList(QDir::Files | QDir::Hidden | QDir::System);
        // Up to 234 bytes the report is made: the only file left is the report, with one page.
        if (c.bytes <= most) {
            EXPECT_TRUE(asked.empty()) << (asked.empty() ? "" : asked[0].text.toStdString());
            EXPECT_EQ(left, QStringList{name});
            EXPECT_EQ(test::pdfPageCount(reports.filePath(name)), 1);
            continue;
        }
        // No progress window, no first page and no file: the name was refused before work began.
        EXPECT_EQ(windows.opened(), 0) << "the progress window";
        EXPECT_FALSE(QFile::exists(firstPage)) << "a page was made";
        EXPECT_EQ(left, QStringList());
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].icon, QMessageBox::Warning);
        EXPECT_EQ(asked[0].title, QStringLiteral("Report name too long"));
        // For 247 bytes the text reads "13 bytes" too long and gives 247 as the count.
        EXPECT_EQ(asked[0].text, QStringLiteral("The report can not be saved as\n%1\n\nIts name is %2 too long: "
                                                "a report's file name may use at most 234 bytes, and this one has %3. "
                                                "Please choose a shorter name.")
                                     .arg(reports.filePath(name), QLatin1String(c.over), QString::number(c.bytes)));
    }
}

TEST_F(ActivityReportWidgetTest, OpenSessionFolderHandsTheFolderToTheDesktop) {
    OpenedUrls desktop;
    // Routes file URLs to the recorder's open slot, and is undone right after the click so no
    // later URL reaches the recorder.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
    openTabs();
    click(QStringLiteral("Open Session Folder"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // Exactly one URL: the session folder as a local file.
    EXPECT_EQ(desktop.urls, QList<QUrl>{QUrl::fromLocalFile(sessionFolder)});
    EXPECT_TRUE(asked.empty());
}

TEST_F(ActivityReportWidgetTest, EveryControlIsInsideThePageAt1366x768) {
    // Twelve kro rows make the parts list long.
    for (int i = 0; i < 12; ++i) storeKro(QStringLiteral("Kro %1").arg(i), qPrintable(QStringLiteral("k%1.kro").arg(i)));
    // The display profile gets the screen size, while openTabs sizes the tabs to its default 1366
    // by 768.
    DisplayProfile::instance()->setScreenSize(1366, 768);
    openTabs();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tabs.get()));
    QCoreApplication::processEvents();  // the parts' area takes its final size
    ActivityReportWidget* shown = page();
    const QRect pageRect = shown->rect();
    auto* parts = shown->findChild<QScrollArea*>();
    ASSERT_NE(parts, nullptr);
    for (QWidget* control : shown->findChildren<QWidget*>()) {
        // Only visible buttons and text edits are checked: each lies inside the page, has an
        // accessible name and is at least as wide as its minimum size hint.
        if (!control->isVisibleTo(shown)) continue;
        if (!qobject_cast<QAbstractButton*>(control) && !qobject_cast<QTextEdit*>(control)) continue;
        const QRect onPage(control->mapTo(shown, QPoint(0, 0)), control->size());
        EXPECT_TRUE(pageRect.contains(onPage)) << control->accessibleName().toStdString();
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->metaObject()->className();
        EXPECT_GE(control->width(), control->minimumSizeHint().width()) << control->accessibleName().toStdString();
    }
    for (const std::string& fault : test::namingFaults(*shown)) ADD_FAILURE() << fault;
    for (const std::string& cut : test::cutLabels(*shown)) ADD_FAILURE() << cut;

    for (const std::string& row : test::unevenButtonRows(*shown)) ADD_FAILURE() << row;
    // The Kro rows read in the size of the other parts' rows.
    QSet<qreal> partSizes;
    for (QCheckBox* box : shown->findChild<QScrollArea*>()->widget()->findChildren<QCheckBox*>()) {
        for (QLabel* label : shown->findChildren<QLabel*>())
            if (label->buddy() == box) partSizes.insert(label->font().pointSizeF());
    }
    EXPECT_EQ(partSizes.size(), 1);
}

// On the smallest screen served, every row of the report's parts reads whole
// inside its area, or is cut with an ellipsis and gives its whole text in its
// tool tip; none runs under the buttons beside the area.
TEST_F(ActivityReportWidgetTest, EveryPartRowReadsWholeOrElidedWithItsTextInTheToolTipAt1280x720) {
    const QString longTitle = QStringLiteral(
        "Spring road fit with the new saddle, the longer stem and the narrower bars, second try after the ride");
    storeKro(longTitle, "long.kro");
    storeKro(QStringLiteral("Kro One"), "one.kro");
    DisplayProfile::instance()->setScreenSize(1280, 720);
    openTabs(QSize(1280, 720));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tabs.get()));
    QCoreApplication::processEvents();  // the parts' area takes its final size
    QWidget* area = page()->findChild<QScrollArea*>()->widget();

    // The assessment row's text includes its note that none is saved.
    const QStringList rows = {QStringLiteral("Cover Page"),
                              QStringLiteral("Physical Assessment: no assessment is saved in this session"),
                              longTitle,
                              QStringLiteral("Kro One"),
                              QStringLiteral("Kro Measurement Definitions"),
                              QStringLiteral("Pose Measurement Definitions")};
    for (const QString& row : rows) {
        SCOPED_TRACE(row.toStdString());
        const QLabel* shown = nullptr;
        // A label shows the row when its text is whole, or when, without a trailing ellipsis of
        // either form, it is a start of the row of at least two characters and its tool tip holds
        // the whole row.
        for (const QLabel* label : area->findChildren<QLabel*>()) {
            QString text = label->text();
            const bool whole = text == row;
            for (const QString& ellipsis : {QString(QChar(0x2026)), QStringLiteral("...")}) {
                if (text.endsWith(ellipsis)) text.chop(ellipsis.size());
            }
            const bool elided = !whole && text.size() >= 2 && row.startsWith(text) && label->toolTip().contains(row);
            if (whole || elided) shown = label;
        }
        ASSERT_NE(shown, nullptr);
        // Cut only where the whole text would run past the area.
        if (shown->text() != row) {
            const int room = area->width() - shown->mapTo(area, QPoint()).x();
            EXPECT_GT(QFontMetricsF(shown->font()).horizontalAdvance(row), room) << test::wholeTextReport(*shown);
        }
        // The text shown fits inside the label's contents.
        EXPECT_LE(shown->fontMetrics().horizontalAdvance(shown->text()), shown->contentsRect().width())
            << test::wholeTextReport(*shown);
        EXPECT_TRUE(test::horizontallyInsideItsParents(*shown)) << test::wholeTextReport(*shown);
        const QRect onPage(shown->mapTo(page(), QPoint()), shown->size());
        // No visible push button outside the parts' area may overlap the row.
        for (QPushButton* button : page()->findChildren<QPushButton*>()) {
            if (!button->isVisible() || area->isAncestorOf(button)) continue;
            EXPECT_FALSE(onPage.intersects(QRect(button->mapTo(page(), QPoint()), button->size())))
                << button->text().toStdString();
        }
    }
}

}  // namespace
}  // namespace quarn

#include "activity_report_widget_test.moc"
