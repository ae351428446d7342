#pragma once
// The text beside a check box, tied to it for screen readers. Titles and file
// names are shown as typed: never as markup, and an "&" never turns into the
// box's keyboard shortcut.

#include <QLabel>
#include <QString>

namespace quarn {

inline QLabel* newBuddyLabel(const QString& text, QWidget* buddy) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")));
    label->setBuddy(buddy);
    return label;
}

}  // namespace quarn
