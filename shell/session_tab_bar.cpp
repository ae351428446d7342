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

QString HoverTabBar::iconPath(int index, const QString& family) const {
    if (!isTabEnabled(index)) return family + QStringLiteral("-Dark.png");
    if (index == currentIndex()) return family + QStringLiteral("-Bright.png");
    if (index == hoverIndex_) return family + QStringLiteral("-Medium.png");
    return family + QStringLiteral("-Dark.png");
}

QColor HoverTabBar::markerColor(int index) const {
    if (index == currentIndex()) return themeColors::accent;
    if (index == hoverIndex_ && isTabEnabled(index)) return themeColors::grey;
    return {};
}

SessionTabBar::SessionTabBar(QTabWidget* tabWidget) : HoverTabBar(tabWidget) {}

QSize SessionTabBar::tabSizeHint(int index) const {
    QSize hint = QTabBar::tabSizeHint(index);
    hint.rwidth() += DisplayProfile::instance()->displayClass() == 1 ? 25 : 35;
    return hint;
}

QSize SessionTabBar::sizeHint() const { return {QTabBar::sizeHint().width(), tabWidget()->height()}; }

void SessionTabBar::paintEvent(QPaintEvent*) {
    static const std::array<QString, 5> families{
        QStringLiteral(":/Icons/Physical-Assessment"), QStringLiteral(":/Icons/Kro-Activity"),
        QStringLiteral(":/Icons/3D-Capture"), QStringLiteral(":/Icons/Video-Activity"),
        QStringLiteral(":/Icons/Report-Activity")};

    QPainter painter(this);
    for (int index = 0; index < count(); ++index) {
        painter.save();
        QStyleOptionTab option;
        initStyleOption(&option, index);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
        painter.setPen(Qt::NoPen);

        const QRect tab = tabRect(index);
        const QIcon icon = index < static_cast<int>(families.size())
                               ? QIcon(iconPath(index, families[static_cast<std::size_t>(index)]))
                               : QIcon();
        QRect iconRect(QPoint(), iconSize());
        iconRect.moveCenter(tab.center());
        icon.paint(&painter, iconRect, Qt::AlignCenter, QIcon::Normal, QIcon::Off);

        const QColor marker = markerColor(index);
        if (marker.isValid()) {
            painter.setPen(QPen(marker, 5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            const int x = tab.right() - tab.left() - 1;
            painter.drawLine(x, tab.top() + 20, x, tab.bottom() - 20);
        }
        painter.restore();
    }
}

}  // namespace quarn
