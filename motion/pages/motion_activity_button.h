#pragma once
// The selection button of a stored pose capture: its title ("Pose Activity" when
// it has none) and its time of day; the latest capture comes first.

#include "shell/sortable_button.h"

namespace quarn {

class Motion;

class MotionActivityButton : public RecordButton {
    Q_OBJECT

public:
    // Never an Edit button and no parent; the column takes the button.
    explicit MotionActivityButton(Motion* motion);

    Motion* record() const { return motion; }

    // Equal at the same date and time; less (listed earlier) when later.
    bool isEqualTo(const SortableButton* other) const override;
    bool isLessThan(const SortableButton* other) const override;

    QString mainText() const override;
    QString bottomLeftText() const override;
    const QFont& bottomFont() const override;

private:
    Motion* motion;  // not owned
};

}  // namespace quarn
