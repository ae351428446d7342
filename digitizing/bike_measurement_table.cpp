#include "digitizing/bike_measurement_table.h"

#include "core/records/activity_kro_data.h"
#include "core/records/bike_frame.h"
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
constexpr int classCount = 5;

bool includes(Classes classes, int frameClass) {
    return (classes & (1u << frameClass)) != 0;
}

using Getter = double (BikeGeometry::*)() const;

// One measurement of the table as a class sets it up. Rows 10 and 11 differ
// between the mountain class and the others, so they appear twice.
struct Row {
    int index;
    Classes classes;
    int code;  // the report code of the value's getter
    const char* name;
    const char* description;
    int unit;
    Getter value;
};

const Row rows[] = {
    {0, allClasses, 72020, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Saddle Height"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "BB to center of saddle profile"), unitMillimetres,
     &BikeGeometry::saddleHeight},
    {1, allClasses, 72040, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Saddle Setback (- is behind BB)"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "BB center to front tip of saddle\nneg denotes saddle behind BB"),
     unitMillimetres, &BikeGeometry::saddleSetback},
    {2, allClasses, 72380, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Saddle Angle"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "angle of saddle to horizon\nneg denotes nose down"), unitDegrees,
     &BikeGeometry::saddleAngle},
    // Reports rely on this row repeating the saddle height's description.
    {3, allClasses, 72060, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Eff. Seat Tube Angle"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "BB to center of saddle profile"), unitDegrees,
     &BikeGeometry::effectiveSeatTubeAngle},
    {4, road | aero, 72450, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Grip Angle"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "angle to horizon\npos denotes front end up"), unitDegrees,
     &BikeGeometry::gripAngle},
    {5, allClasses, 72160, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Grip Width"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "grip center to center"), unitMillimetres, &BikeGeometry::gripWidth},
    {6, allClasses, 72080, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Frame Stack"), "", unitMillimetres,
     &BikeGeometry::frameStack},
    {7, allClasses, 72090, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Frame Reach"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "BB to center of headtube top"), unitMillimetres,
     &BikeGeometry::frameReach},
    {8, allClasses, 72030, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Handlebar Reach From Saddle"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "tip of saddle horiz to bar top"), unitMillimetres,
     &BikeGeometry::handlebarReachFromSaddle},
    {9, allClasses, 72300, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Handlebar Drop From Saddle"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "cen of saddle profile to bar top\nneg denotes bar below saddle"),
     unitMillimetres, &BikeGeometry::handlebarDropFromSaddle},
    {10, road | aero, 72350, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Grip Reach"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "tip of saddle horiz to front\nend of grip"), unitMillimetres,
     &BikeGeometry::gripReach},
    {10, mountain, 72330, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Grip Reach"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "tip of saddle horiz to center \nof grip"), unitMillimetres,
     &BikeGeometry::gripCenterReach},
    {11, road | aero, 72370, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Grip Drop (- is below seat)"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "cen of saddle to front end of \ngrip neg denotes grip lower"),
     unitMillimetres, &BikeGeometry::gripDrop},
    {11, mountain, 72340, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Grip Drop (- is below seat)"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "cen of saddle to top center \nof grip, neg denotes grip lower"),
     unitMillimetres, &BikeGeometry::gripCenterDrop},
    {12, road | aero, 72360, QT_TRANSLATE_NOOP("BikeMeasurementInit", "BB to Grip Reach"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "BB to front end of grip"), unitMillimetres,
     &BikeGeometry::bbToGripReach},
    {13, allClasses, 72183, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Handlebar Stack from BB"), "", unitMillimetres,
     &BikeGeometry::handlebarStackFromBB},
    {14, allClasses, 72181, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Handlebar Reach from BB"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "BB to center of bar"), unitMillimetres,
     &BikeGeometry::handlebarReachFromBB},
    {15, road, 72470, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Bar Reach"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "center of bar to back end \nof grip"), unitMillimetres,
     &BikeGeometry::barReach},
    {16, mountain, 72420, QT_TRANSLATE_NOOP("BikeMeasurementInit", "BarSweepAngle"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "top view bend angle of bar \ncenter to grip center"), unitDegrees,
     &BikeGeometry::barSweepAngle},
    {17, mountain, 72410, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Bar Width"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "grip end to end"), unitMillimetres, &BikeGeometry::barWidth},
    {18, mountain, 72430, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Bar Rise"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "top of bar vertical to top \ncenter of grip"), unitMillimetres,
     &BikeGeometry::barRise},
    // Measured to the pads' rear ends, as reports expect, whatever the text says.
    {19, aero, 72310, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Armpad Reach"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "tip of saddle horiz to center of\narm pad"), unitMillimetres,
     &BikeGeometry::armpadReach},
    {20, aero, 72320, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Armpad Drop"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "cen of saddle to arm pad top, \nneg denotes pad lower"), unitMillimetres,
     &BikeGeometry::armpadDrop},
    {21, aero, 72510, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Armpad Reach BB"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "BB horiz to back of pad"), unitMillimetres,
     &BikeGeometry::armpadReachBB},
    {22, aero, 72440, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Armpad to Grip Reach"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "back of armpad horiz to \nfront end of grip"), unitMillimetres,
     &BikeGeometry::armpadToGripReach},
    {23, aero, 72170, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Arm Pad Width"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "arm pad center to center"), unitMillimetres, &BikeGeometry::armPadWidth},
    {24, aero, 72500, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Arm Pad Stack BB"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "BB vertical to top of arm pad"), unitMillimetres,
     &BikeGeometry::armPadStackBB},
};

// One measurement set: its picture per class (null for none), the measurements
// appended in order, and the classes for which they are appended.
struct SetLayout {
    const char* pictures[classCount];
    std::initializer_list<int> members;
    Classes appendedFor;
};

constexpr const char* none = nullptr;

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

int classOf(const BikeFrame* frame) {
    const int unclassedIndex = classCount - 1;
    if (frame == nullptr) return unclassedIndex;
    const int frameClass = frame->frameClass();
    return frameClass >= 0 && frameClass < classCount ? frameClass : unclassedIndex;
}

}  // namespace

BikeMeasurementInit::BikeMeasurementInit(ActivityKroData* record, BikeFrame* frame)
    : frame_(frame), record_(record), frameClass_(classOf(frame)) {
    buildMeasurementTable();
    computeValues();
    buildMeasurementSets();
}

void BikeMeasurementInit::buildMeasurementTable() {
    for (const Row& row : rows) {
        if (!includes(row.classes, frameClass_)) continue;
        measurements_[row.index] = SessionMeasurement(row.code, tr(row.name), tr(row.description), row.unit);
    }
}

void BikeMeasurementInit::computeValues() {
    if (record_ == nullptr) return;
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
        if (includes(row.classes, frameClass_)) measurements_[row.index].setValue((geometry->*row.value)());
    }
}

void BikeMeasurementInit::buildMeasurementSets() {
    for (int i = 0; i < setCount; ++i) {
        const SetLayout& layout = setLayouts[i];
        if (const char* picture = layout.pictures[frameClass_]) {
            sets_[i].picture = QStringLiteral(":/Icons/") + QLatin1String(picture) + QStringLiteral(".png");
        }
        if (!includes(layout.appendedFor, frameClass_)) continue;
        for (int member : layout.members) sets_[i].append(measurements_[member]);
    }
}

}  // namespace quarn
