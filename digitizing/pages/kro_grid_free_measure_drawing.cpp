/*
 * Shows the live trace on a 0.5 m view with a 1 cm grid while capturing; otherwise drawResult
 * shows the four points and the segments of each pair on a 2 m view. The constructor marks all
 * points invalid, so nothing is drawn until they are set.
 */
#include "digitizing/pages/kro_grid_free_measure_drawing.h"

#include "core/app/theme_colors.h"

namespace quarn {
namespace {

QPointF xy(const XYZ::vector3& p) {
    return {p.x, p.y};
}

}  // namespace

KroGridFreeMeasureDrawing::KroGridFreeMeasureDrawing(QWidget* parent) : KroGridDrawing(parent) {
    points.fill(XYZ::invalidPoint);
    viewExtent = 0.5;
    gridStep = 0.01;
}

void KroGridFreeMeasureDrawing::draw() {
    drawLiveOr([this] { drawResult(); });
}

void KroGridFreeMeasureDrawing::drawResult() {
    // The result is always shown on the 2 m view, whatever the live view used.
    gridStep = 0.1;
    viewExtent = 2.0;
    drawBackground();
    drawGrid();
    drawStatusText();

    painter.save();
    painter.setViewport(squareViewport());
    const int left = static_cast<int>(-viewExtent / 2);
    const int side = static_cast<int>(viewExtent);
    // A window of (-1, -1, 2, 2) over the square, so one unit is a metre.
    painter.setWindow(left, left, side, side);

    // Segments 0.01 m wide join points 0-1 and 2-3; the discs below have a 0.03 m radius.
    painter.setPen(QPen(Qt::white, 0.03 / 3, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    for (std::size_t first : {0u, 2u}) {
        const XYZ::vector3& a = points[first];
        const XYZ::vector3& b = points[first + 1];
        if (a.isValid() && b.isValid()) painter.drawLine(xy(a), xy(b));
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(themeColors::accent);
    for (const XYZ::vector3& p : points) {
        if (p.isValid()) painter.drawEllipse(xy(p), 0.03, 0.03);
    }
    painter.restore();
}

}  // namespace quarn
