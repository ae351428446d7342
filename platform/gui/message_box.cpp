#include "platform/gui/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTextBoundaryFinder>
#include <QTextDocument>

#include <utility>

namespace quarn::platform {
namespace {
MessageBoxAnswerer& answerer() {
    static MessageBoxAnswerer instance;
    return instance;
}

// A box wraps its text only where a line may break, and grows no wider than a
// part of the screen: a long file name, a path or a name without blanks, would
// run past its edge. A zero-width space, which does not show, lets the line
// break after each "/" and within every run of characters that has no place to
// break. Rich text is left as it is, since its tags hold "/" too.
QString breakableText(const QString& text) {
    if (Qt::mightBeRichText(text)) return text;
    constexpr int longestRun = 20;
    constexpr QChar breakHere(0x200B);
    QString breakable;
    breakable.reserve(text.size() + text.size() / longestRun);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    int run = 0;
    for (int start = 0, end = characters.toNextBoundary(); end != -1; start = end, end = characters.toNextBoundary()) {
        const QStringRef character = text.midRef(start, end - start);
        breakable += character;
        run = character.at(0).isSpace() ? 0 : run + 1;
        if (character == QLatin1String("/") || run == longestRun) {
            breakable += breakHere;
            run = 0;
        }
    }
    return breakable;
}
}  // namespace

QString messageBoxName(const MessageBoxRequest& request) {
    const QString title = request.title.trimmed();
    if (!title.isEmpty() && title != QApplication::applicationName() && title != QApplication::applicationDisplayName())
        return title;
    QString text = request.text;
    if (Qt::mightBeRichText(text)) {
        QTextDocument words;
        words.setHtml(text);
        text = words.toPlainText();
    }
    // A rich text's <br> reads back as a line separator.
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty()) return line.trimmed();
    }
    return title;
}

int showMessageBox(const MessageBoxRequest& request) {
    if (answerer()) return answerer()(request);
    // A parent makes the box open centred over that window instead of the screen.
    QWidget* parent = request.parent ? request.parent : QApplication::activeWindow();
    QMessageBox box(request.icon, request.title, breakableText(request.text), request.buttons, parent);
    box.setAccessibleName(messageBoxName(request));
    if (request.defaultButton != QMessageBox::NoButton) box.setDefaultButton(request.defaultButton);
    for (const auto& [button, text] : request.buttonTexts) {
        if (QAbstractButton* shown = box.button(button)) shown->setText(text);
    }
    return box.exec();
}

int askQuestion(QWidget* parent, const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
                QMessageBox::StandardButton defaultButton) {
    return showMessageBox({QMessageBox::Question, title, text, buttons, defaultButton, parent, {}});
}

void showWarning(QWidget* parent, const QString& title, const QString& text) {
    showMessageBox({QMessageBox::Warning, title, text, QMessageBox::Ok, QMessageBox::NoButton, parent, {}});
}

void showCritical(QWidget* parent, const QString& title, const QString& text) {
    showMessageBox({QMessageBox::Critical, title, text, QMessageBox::Ok, QMessageBox::NoButton, parent, {}});
}

void showPlainMessage(const QString& text, QWidget* parent) {
    showMessageBox({QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, QMessageBox::NoButton, parent, {}});
}

void setMessageBoxAnswerer(MessageBoxAnswerer a) {
    answerer() = std::move(a);
}

}  // namespace quarn::platform
