#pragma once
// The derived fit geometry that a Kro activity carries. The derivation lives in
// the bike digitizing library above the records; it installs a maker here at
// start-up so every new activity gets the real geometry. Until then an activity
// carries an underived geometry that knows no report codes.

#include <QString>

#include <functional>
#include <memory>

namespace quarn {

class BikePoints;

class BikeGeometryBase {
public:
    virtual ~BikeGeometryBase() = default;

    // Back to the underived state (after an activity is read).
    virtual void reset() = 0;
    // Derives the geometry from the activity's points; returns a fit-quality
    // figure, or NaN when no bike frame can be built (always, until derived).
    virtual double DeriveGeometryFromData(const BikePoints& points) = 0;
    // The report text of a code from 72000; unknown codes give
    // "Unknown parameter code: <code>".
    virtual QString textOfParam(int code, bool inMillimetres, bool withUnit) const = 0;
};

using BikeGeometryMaker = std::function<std::unique_ptr<BikeGeometryBase>()>;

// An empty maker restores the underived geometry.
void setBikeGeometryMaker(BikeGeometryMaker maker);
std::unique_ptr<BikeGeometryBase> makeBikeGeometry();

}  // namespace quarn
