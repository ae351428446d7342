/*
 * Keeps one process-wide geometry maker and builds geometries from it. It falls back to
 * UnderivedGeometry when no maker is installed or the maker returns null.
 */
#include "core/records/bike_geometry_base.h"

#include "foundation/constants.h"

#include <utility>

namespace quarn {

namespace {

class UnderivedGeometry : public BikeGeometryBase {
public:
    void reset() override {}
    double DeriveGeometryFromData(const BikePoints&) override { return KZ::unsetValue; }
    QString textOfParam(int code, bool, bool) const override {
        return QStringLiteral("Unknown parameter code: ") + QString::number(code);
    }
};

// A function-local static; replacing it affects only geometries made later, not those activities
// already hold.
BikeGeometryMaker& storedMaker() {
    static BikeGeometryMaker maker;
    return maker;
}

}  // namespace

void setBikeGeometryMaker(BikeGeometryMaker maker) {
    storedMaker() = std::move(maker);
}

std::unique_ptr<BikeGeometryBase> makeBikeGeometry() {
    // An empty std::function tests false, so the fallback is used.
    if (const auto& maker = storedMaker()) {
        if (auto geometry = maker()) {
            return geometry;
        }
    }
    return std::make_unique<UnderivedGeometry>();
}

}  // namespace quarn
