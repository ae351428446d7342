#pragma once
// The one button of the fit-summary picker's third column: it shows a session's
// fit summary, line for line from the top left, cut off where the button ends.

#include "shell/sortable_button.h"

#include <QString>

namespace quarn {

class SummaryButton : public SortableButton {
    Q_OBJECT

public:
    explicit SummaryButton(const QString& summaryText);

    const QString& summaryText() const { return summaryText_; }

    // A column holds one summary at most: a new button simply goes first.
    bool isEqualTo(const SortableButton*) const override { return false; }
    bool isLessThan(const SortableButton*) const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString summaryText_;
};

}  // namespace quarn
