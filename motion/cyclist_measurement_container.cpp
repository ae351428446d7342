#include "motion/cyclist_measurement_container.h"

#include <QCoreApplication>

#include <iterator>

namespace quarn {
namespace {

struct CatalogueEntry {
    int code;
    const char* title;
    int unitType;
    const char* description;
};

// The descriptions keep their runs of blanks: stored groups and reports carry
// them as they stand.
const CatalogueEntry catalogue[] = {
    {31231, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Ankle Minimum"), unitDegrees,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of each stroke's minimum 3D included angle defined by                   the knee "
                       "to ankle line segment and the foot to heel line segment.")},
    {31232, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Ankle Maximum"), unitDegrees,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of each stroke's maximum 3D included angle defined by                   the knee "
                       "to ankle line segment and the foot to heel line segment.")},
    {31233, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Ankle Range"), unitDegrees,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of each stroke's difference between the maximum and                   minimum 3D "
                       "included angle defined by the knee, ankle, and foot.")},
    {32341, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Maximum Knee Flexion"), unitDegrees,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of each stroke's minimum either 3D included or 180                   degrees minus "
                       "3D included angle defined by the hip, knee, and ankle                   depending on the knee "
                       "angle presentation option chosen.")},
    {32342, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Maximum Knee Extension"), unitDegrees,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of each stroke's maximum either 3D included or 180                   degrees minus "
                       "3D included angle defined by the hip, knee, and ankle                   depending on the knee "
                       "angle presentation option chosen..")},
    {32343, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Knee Angle Range"), unitDegrees,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of each stroke's difference between                   the maximum and minimum 3D "
                       "angle defined by                   the hip, knee, and ankle.")},
    {33451, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Hip Angle Closed"), unitDegrees,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of each stroke's minimum 3D included angle defined by                   the knee, "
                       "hip, and shoulder.")},
    {33452, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Hip Angle Open"), unitDegrees,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of each stroke's maximum 3D included angle defined by                   the knee, "
                       "hip, and shoulder.")},
    {33453, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Hip Angle Range"), unitDegrees,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of each stroke's difference between                    the maximum and minimum 3D "
                       "included angle                    defined by the knee, hip, and shoulder.")},
    {44510, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Back Angle"), unitDegrees,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of the 3D acute included angle defined by the hip to                   shoulder "
                       "line segment and the horizon of every body measurement                   index.")},
    {34570, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Shoulder Angle to Wrist"), unitDegrees,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of the 3D included angle defined by the hip, shoulder, and                   wrist "
                       "of every body measurement index.")},
    {34560, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Shoulder Angle to Elbow"), unitDegrees,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of the 3D included angle defined by the hip, shoulder, and                   elbow "
                       "of every body measurement index.")},
    {35670, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Elbow Angle"), unitDegrees,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of the 3D included angle defined by the shoulder, elbow,                   and "
                       "wrist of every body measurement index.")},
    {46760, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Forearm Angle"), unitDegrees,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of the 3D acute included angle defined by the elbow to                   wrist "
                       "line segment and the horizon of every body measurement index                   where positive "
                       "angle represent the wrist higher than the elbow.")},
    {21318, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Knee Forward of Foot"), unitMillimetres,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of each stroke's difference between the horizontal                   positions of "
                       "the knee and foot when the foot is in the forward most                   position where a "
                       "positive number represents the knee being more                   forward then the foot.")},
    {13020, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Knee to Foot Lateral Offset"), unitMillimetres,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The difference of the average lateral position of                    the knee and foot where a "
                       "negative number                    represents the knee being farther from the plane            "
                       "        of the bicycle than the foot.")},
    {21420, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Hip to Foot Lateral Offset"), unitMillimetres,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of the distances between the lateral position of the hip and                   "
                       "foot of each body measurement where a negative number represents                   the hip "
                       "being farther from the plane of the bicycle than the foot.")},
    {15720, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Shoulder To Wrist Lateral Offset"), unitMillimetres,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The distance between the average lateral                    position of the shoulder and wrist "
                       "where a                    negative number represents the wrist being                    "
                       "closer to the plane of the bicycle than the                    shoulder.")},
    {30010, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Foot From Level Mean"), unitDegrees,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of the acute included angle defined                    by the foot to heel line "
                       "segment and the horizon                    of every body measurement index where a             "
                       "       negative angle represents the foot lower than the                    heel.")},
    {30001, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Foot Float Angle Min"), unitDegrees,
     QT_TRANSLATE_NOOP(
         "CyclistMeasurementContainer",
         "The minimum or maximum acute included angle                    defined by the foot to heel line segment and "
         "the                    bike plane of every body measurement index                    where a negative angle "
         "represents the heel being                   closer to the plane of the bicycle than the foot.")},
    {30000, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Foot Float Angle Mean"), unitDegrees,
     QT_TRANSLATE_NOOP(
         "CyclistMeasurementContainer",
         "The average acute included angle defined by the                    foot to heel line segment and the bike "
         "plane of                    every body measurement index where a negative                    angle "
         "represents the heel being closer to the                    plane of the bicycle than the foot.")},
    {30002, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Foot Float Angle Max"), unitDegrees,
     QT_TRANSLATE_NOOP(
         "CyclistMeasurementContainer",
         "The maximum acute included angle                    defined by the foot to heel line segment and the         "
         "           bike plane of every body measurement index                    where a negative angle represents "
         "the heel being                    closer to the plane of the bicycle than the foot.")},
    {33330, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Knee Travel Tilt"), unitDegrees,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The acute included angle in the frontal plane between the best fit axis                   of "
                       "the points of the knee during the recording and the vertical axis.")},
    {13023, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Knee Lateral Travel"), unitMillimetres,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of each stroke's difference between the maximum and                   minimum "
                       "lateral position of the knee.")},
    {14033, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Hip Vertical Travel"), unitMillimetres,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of each stroke's difference between the maximum and                   minimum "
                       "vertical position of the hip.")},
    {14023, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Hip Lateral Travel"), unitMillimetres,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of each stroke's difference between the maximum and                   minimum "
                       "lateral position of the hip.")},
    {23400, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Thigh Length"), unitMillimetres,
     QT_TRANSLATE_NOOP(
         "CyclistMeasurementContainer",
         "The average of the 3D distances between the Hip and Knee of each                   body measurement index.")},
    {22300, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Shin Length"), unitMillimetres,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of the 3D distances between the Knee and Ankle of each                   body "
                       "measurement index.")},
    {24730, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Hip to Wrist Vertical"), unitMillimetres,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of the differences of the vertical position of the hip and                   wrist "
                       "of each body measurement index where a positive number                   represents the wrist "
                       "being higher than the hip.")},
    {24710, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Hip to Wrist Horizontal"), unitMillimetres,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of the differences of the horizonal position of the hip and                   "
                       "wrist of each body measurement index.")},
    {24630, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Hip to Elbow Vertical"), unitMillimetres,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of the differences of the vertical position of the hip and                   elbow "
                       "of each body measurement index where a positive number                   represents the elbow "
                       "being higher than the hip.")},
    {24610, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Hip to Elbow Horizontal"), unitMillimetres,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average of the differences of the horizonal position of the hip and                   "
                       "elbow of each body measurement index.")},
    {61130, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Cadence Avg"), unitRpm,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The average calculated number of strokes per minute defined by the                   foot of "
                       "every body measurement index.")},
    {61132, QT_TRANSLATE_NOOP("CyclistMeasurementContainer", "Cadence Max"), unitRpm,
     QT_TRANSLATE_NOOP("CyclistMeasurementContainer",
                       "The maximum calculated number of strokes per minute defined by the                   foot of "
                       "the recording time.")},
};

}  // namespace

CyclistMeasurementContainer::CyclistMeasurementContainer(QObject* parent) : QObject(parent) {
    measurements_.reserve(std::size(catalogue));
    for (const CatalogueEntry& entry : catalogue) {
        measurements_.emplace_back(entry.code, QCoreApplication::translate("CyclistMeasurementContainer", entry.title),
                                   QCoreApplication::translate("CyclistMeasurementContainer", entry.description),
                                   entry.unitType);
    }
}

}  // namespace quarn
