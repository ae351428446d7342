#pragma once
// The selection button of a stored pose capture: its title ("Pose Activity" when
// it has none) and its time of day; the latest capture comes first.

#include "shell/dated_record_button.h"

namespace quarn {

class Motion;

class MotionActivityButton : public DatedRecordButton {
    Q_OBJECT

public:
    explicit MotionActivityButton(Motion* motion);

    Motion* record() const { return motion; }

private:
    Motion* motion;  // not owned
};

}  // namespace quarn
