#pragma once
// A tab widget over pages that bring their own look: it paints only the style's
// plain widget background and no pane frame, so the style sheet decides the look.
// A control of a page shut while it holds the focus hands it on inside its page,
// never through the tab bars.

#include <QTabWidget>

namespace quarn {

class PlainTabWidget : public QTabWidget {
    Q_OBJECT

public:
    explicit PlainTabWidget(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;
};

}  // namespace quarn
