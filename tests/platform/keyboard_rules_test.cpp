// The focus stays where the fitter works: a dialog or a box gives it back to
// the control that opened it, and a control shut while it holds the focus
// hands it on inside its own tab page.

#include "platform/gui/message_box.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

// A window of tabs whose first page holds three buttons, its second one.
struct TabbedWindow {
    TabbedWindow() {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        for (QPushButton** button : {&first, &middle, &last}) {
            *button = new QPushButton(QStringLiteral("Button"), page);
            column->addWidget(*button);
        }
        tabs.addTab(page, QStringLiteral("One"));
        auto* other = new QWidget;
        new QPushButton(QStringLiteral("Elsewhere"), other);
        tabs.addTab(other, QStringLiteral("Two"));
        tabs.resize(400, 300);
        tabs.show();
        tabs.activateWindow();
    }
    QTabWidget tabs;
    QPushButton* first = nullptr;
    QPushButton* middle = nullptr;
    QPushButton* last = nullptr;
};

TEST(KeyboardRulesTest, AShutControlHandsTheFocusOnInsideItsPage) {
    const struct {
        const char* shut;
        QPushButton* TabbedWindow::*control;
        QPushButton* TabbedWindow::*focused;
    } cases[] = {
        {"the middle one: the next", &TabbedWindow::middle, &TabbedWindow::last},
        {"the last one: the one before, not the tabs", &TabbedWindow::last, &TabbedWindow::middle},
    };
    for (const auto& c : cases) {
        TabbedWindow window;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window.tabs));
        QPushButton* control = window.*c.control;
        control->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), control);
        control->setEnabled(false);
        EXPECT_EQ(QApplication::focusWidget(), window.*c.focused) << c.shut;
    }
}

TEST(KeyboardRulesTest, ADialogOrABoxGivesTheFocusBackToTheControlThatOpenedIt) {
    const struct {
        const char* what;
        std::function<void(QWidget&)> open;
    } cases[] = {
        {"a question box",
         [](QWidget& owner) {
             quarn::platform::askQuestion(&owner, "Continue?", "Sure?", QMessageBox::Yes | QMessageBox::No);
         }},
        {"a dialog",
         [](QWidget& owner) {
             QDialog dialog(&owner);
             new QPushButton(QStringLiteral("OK"), &dialog);
             dialog.exec();
         }},
    };
    for (const auto& c : cases) {
        TabbedWindow window;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window.tabs));
        window.middle->setFocus(Qt::TabFocusReason);
        // Answers the dialog as soon as it holds the keyboard.
        QTimer answer;
        answer.setInterval(5);
        QObject::connect(&answer, &QTimer::timeout, [&answer] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isActiveWindow()) return;
            answer.stop();
            dialog->accept();
        });
        answer.start();
        QObject::connect(window.middle, &QPushButton::clicked, [&] { c.open(window.tabs); });
        QTest::keyClick(window.middle, Qt::Key_Space);
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; })) << c.what;
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == window.middle; }))
            << c.what << ": the focus is on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    }
}

}  // namespace
