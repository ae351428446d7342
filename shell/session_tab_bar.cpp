/*
 * Paints the session tabs by hand. Each tab gets the style's plain background, a centred icon
 * picked from a family by tab position and state, a white focus frame when it is current, and a
 * marker line coloured by selection and hover. HoverTabBar tracks the tab under the mouse and
 * repaints at once on every move or leave. SessionTabBar widens each tab and makes the bar as tall
 * as its tab widget.
 */
#include "shell/session_tab_bar.h"

#include "core/app/display_profile.h"
#include "core/app/theme_colors.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QTabWidget>

#include <array>

namespace quarn {

HoverTabBar::HoverTabBar(QTabWidget* tabWidget) : QTabBar(tabWidget), tabWidget_(tabWidget) {
    // Mouse tracking delivers moves even without a pressed button, which hover needs.
    setMouseTracking(true);
}

void HoverTabBar::mouseMoveEvent(QMouseEvent* event) {
    hoverIndex_ = tabAt(event->pos());
    repaint();
}

void HoverTabBar::leaveEvent(QEvent*) {
    hoverIndex_ = -1;
    repaint();
}

// Disabled wins over current, so a disabled current tab still gets the dark icon. Otherwise the
// current tab is bright, the hovered tab medium, and the rest dark.
QString HoverTabBar::iconPath(int index, const QString& family) const {
    if (!isTabEnabled(index)) return family + QStringLiteral("-Dark.png");
    if (index == currentIndex()) return family + QStringLiteral("-Bright.png");
    if (index == hoverIndex_) return family + QStringLiteral("-Medium.png");
    return family + QStringLiteral("-Dark.png");
}

QColor HoverTabBar::markerColor(int index) const {
    if (index == currentIndex()) return themeColors::accent;
    // The current tab gets the accent even when disabled, while the grey hover marker appears only
    // on an enabled tab. An invalid colour means no marker is drawn.
    if (index == hoverIndex_ && isTabEnabled(index)) return themeColors::grey;
    return {};
}

void HoverTabBar::paintTabBackground(QPainter& painter, int index) const {
    QStyleOptionTab option;
    initStyleOption(&option, index);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    // The pen is cleared after the background, and the caller's save and restore around each tab
    // undoes this.
    painter.setPen(Qt::NoPen);
}

void HoverTabBar::paintTabIcon(QPainter& painter, int index, const QString& family) const {
    // A tab with no family gets a null icon, which paints nothing.
    const QIcon icon = family.isEmpty() ? QIcon() : QIcon(iconPath(index, family));
    QRect iconRect(QPoint(), iconSize());
    // The icon keeps iconSize() and is centred on the tab, whatever the tab's size.
    iconRect.moveCenter(tabRect(index).center());
    icon.paint(&painter, iconRect, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
}

void HoverTabBar::paintMarker(QPainter& painter, int index, const QLine& line) const {
    const QColor marker = markerColor(index);
    if (!marker.isValid()) return;
    painter.setPen(QPen(marker, 5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawLine(line);
}

void HoverTabBar::paintFocusFrame(QPainter& painter, int index) const {
    if (!hasFocus() || index != currentIndex()) return;
    // White on the dark tabs, as the dark record buttons show the focus.
    constexpr int width = 3;
    painter.save();
    painter.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    // Insetting by half the pen width, 1.5 on each side, keeps the whole 3-pixel line inside the
    // tab's rect.
    painter.drawRect(QRectF(tabRect(index)).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0));
    painter.restore();
}

SessionTabBar::SessionTabBar(QTabWidget* tabWidget) : HoverTabBar(tabWidget) {}

QSize SessionTabBar::tabSizeHint(int index) const {
    QSize hint = QTabBar::tabSizeHint(index);
    // Display class 1 adds 25 pixels to each tab's width; every other class adds 35.
    hint.rwidth() += DisplayProfile::instance()->displayClass() == 1 ? 25 : 35;
    return hint;
}

QSize SessionTabBar::sizeHint() const {
    // The height is taken from the tab widget, so the bar fills its widget's height.
    return {QTabBar::sizeHint().width(), tabWidget()->height()};
}

void SessionTabBar::paintEvent(QPaintEvent*) {
    // The families follow tab positions: tab 0 takes the first and tab 4 the last, and tab 5 and
    // beyond get no icon.
    static const std::array<QString, 5> families{
        QStringLiteral(":/Icons/Physical-Assessment"), QStringLiteral(":/Icons/Kro-Activity"),
        QStringLiteral(":/Icons/3D-Capture"), QStringLiteral(":/Icons/Video-Activity"),
        QStringLiteral(":/Icons/Report-Activity")};

    QPainter painter(this);
    for (int index = 0; index < count(); ++index) {
        // Each tab is bracketed by save and restore, so a pen set by one helper does not leak into
        // the next tab.
        painter.save();
        paintTabBackground(painter, index);
        paintTabIcon(painter, index,
                     index < static_cast<int>(families.size()) ? families[static_cast<std::size_t>(index)] : QString());
        const QRect tab = tabRect(index);
        // x is measured from the tab's own left edge: a tab from left 0 to right 99 gives x = 99 −
        // 0 − 1 = 98.
        const int x = tab.right() - tab.left() - 1;
        paintFocusFrame(painter, index);
        // The marker stops 20 pixels short of the tab's top and bottom, and is painted after the
        // focus frame so it lies over it.
        paintMarker(painter, index, QLine(x, tab.top() + 20, x, tab.bottom() - 20));
        painter.restore();
    }
}

}  // namespace quarn
