// The Kro page with the scripted probe: the parts panel per frame class, Start
// runs, Stop, the failure rules of the parts, Save, Load and Show Values.

#include "digitizing/pages/activity_kro_widget.h"
#include "digitizing/pages/bike_component_widget.h"
#include "digitizing/pages/kro_grid_drawing.h"
#include "digitizing/pages/kro_selection_window.h"
#include "shell/save_dialog.h"
#include "shell/session_tab_widget.h"
#include "tests/digitizing/pages/kro_page_fixture.h"
#include "tests/shell/login_fixture.h"
#include "tests/support/damaged_files.h"
#include "tests/support/focus_takers.h"
#include "tests/support/log_capture.h"
#include "tests/support/tab_walk.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTextEdit>

#include <memory>

namespace quarn::test {
namespace {

using List = BikePoints::List;

// Exact text of the box the page raises before a run or a load would replace unsaved work; Start
// compares it whole, so any change to that wording must be copied here.
const QString unsavedQuestion = QStringLiteral(
    "The active session contains unsaved data in the following activities:\n\n- Kro Activity\n\nAre you sure you "
    "want to discard these changes?");

// Runs each test on a live page over the scripted probe and records the drawing's status text and
// view extent at the start of every sampling run, so a test can compare each item's settings by
// its index in the run.
class KroPage : public KroPageTest {
protected:
    void SetUp() override {
        KroPageTest::SetUp();
        makePage();
    }
    // Replaces any earlier page, so a test that changes the frame class calls this again to build
    // a page for it; the probe hooks are set again here and read `page` when they fire, so they
    // always act on the newest page.
    void makePage() {
        page = std::make_unique<ActivityKroWidget>(probe);
        page->show();
        // What the page shows at the start of each sampling run.
        probe.onRun = [this] {
            prompts << page->drawing->statusText();
            extents.push_back(page->drawing->viewExtent);
        };
        // A scripted run that asks for a stop presses Stop through this hook, so Stop goes through
        // the page's own button as a click would.
        probe.pressStop = [this] { page->stopButton->click(); };
    }
    // A reference into the page's current record, so a test can plant points in a list without a
    // run, or read what a run left there.
    BikePoints::PointList& points(List list) { return page->record()->bikePoints.list(list); }
    QString status() const { return page->drawing->statusText(); }

