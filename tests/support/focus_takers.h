#pragma once
// The controls that take the focus, in order, while a FocusTakers lives. A
// screen reader is told of each control as it takes the focus, so a control
// the focus only passes through on its way (a tab bar) is announced as well,
// and Qt may announce it after the one the focus ends on.

#include <QAbstractButton>
#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

#include <vector>

namespace quarn::test {

class FocusTakers {
public:
    FocusTakers() {
        QObject::connect(qApp, &QApplication::focusChanged, &listener_, [this](QWidget*, QWidget* now) {
            if (now) takers_.emplace_back(now);
        });
    }

    const std::vector<QPointer<QWidget>>& takers() const { return takers_; }

    // Whether a tab bar took the focus.
    bool tabBarTookIt() const {
        for (const QPointer<QWidget>& taker : takers_)
            if (qobject_cast<QTabBar*>(taker)) return true;
        return false;
    }

    // The takers by their names, for a test's failure message.
    QString told() const {
        QStringList names;
        for (const QPointer<QWidget>& taker : takers_) {
            if (!taker) continue;
            const auto* button = qobject_cast<const QAbstractButton*>(taker.data());
            const QString name = !taker->accessibleName().isEmpty() ? taker->accessibleName()
                                 : button                           ? button->text()
                                                                    : QString();
            names << (name.isEmpty() ? QString::fromLatin1(taker->metaObject()->className()) : name);
        }
        return names.join(QStringLiteral(", then "));
    }

private:
    QObject listener_;
    std::vector<QPointer<QWidget>> takers_;
};

}  // namespace quarn::test
