#pragma once
// The digitized points of one Kro activity: one list per bike part, positions
// in metres in the tracker's frame. The file holds millimetres.

#include "foundation/serializable.h"
#include "foundation/vector3.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace quarn {

class BikePoints : public KZ::serializable_base {
public:
    // The lists in memory order.
    enum List {
        steerer,
        seatPoint,
        framePoint,
        frontWheel,
        rearWheel,
        frontTire,
        bottomBracket,
        handlebar,
        headTubeTop,
        headTubeBottom,
        saddle,
        gripContour1,
        gripContour2,
        aeroPadContour1,
        aeroPadContour2,
        listCount
    };
    using PointList = std::vector<XYZ::vector3>;

    BikePoints();

    // Empties every list.
    void clear();

    PointList& list(List which) { return lists_[which]; }
    const PointList& list(List which) const { return lists_[which]; }

    // "<x> <y> <z>" in millimetres to a point in metres; nothing when three
    // readable coordinates (finite, within kMaxCoordinateMm) are not there.
    static std::optional<XYZ::vector3> parsePoint(const QString& text);
    // One "xyz" value per point, in millimetres with up to 6 significant digits.
    static void writePoints(const PointList& points, KZ::serializer& out);

    KZ::status serialize(KZ::serializer& out) const override;
    // Clears first. A point that cannot be read is skipped and logged.
    KZ::status deserialize(KZ::deserializer& in) override;

private:
    std::array<PointList, listCount> lists_;
};

}  // namespace quarn
