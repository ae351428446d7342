#pragma once
// A window walked with the Tab key as a fitter would, and the walk checked
// against what the window shows: each step goes right along a line, down to a
// later line, or over to a column on the right; controls in a scroll area are
// read where the area stands; no container is a stop, and every push button on
// show is reached.

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace quarn::test {

// The widgets that took the focus, from `first` on, until the focus comes back
// to one reached before or leaves `page`; at most `limit` presses of `key`
// (Qt::Key_Backtab walks backwards, as Shift+Tab). A widget that keeps the
// focus for several presses (a table stepping through its cells) is one stop.
inline std::vector<QWidget*> tabWalk(QWidget& page, QWidget& first, Qt::Key key = Qt::Key_Tab, int limit = 300) {
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
    std::vector<QWidget*> walk;
    first.setFocus(Qt::TabFocusReason);
    QWidget* focused = QApplication::focusWidget();
    for (int presses = 0; focused && page.isAncestorOf(focused) && presses < limit; ++presses) {
        if (walk.empty() || walk.back() != focused) {
            if (std::find(walk.begin(), walk.end(), focused) != walk.end()) break;
            walk.push_back(focused);
        }
        QTest::keyClick(focused, key, modifiers);
        focused = QApplication::focusWidget();
    }
    return walk;
}

// The first control of `page` that Tab stops at, in its focus chain.
inline QWidget* firstStop(QWidget& page) {
    for (QWidget* next = page.nextInFocusChain(); next != &page; next = next->nextInFocusChain()) {
        if (page.isAncestorOf(next) && next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus))
            return next;
    }
    return nullptr;
}

namespace walk_detail {

inline QString nameOf(const QWidget* widget) {
    const QString name = widget->accessibleName().isEmpty() ? widget->objectName() : widget->accessibleName();
    return QString::fromLatin1(widget->metaObject()->className()) + " \"" + name + "\"";
}

// Where `widget` stands in `common`: where the outermost scroll area below
// `common` that holds it stands, or else its own place.
inline QRect placeIn(QWidget* widget, QWidget* common) {
    QWidget* shown = widget;
    for (QWidget* up = widget->parentWidget(); up && up != common; up = up->parentWidget()) {
        if (qobject_cast<QAbstractScrollArea*>(up)) shown = up;
    }
    return QRect(shown->mapTo(common, QPoint(0, 0)), shown->size());
}

inline QWidget* commonAncestor(QWidget* a, QWidget* b) {
    for (QWidget* up = a->parentWidget(); up; up = up->parentWidget()) {
        if (up->isAncestorOf(b)) return up;
    }
    return nullptr;
}

}  // namespace walk_detail

// Every fault of `walk` against the reading order of `page`, one line each.
inline std::vector<std::string> readingOrderFaults(QWidget& page, const std::vector<QWidget*>& walk) {
    using namespace walk_detail;
    std::vector<std::string> faults;
    for (QWidget* stop : walk) {
        const QString type = QString::fromLatin1(stop->metaObject()->className());
        if (qobject_cast<QScrollArea*>(stop) || type == "QWidget" || type == "QFrame" || qobject_cast<QGroupBox*>(stop))
            faults.push_back("a container is a stop: " + nameOf(stop).toStdString());
    }
    for (std::size_t i = 1; i < walk.size(); ++i) {
        QWidget* common = commonAncestor(walk[i - 1], walk[i]);
        if (!common) continue;
        const QRect a = placeIn(walk[i - 1], common);
        const QRect b = placeIn(walk[i], common);
        const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
        const bool sameLine = overlap * 2 >= std::min(a.height(), b.height());
        const bool right = b.left() >= a.left();
        const bool below = b.top() > a.center().y();
        const bool nextColumn = b.left() >= a.right() - 1;
        if (sameLine ? !right : !(below || nextColumn))
            faults.push_back(("from " + nameOf(walk[i - 1]) + " back to " + nameOf(walk[i])).toStdString());
    }
    for (QPushButton* button : page.findChildren<QPushButton*>()) {
        if (!button->isVisible() || !button->isEnabled() || !(button->focusPolicy() & Qt::TabFocus)) continue;
        if (std::find(walk.begin(), walk.end(), button) == walk.end())
            faults.push_back("never reached: " + nameOf(button).toStdString());
    }
    return faults;
}

}  // namespace quarn::test