    std::unique_ptr<ActivityKroWidget> page;
    QStringList prompts;
    std::vector<double> extents;
};

// Frame classes 1 and 3 have the Armpads part, ticked and enabled; the other classes have it
// unticked and shut. The Bike Plane tick is shut in every class.
TEST_F(KroPage, TheArmpadsPartFollowsTheFrameClass) {
    struct Case {
        int frameClass;
        bool armpads;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{3, true}, Case{4, false}}) {
        SCOPED_TRACE(c.frameClass);
        frame.setFrameClass(c.frameClass);
        makePage();
        EXPECT_EQ(page->armpadsCheck->isChecked(), c.armpads);
        EXPECT_EQ(page->armpadsCheck->isEnabled(), c.armpads);
        EXPECT_EQ(page->armpadsButton->isEnabled(), c.armpads);
        EXPECT_FALSE(page->bikePlaneCheck->isEnabled());
        // A capture enables the action buttons again, the Armpads button only where it belongs.
        accepted(10);
        page->handlebarButton->click();
        EXPECT_EQ(page->armpadsButton->isEnabled(), c.armpads);
        EXPECT_TRUE(page->startButton->isEnabled());
    }
}

// Tab reads the page as it stands, the parts, then the notes, the components
// and the buttons below them, and leaves the notes without typing into them.
TEST_F(KroPage, TabWalksThePageInReadingOrderAndLeavesTheNotesAsTheyWere) {
    // The text holds a line break and a tab, so a Tab that were typed into the box instead of
    // moving the focus would show up as changed notes below.
    const QString notes = QStringLiteral("Saddle up 5 mm\n\tthen check reach");
    page->notesEdit->setPlainText(notes);  // leaves something to save
    // A fixed size and an active window, because key clicks reach the page only once its window is
    // active.
    page->resize(1280, 720);
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    // The walk starts at "Kro all checked parts". Each step that breaks reading order is reported
    // as its own failure, and the test goes on.
    const std::vector<QWidget*> walk = tabWalk(*page, *page->allPartsButton);
    for (const std::string& fault : readingOrderFaults(*page, walk)) ADD_FAILURE() << fault;
    // Both must be reachable. Save is enabled only because the notes were changed above.
    for (QWidget* reached : std::initializer_list<QWidget*>{page->notesEdit, page->saveButton})
        EXPECT_NE(std::find(walk.begin(), walk.end(), reached), walk.end()) << reached->accessibleName().toStdString();
    EXPECT_EQ(page->notesEdit->toPlainText(), notes);
}

// Class 1 has armpads, so all 14 items of the 8 parts run: three for the bike plane, two each for
// wheels, headtube, grips and armpads, and one each for bottom bracket, handlebar and saddle. The
// table gives each item's prompt, drawing extent, trace or single point, point spacing, reorder
// flag and target list.
TEST_F(KroPage, StartCapturesTheCheckedPartsInOrderWithTheirSettings) {
    frame.setFrameClass(1);
    makePage();
    EXPECT_EQ(status(), QStringLiteral("3D tracker not connected"));
    EXPECT_FALSE(page->saveButton->isEnabled());
    struct Item {
        const char* prompt;
        double extent;
        bool trace;
        double spacing;
        bool rotated;
        List list;
    };
    const std::vector<Item> expected = {
        {"the bolt on the top cap", 0.06, false, 0.005, false, BikePoints::steerer},
        {"a centerpoint on the seatpost", 0.06, false, 0.005, false, BikePoints::seatPoint},
        {"one of the bottle cage bolts", 0.06, false, 0.005, false, BikePoints::framePoint},
        {"the front wheel", 1.5, true, 0.0, false, BikePoints::frontWheel},
        {"the rear wheel", 1.5, true, 0.0, false, BikePoints::rearWheel},
        {"the bottom bracket", 0.4, true, 0.001, false, BikePoints::bottomBracket},
        {"the handlebar", 0.1, true, 0.001, false, BikePoints::handlebar},
        {"the saddle contour", 1.3, true, 0.001, false, BikePoints::saddle},
        {"the top of the headtube", 0.5, true, 0.001, true, BikePoints::headTubeTop},
        {"a midpoint on the bottom of the headtube", 0.5, false, 0.005, false, BikePoints::headTubeBottom},
        {"the right grip", 0.3, true, 0.001, false, BikePoints::gripContour1},
        {"the left grip", 0.3, true, 0.001, false, BikePoints::gripContour2},
        {"the right armpad", 0.3, true, 0.001, false, BikePoints::aeroPadContour1},
        {"the left armpad", 0.3, true, 0.001, false, BikePoints::aeroPadContour2},
    };
    // One accepted 60-point capture for each item, used up in the order the page asks for them.
    for (std::size_t i = 0; i < expected.size(); ++i) accepted(60);

    page->startButton->click();

    ASSERT_EQ(prompts.size(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].prompt);
        EXPECT_EQ(prompts[int(i)], QStringLiteral("Please Kro ") + QLatin1String(expected[i].prompt));
        EXPECT_DOUBLE_EQ(extents[i], expected[i].extent);
        EXPECT_EQ(probe.runCalls[i].trace, expected[i].trace);
        // A tolerance instead of exact equality, because the spacing is a computed double.
        EXPECT_NEAR(probe.runCalls[i].distance, expected[i].spacing, 1e-12);
        EXPECT_EQ(probe.runCalls[i].reorder, expected[i].rotated);
        EXPECT_EQ(points(expected[i].list).size(), 60u);
    }
    // The status names the last part that ran.
    EXPECT_EQ(status(), QStringLiteral("Armpads successfully Kroned"));
    // One connection for each part, not for each item: the 8 parts give 8 connects for 14 runs.
    EXPECT_EQ(probe.connects, 8);
    EXPECT_TRUE(page->isDirty());
    EXPECT_TRUE(page->saveButton->isEnabled());
    EXPECT_TRUE(page->startButton->isEnabled());
    EXPECT_FALSE(page->stopButton->isEnabled());
}

