#pragma once
// Whether a widget test's label shows its whole text: a single line fits the
// label's width and height (descenders too), a wrapped text fits the height the
// label has at its width.

#include <QLabel>
#include <QRect>
#include <QString>
#include <QWidget>

#include <string>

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

}  // namespace quarn::test
