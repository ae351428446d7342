// What the pose page's measurement table shows of a capture: the live column
// while the moving-average window fills and after, the rider's measurements
// once the capture ends and again when the saved capture is loaded, and which
// columns may be loaded.

#include "motion/pages/cyclist_pose_drawing.h"
#include "motion/pages/pose_measurement_table.h"
#include "motion/pages/pose_measurement_widget.h"
#include "motion/pages/pose_selection_window.h"
#include "tests/motion/pages/pose_page_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/screen_reader_names.h"
#include "tests/support/whole_text.h"

#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>

#include <cmath>
#include <vector>

namespace quarn::test {
namespace {

const QString whiteDash = QStringLiteral("<font color='white'>-</font>");

class PosePageTable : public PosePageTest {
protected:
    // The cell of the row with `code` in column 1, 2 or 3, as written.
    QString cell(int code, int column) const {
        for (const auto& row : page->measurementTable()->rows()) {
            if (row->code == code) return row->valueCell(column)->text();
        }
        ADD_FAILURE() << "no row " << code;
        return QString();
    }
    // The cell's value without its colour.
    QString value(int code, int column) const {
        return cell(code, column).remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    }
    std::vector<QString> column(int c) const {
        std::vector<QString> texts;
        for (const auto& row : page->measurementTable()->rows()) texts.push_back(value(row->code, c));
        return texts;
    }
    bool columnThreeAllDashes() const {
        for (const auto& row : page->measurementTable()->rows()) {
            if (row->valueCell(3)->text() != whiteDash) return false;
        }
        return true;
    }
    static int analysesLogged(const LogCapture& log) {
        return static_cast<int>(log.lines().filter(QStringLiteral("Analysis result: ")).size());
    }
};

TEST_F(PosePageTable, TheLiveColumnWaitsForTheWindowThenIsAnalysedEverySeventeenthFrame) {
    makePage();
    RideConstruction construction;
    construction.seconds = 9.0;
    auto ride = syntheticRide(construction);
    answer = QMessageBox::Yes;
    // Two captures in one run: the second waits for its own window again.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        replay = FrameReplay{};
        script(*ride);
        LogCapture log;
        struct Step {
            int frames;  // in the live capture after the step
            int analyses;
            bool dashes;
        };
        std::vector<Step> steps;
        const QMetaObject::Connection stepping = onEachCaptureFrame(controller, [&](int frame) {
            if (frame > 1) steps.push_back({page->liveMotion().frameCount(), analysesLogged(log), columnThreeAllDashes()});
        });
        page->startButton->click();
        QObject::disconnect(stepping);
        ASSERT_GT(steps.size(), 200u);

        // The first steps only log that there is too little to show.
        EXPECT_EQ(log.lines().filter(QStringLiteral(" third motion data has less than three sample groups")).size(), 3);
        // The window is full at the first step that trims the capture: after
        // 5 s of frames at 30 a second.
        std::size_t full = 1;
        while (full < steps.size() && steps[full].frames > steps[full - 1].frames) ++full;
        ASSERT_LT(full, steps.size());
        EXPECT_NEAR(static_cast<double>(steps[full - 1].frames), 5.0 * construction.frameRate, 2.0);

        for (std::size_t s = 0; s < steps.size(); ++s) {
            SCOPED_TRACE(s);
            // The full step's refresh counts as the first of the seventeen.
            const int expected = s < full ? 0 : static_cast<int>((s - full + 1) / 17);
            ASSERT_EQ(steps[s].analyses - steps[0].analyses, expected);
            // From the third frame on (before, the refresh only logs).
            if (s >= 3 && s < full + 16) {
                ASSERT_TRUE(steps[s].dashes);
            }
        }
        EXPECT_FALSE(steps.back().dashes);
    }
}

TEST_F(PosePageTable, TheFigureShowsTheCrankAndSpindleTheAnalysisFound) {
    for (bool fromRight : {false, true}) {
        SCOPED_TRACE(fromRight ? "seen from the right" : "seen from the left");
        makePage();
        replay = FrameReplay{};
        RideConstruction construction;
        construction.seenFromRight = fromRight;
        auto ride = syntheticRide(construction);
        script(*ride);
        const int lastFrame = ride->frameCount() - readsBeforeCaptureLoop;
        bool checked = false;
        const QMetaObject::Connection checking = onEachCaptureFrame(controller, [&](int frame) {
            if (frame != lastFrame) return;
            checked = true;
            // Frames taken together are drawn once, after the last of them: the
            // figure then shows the newest frame added.
            QCoreApplication::processEvents();
            const Motion& live = page->liveMotion();
            const double t = live.lastFrame()->frameTime() - 12.5;
            const double theta = crankAngleAt(construction, t);
            const XYZ::vector3 spindle =
                toTracker(construction, XYZ::vector3(construction.crankLength * std::sin(theta), RiderPose::legPlane,
                                                     construction.crankLength * std::cos(theta)));
            const XYZ::vector3 bracket = toTracker(construction, XYZ::vector3(0.0, RiderPose::legPlane, 0.0));
            const CyclistPoseDrawing& drawing = *page->poseDrawing;
            EXPECT_LT(XYZ::distance(drawing.spindlePoint(), spindle), 0.005);
            EXPECT_LT(XYZ::distance(drawing.crankCentre(), bracket), 0.005);
            EXPECT_NEAR(drawing.crankRadius(), construction.crankLength, 0.002);
        });
        page->startButton->click();
        QObject::disconnect(checking);
        ASSERT_TRUE(checked);
        // Once stopped, the figure hides the crank.
        EXPECT_FALSE(page->poseDrawing->spindlePoint().isValid());
    }
}

TEST_F(PosePageTable, ACaptureShowsTheRiderAndLoadsBackIntoColumnOneWithTheSameTexts) {
    makePage();
    RideConstruction construction;
    capture(construction);
    EXPECT_EQ(value(61130, 3), QString::number(std::lround(construction.cadenceRpm)));
    EXPECT_EQ(value(23400, 3), QString::number(std::lround(construction.thigh * 1000)));
    EXPECT_EQ(value(22300, 3), QString::number(std::lround(construction.shin * 1000)));

    typeTitle(QStringLiteral("Ride"));
    page->saveButton->click();
    const std::vector<QString> live = column(3);

    // As after a restart: a new page, the saved capture loaded into column 1.
    makePage();
    auto stored = std::make_unique<Motion>();
    stored->set_file_name(toString8(sessionFolder + QStringLiteral("/Ride (Left).pose")));
    ASSERT_TRUE(stored->read_file().is_okay());
    page->slotFirstColumnDataSelected(stored.release(), nullptr);
    EXPECT_EQ(page->loadFirstColumnButton->text(), QStringLiteral("1: Ride (Left)"));
    EXPECT_EQ(column(1), live);
}

TEST_F(PosePageTable, ColumnTwoLoadsOnlyWithoutTheDifferenceColumn) {
    for (bool difference : {true, false}) {
        SCOPED_TRACE(difference);
        fitter.displayDiffColumn = difference;
        makePage();
        boxes.clear();
        bool opened = false;
        if (!difference) {
            modals.then([&](QDialog* dialog) {
                opened = qobject_cast<PoseSelectionWindow*>(dialog) != nullptr;
                dialog->reject();
            });
        }
        page->loadSecondColumnButton->click();
        EXPECT_TRUE(modals.finished());
        if (difference) {
            EXPECT_EQ(page->loadSecondColumnButton->text(), QStringLiteral("2: Difference"));
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].title, QStringLiteral("Can not load value with current options"));
            EXPECT_EQ(boxes[0].text, QStringLiteral("Please deselect the \"Display diff column in 3D Capture\" option "
                                                    "in your profile before attempting to load a pose into this "
                                                    "column."));
        } else {
            EXPECT_EQ(page->loadSecondColumnButton->text(), QStringLiteral("Load Column 2"));
            EXPECT_TRUE(boxes.empty());
            EXPECT_TRUE(opened);
        }
    }
}

