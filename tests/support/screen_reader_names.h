#pragma once
// What a screen reader hears of a widget test's window, checked whole: every
// control has a name, no three fields share one (two side by side columns may
// name theirs alike), a label is heard as the text it shows, a button's name
// follows its text, nothing is described in markup, and every window that
// opens has a title and a parent.

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

#include <string>
#include <vector>

namespace quarn::test {

inline QString heard(QWidget& widget, QAccessible::Text what) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&widget);
    return accessible ? accessible->text(what) : QString();
}

inline bool isField(const QWidget& widget) {
    const auto* box = qobject_cast<const QCheckBox*>(&widget);
    return qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QComboBox*>(&widget) ||
           qobject_cast<const QAbstractSpinBox*>(&widget) || qobject_cast<const QTextEdit*>(&widget) ||
           qobject_cast<const QPlainTextEdit*>(&widget) || (box && box->text().isEmpty());
}

// A scroll bar belongs to its view, which screen readers name.
inline bool isControl(const QWidget& widget) {
    return isField(widget) || qobject_cast<const QAbstractButton*>(&widget) ||
           (qobject_cast<const QAbstractSlider*>(&widget) && !qobject_cast<const QScrollBar*>(&widget));
}

// A text without its shortcut marks, as Qt reads it out.
inline QString withoutMarks(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// Every fault a screen reader meets in `root` and the widgets on show in it,
// each as a line naming the widget.
inline std::vector<std::string> namingFaults(QWidget& root) {
    std::vector<std::string> faults;
    const auto fault = [&](const QWidget& widget, const QString& what) {
        faults.push_back(QStringLiteral("%1 \"%2\" (%3): %4")
                             .arg(QString::fromLatin1(widget.metaObject()->className()),
                                  heard(const_cast<QWidget&>(widget), QAccessible::Name), widget.objectName(), what)
                             .toStdString());
    };
    QHash<QString, int> fieldNames;
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(&root);
    for (QWidget* widget : widgets) {
        if (widget != &root && !widget->isVisibleTo(&root)) continue;
        // A spin box's own edit is read as part of the spin box.
        if (qobject_cast<const QAbstractSpinBox*>(widget->parentWidget())) continue;
        const QString name = heard(*widget, QAccessible::Name);
        if (isControl(*widget) && name.trimmed().isEmpty()) fault(*widget, QStringLiteral("no name"));
        if (isField(*widget) && !name.isEmpty()) ++fieldNames[name];
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            QTextDocument shown;
            shown.setHtml(label->text());
            const QString text = label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text())
                                     ? label->text()
                                     : shown.toPlainText();
            if (!text.isEmpty() && name != withoutMarks(text))
                fault(*widget, QStringLiteral("heard instead of \"%1\"").arg(text));
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            const QString text = withoutMarks(button->text());
            if (!text.isEmpty() && !name.contains(text)) fault(*widget, QStringLiteral("shows \"%1\"").arg(text));
        }
        if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->isTabVisible(i) && tabs->tabText(i).isEmpty() && tabs->accessibleTabName(i).isEmpty())
                    fault(*widget, QStringLiteral("tab %1 has no name").arg(i));
            }
        }
        if (Qt::mightBeRichText(heard(*widget, QAccessible::Description)))
            fault(*widget, QStringLiteral("described in markup"));
    }
    for (auto it = fieldNames.cbegin(); it != fieldNames.cend(); ++it) {
        if (it.value() > 2) faults.push_back(QStringLiteral("%1 fields named \"%2\"").arg(it.value()).arg(it.key()).toStdString());
    }
    return faults;
}

// Watches, while it lives, every window that opens: a window that has no
// parent can fall behind the window that asked for it, and one without a title
// of its own cannot be told apart in a window list.
class OpenedWindows : public QObject {
public:
    OpenedWindows() { qApp->installEventFilter(this); }
    ~OpenedWindows() override { qApp->removeEventFilter(this); }

    // The faults seen, one line for each window.
    const std::vector<std::string>& faults() const { return faults_; }
    int opened() const { return opened_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Show || !window || !window->isWindow()) return false;
        if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip) return false;
        ++opened_;
        const QString what = QString::fromLatin1(window->metaObject()->className());
        if (!window->parentWidget()) faults_.push_back(what.toStdString() + ": no parent");
        const QString title = window->windowTitle();
        if (title.trimmed().isEmpty() || title == QApplication::applicationName())
            faults_.push_back(what.toStdString() + ": no title of its own");
        return false;
    }

private:
    std::vector<std::string> faults_;
    int opened_ = 0;
};

}  // namespace quarn::test
