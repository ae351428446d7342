#pragma once
// One Kro activity: measuring a bike with the probe ("<title>.kro" in the
// session's folder). It holds the components, the digitized points and the
// geometry derived from them, and answers every report code of a bike page.

#include "core/records/bike_components.h"
#include "core/records/bike_geometry_base.h"
#include "core/records/bike_points.h"
#include "foundation/serializable.h"
#include "foundation/string8.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace quarn {

class BikeFrame;

class ActivityKroData : public KZ::serializable_base {
public:
    // The bike frame is not owned and may be null. The time is the record
    // context's current time.
    explicit ActivityKroData(BikeFrame* bikeFrame);
    ~ActivityKroData() override;

    BikeFrame* bikeFrame() const { return bikeFrame_; }

    // Version texts keep at most 15 bytes, cut on a character boundary.
    static constexpr std::size_t kMaxVersionBytes = 15;
    const KZ::string8& majorVersion() const { return majorVersion_; }
    const KZ::string8& minorVersion() const { return minorVersion_; }

    BikeGeometryBase& geometry() { return *geometry_; }
    const BikeGeometryBase& geometry() const { return *geometry_; }

    // Every report code: the title (73000), the notes as HTML (73001), the
    // geometry (from 72000), the components (71000 to 71999), and the rest
    // through the report-code router. The flags go to the geometry only.
    QString textOfParam(int code, bool inMillimetres, bool withUnit) const;

    KZ::status serialize(KZ::serializer& out) const override;
    // Resets the versions, notes, points and geometry first; the title, time
    // and components keep their values until read.
    KZ::status deserialize(KZ::deserializer& in) override;

    BikeComponents components;
    QDateTime dateTime;
    QString title;
    QString notes;
    BikePoints bikePoints;

private:
    KZ::string8 majorVersion_ = "7";
    KZ::string8 minorVersion_ = "0";
    std::unique_ptr<BikeGeometryBase> geometry_;
    BikeFrame* bikeFrame_;
};

}  // namespace quarn
