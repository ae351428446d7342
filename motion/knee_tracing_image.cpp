/*
 * Turns knee positions in metres into a square picture: the bounding box centre becomes the image
 * centre, the larger of the y and z spreads sets the size, and consecutive points are joined by
 * lines coloured by vertical direction.
 */
#include "motion/knee_tracing_image.h"

#include "foundation/box.h"
#include "foundation/point_set.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quarn {

namespace {

constexpr double metresPerMillimetre = 0.001;

// Twice the larger distance of the extremes from the centre, in whole millimetres.
std::int64_t extent(double minimum, double maximum, double centre) {
    // Truncated to whole millimetres: an extreme 0.0127 m from the centre gives 12.
    const auto low = static_cast<std::int64_t>(std::fabs(minimum - centre) / metresPerMillimetre);
    const auto high = static_cast<std::int64_t>(std::fabs(maximum - centre) / metresPerMillimetre);
    return 2 * std::max(low, high);
}

QImage whiteSquare(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

}  // namespace

QImage renderKneeTracingImage(std::vector<XYZ::vector3> points) {
    const XYZ::box box = XYZ::box::fromPoints(XYZ::pointSet(points));
    if (points.empty() || !box.minimum.isValid() || !box.maximum.isValid()) return whiteSquare(25);

    const XYZ::vector3 centre = box.center();
    const std::int64_t across =
        std::max(extent(box.minimum.z, box.maximum.z, centre.z), extent(box.minimum.y, box.maximum.y, centre.y));
    // A 25-pixel margin on top of the span, so a path 80 mm across gives a 105-pixel image.
    const int size = static_cast<int>(across + 25);

    // Millimetres about the centre, z pointing up the picture.
    for (XYZ::vector3& p : points) {
        p.y = (p.y - centre.y) / metresPerMillimetre;
        // Negated because image rows grow downward, so a higher knee is drawn nearer the top.
        p.z = -(p.z - centre.z) / metresPerMillimetre;
    }
    QImage image = whiteSquare(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moving the origin by half the size puts millimetre 0 at the image centre, one pixel per
    // millimetre.
    painter.translate(size / 2, size / 2);
    for (std::size_t a = 1; a + 1 < points.size(); ++a) {
        const XYZ::vector3& from = points[a];
        const XYZ::vector3& to = points[a + 1];
        painter.setPen(QPen(from.z > to.z ? Qt::red : Qt::green, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(QLineF(from.y, from.z, to.y, to.z));
    }
    painter.end();
    return image;
}

}  // namespace quarn
