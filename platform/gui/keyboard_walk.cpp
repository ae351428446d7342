#include "platform/gui/keyboard_walk.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace quarn::platform {
namespace {

// Marks a text box that keeps Tab as a character.
const char* const kTypesTabs = "quarnTypesTabs";

// A widget the Tab key stops at; one that hands its focus to another is none.
bool isTabStop(const QWidget& widget) {
    return (widget.focusPolicy() & Qt::TabFocus) && !widget.focusProxy();
}

// The page `widget` is on: the innermost page of a tab or stack that holds it,
// else its window.
QWidget& pageOf(QWidget& widget) {
    for (QWidget* up = &widget; up && !up->isWindow(); up = up->parentWidget()) {
        if (qobject_cast<QStackedWidget*>(up->parentWidget())) return *up;
    }
    return *widget.window();
}

// The control of `shut`'s page that takes its focus: the next tab stop of the
// page, or at the page's end the one before; null when the page has none. The
// window's focus chain is read from the window on, so the page's end does not
// wrap round to its start.
QWidget* stopOnPageBeside(QWidget& shut) {
    QWidget& page = pageOf(shut);
    QWidget* window = shut.window();
    std::vector<QWidget*> chain;
    for (QWidget* next = window->nextInFocusChain(); next && next != window; next = next->nextInFocusChain())
        chain.push_back(next);
    const auto at = std::find(chain.begin(), chain.end(), &shut);
    if (at == chain.end()) return nullptr;
    const auto takes = [&page](const QWidget* stop) {
        return page.isAncestorOf(stop) && isTabStop(*stop) && stop->isVisible() && stop->isEnabled();
    };
    if (const auto after = std::find_if(at + 1, chain.end(), takes); after != chain.end()) return *after;
    const auto before = std::find_if(std::make_reverse_iterator(at), chain.rend(), takes);
    return before != chain.rend() ? *before : nullptr;
}

class KeyboardRules : public QObject {
public:
    explicit KeyboardRules(QApplication& app) : QObject(&app) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Polish:
            polish(*watched);
            break;
        case QEvent::KeyPress:
            return turnsTabs(*watched, static_cast<QKeyEvent&>(*event));
        case QEvent::Show:
        case QEvent::Hide:
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isModal() && !event->spontaneous())
                event->type() == QEvent::Show ? dialogOpens(*dialog) : dialogCloses(*dialog);
            break;
        default:
            break;
        }
        return false;
    }

private:
    static void polish(QObject& watched) {
        if (watched.property(kTypesTabs).toBool()) return;
        if (auto* text = qobject_cast<QTextEdit*>(&watched)) {
            text->setTabChangesFocus(true);
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(&watched)) {
            plain->setTabChangesFocus(true);
        } else if (auto* area = qobject_cast<QScrollArea*>(&watched)) {
            area->setFocusPolicy(Qt::NoFocus);
        }
    }

    // Ctrl+Tab and Ctrl+PageDown turn to the next tab, Ctrl+Shift+Tab and
    // Ctrl+PageUp to the one before, from whatever control of the tab holds the
    // focus: a combo box would take Ctrl+Tab for a search, a text box Ctrl+PageDown.
    static bool turnsTabs(QObject& watched, const QKeyEvent& key) {
        const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
        const bool tab = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
        const bool page = key.key() == Qt::Key_PageDown || key.key() == Qt::Key_PageUp;
        if (!(modifiers & Qt::ControlModifier) || !(tab || page) || (page && modifiers != Qt::ControlModifier) ||
            (modifiers & (Qt::AltModifier | Qt::MetaModifier)))
            return false;
        if (!watched.isWidgetType() || qobject_cast<QTabWidget*>(&watched)) return false;
        // Only the tabs of the window the key was pressed in: from a dialog the
        // key must not turn the page behind it.
        QTabWidget* tabs = nullptr;
        for (QWidget* up = static_cast<QWidget*>(&watched); up && !up->isWindow() && !tabs;) {
            up = up->parentWidget();
            tabs = qobject_cast<QTabWidget*>(up);
        }
        if (!tabs) return false;
        const bool back = page ? key.key() == Qt::Key_PageUp
                               : key.key() == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier);
        QKeyEvent turn(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab,
                       back ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
        QCoreApplication::sendEvent(tabs, &turn);
        return true;
    }

    void dialogOpens(QDialog& dialog) {
        forgetClosed();
        for (const auto& [open, focused] : openedFrom_) {
            if (open == &dialog) return;  // shown again while open
        }
        openedFrom_.emplace_back(&dialog, QApplication::focusWidget());
    }

    void dialogCloses(QDialog& dialog) {
        forgetClosed();
        const auto at = std::find_if(openedFrom_.begin(), openedFrom_.end(),
                                     [&dialog](const auto& entry) { return entry.first == &dialog; });
        if (at == openedFrom_.end()) return;
        const QPointer<QWidget> control = at->second;
        openedFrom_.erase(at);
        if (!control || !control->isVisible() || !control->isEnabled() || control->window() == &dialog) return;
        // The window gives the focus to this control again as it becomes active.
        control->setFocus(Qt::OtherFocusReason);
        control->window()->activateWindow();
    }

    void forgetClosed() {
        openedFrom_.erase(std::remove_if(openedFrom_.begin(), openedFrom_.end(),
                                         [](const auto& entry) { return entry.first.isNull(); }),
                          openedFrom_.end());
    }

    // Each open modal dialog with the control that held the focus as it opened.
    std::vector<std::pair<QPointer<QDialog>, QPointer<QWidget>>> openedFrom_;
};

