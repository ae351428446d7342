#include "platform/gui/message_box.h"

#include <utility>

namespace quarn::platform {
namespace {
MessageBoxAnswerer& answerer() {
    static MessageBoxAnswerer instance;
    return instance;
}

int showBox(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
    if (answerer()) return answerer()(title, text, buttons);
    QMessageBox box(icon, title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
    return box.exec();
}
}  // namespace

int askQuestion(QWidget* parent, const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
                QMessageBox::StandardButton defaultButton) {
    return showBox(QMessageBox::Question, parent, title, text, buttons, defaultButton);
}

void showPlainMessage(const QString& text) {
    showBox(QMessageBox::NoIcon, nullptr, QString(), text, QMessageBox::Ok, QMessageBox::NoButton);
}

void setMessageBoxAnswerer(MessageBoxAnswerer a) {
    answerer() = std::move(a);
}

}  // namespace quarn::platform
