#pragma once
// Whether a widget test's label shows its whole text: a single line fits the
// label's width and height (descenders too), a wrapped text fits the height the
// label has at its width; and whether the buttons of one row match.

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

namespace quarn::test {

inline bool showsWholeText(const QLabel& label) {
    if (label.text().isEmpty()) return true;
    if (label.wordWrap()) return label.heightForWidth(label.width()) <= label.height();
    const QSize needed = label.sizeHint();
    return needed.width() <= label.width() && needed.height() <= label.height();
}

// Whether no parent cuts the widget at its left or right: a row that runs past
// the edge of a scroll area without a horizontal scroll bar is cut there. (Rows
// above or below a scroll area's view are only scrolled away.)
inline bool horizontallyInsideItsParents(const QWidget& widget) {
    QRect area = widget.rect();
    for (const QWidget* child = &widget; !child->isWindow() && child->parentWidget(); child = child->parentWidget()) {
        area.translate(child->pos());
        if (area.left() < 0 || area.right() > child->parentWidget()->width() - 1) return false;
    }
    return true;
}

// What a failed check prints: the text with its size and the size it needs.
inline std::string wholeTextReport(const QLabel& label) {
    const QSize needed = label.sizeHint();
    return QStringLiteral("\"%1\" %2x%3, needs %4x%5")
        .arg(label.text())
        .arg(label.width())
        .arg(label.height())
        .arg(needed.width())
        .arg(label.wordWrap() ? label.heightForWidth(label.width()) : needed.height())
        .toStdString();
}

// Every label on show in `window` that is cut, or cut off by a parent, each
// as a line from wholeTextReport.
inline std::vector<std::string> cutLabels(const QWidget& window) {
    std::vector<std::string> cut;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window)) continue;
        if (!showsWholeText(*label) || !horizontallyInsideItsParents(*label)) cut.push_back(wholeTextReport(*label));
    }
    return cut;
}

// Every row of push buttons on show in `window` (buttons whose tops line up)
// whose buttons differ in font size or height, each as a line naming them.
inline std::vector<std::string> unevenButtonRows(const QWidget& window) {
    std::map<int, std::vector<const QPushButton*>> rows;
    for (const QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->isVisibleTo(&window)) rows[button->mapTo(&window, QPoint(0, 0)).y()].push_back(button);
    }
    std::vector<std::string> uneven;
    for (const auto& [top, buttons] : rows) {
        const QPushButton* first = buttons.front();
        for (const QPushButton* button : buttons) {
            if (button->height() == first->height() &&
                QFontInfo(button->font()).pixelSize() == QFontInfo(first->font()).pixelSize())
                continue;
            uneven.push_back(QStringLiteral("\"%1\" %2 px high in %3 px type beside \"%4\" %5 px high in %6 px type")
                                 .arg(button->text())
                                 .arg(button->height())
                                 .arg(QFontInfo(button->font()).pixelSize())
                                 .arg(first->text())
                                 .arg(first->height())
                                 .arg(QFontInfo(first->font()).pixelSize())
                                 .toStdString());
        }
    }
    return uneven;
}

}  // namespace quarn::test