// Changed notes make the page dirty, so Start must ask first. Cancel stops before the probe is
// ever connected.
TEST_F(KroPage, StartAsksBeforeReplacingUnsavedWork) {
    page->notesEdit->setPlainText(QStringLiteral("changed"));
    answer = QMessageBox::Cancel;
    page->startButton->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, unsavedQuestion);
    EXPECT_EQ(probe.connects, 0);

    // With Yes, every part but the bike plane is unticked; armpads are already off in class 0. So
    // only the bike plane's three items run, on one connection.
    answer = QMessageBox::Yes;
    for (QCheckBox* box : {page->wheelsCheck, page->bottomBracketCheck, page->handlebarCheck, page->headtubeCheck,
                           page->saddleCheck, page->gripsCheck}) {
        box->setChecked(false);
    }
    for (int i = 0; i < 3; ++i) accepted(5);
    page->startButton->click();
    EXPECT_EQ(probe.connects, 1);
    EXPECT_EQ(status(), QStringLiteral("Bike Plane successfully Kroned"));
}

// The three bike plane items are accepted, then the front wheel run returns no points and presses
// Stop. A skip answer follows because the run has too few points.
TEST_F(KroPage, StopDuringThePartEndsTheRunAfterIt) {
    for (int i = 0; i < 3; ++i) accepted(5);
    probe.runs.push_back({{}, false, true});  // Stop while the front wheel waits
    probe.menuAnswers.push_back({0, true});   // too few points: skip

    page->startButton->click();

    // Four runs and two connections (bike plane and wheels): the rear wheel and every later part
    // never start. The bike plane's accepted points stay.
    EXPECT_EQ(probe.runCalls.size(), 4u);
    EXPECT_EQ(probe.connects, 2);
    EXPECT_EQ(status(), QStringLiteral("Wheels not Kroned"));
    EXPECT_EQ(points(BikePoints::steerer).size(), 5u);
    EXPECT_TRUE(page->startButton->isEnabled());
}

// Start and "Kro all checked parts" hand the focus straight to Stop, never to
// the buttons shut with them or past them to a text box or a check box, so the
// fitter's next Space stops the run; Stop gives it back as the run ends.
TEST_F(KroPage, TheButtonThatStartsARunHandsTheFocusToStopAndStopHandsItBack) {
    // The fixture's own page is dropped, so the only Kro page on screen is the one inside the
    // tabs. The probe hooks that read it are replaced below before any run.
    page.reset();
    ActivityPageMakers makers = standInPageMakers();
    makers.kro = [this] { return new ActivityKroWidget(probe); };
    SessionTabWidget tabs(makers);
    tabs.activeSessionAvailable();
    constexpr int kroTab = 1;
    auto* kro = qobject_cast<ActivityKroWidget*>(tabs.widget(kroTab));
    ASSERT_NE(kro, nullptr);
    tabs.setCurrentIndex(kroTab);
    tabs.resize(1280, 720);
    tabs.show();
    tabs.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tabs));
    // A snapshot of every line edit's text and every check box's state, to prove that no stray
    // Space typed text or flipped a tick during the run.
    const auto textsAndTicks = [kro] {
        QStringList shown;
        for (const QLineEdit* text : kro->findChildren<QLineEdit*>()) shown << text->text();
        for (const QCheckBox* box : kro->findChildren<QCheckBox*>()) shown << QString::number(box->isChecked());
        return shown;
    };
    const QStringList before = textsAndTicks();
    // The second starter's run finds the first run's accepted point unsaved, so the replace
    // question comes up and is answered Yes.
    answer = QMessageBox::Yes;  // the second run replaces what the first accepted
    QWidget* const stop = kro->stopButton;
    // For each starter, one accepted item (the top cap bolt) and then a stopped seatpost run, so
    // the bike plane ends "not Kroned" only if the Space really reached Stop.
    for (QPushButton* starter : {kro->startButton, kro->allPartsButton}) {
        SCOPED_TRACE(starter->text().toStdString());
        accepted(5);                              // the bolt on the top cap
        probe.runs.push_back({{}, false, true});  // the seat post: stopped while it waits
        probe.menuAnswers.push_back({0, true});
        std::vector<QWidget*> focusAtRuns;
        // Records the focused widget as each of the two runs begins; both must find Stop focused.
        probe.onRun = [&focusAtRuns] { focusAtRuns.push_back(QApplication::focusWidget()); };
        // The fitter stops with the key that started the run.
        probe.pressStop = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); };
        starter->setFocus(Qt::TabFocusReason);

        // Records every widget that takes the focus during the click, for the failure messages
        // below.
        FocusTakers took;
        QTest::keyClick(starter, Qt::Key_Space);

        EXPECT_EQ(focusAtRuns, (std::vector<QWidget*>{stop, stop})) << took.told().toStdString();
        EXPECT_EQ(kro->drawing->statusText(), QStringLiteral("Bike Plane not Kroned"))
            << "the Space did not reach Stop";
        EXPECT_EQ(QApplication::focusWidget(), starter);
        // The QPointer guard skips takers that no longer exist. Any taker inside the page other
        // than Stop or the starter counts as focus passing through a shut or unrelated widget.
        for (const QPointer<QWidget>& taker : took.takers()) {
            if (taker && kro->isAncestorOf(taker)) {
                EXPECT_TRUE(taker == stop || taker == starter) << took.told().toStdString();
            }
        }
        EXPECT_EQ(textsAndTicks(), before);
    }
}

