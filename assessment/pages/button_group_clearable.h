#pragma once
// An option group that can be emptied, also when it is exclusive.

#include <QButtonGroup>

namespace quarn {

class QButtonGroupClearable : public QButtonGroup {
    Q_OBJECT

public:
    explicit QButtonGroupClearable(QObject* parent = nullptr);

public slots:
    // Unchecks every button; emits nothing of its own.
    void clear();
};

}  // namespace quarn
