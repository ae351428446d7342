#pragma once
// The rider as a stick figure: the eight harness markers of one tracker frame
// joined from foot to wrist, with the crank arm and crank circle once the pedal
// spindle is known. Draws the tracker's x-y plane on a dark panel and shows a
// built-in figure when there is no data. Markers are grey between captures; while
// the program's capture flag is raised seen markers are blue and the others red
// at their default places.

#include "foundation/curves.h"
#include "foundation/vector3.h"
#include "tracker/marker_frame.h"

#include <QImage>
#include <QRect>
#include <QTransform>
#include <QWidget>

class QPainter;

namespace quarn {

class CaptureFlag;

class CyclistPoseDrawing : public QWidget {
    Q_OBJECT

public:
    // The flag outlives the drawing.
    explicit CyclistPoseDrawing(const CaptureFlag& captureFlag, QWidget* parent = nullptr);

    // Markers in state 's' are drawn at their position less the origin's x and y;
    // every other marker at its default place. A side of '?' keeps the stored one.
    // Repaints where the figure (with its crank) was and where it is now.
    void setFrame(char side, const XYZ::vector3& origin, MarkerFrame frame);
    void showDefaultPose(char side);
    // Metres; a point with a coordinate that is not finite hides the crank. No repaint.
    void setSpindlePoint(double x, double y, double z);
    // Keeps the centre and both semi-axes; the first one's length is the radius. No repaint.
    void setCrankCircle(const XYZ::circle& circle);

    char side() const { return side_; }
    const MarkerFrame& markers() const { return markers_; }
    const XYZ::vector3& spindlePoint() const { return spindle_; }
    const XYZ::vector3& crankCentre() const { return crankCentre_; }
    double crankRadius() const { return crankAxisA_.length(); }
    static const MarkerFrame& defaultPose();

    // The logical size across the painted square, in millimetres.
    static constexpr double windowSize = 2000.0;

protected:
    void paintEvent(QPaintEvent* event) override;

    // The dark panel over the whole widget, in widget pixels.
    void paintBackground(QPainter& painter) const;
    // Millimetres in the tracker's x-y plane onto the largest centred square: x
    // mirrored, y downwards, the tracker origin at the centre and 2 m across
    // (millimetresToPixels). The
    // painter works in millimetres rather than metres because Qt flattens a curve
    // smaller than one unit into pieces of a fixed fraction of a unit: a marker dot
    // drawn in metres became hundreds of line pieces, in millimetres a few dozen.
    void setUpCoordinates(QPainter& painter) const;
    QTransform millimetresToPixels() const;
    // The widget's pixels the figure and its crank cover.
    QRect figureRect() const;
    static constexpr double millimetresPerMetre = 1000.0;
    // A point in metres, in the painter's millimetres.
    static QPointF drawn(double x, double y) { return {x * millimetresPerMetre, y * millimetresPerMetre}; }
    void paintBody(QPainter& painter) const;
    void paintMarkers(QPainter& painter) const;
    // The spindle-to-centre line, the two dots and the circle; points and radius in metres.
    static void paintCrank(QPainter& painter, const QPointF& spindle, const QPointF& centre, double radius);

    static constexpr double markerRadius = 50.0;  // mm
    static constexpr double lineWidth = 25.0;     // mm
    static constexpr double crankDotRadius = 100.0 / 3.0;

private:
    const CaptureFlag& captureFlag_;
    char side_ = 'L';
    MarkerFrame markers_;
    XYZ::vector3 origin_ = XYZ::origin;
    XYZ::vector3 spindle_ = XYZ::invalidPoint;
    XYZ::vector3 crankCentre_ = XYZ::invalidPoint;
    XYZ::vector3 crankAxisA_ = XYZ::invalidPoint;
    XYZ::vector3 crankAxisB_ = XYZ::invalidPoint;
    mutable QImage background_;  // the panel at the widget's size
    QRect paintedFigure_;        // figureRect() at the last paint
};

}  // namespace quarn
