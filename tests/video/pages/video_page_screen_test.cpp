// The video page as a fitter sees and hears it: what it says before it
// streams, two views side by side on a laptop screen, one size per row of
// buttons, and labels heard by their text.

#include "tests/support/tab_walk.h"
#include "tests/video/pages/video_page_fixture.h"
#include "video/pages/video_image_widget.h"

#include <QAccessible>
#include <QLayout>

#include <set>

namespace quarn::test {
namespace {

// Returns the name a screen reader would announce for the widget. It returns an empty string when
// Qt gives no accessible interface, so the tests can compare what is heard with what is shown.
QString heardName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// Runs the same two-view check once for each laptop size. The page is built anew on each pass, so
// nothing from the previous size carries over.
TEST_F(VideoPageTest, TwoViewsNeverOverlapOnALaptopScreen) {
    for (const QSize screen : {QSize(1366, 768), QSize(1280, 720)}) {
        // Tags every failure inside the loop with the screen width, 1366 or 1280, so the failing
        // size is known.
        SCOPED_TRACE(screen.width());
        // Two synthetic sources joined by a colon give the page one camera for each view.
        makePage("synthetic=Logitech Cam One:synthetic=Logitech Cam Two");
        page->resize(screen);
        auto* one = named<VideoImageWidget>("View one");
        auto* two = named<VideoImageWidget>("View two");
        // Each view counts as shown only once it holds a non-null image, and that happens only
        // after streaming starts.
        const auto bothShown = [&] { return !one->getImage().isNull() && !two->getImage().isNull(); };
        LoopScript script;
        // The steps run in order: add the second feed and start streaming, then wait until both
        // views have an image, then take one more pass before any geometry is read.
        script
            .then([&] {
                button("Add camera feed")->click();
                button("Stream")->click();
            })
            .then(bothShown, [] {})
            .then([] {});  // the layout has placed the views by now
        // On failure, the messages the page collected are printed to show why the script stopped.
        ASSERT_TRUE(script.run(*page)) << messages.join("\n").toStdString();
        const QRect first = one->geometry();
        const QRect second = two->geometry();
        EXPECT_FALSE(first.isEmpty());
        EXPECT_FALSE(second.isEmpty());
        // Any shared pixel counts as overlap, even at a touching edge. The message shows how far
        // the first view's right edge reaches past the second's left.
        EXPECT_FALSE(first.intersects(second)) << first.right() << " reaches past " << second.left();
        // Both views must lie wholly inside the page's own rectangle. The message prints both
        // geometries and the page size.
        EXPECT_TRUE(page->rect().contains(first) && page->rect().contains(second))
            << first.x() << "," << first.y() << " " << first.width() << "x" << first.height() << " / " << second.x()
            << "," << second.y() << " " << second.width() << "x" << second.height() << " in " << page->width() << "x"
            << page->height();
    }
}

TEST_F(VideoPageTest, PageSaysWhatToPressUntilItStreams) {
    makePage("synthetic=Logitech Cam One");
    QLabel* hint = nullptr;
    // The hint is found by its exact text, so a change of wording fails at the assertion below
    // rather than going unnoticed.
    for (QLabel* label : page->findChildren<QLabel*>())
        if (label->text() == "Press Stream to show the cameras") hint = label;
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->isVisible());
    // Whole on a laptop screen and on a maximized window: no line cut, no word pushed out.
    for (const QSize screen : {QSize(1280, 720), QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        page->resize(screen);
        // Applies the new size to the layout at once, so the label's geometry does not still
        // belong to the previous size.
        page->layout()->activate();
        // Measures the text in an effectively unbounded rectangle, so it takes its natural size
        // with no wrapping. The label's contents must be at least that wide and tall, or part of
        // the text is cut off.
        const QRect needed =
            hint->fontMetrics().boundingRect(QRect(QPoint(), QSize(100000, 100000)), Qt::AlignLeft, hint->text());
        EXPECT_GE(hint->contentsRect().width(), needed.width());
        EXPECT_GE(hint->contentsRect().height(), needed.height());
    }
    page->resize(1280, 720);
    LoopScript script;
    // Clicks Stream, then waits until the page reports the Streaming state before the hint is
    // checked.
    script.then([&] { button("Stream")->click(); }).then([&] { return page->state() == VideoState::Streaming; }, [] {});
    ASSERT_TRUE(script.run(*page));
    EXPECT_FALSE(hint->isVisible());
}

TEST_F(VideoPageTest, LabelsAreHeardByTheirTextAndButtonsOfARowShareASize) {
    makePage("");
    for (const char* label : {"Current time", "Total time", "Playback speed value"}) {
        QLabel* shown = named<QLabel>(label);
        ASSERT_TRUE(shown);
        EXPECT_FALSE(shown->text().isEmpty()) << label;
        // The accessible name must equal the shown text, so a listener hears the current value and
        // not the name used to find the label.
        EXPECT_EQ(heardName(shown), shown->text()) << label;
    }
    // The speed value starts at normal speed, heard as 100%.
    EXPECT_EQ(heardName(named<QLabel>("Playback speed value")), "100%");

    // The set keeps one entry per distinct height, so a size of one means every listed button has
    // the same height.
    std::set<int> heights;
    for (const char* name :
         {"Record", "Back to Beginning", "Step Back", "Play", "Step Forward", "Stop", "Save", "Load", "Stream"})
        heights.insert(button(name)->height());
    EXPECT_EQ(heights.size(), 1u);
    // Only Save, Load and Stream are held to a common width; the other buttons share just their
    // height.
    EXPECT_EQ(button("Save")->width(), button("Stream")->width());
    EXPECT_EQ(button("Load")->width(), button("Stream")->width());
}

// Tab reads both views' controls left to right, then the controls below them
// in the order they stand; each camera chooser is heard by its name and choice.
TEST_F(VideoPageTest, TabWalksThePageInReadingOrderAndChoosersAreHeardByName) {
    makePage("synthetic=Logitech Cam One:synthetic=Logitech Cam Two");
    // Adding the second feed brings up the second camera chooser, so the walk can reach it.
    button("Add camera feed")->click();
    // Focus moves by Tab only in an active window, so the test waits for activation before
    // walking.
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    auto* one = named<QComboBox>("Camera one");
    auto* two = named<QComboBox>("Camera two");
    ASSERT_TRUE(one && two);
    // Walks the focus chain starting from the first camera chooser.
    const std::vector<QWidget*> walk = tabWalk(*page, *one);
    // Each reading-order problem is reported as its own failure, so every problem shows in one
    // run.
    for (const std::string& fault : readingOrderFaults(*page, walk)) ADD_FAILURE() << fault;
    EXPECT_NE(std::find(walk.begin(), walk.end(), two), walk.end());
    EXPECT_NE(std::find(walk.begin(), walk.end(), button("Stream")), walk.end());

    for (QComboBox* chooser : {one, two}) {
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(chooser);
        ASSERT_TRUE(heard);
        EXPECT_EQ(heard->role(), QAccessible::ComboBox);
        EXPECT_EQ(heard->text(QAccessible::Name), chooser->accessibleName());
        EXPECT_FALSE(chooser->currentText().isEmpty());
        EXPECT_EQ(heard->text(QAccessible::Value), chooser->currentText());
        EXPECT_EQ(heard->text(QAccessible::Description), chooser->currentText());
    }
}

}  // namespace
}  // namespace quarn::test
