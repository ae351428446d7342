/*
 * Implements the bike frame's selection button on top of the frame record it points to and does
 * not own. Its texts read the frame's make, model and year. Its ordering compares make, then
 * model, by locale, then year. Its Edit button opens the frame dialog on that same record and
 * clicks the button after an accepted edit.
 */
#include "shell/bike_frame_button.h"

#include "core/records/bike_frame.h"
#include "shell/new_bike_frame_dialog.h"

namespace quarn {

BikeFrameButton::BikeFrameButton(BikeFrame* bikeFrame, bool showEditButton, QWidget* parent)
    : RecordButton(showEditButton, QSize(200, 85), parent), bikeFrame(bikeFrame) {}

bool BikeFrameButton::isEqualTo(const SortableButton* other) const {
    // A button of another kind is never equal, even with the same texts.
    const auto* that = dynamic_cast<const BikeFrameButton*>(other);
    return that && bikeFrame->make() == that->bikeFrame->make() && bikeFrame->model() == that->bikeFrame->model() &&
           bikeFrame->year() == that->bikeFrame->year();
}

bool BikeFrameButton::isLessThan(const SortableButton* other) const {
    const auto* that = dynamic_cast<const BikeFrameButton*>(other);
    if (!that) return false;
    // A nonzero order decides; equal makes fall through to the model, then the year.
    if (const int order = localeOrder(bikeFrame->make(), that->bikeFrame->make())) return order < 0;
    if (const int order = localeOrder(bikeFrame->model(), that->bikeFrame->model())) return order < 0;
    // The greater year sorts first: a 2021 frame comes before a 2019 frame of the same make and
    // model.
    return bikeFrame->year() > that->bikeFrame->year();
}

QString BikeFrameButton::mainText() const {
    return bikeFrame->make() + QStringLiteral(", ") + bikeFrame->model();
}

QString BikeFrameButton::bottomLeftText() const {
    return tr("Year: ") + QString::number(bikeFrame->year());
}

void BikeFrameButton::slotEditButtonClicked() {
    NewBikeFrameDialog dialog(nullptr, bikeFrame, window());
    if (dialog.exec() == QDialog::Accepted) click();
}

}  // namespace quarn
