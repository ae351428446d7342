// The focus stays where the fitter works: a dialog or a box gives it back to
// the control that opened it, and a control shut while it holds the focus
// hands it on inside its own tab page.

#include "platform/gui/keyboard_walk.h"
#include "platform/gui/message_box.h"
#include "tests/support/focus_takers.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// Tabs that keep a shut control's focus on its page, as the program's do.
class PageKeepingTabs : public QTabWidget {
protected:
    bool focusNextPrevChild(bool next) override {
        return quarn::platform::handOnFocusOfShutControl(*this) || QTabWidget::focusNextPrevChild(next);
    }
};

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
    PageKeepingTabs tabs;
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
        quarn::test::FocusTakers took;
        control->setEnabled(false);
        EXPECT_EQ(QApplication::focusWidget(), window.*c.focused) << c.shut;
        EXPECT_FALSE(took.tabBarTookIt()) << c.shut << ": " << took.told().toStdString();
    }
}

// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp turn the tabs of
// the window they are pressed in only: in a modal dialog or a box they leave
// the tabs behind it where they were, and a dialog's own tabs still turn.
TEST(KeyboardRulesTest, TheTabTurningKeysActInTheWindowTheyArePressedInOnly) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int turn;
    } keys[] = {
        {Qt::Key_Tab, Qt::ControlModifier, +1},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1},
        {Qt::Key_PageDown, Qt::ControlModifier, +1},
        {Qt::Key_PageUp, Qt::ControlModifier, -1},
    };
    const struct {
        const char* what;
        std::function<std::unique_ptr<QDialog>(QWidget& owner, QTabWidget*& ownTabs)> make;
    } windows[] = {
        {"a dialog",
         [](QWidget& owner, QTabWidget*&) {
             auto dialog = std::make_unique<QDialog>(&owner);
             (new QVBoxLayout(dialog.get()))->addWidget(new QLineEdit(dialog.get()));
             return dialog;
         }},
        {"a message box",
         [](QWidget& owner, QTabWidget*&) {
             return std::make_unique<QMessageBox>(QMessageBox::Question, QStringLiteral("Continue?"),
                                                  QStringLiteral("Sure?"), QMessageBox::Yes | QMessageBox::No,
                                                  &owner);
         }},
        {"a dialog with tabs of its own",
         [](QWidget& owner, QTabWidget*& ownTabs) {
             auto dialog = std::make_unique<QDialog>(&owner);
             ownTabs = new QTabWidget(dialog.get());
             for (const char* name : {"A", "B", "C"}) {
                 auto* page = new QWidget;
                 (new QVBoxLayout(page))->addWidget(new QLineEdit(page));
                 ownTabs->addTab(page, QString::fromLatin1(name));
             }
             ownTabs->setCurrentIndex(1);
             (new QVBoxLayout(dialog.get()))->addWidget(ownTabs);
             return dialog;
         }},
    };
    TabbedWindow window;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window.tabs));
    window.tabs.addTab(new QWidget, QStringLiteral("Three"));
    window.tabs.setCurrentIndex(1);
    for (const auto& w : windows) {
        QTabWidget* ownTabs = nullptr;
        const std::unique_ptr<QDialog> dialog = w.make(window.tabs, ownTabs);
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitFor([&dialog] {
            return QApplication::focusWidget() && QApplication::focusWidget()->window() == dialog.get();
        })) << w.what;
        for (const auto& k : keys) {
            // Each key from the same pages, so a key that turns back cannot
            // hide the turn of the key before it.
            window.tabs.setCurrentIndex(1);
            if (ownTabs) ownTabs->setCurrentIndex(1);
            ASSERT_EQ(QApplication::focusWidget()->window(), dialog.get()) << w.what;
            QTest::keyClick(QApplication::focusWidget(), k.key, k.modifiers);
            EXPECT_EQ(window.tabs.currentIndex(), 1) << w.what << ", key " << k.key << ": the page behind turned";
            if (ownTabs) {
                EXPECT_EQ(ownTabs->currentIndex(), 1 + k.turn) << w.what << ", key " << k.key;
            }
        }
        dialog->hide();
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