// Class 3 has armpads. In each case every list first holds 3 old points, some items are accepted
// with 40 points, and then one item is skipped. The failing part empties the lists it names, even
// lists not yet run. With the right grip failing first, the left grip keeps its 3 old points. With
// the left grip failing after the right was accepted, the right keeps its 40.
TEST_F(KroPage, AFailedItemEmptiesTheListsItsPartNames) {
    struct Kept {
        List list;
        std::size_t size;  // the points it then holds
    };
    struct Case {
        const char* what;
        // A pointer to member, so one table can click a different part's button on each fresh
        // page.
        QPushButton* ActivityKroWidget::*button;
        int acceptedBefore;  // items accepted before the failing one
        std::vector<List> emptied;
        std::vector<Kept> kept;
        QString status;
    };
    const std::vector<Case> cases = {
        {"front wheel",
         &ActivityKroWidget::wheelsButton,
         0,
         {BikePoints::frontWheel, BikePoints::rearWheel},
         {},
         QStringLiteral("Wheels not Kroned")},
        {"headtube bottom",
         &ActivityKroWidget::headtubeButton,
         1,
         {BikePoints::headTubeTop, BikePoints::headTubeBottom},
         {},
         QStringLiteral("Headtube not Kroned")},
        {"right grip",
         &ActivityKroWidget::gripsButton,
         0,
         {BikePoints::gripContour1},
         {{BikePoints::gripContour2, 3}},
         QStringLiteral("Grips not Kroned")},
        {"left grip",
         &ActivityKroWidget::gripsButton,
         1,
         {BikePoints::gripContour2},
         {{BikePoints::gripContour1, 40}},
         QStringLiteral("Left Grip not Kroned")},
        {"left armpad",
         &ActivityKroWidget::armpadsButton,
         1,
         {BikePoints::aeroPadContour2},
         {{BikePoints::aeroPadContour1, 40}},
         QStringLiteral("Armpads not Kroned")},
    };
    frame.setFrameClass(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new page for each case. The probe and its counters carry over, which is why standbys
        // is reset at the end of the loop.
        makePage();
        // Every list holds earlier points; the items accepted now replace them.
        for (int list = 0; list < BikePoints::listCount; ++list) points(List(list)) = line(3, {0.0, 0.0, 0.0});
        for (int i = 0; i < c.acceptedBefore; ++i) accepted(40);
        skipped(40);
        (page.get()->*c.button)->click();
        for (List list : c.emptied) EXPECT_TRUE(points(list).empty()) << list;
        for (const Kept& k : c.kept) EXPECT_EQ(points(k.list).size(), k.size) << k.list;
        EXPECT_EQ(status(), c.status);
        // The probe is put on standby once per failed part.
        EXPECT_EQ(probe.standbys, 1);
        probe.standbys = 0;
    }
}

// The top cap bolt is accepted. The seatpost run returns points, but no menu answer is queued for
// it; instead the tracker is lost once the probe has read its second menu.
TEST_F(KroPage, ALostTrackerEndsTheRunKeepingWhatWasAccepted) {
    accepted(5);                                    // the bolt on the top cap
    probe.runs.push_back({line(5), false, false});  // the seatpost, then the tracker goes away
    probe.onMenuReading = [this] {
        if (probe.menuCounts.size() == 2) probe.loseTracker(QStringLiteral("Norvale"));
    };

    page->startButton->click();

    // The status gives the tracker name that loseTracker was given.
    EXPECT_EQ(status(), QStringLiteral("The connection to the Norvale tracker was lost"));
    EXPECT_EQ(points(BikePoints::steerer).size(), 5u) << "accepted before the loss";
    EXPECT_TRUE(points(BikePoints::seatPoint).empty());
    // Two runs: no later item starts after the loss. The page stays dirty because the first item
    // was accepted.
    EXPECT_EQ(probe.runCalls.size(), 2u) << "no part after the loss";
    EXPECT_EQ(probe.standbys, 1);
    EXPECT_TRUE(page->isDirty());
    EXPECT_TRUE(page->startButton->isEnabled());
    EXPECT_FALSE(page->stopButton->isEnabled());
}

