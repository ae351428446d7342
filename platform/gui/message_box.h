#pragma once
// The one way the program shows a blocking message box. Every box carries its
// icon and buttons here, and opens centred over the window it belongs to: its
// parent, or the active window when it has none. Tests install an answerer
// that replies instead of showing a box.

#include <QMessageBox>
#include <QString>

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

class QWidget;

namespace quarn::platform {

// Everything a box shows, as the answerer sees it.
struct MessageBoxRequest {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QWidget* parent = nullptr;
    // Buttons that show a text of their own in place of the standard one.
    std::vector<std::pair<QMessageBox::StandardButton, QString>> buttonTexts;
};

// Answers a box in place of the user. Takes either the whole request or, for
// answerers that only look at the words, (title, text, buttons).
class MessageBoxAnswerer {
public:
    MessageBoxAnswerer() = default;

    template <typename F, std::enable_if_t<std::is_invocable_r_v<int, F&, const MessageBoxRequest&>, int> = 0>
    MessageBoxAnswerer(F f) : answer_(std::move(f)) {}

    template <typename F, std::enable_if_t<!std::is_invocable_r_v<int, F&, const MessageBoxRequest&> &&
                                               std::is_invocable_r_v<int, F&, const QString&, const QString&,
                                                                     QMessageBox::StandardButtons>,
                                           int> = 0>
    MessageBoxAnswerer(F f)
        : answer_([f = std::move(f)](const MessageBoxRequest& r) mutable { return f(r.title, r.text, r.buttons); }) {}

    explicit operator bool() const { return static_cast<bool>(answer_); }
    int operator()(const MessageBoxRequest& request) const { return answer_(request); }

private:
    std::function<int(const MessageBoxRequest&)> answer_;
};

// What a screen reader names the box by: its title, or, where the title is
// empty or only the program's name, the first line of its text.
QString messageBoxName(const MessageBoxRequest& request);

// Shows the box (or asks the answerer) and returns the button chosen.
int showMessageBox(const MessageBoxRequest& request);

// A question box.
int askQuestion(QWidget* parent, const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// A warning box with the single button OK.
void showWarning(QWidget* parent, const QString& title, const QString& text);

// A critical box with the single button OK.
void showCritical(QWidget* parent, const QString& title, const QString& text);

// A plain box with no title and no icon and the single button OK.
void showPlainMessage(const QString& text, QWidget* parent = nullptr);

// An empty answerer restores real boxes.
void setMessageBoxAnswerer(MessageBoxAnswerer answerer);

}  // namespace quarn::platform
