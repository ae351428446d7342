#pragma once
// The selection button of a bike frame: "Make, Model" and the year; ordered by
// make, model, then year (the newer frame first).

#include "shell/sortable_button.h"

namespace quarn {

class BikeFrame;

class BikeFrameButton : public RecordButton {
    Q_OBJECT

public:
    BikeFrameButton(BikeFrame* bikeFrame, bool showEditButton, QWidget* parent = nullptr);

    BikeFrame* record() const { return bikeFrame; }

    bool isEqualTo(const SortableButton* other) const override;
    bool isLessThan(const SortableButton* other) const override;

    QString mainText() const override;
    QString bottomLeftText() const override;

private slots:
    // Edits the frame; an accepted edit clicks the button, which reloads its sessions.
    void slotEditButtonClicked() override;

private:
    BikeFrame* bikeFrame;  // not owned
};

}  // namespace quarn
