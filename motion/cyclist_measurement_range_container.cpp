/*
 * Builds a fixed table of rules, each a code with bounds for the four frame classes, picks the
 * requested class's column and keeps the result as a flat list that findRange searches by code.
 * The knee rows depend on whether the signed-in operator presents knee angles as flexion, which is
 * read once, at construction.
 */
#include "motion/cyclist_measurement_range_container.h"

#include "core/records/record_context.h"
#include "core/records/user_operator.h"

#include <QDebug>

#include <array>

namespace quarn {
namespace {

struct Bounds {
    double low;
    double high;
};

constexpr Bounds none{KZ::unsetValue, KZ::unsetValue};
constexpr int classCount = 4;  // road, time trial, mountain bike, triathlon

struct RangeRule {
    int code;
    std::array<Bounds, classCount> byClass;
};

// Every class alike.
constexpr std::array<Bounds, classCount> all(Bounds b) {
    return {b, b, b, b};
}

// Knee bounds shown as flexion: the included angle mirrored about 90 degrees.
constexpr Bounds mirrored(Bounds b) {
    // Mirroring swaps the ends so low stays below high: {140, 145} becomes {35, 40}.
    return {180.0 - b.high, 180.0 - b.low};
}

std::vector<RangeRule> rangeRules(bool flexed) {
    // The two knee choices are already mirrors of each other: 180 - 70 = 110 and 180 - 65 = 115.
    const Bounds kneeFlexion = flexed ? Bounds{110, 115} : Bounds{65, 70};
    const Bounds roadExtension{140, 145};
    const Bounds aeroExtension{138, 143};
    // Only the extension row goes through this; the knee row takes kneeFlexion directly.
    const auto extension = [&](Bounds b) { return flexed ? mirrored(b) : b; };
    return {
        {32341, all(kneeFlexion)},
        {32342,
         {extension(roadExtension), extension(aeroExtension), extension(roadExtension), extension(aeroExtension)}},
        {32343, all({70, 75})},
        {31231, all({65, 75})},
        {31232, all({90, 100})},
        {31233, all({20, 30})},
        {21318, {Bounds{-10, 10}, Bounds{50, 120}, Bounds{-10, 10}, Bounds{50, 120}}},
        {33451, {none, Bounds{40, 50}, none, Bounds{45, 55}}},
        {33453, all({40, 45})},
        {44510, {Bounds{40, 50}, Bounds{15, 25}, Bounds{48, 60}, Bounds{20, 30}}},
        {34560, {none, Bounds{70, 80}, none, Bounds{70, 75}}},
        {34570, {Bounds{80, 90}, none, Bounds{70, 80}, none}},
        {33330, all({-3, 3})},
        {13023, all({0, 30})},
    };
}

bool flexedKneePresentation() {
    const UserOperator* op = contextOperator();
    // With no signed-in operator the included angle is shown.
    return op != nullptr && op->useFlexedKneeAngle;
}

}  // namespace

CyclistMeasurementRangeContainer::CyclistMeasurementRangeContainer(int frameClass) : frameClass_(frameClass) {
    const bool knownClass = frameClass >= 0 && frameClass < classCount;
    if (!knownClass) {
        qDebug() << "CyclistMeasurementRangeContainer::CyclistMeasurementRangeContainer"
                 << "Invalid frame class, value: " << frameClass;
    }
    for (const RangeRule& rule : rangeRules(flexedKneePresentation())) {
        // An unknown class still gets one record per code, each with both bounds unset, so
        // findRange then returns true with no range.
        const Bounds b = knownClass ? rule.byClass[static_cast<std::size_t>(frameClass)] : none;
        ranges_.push_back({rule.code, b.low, b.high});
    }
}

bool CyclistMeasurementRangeContainer::findRange(int code, CyclistMeasurementRange& range) const {
    for (const CyclistMeasurementRange& r : ranges_) {
        if (r.code == code) {
            range = r;
            return true;
        }
    }
    // On a miss only the bounds are reset; range.code keeps whatever the caller put there.
    range.lowBound = KZ::unsetValue;
    range.highBound = KZ::unsetValue;
    return false;
}

}  // namespace quarn
