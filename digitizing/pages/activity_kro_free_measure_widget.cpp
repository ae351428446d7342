/*
 * Lets the fitter digitise either a three-point angle or a two-point length with the probe, and
 * shows the result on a grid drawing. Each point is taken by collectPoints as several samples held
 * on one spot and reduced to their centroid. The angle and length slots activate the probe and
 * collect their points in order. They drop that measurement's samples on the first failure and put
 * the probe on standby once it was activated. computeResults turns whichever sample sets are
 * filled into the drawn lines and the status text.
 */
#include "digitizing/pages/activity_kro_free_measure_widget.h"

#include "core/records/unit_format.h"
#include "digitizing/pages/kro_grid_free_measure_drawing.h"
#include "foundation/point_set.h"
#include "platform/clock.h"

#include <QButtonGroup>
#include <QDebug>
#include <QGridLayout>
#include <QPushButton>

namespace quarn {
namespace {

// Each point is held still: at least 5 samples, each within 5 mm of the last,
// shown on a 10 cm live view with a 5 mm grid.
constexpr int minPointsPerSpot = 5;
constexpr int spotSpacingMm = 5;
constexpr double liveViewExtent = 100 * 0.001;
constexpr double liveGridStep = 5 * 0.001;

XYZ::vector3 mean(const std::vector<XYZ::vector3>& samples) {
    return XYZ::pointSet(samples).centroid();
}

}  // namespace

ActivityKroFreeMeasureWidget::ActivityKroFreeMeasureWidget(KroProbe& probe, QWidget* parent)
    : ActivityKroParentWidget(probe, parent) {
    freeMeasureDrawing = new KroGridFreeMeasureDrawing(this);
    // The base class draws and reports status through `drawing`; this class keeps the typed
    // pointer for its points.
    drawing = freeMeasureDrawing;

    angleButton = new QPushButton(tr("Kro Three Point Angle"), this);
    lengthButton = new QPushButton(tr("Kro a Length"), this);
    connect(angleButton, &QPushButton::clicked, this, &ActivityKroFreeMeasureWidget::slotKroAngle);
    connect(lengthButton, &QPushButton::clicked, this, &ActivityKroFreeMeasureWidget::slotKroLength);
    captureDisabledButtons->addButton(angleButton);
    captureDisabledButtons->addButton(lengthButton);

    pageLayout->addWidget(drawing, 0, 0, 10, 14);
    pageLayout->addWidget(angleButton, 0, 17, 1, 3);
    pageLayout->addWidget(lengthButton, 1, 17, 1, 3);
    pageLayout->addWidget(stopButton, 8, 17, 1, 3);

    enableButtonsAfterCapture();
}

void ActivityKroFreeMeasureWidget::slotKroAngle() {
    // Old samples and drawn points go first, so an earlier result cannot mix with this one.
    clearSamples();
    if (!activate()) return;

    // On failure all angle samples are dropped, so computeResults cannot use a partial angle; the
    // status is left alone once trackerLost is set.
    const auto notTaken = [this](const QString& text) {
        firstAngleSamples.clear();
        secondAngleSamples.clear();
        thirdAngleSamples.clear();
        standbyProbe();
        if (!trackerLost) drawing->setStatusText(text);
    };
    if (!collectPoint(tr("the first point of the angle"), firstAngleSamples)) {
        notTaken(tr("Angle not kroned"));
        return;
    }
    // Restarting the capture view clears the previous point's live samples from the drawing.
    clearLiveSamples();
    if (!collectPoint(tr("the vertex point of the angle"), secondAngleSamples)) {
        notTaken(tr("Angle not Kroned"));
        return;
    }
    clearLiveSamples();
    if (!collectPoint(tr("the third point of the angle"), thirdAngleSamples)) {
        notTaken(tr("Angle not Kroned"));
        return;
    }
    drawing->setStatusText(tr("Angle successfully Kroned"));
    // The pause runs before standby, so the probe stays active through it.
    pause();
    standbyProbe();
}

void ActivityKroFreeMeasureWidget::slotKroLength() {
    clearSamples();
    if (!activate()) return;

    const auto notTaken = [this](const QString& text) {
        firstSegmentSamples.clear();
        secondSegmentSamples.clear();
        standbyProbe();
        if (!trackerLost) drawing->setStatusText(text);
    };
    if (!collectPoint(tr("the first point of the line segment"), firstSegmentSamples)) {
        notTaken(tr("Segment not kroned"));
        return;
    }
    clearLiveSamples();
    if (!collectPoint(tr("the second point of the line segment"), secondSegmentSamples)) {
        notTaken(tr("Segment not Kroned"));
        return;
    }
    drawing->setStatusText(tr("Line segment successfully Kroned"));
    pause();
    standbyProbe();
}

void ActivityKroFreeMeasureWidget::slotClearClicked() {
    clearSamples();
    drawing->setStatusText(QString());
}

void ActivityKroFreeMeasureWidget::computeResults() {
    qDebug() << "size of firstAngleSamples: " << firstAngleSamples.size();
    qDebug() << "size of secondAngleSamples: " << secondAngleSamples.size();
    qDebug() << "size of thirdAngleSamples: " << thirdAngleSamples.size();

    auto& points = freeMeasureDrawing->points;
    // A complete angle takes precedence over a complete segment; with neither, nothing changes.
    if (!firstAngleSamples.empty() && !secondAngleSamples.empty() && !thirdAngleSamples.empty()) {
        const XYZ::vector3 first = mean(firstAngleSamples);
        const XYZ::vector3 vertex = mean(secondAngleSamples);
        const XYZ::vector3 third = mean(thirdAngleSamples);
        // A leg of zero length has no direction: its unit vector is not set, and
        // so neither is the angle, which then reads "-".
        const double angle = XYZ::angleBetweenUnits((vertex - first).unit(), (vertex - third).unit());
        // Two segments: vertex to first and vertex to third.
        points = {vertex, first, vertex, third};
        freeMeasureDrawing->update();
        drawing->setStatusText(tr("3D Angle is: ") + formatAngle(angle, true, true));
    } else if (!firstSegmentSamples.empty() && !secondSegmentSamples.empty()) {
        const XYZ::vector3 a = mean(firstSegmentSamples);
        const XYZ::vector3 b = mean(secondSegmentSamples);
        // Only the first two entries change; the rest keep the invalid points set by clearSamples
        // when this slot began.
        points[0] = a;
        points[1] = b;
        freeMeasureDrawing->update();
        // The distance between the two centroids, in the metres the probe reports, formatted for
        // display.
        drawing->setStatusText(tr("3D distance is: ") + formatLength(XYZ::distance(a, b), true, true));
    }
}

void ActivityKroFreeMeasureWidget::clearSamples() {
    firstAngleSamples.clear();
    secondAngleSamples.clear();
    thirdAngleSamples.clear();
    firstSegmentSamples.clear();
    secondSegmentSamples.clear();
    // Every drawn point is reset to invalid.
    freeMeasureDrawing->points.fill(XYZ::invalidPoint);
    freeMeasureDrawing->update();
}

bool ActivityKroFreeMeasureWidget::collectPoint(const QString& itemName, std::vector<XYZ::vector3>& samples) {
    return collectPoints(itemName, samples, minPointsPerSpot, spotSpacingMm, false, false);
}

bool ActivityKroFreeMeasureWidget::activate() {
    if (activateProbe(liveViewExtent, liveGridStep)) return true;
    // Shown for the pause before the slot gives up.
    drawing->setStatusText(tr("Error activating Kro"));
    pause();
    return false;
}

void ActivityKroFreeMeasureWidget::clearLiveSamples() {
    drawing->endCapture();
    drawing->beginCapture();
}

void ActivityKroFreeMeasureWidget::pause() {
    // Blocks the calling thread for pauseMs milliseconds.
    platform::sleepMs(pauseMs);
}

}  // namespace quarn