// The probe refuses to connect. There is one attempt, no run, an error status, and the page is
// still clean because nothing was captured.
TEST_F(KroPage, WithoutATrackerAPartFailsToActivateAndEndsTheRun) {
    probe.connectAnswer = false;
    page->startButton->click();
    EXPECT_EQ(probe.connects, 1);
    EXPECT_TRUE(probe.runCalls.empty());
    EXPECT_EQ(status(), QStringLiteral("Error activating Kro"));
    EXPECT_TRUE(page->startButton->isEnabled());
    EXPECT_FALSE(page->isDirty());
}

// Each save test starts dirty, with notes and 4 saddle points, so Save has something to write.
class KroPageSave : public KroPage {
protected:
    void SetUp() override {
        KroPage::SetUp();
        page->notesEdit->setPlainText(QStringLiteral("Raised the saddle"));
        points(BikePoints::saddle) = line(4);
    }
    // Answers the title dialog with `title`, or cancels it with an empty one.
    void typeTitle(const QString& title, QString* proposed = nullptr) {
        script.then([this, title, proposed](QDialog* dialog) {
            auto* save = qobject_cast<SaveDialog*>(dialog);
            ASSERT_NE(save, nullptr);
            // Kept over the page's window, never left behind it.
            EXPECT_EQ(save->parentWidget(), &*page);
            if (proposed) *proposed = save->titleEdit()->text();
            if (title.isEmpty()) {
                save->cancelButton()->click();
                return;
            }
            save->titleEdit()->setText(title);
            save->saveButton()->click();
        });
    }
    // The file name a "Fit 1" title gives inside the session folder.
    QString target() const { return sessionFolder + QStringLiteral("/Fit 1.kro"); }
    // An earlier save at `path`; gives its text.
    QString storeEarlierRecord(const QString& path) {
        ActivityKroData earlier(&frame);
        earlier.title = QStringLiteral("old");
        earlier.set_file_name(toString8(path));
        EXPECT_TRUE(earlier.write_file().is_okay());
        return fileText(path);
    }

    ModalScript script;
};

// The file is read back and checked field by field. Its date must equal the fixture's pinned
// clock, and the page then reads as saved.
TEST_F(KroPageSave, SaveWritesTheTitledFileIntoTheSessionFolder) {
    typeTitle(QStringLiteral("Fit 1"));
    page->saveButton->click();

    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(boxes.empty());
    ActivityKroData stored(&frame);
    stored.set_file_name(toString8(target()));
    ASSERT_TRUE(stored.read_file().is_okay());
    EXPECT_EQ(stored.title, QStringLiteral("Fit 1"));
    EXPECT_EQ(stored.notes, QStringLiteral("Raised the saddle"));
    EXPECT_EQ(stored.dateTime, now);
    EXPECT_EQ(stored.bikePoints.list(BikePoints::saddle).size(), 4u);
    EXPECT_FALSE(page->isDirty());
    EXPECT_FALSE(page->saveButton->isEnabled());
    EXPECT_EQ(page->saveButton->text(), QStringLiteral("Saved"));
}

