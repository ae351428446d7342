#pragma once
// Whether a widget test's label shows its whole text: a single line fits the
// label's width and height (descenders too), a wrapped text fits the height the
// label has at its width.

#include <QLabel>
#include <QString>

#include <string>

namespace quarn::test {

inline bool showsWholeText(const QLabel& label) {
    if (label.text().isEmpty()) return true;
    if (label.wordWrap()) return label.heightForWidth(label.width()) <= label.height();
    const QSize needed = label.sizeHint();
    return needed.width() <= label.width() && needed.height() <= label.height();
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
