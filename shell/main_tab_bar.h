#pragma once
// The main window's tab bar: an icon per tab, and the caption tab (index 2), which
// names the active session in white and fills the width the other tabs leave.

#include "shell/session_tab_bar.h"

namespace quarn {

class MainTabBar : public HoverTabBar {
    Q_OBJECT

public:
    static constexpr int captionTab = 2;

    explicit MainTabBar(QTabWidget* tabWidget);

    QSize tabSizeHint(int index) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quarn
