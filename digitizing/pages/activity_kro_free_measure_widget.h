#pragma once
// The main window's "Free Measure" page: the fitter measures a three-point
// angle or a length with the Kro probe, outside any session. Each point is a
// small cloud of samples taken while the probe is held on the spot; the page
// reduces each cloud to its mean and shows the angle in whole degrees or the
// length in whole millimetres as the drawing's status text, with the two legs
// of the angle or the measured segment drawn. Nothing is stored.

#include "digitizing/pages/activity_kro_parent_widget.h"

#include <vector>

class QPushButton;

namespace quarn {

class KroGridFreeMeasureDrawing;

class ActivityKroFreeMeasureWidget : public ActivityKroParentWidget {
    Q_OBJECT

public:
    // On the program's probe.
    explicit ActivityKroFreeMeasureWidget(KroProbe& probe, QWidget* parent = nullptr);

    // Runs after every standby: the angle when all three of its points were
    // taken, otherwise the length when both its ends were taken.
    void computeResults() override;
    // Empties every sample list and the drawing's points.
    void clearSamples();

    QPushButton* angleButton;
    QPushButton* lengthButton;
    // Sample clouds in metres, tracker coordinates.
    std::vector<XYZ::vector3> firstAngleSamples;
    std::vector<XYZ::vector3> secondAngleSamples;  // the vertex
    std::vector<XYZ::vector3> thirdAngleSamples;
    std::vector<XYZ::vector3> firstSegmentSamples;
    std::vector<XYZ::vector3> secondSegmentSamples;

public slots:
    void slotKroAngle();
    void slotKroLength();
    void slotClearClicked();
    // Nothing here is saved.
    void slotSetDirtyBit() override {}

private:
    // One point of a measurement, held still within 5 mm.
    bool collectPoint(const QString& itemName, std::vector<XYZ::vector3>& samples);
    // Switches the probe on with the small live view; shows the error when it cannot.
    bool activate();
    void clearLiveSamples();
    void pause();

    KroGridFreeMeasureDrawing* freeMeasureDrawing;
};

}  // namespace quarn
