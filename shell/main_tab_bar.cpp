/*
 * Sizes and paints the main tab bar. Every tab but the caption tab has a fixed width chosen by
 * display class, and the caption tab takes the rest of the tab widget's width. Painting draws each
 * tab's background, then either the caption text in white or the tab's icon, focus frame and
 * marker line.
 */
#include "shell/main_tab_bar.h"

#include "core/app/display_profile.h"

#include <QPainter>
#include <QTabWidget>

#include <algorithm>
#include <array>

namespace quarn {
namespace {

// The picture family of each tab; the caption tab has none.
QString iconFamily(int index) {
    // Indexed by tab position. The third entry, at the caption tab, is empty, and an index outside
    // the seven gives an empty family.
    static const std::array<const char*, 7> families{
        ":/Icons/Client-Select", ":/Icons/Current-Session", "", ":/Icons/Gondrel", ":/Icons/Measurements",
        ":/Icons/Diagnostics",   ":/Icons/My-Profile"};
    if (index < 0 || index >= static_cast<int>(families.size())) return QString();
    return QString::fromLatin1(families[static_cast<std::size_t>(index)]);
}

}  // namespace

MainTabBar::MainTabBar(QTabWidget* tabWidget) : HoverTabBar(tabWidget) {}

QSize MainTabBar::tabSizeHint(int index) const {
    const int width = DisplayProfile::instance()->displayClass() == 1 ? 85 : 110;
    QSize hint(width, QTabBar::tabSizeHint(index).height());
    // Example: a 1000-pixel tab widget with seven 110-pixel tabs leaves 1000 - 2 - 6 * 110 = 338
    // pixels for the caption.
    if (index == captionTab) {
        // While the window is narrower than its final size the rest may be negative.
        hint.setWidth(std::max(0, tabWidget()->width() - 2 - (count() - 1) * width));
    }
    return hint;
}

QSize MainTabBar::sizeHint() const {
    return {tabWidget()->width(), QTabBar::sizeHint().height()};
}

void MainTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int index = 0; index < count(); ++index) {
        painter.save();
        paintTabBackground(painter, index);
        const QRect tab = tabRect(index);

        if (index == captionTab) {
            painter.setPen(Qt::white);
            painter.setFont(DisplayProfile::instance()->fontMedium);
            painter.drawText(tab, Qt::AlignCenter, tabText(index));
            painter.restore();
            continue;
        }

        paintTabIcon(painter, index, iconFamily(index));
        const int h = tab.bottom() - tab.top() - 4;
        paintFocusFrame(painter, index);
        paintMarker(painter, index, QLine(tab.left() + 20, h, tab.right() - 20, h));
        painter.restore();
    }
}

}  // namespace quarn
