/*
 * Builds the measurements and picture sets that a fit session shows for one activity, chosen by
 * the frame's class. The constructor runs three steps in order. buildMeasurementTable fills the
 * slots of measurements_ whose rows include the class. computeValues derives the geometry and
 * writes each included row's value. buildMeasurementSets then gives each set its picture and
 * appends its members. Each row's report code leads, through the code catalogue, to its title,
 * description, unit and the BikeGeometry method that yields its value.
 */
#include "digitizing/bike_measurement_table.h"

#include "core/records/activity_kro_data.h"
#include "core/records/bike_frame.h"
#include "digitizing/bike_fit_codes.h"
#include "digitizing/bike_geometry.h"

#include <QDebug>

#include <cmath>
#include <initializer_list>

namespace quarn {

namespace {

// The frame classes a row or set is set up for, one bit per class.
using Classes = unsigned;
constexpr Classes road = 1u << 0;
constexpr Classes timeTrial = 1u << 1;
constexpr Classes mountain = 1u << 2;
constexpr Classes triathlon = 1u << 3;
constexpr Classes unclassed = 1u << 4;
constexpr Classes aero = timeTrial | triathlon;
constexpr Classes allClasses = road | aero | mountain | unclassed;
// Class indices 0 to 4 match the bit positions above; index 4 (unclassed) is also the value
// classOf falls back to.
constexpr int classCount = 5;

// For example, frameClass 2 (mountain) tests the bit 1u << 2 = 4.
bool includes(Classes classes, int frameClass) {
    return (classes & (1u << frameClass)) != 0;
}

// One measurement of the table as a class sets it up; its name, description,
// unit and value are those of its report code. Rows 10 and 11 show other codes
// for the mountain class than for the others, so they appear twice.
struct Row {
    int index;
    Classes classes;
    int code;
};

// index is the slot in measurements_. The masks of the repeated indices 10 and 11 do not overlap,
// so for any class each slot is filled at most once, and slots 10 to 12 are left alone for
// unclassed.
const Row rows[] = {
    {0, allClasses, 72020},   {1, allClasses, 72040}, {2, allClasses, 72380},   {3, allClasses, 72060},
    {4, road | aero, 72450},  {5, allClasses, 72160}, {6, allClasses, 72080},   {7, allClasses, 72090},
    {8, allClasses, 72030},   {9, allClasses, 72300}, {10, road | aero, 72350}, {10, mountain, 72330},
    {11, road | aero, 72370}, {11, mountain, 72340},  {12, road | aero, 72360}, {13, allClasses, 72183},
    {14, allClasses, 72181},  {15, road, 72470},      {16, mountain, 72420},    {17, mountain, 72410},
    {18, mountain, 72430},    {19, aero, 72310},      {20, aero, 72320},        {21, aero, 72510},
    {22, aero, 72440},        {23, aero, 72170},      {24, aero, 72500},
};

// The catalogue lookup is dereferenced directly, so every code in rows has to be in the catalogue.
const BikeFitCode& codeOf(const Row& row) {
    return *bikeFitCodes().find(row.code);
}

// One measurement set: its picture per class (null for none), the measurements
// appended in order, and the classes for which they are appended.
struct SetLayout {
    const char* pictures[classCount];
    std::initializer_list<int> members;
    Classes appendedFor;
};

constexpr const char* none = nullptr;

// members are slots of measurements_, appended in the listed order; for example, set 7 appends
// slot 9 and then slot 8.
const SetLayout setLayouts[BikeMeasurementInit::setCount] = {
    /* 0 */ {{"SaddleHeight", "SaddleHeight", "SaddleHeight", "SaddleHeight", "SaddleHeight"}, {0}, allClasses},
    /* 1 */ {{"SaddleSetback", "SaddleSetback", "SaddleSetback", "SaddleSetback", "SaddleSetback"}, {1}, allClasses},
    /* 2 */ {{"SaddleAngle", "SaddleAngle", "SaddleAngle", "SaddleAngle", "SaddleAngle"}, {2}, allClasses},
    /* 3 */
    {{"EffectiveSeattubeAngle", "EffectiveSeattubeAngle", "EffectiveSeattubeAngle", "EffectiveSeattubeAngle",
      "EffectiveSeattubeAngle"},
     {3},
     allClasses},
    /* 4 */ {{"RoadGripAngle", "TTGripAngle", none, "TTGripAngle", none}, {4}, road | aero},
    /* 5 */ {{"RoadGripWidth", "TTGripWidth", "MTNGripWidth", "TTGripWidth", none}, {5}, allClasses},
    /* 6 */
    {{"FrameStackandReach", "FrameStackandReach", "FrameStackandReach", "FrameStackandReach", "FrameStackandReach"},
     {6, 7},
     allClasses},
    /* 7 */
    {{"HandlebarReachDrop", "HandlebarReachDrop", "HandlebarReachDrop", "HandlebarReachDrop", "HandlebarReachDrop"},
     {9, 8},
     allClasses},
    /* 8 */
    {{"RoadGripReachDrop", "TTGripReachDrop", "MTNGripReachDrop", "TTGripReachDrop", none}, {11, 10}, allClasses},
    /* 9 */ {{"RoadGripReachBB", "TTGripReachBB", none, "TTGripReachBB", none}, {12}, allClasses},
    /* 10 */
    {{"HandlebarStackandReach", "HandlebarStackandReach", "HandlebarStackandReach", "HandlebarStackandReach",
      "HandlebarStackandReach"},
     {13, 14},
     allClasses},
    /* 11 */ {{none, "TTArmpadtoGripReach", none, "TTArmpadtoGripReach", none}, {22}, aero},
    /* 12 */ {{none, "TTArmpadReachDrop", none, "TTArmpadReachDrop", none}, {20, 19}, aero},
    /* 13 */ {{none, "TTArmpadReachBB", none, "TTArmpadReachBB", none}, {21}, aero},
    /* 14 */ {{none, "TTArmpadStackBB", none, "TTArmpadStackBB", none}, {24}, aero},
    /* 15 */ {{none, "TTArmpadWidth", none, "TTArmpadWidth", none}, {23}, aero},
    /* 16 */ {{"RoadBarReach", none, none, none, none}, {15}, road},
    /* 17 */ {{none, none, "MTNBarRise", none, none}, {18}, mountain},
    /* 18 */ {{none, none, "MTNBarSweep", none, none}, {16}, mountain},
    /* 19 */ {{none, none, "MTNBarWidth", none, none}, {17}, mountain},
};

// A null frame or a class outside 0 to 4 counts as unclassed (index 4), which keeps both the
// pictures index and the bit shift in range.
int classOf(const BikeFrame* frame) {
    const int unclassedIndex = classCount - 1;
    if (frame == nullptr) return unclassedIndex;
    const int frameClass = frame->frameClass();
    return frameClass >= 0 && frameClass < classCount ? frameClass : unclassedIndex;
}

}  // namespace

BikeMeasurementInit::BikeMeasurementInit(ActivityKroData* record, BikeFrame* frame)
    : record_(record), frameClass_(classOf(frame)) {
    buildMeasurementTable();
    computeValues();
    buildMeasurementSets();
}

void BikeMeasurementInit::buildMeasurementTable() {
    const auto& catalogue = bikeFitCodes();
    for (const Row& row : rows) {
        if (!includes(row.classes, frameClass_)) continue;
        const BikeFitCode& code = codeOf(row);
        measurements_[row.index] =
            SessionMeasurement(code.code, catalogue.title(code), catalogue.description(code), code.unit);
    }
}

void BikeMeasurementInit::computeValues() {
    if (record_ == nullptr) return;
    // The derivation is called through the base geometry. Its result is only logged, so after a
    // failure the values are still read, from the reset features.
    const double derived = record_->geometry().DeriveGeometryFromData(record_->bikePoints);
    if (!std::isfinite(derived)) {
        qDebug() << "Derive Geometry returned invalid!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!";
    }
    const BikeGeometry* geometry = bikeGeometryOf(*record_);
    if (geometry == nullptr) return;  // the derivation is not installed: no values
    if (!std::isfinite(geometry->saddleHeight())) {
        qDebug() << "SaddleHeight is not valid!";
    }
    for (const Row& row : rows) {
        // value is a pointer to a BikeGeometry member function taken from the catalogue entry;
        // code 72020 reaches saddleHeight, per the header's list.
        if (includes(row.classes, frameClass_)) measurements_[row.index].setValue((geometry->*codeOf(row).value)());
    }
}

void BikeMeasurementInit::buildMeasurementSets() {
    for (int i = 0; i < setCount; ++i) {
        const SetLayout& layout = setLayouts[i];
        // The picture is set whenever the class has one, even if the set gets no members.
        // "RoadGripAngle" becomes ":/Icons/RoadGripAngle.png", while set 9 for mountain keeps no
        // picture.
        if (const char* picture = layout.pictures[frameClass_]) {
            sets_[i].picture = QStringLiteral(":/Icons/") + QLatin1String(picture) + QStringLiteral(".png");
        }
        // A set whose mask excludes the class keeps no members; for example, set 16 is filled only
        // for road.
        if (!includes(layout.appendedFor, frameClass_)) continue;
        for (int member : layout.members) sets_[i].append(measurements_[member]);
    }
}

}  // namespace quarn
