#pragma once
// The drawing of the free measuring page: the live trace while the probe
// captures, otherwise the measured points P0 to P3 with the segments P0-P1 and
// P2-P3 on a 10 cm grid.

#include "digitizing/pages/kro_grid_drawing.h"

#include <array>

namespace quarn {

class KroGridFreeMeasureDrawing : public KroGridDrawing {
    Q_OBJECT

public:
    explicit KroGridFreeMeasureDrawing(QWidget* parent = nullptr);

    // The measured points in metres (x and y are drawn); a point that is not valid
    // draws neither its disc nor its segment.
    std::array<XYZ::vector3, 4> points;

protected:
    void draw() override;

private:
    void drawResult();
};

}  // namespace quarn
