#pragma once
// The drawing of the Kro page: the live trace while the probe captures,
// otherwise a side view of the bike that the record's geometry describes (frame
// tubes, wheels, fork, stem, handlebar and the traced contact points), or, for a
// fit bike, a schematic of the fitting rig whose columns follow the measured
// saddle and head-tube top. Only x (forwards) and z (up) of bike coordinates are
// drawn. A part is drawn only when everything it is built from is known, so a
// half-measured bike shows exactly what has been captured.

#include "digitizing/pages/kro_grid_drawing.h"
#include "foundation/curves.h"
#include "foundation/point_set.h"

namespace quarn {

class ActivityKroData;

class KroGridBikeDrawing : public KroGridDrawing {
    Q_OBJECT

public:
    // The record is not owned and may be null (nothing of a bike is drawn then).
    explicit KroGridBikeDrawing(ActivityKroData* record, QWidget* parent = nullptr);

    // The page hands over its new record whenever it loads or replaces one; the
    // next repaint shows it.
    void setKroData(ActivityKroData* record);

    // Copies the record's derived geometry and traces; every idle picture starts
    // with it, so a new capture shows after the next repaint.
    void updateGeometry();

protected:
    void draw() override;

private:
    void drawBike();
    void drawFitBike();
    // Grid, status text and geometry, then the bike's window with z up and the
    // bike's origin shifted by `originShift` (metres) from the middle below.
    void beginPicture(double originShiftX);
    // Spokes, rim band and tyre of a rim around its centre.
    void drawWheel(const XYZ::circle& rim);
    void drawHub(const XYZ::circle& hub);
    void drawTrace(const XYZ::pointSet& trace);
    void drawHandlebarRing();
    void drawFramePlane();
    void drawRig();

    ActivityKroData* record;
    XYZ::vector3 steererPoint;
    XYZ::vector3 seatPoint;
    XYZ::vector3 framePoint;
    XYZ::vector3 saddleCentre;
    XYZ::vector3 headTubeBottom;
    XYZ::circle frontHub;
    XYZ::circle rearHub;
    XYZ::circle frontRim;
    XYZ::circle rearRim;
    XYZ::circle bottomBracket;
    XYZ::circle handlebar;
    XYZ::circle headTubeTop;
    XYZ::pointSet saddleTrace;
    XYZ::pointSet rightGripTrace;
    XYZ::pointSet leftGripTrace;
    XYZ::pointSet rightPadTrace;
    XYZ::pointSet leftPadTrace;
};

}  // namespace quarn
