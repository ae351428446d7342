#pragma once
// The main window's tab widget: the painted main tab bar over pages that bring
// their own look.

#include "shell/plain_tab_widget.h"

namespace quarn {

class MainTabBar;

class MainTabWidget : public PlainTabWidget {
    Q_OBJECT

public:
    explicit MainTabWidget(QWidget* parent = nullptr);

    MainTabBar* mainTabBar() const { return bar; }

private:
    MainTabBar* bar;
};

}  // namespace quarn
