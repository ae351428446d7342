#pragma once
// The painted tab bars: icons only, brighter for the current tab and lighter for
// the tab under the pointer, with a marker line beside the current one, and a
// frame round the current tab while the bar holds the focus.

#include <QColor>
#include <QTabBar>

class QLine;
class QPainter;
class QTabWidget;

namespace quarn {

// The pointer tracking that every painted tab bar shares.
class HoverTabBar : public QTabBar {
    Q_OBJECT

public:
    explicit HoverTabBar(QTabWidget* tabWidget);

    // The tab under the pointer, -1 when none.
    int hoverIndex() const { return hoverIndex_; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

    QTabWidget* tabWidget() const { return tabWidget_; }
    // The picture of `family` for the tab's state: "-Dark.png" when disabled or
    // idle, "-Bright.png" when current, "-Medium.png" when hovered.
    QString iconPath(int index, const QString& family) const;
    // The accent for the current tab, grey for a hovered enabled one, else invalid.
    QColor markerColor(int index) const;
    // The style's plain background of the tab; leaves the painter without a pen.
    void paintTabBackground(QPainter& painter, int index) const;
    // The picture of `family` (none when empty) centred in the tab.
    void paintTabIcon(QPainter& painter, int index, const QString& family) const;
    // `line` in the tab's marker colour, when it has one.
    void paintMarker(QPainter& painter, int index, const QLine& line) const;
    // The frame round tab `index` when it is the current one and the bar holds
    // the focus: the arrow keys then move it from tab to tab. Painted before the
    // marker, which stays whole over it.
    void paintFocusFrame(QPainter& painter, int index) const;

private:
    QTabWidget* tabWidget_;
    int hoverIndex_ = -1;
};

// The vertical tab bar of the session tabs.
class SessionTabBar : public HoverTabBar {
    Q_OBJECT

public:
    explicit SessionTabBar(QTabWidget* tabWidget);

    QSize tabSizeHint(int index) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quarn
