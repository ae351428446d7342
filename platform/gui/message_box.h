#pragma once
// The one way the program shows a blocking message box. Tests install an answerer
// that replies instead of showing a box.

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace quarn::platform {

using MessageBoxAnswerer =
    std::function<int(const QString& title, const QString& text, QMessageBox::StandardButtons buttons)>;

// Shows a question box (or asks the answerer) and returns the button chosen.
int askQuestion(QWidget* parent, const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// A plain box with no title and no icon and the single button OK.
void showPlainMessage(const QString& text);

// An empty function restores real boxes.
void setMessageBoxAnswerer(MessageBoxAnswerer answerer);

}  // namespace quarn::platform
