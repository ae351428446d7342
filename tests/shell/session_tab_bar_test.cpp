/*
 * Checks how SessionTabBar paints the marker line beside its tabs: the current tab in the accent
 * colour, an enabled tab under the pointer in grey, any other tab in a third colour. Mouse events
 * sent straight to the bar drive its hover index, and a Leave event resets it to -1.
 */
#include "tests/shell/session_tabs_test.h"

#include "core/app/theme_colors.h"
#include "shell/active_session_widget.h"
#include "shell/session_tab_bar.h"
#include "shell/session_tab_widget.h"

#include <QMouseEvent>

namespace quarn::test {
namespace {

using SessionTabBarTest = SessionTabsTest;

// The colour of the marker line beside tab `index`, as painted.
QColor markerPixel(SessionTabBar* bar, int index) {
    // grab() renders the bar into an image, so the colours read back are the ones it paints.
    const QImage image = bar->grab().toImage();
    const QRect tab = bar->tabRect(index);
    return image.pixelColor(tab.right() - tab.left() - 1, tab.center().y());
}

TEST_F(SessionTabBarTest, MarksTheCurrentTabAndTheEnabledTabUnderThePointer) {
    ActiveSessionWidget active(makers);
    active.resize(900, 700);
    active.slotActiveSessionAvailable();
    active.show();
    SessionTabWidget* tabs = active.sessionTabWidget();
    auto* bar = qobject_cast<SessionTabBar*>(tabs->tabBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->hasMouseTracking());
    tabs->setCurrentIndex(2);

    // Sent directly to the bar, so no real pointer is needed; mouse tracking lets a move with no
    // button pressed update the hover.
    QMouseEvent move(QEvent::MouseMove, bar->tabRect(1).center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &move);
    EXPECT_EQ(bar->hoverIndex(), 1);
    EXPECT_EQ(markerPixel(bar, 2), themeColors::accent);
    EXPECT_EQ(markerPixel(bar, 1), themeColors::grey);
    const QColor idle = markerPixel(bar, 4);
    EXPECT_NE(idle, themeColors::accent);
    EXPECT_NE(idle, themeColors::grey);

    tabs->setTabEnabled(1, false);  // a locked tab shows no hover
    EXPECT_EQ(markerPixel(bar, 1), idle);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(bar, &leave);
    EXPECT_EQ(bar->hoverIndex(), -1);
}

}  // namespace
}  // namespace quarn::test