// "FIT 1.KRO" must count as the file that "Fit 1" would write. The answers queue No, then Yes.
TEST_F(KroPageSave, AnExistingFileInAnyLetterCaseIsReplacedOnlyAfterYes) {
    const QString other = sessionFolder + QStringLiteral("/FIT 1.KRO");
    const QString earlier = storeEarlierRecord(other);
    std::vector<QMessageBox::StandardButton> answers = {QMessageBox::No, QMessageBox::Yes};
    platform::setMessageBoxAnswerer([&](const QString& title, const QString& text, QMessageBox::StandardButtons) {
        boxes.push_back({title, text});
        const auto next = answers.front();
        answers.erase(answers.begin());
        return int(next);
    });
    QString proposedAgain;
    typeTitle(QStringLiteral("Fit 1"));
    // After No, the title dialog opens again with the same title proposed. Cancelling it leaves
    // the earlier file as it was and the page dirty.
    typeTitle(QStringLiteral(""), &proposedAgain);  // No: the dialog comes back; cancel it
    page->saveButton->click();
    EXPECT_EQ(proposedAgain, QStringLiteral("Fit 1"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("File Override?"));
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("This Kro file name already exists, would you like to override this file?"));
    EXPECT_EQ(fileText(other), earlier);
    EXPECT_TRUE(page->isDirty());

    // Yes replaces the file. The upper-case name is gone and the lower-case target holds the new
    // notes.
    typeTitle(QStringLiteral("Fit 1"));
    page->saveButton->click();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_TRUE(fileText(target()).contains(QStringLiteral("Raised the saddle")));
    EXPECT_EQ(page->saveButton->text(), QStringLiteral("Saved"));
}

// Each 'k' is one byte. 230 + 4 + 21 = 255 is written, while 231 gives 256 and is refused, so the
// longest name allowed is 255 bytes.
TEST_F(KroPageSave, ATitleIsSavedOnlyWhenItsWholeFileNameFits) {
    // ".kro" is 4 bytes, and the atomic write's temporary name adds 21.
    struct Case {
        int titleBytes;
        bool saved;
    };
    for (const Case& c : {Case{230, true}, Case{231, false}, Case{251, false}, Case{255, false}}) {
        SCOPED_TRACE(c.titleBytes);
        boxes.clear();
        // Each case is made dirty again, because an earlier saved case left the page clean.
        page->slotSetDirtyBit();
        LogCapture log;
        const QString title(c.titleBytes, QLatin1Char('k'));
        script.then([title](QDialog* dialog) {
            auto* save = qobject_cast<SaveDialog*>(dialog);
            ASSERT_NE(save, nullptr);
            save->titleEdit()->setText(title);
            save->saveButton()->click();
            // A refused title leaves the dialog open, so it is cancelled to let the script finish.
            if (save->isVisible()) save->cancelButton()->click();
        });
        page->saveButton->click();

        EXPECT_TRUE(script.finished());
        const QString file = sessionFolder + QLatin1Char('/') + title + QStringLiteral(".kro");
        EXPECT_EQ(QFile::exists(file), c.saved);
        EXPECT_EQ(page->isDirty(), !c.saved);
        if (c.saved) {
            EXPECT_TRUE(boxes.empty());
            // The written file is removed so the next case starts without one.
            QFile::remove(file);
        } else {
            EXPECT_EQ(boxTitles(), QStringList{QStringLiteral("Title Too Long")});
            // A refusal also logs a line naming the title's byte count.
            EXPECT_TRUE(log.hasLineWith({"refused a title of", QString::number(c.titleBytes)}));
        }
    }
}

// Override is answered Yes, and every file write fails while `failing` is in scope. The error box
// gives the target and the reason, the earlier text stays, and the page stays dirty with Save
// enabled.
TEST_F(KroPageSave, AFailedWriteKeepsTheOldFileAndThePageDirty) {
    const QString earlier = storeEarlierRecord(target());
    answer = QMessageBox::Yes;
    typeTitle(QStringLiteral("Fit 1"));
    {
        FileWritesFail failing;
        page->saveButton->click();
    }
    EXPECT_EQ(boxTitles(), (QStringList{QStringLiteral("File Override?"), QStringLiteral("File Write Error")}));
    EXPECT_EQ(boxes.back().text, fileWriteErrorText(target(), QStringLiteral("File too large")));
    EXPECT_EQ(fileText(target()), earlier);
    EXPECT_TRUE(page->isDirty());
    EXPECT_TRUE(page->saveButton->isEnabled());
}