// Where an item of a layout stands, in the layout's rows and columns; the
// bottom and right edges are not part of it.
struct Cell {
    int top = 0;
    int bottom = 1;
    int left = 0;
    int right = 1;
    int index = 0;
};

Cell cellOf(QLayout& layout, int index) {
    Cell cell;
    cell.index = index;
    if (auto* grid = qobject_cast<QGridLayout*>(&layout)) {
        int rowSpan = 1;
        int columnSpan = 1;
        grid->getItemPosition(index, &cell.top, &cell.left, &rowSpan, &columnSpan);
        cell.bottom = cell.top + std::max(1, rowSpan);
        cell.right = cell.left + std::max(1, columnSpan);
    } else if (auto* form = qobject_cast<QFormLayout*>(&layout)) {
        QFormLayout::ItemRole role = QFormLayout::LabelRole;
        form->getItemPosition(index, &cell.top, &role);
        cell.bottom = cell.top + 1;
        cell.left = role == QFormLayout::FieldRole ? 1 : 0;
        cell.right = role == QFormLayout::LabelRole ? 1 : 2;
    } else {
        const auto* box = qobject_cast<QBoxLayout*>(&layout);
        const auto direction = box ? box->direction() : QBoxLayout::TopToBottom;
        const bool backwards = direction == QBoxLayout::RightToLeft || direction == QBoxLayout::BottomToTop;
        const int place = backwards ? layout.count() - 1 - index : index;
        const bool across = direction == QBoxLayout::LeftToRight || direction == QBoxLayout::RightToLeft;
        (across ? cell.left : cell.top) = place;
        (across ? cell.right : cell.bottom) = place + 1;
    }
    return cell;
}

// The cells split where no cell reaches across, along one direction, each
// part in order; one part when nothing can be split.
std::vector<std::vector<Cell>> split(std::vector<Cell> cells, int Cell::*start, int Cell::*end) {
    std::stable_sort(cells.begin(), cells.end(), [start](const Cell& a, const Cell& b) { return a.*start < b.*start; });
    std::vector<std::vector<Cell>> parts;
    int reach = 0;
    for (const Cell& cell : cells) {
        if (parts.empty() || cell.*start >= reach) parts.emplace_back();
        parts.back().push_back(cell);
        reach = std::max(reach, cell.*end);
    }
    return parts;
}

// Reading order: bands from the top down, within a band columns from left to
// right, each read the same way; a control that spans rows beside others is
// read whole before the column to its right.
void readInOrder(std::vector<Cell> cells, std::vector<int>& order) {
    if (cells.size() > 1) {
        for (const auto& [start, end] : {std::pair{&Cell::top, &Cell::bottom}, std::pair{&Cell::left, &Cell::right}}) {
            std::vector<std::vector<Cell>> parts = split(cells, start, end);
            if (parts.size() < 2) continue;
            for (std::vector<Cell>& part : parts) readInOrder(std::move(part), order);
            return;
        }
    }
    // Cells that lie over each other go row by row, then column by column.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const Cell& a, const Cell& b) { return std::pair(a.top, a.left) < std::pair(b.top, b.left); });
    for (const Cell& cell : cells) order.push_back(cell.index);
}

class TabWalk {
public:
    explicit TabWalk(QWidget& page) : page_(page) {}

    std::vector<QWidget*> stops() {
        visit(page_);
        return std::move(stops_);
    }

private:
    void visit(QWidget& widget) {
        if (seen_.contains(&widget)) return;
        seen_.insert(&widget);
        if (&widget != &page_ && widget.isWindow()) return;
        // A control's own controls (a row's Edit button) follow it.
        if (&widget != &page_ && isTabStop(widget)) stops_.push_back(&widget);
        if (widget.layout()) visit(*widget.layout());
        // What no layout places (a scroll area's widget, a control kept aside)
        // follows in the order it was made.
        for (QObject* child : widget.children()) {
            if (child->isWidgetType()) visit(*static_cast<QWidget*>(child));
        }
    }

    void visit(QLayout& layout) {
        for (const int index : readingOrder(layout)) {
            QLayoutItem* item = layout.itemAt(index);
            if (QWidget* widget = item->widget()) {
                visit(*widget);
            } else if (QLayout* inner = item->layout()) {
                visit(*inner);
            }
        }
    }

    static std::vector<int> readingOrder(QLayout& layout) {
        std::vector<Cell> cells;
        for (int i = 0; i < layout.count(); ++i) cells.push_back(cellOf(layout, i));
        std::vector<int> order;
        order.reserve(cells.size());
        readInOrder(std::move(cells), order);
        return order;
    }

    QWidget& page_;
    QSet<const QWidget*> seen_;
    std::vector<QWidget*> stops_;
};

}  // namespace

void installKeyboardRules(QApplication& app) {
    app.installEventFilter(new KeyboardRules(app));
}

bool handOnFocusOfShutControl(QWidget& holder) {
    QWidget* shut = holder.window()->focusWidget();
    if (!shut || shut->isEnabled() || !holder.isAncestorOf(shut)) return false;
    QWidget* stop = stopOnPageBeside(*shut);
    if (!stop) return false;
    stop->setFocus(Qt::TabFocusReason);
    return true;
}

bool passFocus(QWidget& from, QWidget& to) {
    if (from.window()->focusWidget() != &from || !to.isEnabled()) return false;
    to.setFocus(Qt::OtherFocusReason);
    return from.window()->focusWidget() == &to;
}

void keepTabsTyped(QWidget& textBox) {
    textBox.setProperty(kTypesTabs, true);
}

void orderTabsByLayout(QWidget& page) {
    const std::vector<QWidget*> stops = TabWalk(page).stops();
    for (std::size_t i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1], stops[i]);
}

}  // namespace quarn::platform
