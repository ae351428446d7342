// The pose page on the keyboard alone: Tab and Shift+Tab go round the whole
// page, the knee path drawing included, and Ctrl+Tab, Ctrl+Shift+Tab,
// Ctrl+PageDown and Ctrl+PageUp leave the page for the next session tab from
// any of its controls.

#include "motion/pages/knee_tracing_widget.h"
#include "shell/session_tab_widget.h"
#include "tests/motion/pages/pose_page_fixture.h"
#include "tests/support/focus_takers.h"
#include "tests/support/tab_walk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsView>
#include <QKeySequence>
#include <QTest>

#include <algorithm>
#include <string>

namespace quarn::test {
namespace {

// Adds helpers that name widgets in failure messages and list the page's keyboard-reachable
// controls.
class PosePageKeyboard : public PosePageTest {
protected:
    // Label for failure messages: the class name, then in quotes the accessible name, else a
    // button's text, else the object name, e.g. QPushButton "Save".
    static std::string nameOf(const QWidget* widget) {
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        const QString name = !widget->accessibleName().isEmpty() ? widget->accessibleName()
                             : button                            ? button->text()
                                                                 : widget->objectName();
        return (QString::fromLatin1(widget->metaObject()->className()) + " \"" + name + "\"").toStdString();
    }

    // Every control of `page` the keyboard can reach.
    static std::vector<QWidget*> tabStops(const QWidget& page) {
        std::vector<QWidget*> stops;
        for (QWidget* widget : page.findChildren<QWidget*>()) {
            // A widget with a focus proxy hands its focus on, so only the proxy counts as a stop.
            // A stop must also be visible, enabled and accept focus from Tab.
            if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
                !widget->focusProxy())
                stops.push_back(widget);
        }
        return stops;
    }
};

// Focus moves only in an active window, hence the wait for activation before the walk.
TEST_F(PosePageKeyboard, TabAndShiftTabGoRoundThePageThroughTheKneePathToStopCaptureAndSave) {
    makePage();
    page->resize(1280, 720);
    page->show();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    // Stop Capture as a capture shows it, Save as changed notes do.
    page->stopButton->setEnabled(true);
    page->notesEdit->setPlainText(QStringLiteral("Knee tracks in"));
    // Changed notes alone are enough to enable Save.
    ASSERT_TRUE(page->saveButton->isEnabled());
    // The graphics view inside the knee path drawing takes the focus, not the drawing widget
    // itself.
    auto* kneeView = page->kneeTracing->findChild<QGraphicsView*>();
    ASSERT_NE(kneeView, nullptr);

    // Each direction starts at the measurement group combo and must come back to it, having passed
    // the knee view, Stop Capture and Save.
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Shift+Tab");
        QWidget& first = *page->measurementGroupCombo;
        const std::vector<QWidget*> walk = tabWalk(*page, first, key);
        EXPECT_EQ(QApplication::focusWidget(), &first)
            << "the walk ended at " << (QApplication::focusWidget() ? nameOf(QApplication::focusWidget()) : "nothing");
        for (QWidget* wanted : {static_cast<QWidget*>(kneeView), static_cast<QWidget*>(page->stopButton),
                                static_cast<QWidget*>(page->saveButton)}) {
            EXPECT_NE(std::find(walk.begin(), walk.end(), wanted), walk.end()) << nameOf(wanted);
        }
        // The drawing widget must not be a stop of its own, or the knee path would take two
        // presses.
        EXPECT_EQ(std::count(walk.begin(), walk.end(), static_cast<QWidget*>(page->kneeTracing)), 0) << "the drawing is one stop";
        // The walk must visit as many stops as tabStops finds, so none is left out.
        EXPECT_EQ(walk.size(), tabStops(*page).size()) << "every control is reached";
    }
}

