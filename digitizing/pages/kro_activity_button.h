#pragma once
// The selection button of a stored Kro activity: its title ("Kro Activity" when
// it has none) and its time of day; the latest activity comes first.

#include "shell/dated_record_button.h"

namespace quarn {

class ActivityKroData;

class KroActivityButton : public DatedRecordButton {
    Q_OBJECT

public:
    // Never an Edit button; the flag is kept for the common constructor form.
    KroActivityButton(ActivityKroData* kroData, bool showEditButton);

    ActivityKroData* record() const { return kroData; }

private:
    ActivityKroData* kroData;  // not owned
};

}  // namespace quarn
