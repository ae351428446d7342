#pragma once
// Colour checks on an offscreen grab of a drawing: does a colour appear inside a
// region? Regions are small squares around a spot, so a check names the place it
// looks at, not the exact pixels a renderer happens to produce.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdlib>

namespace quarn::test {

inline bool nearColour(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The number of pixels inside `area` within `tolerance` of `colour` in every channel.
inline int countColour(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 6) {
    const QRect inside = area.intersected(image.rect());
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (nearColour(image.pixelColor(x, y), colour, tolerance)) ++count;
        }
    }
    return count;
}

// The square of side 2 * half + 1 around a spot.
inline QRect around(const QPoint& spot, int half = 2) {
    return {spot.x() - half, spot.y() - half, 2 * half + 1, 2 * half + 1};
}

inline bool hasColourNear(const QImage& image, const QPoint& spot, const QColor& colour, int half = 2,
                          int tolerance = 6) {
    return countColour(image, around(spot, half), colour, tolerance) > 0;
}

}  // namespace quarn::test
