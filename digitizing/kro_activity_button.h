#pragma once
// The selection button of a stored Kro activity: its title ("Kro Activity" when
// it has none) and its time of day; the latest activity comes first.

#include "shell/sortable_button.h"

namespace quarn {

class ActivityKroData;

class KroActivityButton : public RecordButton {
    Q_OBJECT

public:
    // Never an Edit button; the flag is kept for the common constructor form.
    KroActivityButton(ActivityKroData* kroData, bool showEditButton);

    ActivityKroData* record() const { return kroData; }

    // Equal at the same date and time; less (listed earlier) when later.
    bool isEqualTo(const SortableButton* other) const override;
    bool isLessThan(const SortableButton* other) const override;

    QString mainText() const override;
    QString bottomLeftText() const override;
    const QFont& bottomFont() const override;

private:
    ActivityKroData* kroData;  // not owned
};

}  // namespace quarn