TEST_F(PosePageTable, LoadingColumnThreeNeverDropsAnUnsavedCaptureUnasked) {
    makePage();
    capture();
    const Motion* captured = &page->liveMotion();

    // No to the question: no window opens.
    answer = QMessageBox::No;
    page->loadThirdColumnButton->click();
    EXPECT_EQ(boxTitles(), QStringList{QStringLiteral("Unsaved Pose data")});

    // Yes, then the window is closed without a choice: the capture stays unsaved.
    answer = QMessageBox::Yes;
    modals.then([](QDialog* dialog) { dialog->reject(); });
    page->loadThirdColumnButton->click();
    EXPECT_TRUE(modals.finished());
    EXPECT_EQ(&page->liveMotion(), captured);
    EXPECT_TRUE(page->isDirty());
    EXPECT_TRUE(page->saveButton->isEnabled());
}

TEST_F(PosePageTable, EveryLabelReadsWholeOnASmallScreen) {
    makePage();
    // The page's share of a 1280 x 720 screen beside the session tabs.
    page->resize(1150, 600);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    for (QLabel* label : page->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(page.get())) continue;
        EXPECT_TRUE(showsWholeText(*label)) << wholeTextReport(*label);
        EXPECT_TRUE(horizontallyInsideItsParents(*label)) << wholeTextReport(*label);
    }
    // The fields beside the table are heard by their labels.
    EXPECT_EQ(heard(*page->wattsEdit, QAccessible::Name), "Watts: ");
    EXPECT_EQ(heard(*page->notesEdit, QAccessible::Name), "Capture Notes: ");
    EXPECT_EQ(heard(*page->measurementGroupCombo, QAccessible::Name), "Measurement Group: ");
    for (const std::string& fault : namingFaults(*page)) ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace quarn::test
