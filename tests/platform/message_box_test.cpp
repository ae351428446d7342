/*
 * Tests the message box helpers in two ways. Some tests open real boxes and answer them with a
 * BoxWatcher. Others install an answerer that records each request instead of showing a box. A
 * BoxWatcher must be built before the helper is called. It queues a check that runs once the box's
 * modal loop is turning, and polls every 10 ms until a modal QMessageBox is active. It then
 * records the box's placement, icon, announced name and label text, and accepts the box so the
 * blocking helper returns. The cases cover centring, naming, wrapping of long unbroken text, and
 * what the answerer receives.
 */
#include "platform/gui/message_box.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace {

using quarn::platform::MessageBoxRequest;

// Answers the box that opens next with OK, noting where it opened.
class BoxWatcher {
public:
    BoxWatcher() {
        QTimer::singleShot(0, [this] { look(); });
    }
    QRect shownAt;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString heardAs;  // the name a screen reader reads out
    QString shownText;  // what the box's text label holds
    // If textNeeds is larger than textHas, the label's text is cut off rather than wrapped.
    int textNeeds = 0;  // the width the label's text needs at the least, and has
    int textHas = 0;

private:
    void look() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, [this] { look(); });
            return;
        }
        shownAt = box->frameGeometry();
        icon = box->icon();
        if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box))
            heardAs = accessible->text(QAccessible::Name);
        // "qt_msgbox_label" is the object name Qt gives a message box's text label.
        if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            shownText = label->text();
            textNeeds = label->minimumSizeHint().width();
            textHas = label->width();
        }
        // Accepting ends the box's modal loop, so the helper call in the test returns.
        box->accept();
    }
};

TEST(MessageBoxTest, ABoxOpensCentredOverItsWindowOrTheActiveOne) {
    QWidget window;
    window.setGeometry(40, 60, 500, 400);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const struct {
        const char* what;
        QWidget* parent;
    } cases[] = {{"its own window", &window}, {"no window given: the active one", nullptr}};
    for (const auto& c : cases) {
        window.activateWindow();  // a closed box leaves no window active here
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        BoxWatcher watcher;
        quarn::platform::showWarning(c.parent, "Title", "A text");
        EXPECT_EQ(watcher.icon, QMessageBox::Warning) << c.what;
        const QPoint offset = watcher.shownAt.center() - window.frameGeometry().center();
        // Allows two pixels in all for rounding when centring uneven sizes.
        EXPECT_LE(offset.manhattanLength(), 2) << c.what << " " << offset.x() << "," << offset.y();
    }
}

TEST(MessageBoxTest, ABoxIsNamedByItsTitleOrElseItsFirstLine) {
    QWidget window;
    window.show();
    // A title equal to the application name counts as no title. The box is then named by its text,
    // as in the third case.
    const QString program = QApplication::applicationName();
    const struct {
        QString title;
        QString text;
        QString name;
    } cases[] = {
        {"Save Failed", "Could not write.\nTry again.", "Save Failed"},
        {"", "\nPlease caption the photo before saving\nsecond line", "Please caption the photo before saving"},
        {program, "Passwords do not match", "Passwords do not match"},
        {"", "<b>Could not open</b> the file<br>because", "Could not open the file"},
    };
    // With no title, the name is the first non-empty line. For rich text, the tags are stripped
    // and the line ends at <br>.
    for (const auto& c : cases) {
        BoxWatcher watcher;
        quarn::platform::showWarning(&window, c.title, c.text);
        EXPECT_EQ(watcher.heardAs, c.name) << c.text.toStdString();
    }
}

// A long name without blanks wraps inside the box, so all of it, its ending
// too, can be read: the places it may break do not split a character, and a
// rich text keeps its tags.
TEST(MessageBoxTest, ALongNameWithoutBlanksWrapsInsideTheBox) {
    QWidget window;
    window.show();
    // The zero-width space is the break point the helper inserts. Removing every one must give
    // back the exact text.
    const QChar breakHere(0x200B);
    const struct {
        const char* what;
        QString text;
        bool breaks;
    } cases[] = {
        {"a report's path",
         "The report can not be saved as\n/home/fitter/Reports/" + QString(231, QLatin1Char('a')) +
             ".pdf\n\nIts name is 1 byte too long.",
         true},
        {"accented and astral characters",
         QString::fromUtf8("e\xCC\x81").repeated(45) + QString::fromUtf8("\xF0\x9D\x94\xB8").repeated(45), true},
        {"rich text", "<b>Could not open</b> the file", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BoxWatcher watcher;
        quarn::platform::showWarning(&window, "Report name too long", c.text);
        // The label's minimum width fitting inside its actual width means the text wrapped instead
        // of overflowing the box.
        EXPECT_LE(watcher.textNeeds, watcher.textHas);
        EXPECT_EQ(watcher.shownText.contains(breakHere), c.breaks);
        EXPECT_EQ(QString(watcher.shownText).remove(breakHere), c.text);
        // Visits each inserted break. A combining mark or low surrogate right after a break would
        // mean a character was split.
        for (int at = watcher.shownText.indexOf(breakHere); at != -1;
             at = watcher.shownText.indexOf(breakHere, at + 1)) {
            const QChar next = at + 1 < watcher.shownText.size() ? watcher.shownText.at(at + 1) : QChar();
            EXPECT_FALSE(next.isMark() || next.isLowSurrogate()) << "a break at " << at;
        }
    }
}

TEST(MessageBoxTest, TheAnswererSeesTheIconAndTheButtonsOfEachKind) {
    std::vector<MessageBoxRequest> seen;
    // While an answerer is set, each box reaches it as a request, and its return value is what the
    // helper returns. Here that is Yes for every box.
    quarn::platform::setMessageBoxAnswerer([&](const MessageBoxRequest& box) {
        seen.push_back(box);
        return int(QMessageBox::Yes);
    });
    QWidget owner;
    EXPECT_EQ(quarn::platform::askQuestion(&owner, "Q", "Sure?", QMessageBox::Yes | QMessageBox::No, QMessageBox::No),
              int(QMessageBox::Yes));
    quarn::platform::showWarning(&owner, "W", "Careful");
    quarn::platform::showCritical(nullptr, "", "Login Failed");
    quarn::platform::showPlainMessage("Plain");
    // An empty function is passed to remove the answerer before later boxes open.
    quarn::platform::setMessageBoxAnswerer({});

    ASSERT_EQ(seen.size(), 4u);
    const struct {
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QWidget* parent;
        const char* text;
    } expected[] = {
        {QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, &owner, "Sure?"},
        {QMessageBox::Warning, QMessageBox::Ok, &owner, "Careful"},
        {QMessageBox::Critical, QMessageBox::Ok, nullptr, "Login Failed"},
        {QMessageBox::NoIcon, QMessageBox::Ok, nullptr, "Plain"},
    };
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].icon, expected[i].icon) << expected[i].text;
        EXPECT_EQ(seen[i].buttons, expected[i].buttons) << expected[i].text;
        EXPECT_EQ(seen[i].parent, expected[i].parent) << expected[i].text;
        EXPECT_EQ(seen[i].text, expected[i].text);
    }
    // Only the question gives a default button. No is recorded as the default even though the
    // answerer chose Yes.
    EXPECT_EQ(seen[0].defaultButton, QMessageBox::No);
}

}  // namespace
