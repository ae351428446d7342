/*
 * Shows a question box with no icon, or lets an installed answerer reply in its place.
 */
#include "platform/message_box.h"

#include <utility>

namespace quarn::platform {
namespace {
MessageBoxAnswerer& answerer() {
    static MessageBoxAnswerer instance;
    return instance;
}
}  // namespace

int askQuestion(QWidget* parent, const QString& title, const QString& text,
                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
    // The answerer gets only the title, text and buttons, never the parent or the default button.
    if (answerer()) return answerer()(title, text, buttons);
    QMessageBox box(QMessageBox::NoIcon, title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
    return box.exec();
}

void setMessageBoxAnswerer(MessageBoxAnswerer a) { answerer() = std::move(a); }

}  // namespace quarn::platform