// For every damaged form of an earlier record, a save to its name shows only a "Damaged File" box
// naming the file. The bytes stay as they were, the title is proposed again, and the page stays
// dirty.
TEST_F(KroPageSave, ADamagedFileOfTheTitleIsNamedAndKeptAndAnotherTitleIsAsked) {
    const QString earlier = storeEarlierRecord(target());
    for (const DamagedForm& form : damagedForms(earlier.toUtf8())) {
        SCOPED_TRACE(form.name);
        ASSERT_TRUE(putBytes(target(), form.bytes));
        boxes.clear();
        QString proposedAgain;
        typeTitle(QStringLiteral("Fit 1"));
        typeTitle(QStringLiteral(""), &proposedAgain);
        page->saveButton->click();
        EXPECT_TRUE(script.finished());
        ASSERT_EQ(boxTitles(), QStringList{QStringLiteral("Damaged File")}) << "no question to override it";
        EXPECT_TRUE(boxes[0].text.startsWith(
            QStringLiteral("Fit 1.kro is damaged and was kept as it is; it is not changed here.")));
        EXPECT_TRUE(boxes[0].text.contains(target()));
        EXPECT_EQ(proposedAgain, QStringLiteral("Fit 1"));
        EXPECT_EQ(bytesAt(target()), form.bytes);
        EXPECT_TRUE(page->isDirty());
    }
}

// Unsaved notes are discarded with Yes. The scripted selection window hands over a new record and
// a new frame, and the page then shows the record's notes, points and crank length and reads as
// saved.
TEST_F(KroPage, LoadShowsTheChosenRecordAndEndsNotDirty) {
    page->notesEdit->setPlainText(QStringLiteral("unsaved"));
    answer = QMessageBox::Yes;
    ModalScript script;
    script.then([this](QDialog* dialog) {
        auto* window = qobject_cast<KroSelectionWindow*>(dialog);
        ASSERT_NE(window, nullptr);
        auto* chosen = new ActivityKroData(&frame);
        chosen->notes = QStringLiteral("From last year");
        chosen->components.crankLength = 172.5;
        chosen->bikePoints.list(BikePoints::saddle) = line(7);
        emit window->sigKroActivitySelected(chosen, new BikeFrame(&client));
        window->accept();
    });
    page->loadButton->click();

    EXPECT_TRUE(script.finished());
    EXPECT_EQ(boxes.size(), 1u);  // the unsaved-work question
    EXPECT_EQ(page->notesEdit->toPlainText(), QStringLiteral("From last year"));
    EXPECT_EQ(points(BikePoints::saddle).size(), 7u);
    BikeComponents shown;
    // Reads the editor's fields back into a fresh struct, so the check sees what the editor shows
    // and not what the record holds.
    page->componentEditor->updateDataFromUi(shown);
    EXPECT_DOUBLE_EQ(shown.crankLength, 172.5);
    EXPECT_FALSE(page->isDirty());
    EXPECT_FALSE(page->saveButton->isEnabled());
    EXPECT_EQ(page->saveButton->text(), QStringLiteral("Saved"));
}

// A rejected selection window leaves the same record object in place and keeps it dirty with Save
// still offered.
TEST_F(KroPage, ACancelledLoadChangesNothing) {
    ActivityKroData* before = page->record();
    page->notesEdit->setPlainText(QStringLiteral("unsaved"));
    answer = QMessageBox::Yes;
    ModalScript script;
    script.then([](QDialog* dialog) { dialog->reject(); });
    page->loadButton->click();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(page->record(), before);
    EXPECT_TRUE(page->isDirty());
    EXPECT_TRUE(page->saveButton->isEnabled());
    EXPECT_EQ(page->saveButton->text(), QStringLiteral("Save"));

    // Keeping the unsaved work opens no window at all.
    answer = QMessageBox::Cancel;
    page->loadButton->click();
    // Only the question box is added; the selection window never opened, because no script step is
    // queued for it.
    EXPECT_EQ(boxes.size(), 2u);
}

// The three bike plane lists lie on y = 0, z = 1 and start at x = 0, 0.3 and 0.6 along x, so all
// of their points are on one line.
TEST_F(KroPage, ShowValuesWithABikePlaneThatCannotBeDerived) {
    // Three points on one line span no plane.
    points(BikePoints::steerer) = line(5, {0.0, 0.0, 1.0});
    points(BikePoints::seatPoint) = line(5, {0.3, 0.0, 1.0});
    points(BikePoints::framePoint) = line(5, {0.6, 0.0, 1.0});
    page->showValuesButton->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Cannot Compute Measurements"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("The Bike Plane is invalid.  Please re-kro the bike plane and ensure the "
                                            "three points are sufficiently far from each other."));

    // The next activation warns that the bike may have moved.
    accepted(10);
    page->handlebarButton->click();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(
        boxes[1].text,
        QStringLiteral("Warning: If the tracking camera, or the bike have moved, you will get inaccurate results."));
}

}  // namespace
}  // namespace quarn::test