// Each tab-switching key, pressed from each control of the pose page inside the session tabs, must
// move to the neighbouring tab.
TEST_F(PosePageKeyboard, TheTabSwitchingKeysLeaveThePageFromEveryControl) {
    ActivityPageMakers makers = standInPageMakers();
    makers.pose = [this] { return new ActivityPoseWidget(controller); };
    SessionTabWidget tabs(makers);
    tabs.activeSessionAvailable();
    // The pose page sits at index 2, so there are tabs on both sides. Forward and backward moves
    // therefore end on different indices, 3 and 1.
    constexpr int poseTab = 2;
    auto* pose = qobject_cast<ActivityPoseWidget*>(tabs.widget(poseTab));
    ASSERT_NE(pose, nullptr);
    tabs.setCurrentIndex(poseTab);
    tabs.resize(1280, 720);
    tabs.show();
    tabs.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tabs));
    // Stop and Save are enabled as in the walk test, so they are among the stops.
    pose->stopButton->setEnabled(true);
    pose->notesEdit->setPlainText(QStringLiteral("Knee tracks in"));

    const std::vector<QWidget*> stops = tabStops(*pose);
    // The knee view must be among the stops, so the keys are also tried from the drawing.
    ASSERT_NE(std::find(stops.begin(), stops.end(), pose->kneeTracing->findChild<QGraphicsView*>()), stops.end());

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int tab;
    };
    const Case cases[] = {
        {Qt::Key_Tab, Qt::ControlModifier, poseTab + 1},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, poseTab - 1},
        {Qt::Key_PageDown, Qt::ControlModifier, poseTab + 1},
        {Qt::Key_PageUp, Qt::ControlModifier, poseTab - 1},
    };
    for (const Case& c : cases) {
        // Readable key name for failure messages.
        const std::string keys = QKeySequence(c.key | static_cast<int>(c.modifiers)).toString().toStdString();
        for (QWidget* stop : stops) {
            // Each press leaves the pose tab, so it is made current again before the next control.
            tabs.setCurrentIndex(poseTab);
            stop->setFocus(Qt::TabFocusReason);
            // An ASSERT here, so a control that cannot take the focus stops the test rather than
            // sending keys elsewhere.
            ASSERT_EQ(QApplication::focusWidget(), stop) << nameOf(stop);
            QTest::keyClick(stop, c.key, c.modifiers);
            EXPECT_EQ(tabs.currentIndex(), c.tab) << keys << " from " << nameOf(stop);
        }
    }
}

// Start Capture hands the focus straight to Stop Capture, so the next Space
// stops the capture; Stop Capture keeps it until the capture has ended and
// then hands it straight back, never to another control of the page.
TEST_F(PosePageKeyboard, StartCaptureAndStopCaptureHandTheFocusToEachOther) {
    makePage();
    page->resize(1280, 720);
    page->show();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    auto ride = syntheticRide(RideConstruction{});
    script(*ride);
    std::vector<QWidget*> focusAtFrames;
    // At frame 10 the focus is recorded, Space goes to whatever holds it, and the focus is
    // recorded again while the capture is still running.
    onEachCaptureFrame(controller, [&focusAtFrames](int frame) {
        if (frame != 10) return;
        focusAtFrames.push_back(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        focusAtFrames.push_back(QApplication::focusWidget());  // the capture has not returned yet
    });
    page->startButton->setFocus(Qt::TabFocusReason);

    // Records each widget that takes the focus from here on.
    FocusTakers took;
    QTest::keyClick(page->startButton, Qt::Key_Space);

    // Space at frame 10 stops the capture with 9 frames kept, which shows it reached Stop Capture.
    EXPECT_EQ(page->liveMotion().frameCount(), 9) << "the Space did not reach Stop Capture";
    EXPECT_EQ(focusAtFrames, (std::vector<QWidget*>{page->stopButton, page->stopButton})) << took.told().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), page->startButton);
    // Exactly two hand-offs: to Stop Capture on start, and back to Start Capture at the end.
    const std::vector<QWidget*> expected = {page->stopButton, page->startButton};
    EXPECT_TRUE(std::equal(took.takers().begin(), took.takers().end(), expected.begin(), expected.end()))
        << took.told().toStdString();
}

}  // namespace
}  // namespace quarn::test
