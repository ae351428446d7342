/*
 * Reads and writes the digitized points through the kParts table. Each part is one element holding
 * one or two list elements, and each "xyz" value in a list is a point in millimetres. Writing goes
 * in table order and turns metres into millimetres. Reading follows the file with a cursor that
 * names the current memory list and turns millimetres into metres.
 */
#include "core/records/bike_points.h"

#include "core/records/record_io.h"
#include "foundation/constants.h"

#include <QDebug>
#include <QStringList>

#include <cstring>
#include <locale>
#include <sstream>

namespace quarn {

namespace {

// How each bike part is stored: its element, the element of its list(s) and the
// memory list(s) they fill. Grip and aero pad hold two contours.
struct PartLayout {
    const char* element;
    const char* listElement;
    BikePoints::List first;
    BikePoints::List second;  // the same as first for parts with one list
};

// Table order is file order, which is not the enum order: front_tire comes before rear_wheel here.
const PartLayout kParts[] = {
    {"steerer", "location", BikePoints::steerer, BikePoints::steerer},
    {"seat_point", "location", BikePoints::seatPoint, BikePoints::seatPoint},
    {"frame_point", "location", BikePoints::framePoint, BikePoints::framePoint},
    {"front_wheel", "arc", BikePoints::frontWheel, BikePoints::frontWheel},
    {"front_tire", "location", BikePoints::frontTire, BikePoints::frontTire},
    {"rear_wheel", "arc", BikePoints::rearWheel, BikePoints::rearWheel},
    {"bottom_bracket", "arc", BikePoints::bottomBracket, BikePoints::bottomBracket},
    {"handlebar", "arc", BikePoints::handlebar, BikePoints::handlebar},
    {"headtube_top", "arc", BikePoints::headTubeTop, BikePoints::headTubeTop},
    {"headtube_bottom", "arc", BikePoints::headTubeBottom, BikePoints::headTubeBottom},
    {"saddle", "contour", BikePoints::saddle, BikePoints::saddle},
    {"grip", "contour", BikePoints::gripContour1, BikePoints::gripContour2},
    {"aero_pad", "contour", BikePoints::aeroPadContour1, BikePoints::aeroPadContour2},
};

// A linear search by element name; gives nullptr when the name is not a bike part.
const PartLayout* partNamed(const KZ::string8& name) {
    for (const PartLayout& part : kParts) {
        if (name == part.element) {
            return &part;
        }
    }
    return nullptr;
}

bool isListElement(const KZ::string8& name) {
    return name == "location" || name == "arc" || name == "contour";
}

}  // namespace

BikePoints::BikePoints() : KZ::serializable_base("bikePoints") {}

void BikePoints::clear() {
    for (PointList& l : lists_) {
        l.clear();
    }
}

std::optional<XYZ::vector3> BikePoints::parsePoint(const QString& text) {
    // simplified() collapses runs of whitespace, and fields after the third are ignored, so "10 20
    // 30 40" gives (0.01, 0.02, 0.03) m.
    const QStringList parts = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 3) {
        return std::nullopt;
    }
    double mm[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        mm[i] = parts[i].toDouble(&ok);
        // One bad coordinate drops the whole point.
        if (!ok || !isReadableCoordinateMm(mm[i])) {
            return std::nullopt;
        }
    }
    return XYZ::vector3(mm[0] * KZ::metresPerMillimetre, mm[1] * KZ::metresPerMillimetre,
                        mm[2] * KZ::metresPerMillimetre);
}

void BikePoints::writePoints(const PointList& points, KZ::serializer& out) {
    for (const XYZ::vector3& p : points) {
        std::ostringstream text;
        text.imbue(std::locale::classic());
        // The stream's default precision gives six significant digits, so 1234.5678 mm is written
        // as "1234.57".
        text << p.x / KZ::metresPerMillimetre << ' ' << p.y / KZ::metresPerMillimetre << ' '
             << p.z / KZ::metresPerMillimetre;
        out.value_string("xyz", text.str());
    }
}

KZ::status BikePoints::serialize(KZ::serializer& out) const {
    FieldWriter w(out);
    for (const PartLayout& part : kParts) {
        w.beginObject(part.element);
        // Parts whose two lists are the same write one list; grip and aero pad write two.
        const int listsInPart = part.first == part.second ? 1 : 2;
        for (int i = 0; i < listsInPart; ++i) {
            w.beginList(part.listElement);
            // Once the writer has stopped, no points are written, but endList still closes the
            // list that was begun.
            if (!w.stopped()) {
                writePoints(lists_[i == 0 ? part.first : part.second], out);
            }
            w.endList();
        }
        w.endObject();
    }
    return w.status();
}

KZ::status BikePoints::deserialize(KZ::deserializer& in) {
    // Clearing first keeps points from an earlier read out of the new lists.
    clear();
    RecordTokens t(in);
    const PartLayout* part = nullptr;
    // Any "xyz" value met before a part element goes to the steerer list.
    List cursor = steerer;
    int listsSeen = 0;
    while (t.next()) {
        if (t.isBegin()) {
            if (const PartLayout* named = partNamed(t.name())) {
                part = named;
                cursor = part->first;
                // listsSeen restarts for each part. The first list element keeps the first list,
                // and the second and later ones switch to the second; for one-list parts both are
                // the same.
                listsSeen = 0;
            } else if (isListElement(t.name())) {
                // The second and any later contour of a grip or pad fill its second list.
                if (part != nullptr && ++listsSeen >= 2) {
                    cursor = part->second;
                }
            } else {
                // Elements that are neither parts nor list elements are passed over with
                // skipElement.
                t.skipElement();
            }
            continue;
        }
        if (!t.isValue() || !t.is("xyz")) {
            continue;
        }
        if (const auto point = parsePoint(t.text())) {
            // The point is added to whichever list the cursor names at that moment.
            lists_[cursor].push_back(*point);
        } else {
            qDebug() << "BikePoints::deserialize skipped a point that could not be read:" << t.text();
        }
    }
    return t.status();
}

}  // namespace quarn
