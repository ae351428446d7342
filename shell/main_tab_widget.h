#pragma once
// The main window's tab widget: the painted main tab bar over pages that bring
// their own look, so no pane frame is drawn.

#include <QTabWidget>

namespace quarn {

class MainTabBar;

class MainTabWidget : public QTabWidget {
    Q_OBJECT

public:
    explicit MainTabWidget(QWidget* parent = nullptr);

    MainTabBar* mainTabBar() const { return bar; }

protected:
    // Only the style's plain widget background, so the style sheet decides the look.
    void paintEvent(QPaintEvent* event) override;

private:
    MainTabBar* bar;
};

}  // namespace quarn
