/*
 * Holds the one static table of fit codes and wraps it in a catalogue built on first use, plus the
 * formatter that turns one entry into report text. Each row pairs a code with a translatable name
 * and description (null and empty for the codes the bike measurement table does not list), a unit,
 * and a pointer to a BikeGeometry getter. Some codes share a getter: 72160 and 72400 both read
 * gripWidth, and 72170 and 72390 both read armPadWidth. bikeFitCodeText calls the row's getter
 * through its member pointer and picks angle or length formatting from the unit alone.
 */
#include "digitizing/bike_fit_codes.h"

#include "core/records/session_measurement.h"
#include "core/records/unit_format.h"
#include "digitizing/bike_geometry.h"

namespace quarn {
namespace {

// The names and descriptions are those of the bike measurement table and keep
// its translation context. In the descriptions "\n" breaks the line.
const BikeFitCode codes[] = {
    {72020, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Saddle Height"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "BB to center of saddle profile"), unitMillimetres,
     &BikeGeometry::saddleHeight},
    {72030, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Handlebar Reach From Saddle"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "tip of saddle horiz to bar top"), unitMillimetres,
     &BikeGeometry::handlebarReachFromSaddle},
    {72040, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Saddle Setback (- is behind BB)"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "BB center to front tip of saddle\nneg denotes saddle behind BB"),
     unitMillimetres, &BikeGeometry::saddleSetback},
    // Reports rely on the seat tube angle repeating the saddle height's description.
    {72060, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Eff. Seat Tube Angle"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "BB to center of saddle profile"), unitDegrees,
     &BikeGeometry::effectiveSeatTubeAngle},
    {72070, nullptr, "", unitDegrees, &BikeGeometry::headTubeAngle},
    {72080, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Frame Stack"), "", unitMillimetres, &BikeGeometry::frameStack},
    {72090, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Frame Reach"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "BB to center of headtube top"), unitMillimetres,
     &BikeGeometry::frameReach},
    {72100, nullptr, "", unitMillimetres, &BikeGeometry::handlebarRiseAlongSteerer},
    {72110, nullptr, "", unitMillimetres, &BikeGeometry::handlebarOffsetFromSteerer},
    {72120, nullptr, "", unitMillimetres, &BikeGeometry::wheelbase},
    {72130, nullptr, "", unitMillimetres, &BikeGeometry::frontWheelDiameter},
    {72140, nullptr, "", unitMillimetres, &BikeGeometry::trail},
    {72150, nullptr, "", unitMillimetres, &BikeGeometry::forkOffset},
    {72160, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Grip Width"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "grip center to center"), unitMillimetres, &BikeGeometry::gripWidth},
    {72170, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Arm Pad Width"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "arm pad center to center"), unitMillimetres, &BikeGeometry::armPadWidth},
    {72181, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Handlebar Reach from BB"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "BB to center of bar"), unitMillimetres,
     &BikeGeometry::handlebarReachFromBB},
    {72183, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Handlebar Stack from BB"), "", unitMillimetres,
     &BikeGeometry::handlebarStackFromBB},
    {72200, nullptr, "", unitMillimetres, &BikeGeometry::armpadReachFromSaddle},
    {72210, nullptr, "", unitMillimetres, &BikeGeometry::armpadAboveSaddle},
    {72300, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Handlebar Drop From Saddle"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "cen of saddle profile to bar top\nneg denotes bar below saddle"),
     unitMillimetres, &BikeGeometry::handlebarDropFromSaddle},
    // Measured to the pads' rear ends, as reports expect, whatever the text says.
    {72310, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Armpad Reach"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "tip of saddle horiz to center of\narm pad"), unitMillimetres,
     &BikeGeometry::armpadReach},
    {72320, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Armpad Drop"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "cen of saddle to arm pad top, \nneg denotes pad lower"), unitMillimetres,
     &BikeGeometry::armpadDrop},
    {72330, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Grip Reach"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "tip of saddle horiz to center \nof grip"), unitMillimetres,
     &BikeGeometry::gripCenterReach},
    {72340, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Grip Drop (- is below seat)"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "cen of saddle to top center \nof grip, neg denotes grip lower"),
     unitMillimetres, &BikeGeometry::gripCenterDrop},
    {72350, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Grip Reach"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "tip of saddle horiz to front\nend of grip"), unitMillimetres,
     &BikeGeometry::gripReach},
    {72360, QT_TRANSLATE_NOOP("BikeMeasurementInit", "BB to Grip Reach"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "BB to front end of grip"), unitMillimetres,
     &BikeGeometry::bbToGripReach},
    {72370, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Grip Drop (- is below seat)"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "cen of saddle to front end of \ngrip neg denotes grip lower"),
     unitMillimetres, &BikeGeometry::gripDrop},
    {72380, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Saddle Angle"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "angle of saddle to horizon\nneg denotes nose down"), unitDegrees,
     &BikeGeometry::saddleAngle},
    {72390, nullptr, "", unitMillimetres, &BikeGeometry::armPadWidth},
    {72400, nullptr, "", unitMillimetres, &BikeGeometry::gripWidth},
    {72410, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Bar Width"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "grip end to end"), unitMillimetres, &BikeGeometry::barWidth},
    {72420, QT_TRANSLATE_NOOP("BikeMeasurementInit", "BarSweepAngle"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "top view bend angle of bar \ncenter to grip center"), unitDegrees,
     &BikeGeometry::barSweepAngle},
    {72430, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Bar Rise"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "top of bar vertical to top \ncenter of grip"), unitMillimetres,
     &BikeGeometry::barRise},
    {72440, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Armpad to Grip Reach"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "back of armpad horiz to \nfront end of grip"), unitMillimetres,
     &BikeGeometry::armpadToGripReach},
    {72450, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Grip Angle"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "angle to horizon\npos denotes front end up"), unitDegrees,
     &BikeGeometry::gripAngle},
    {72460, nullptr, "", unitDegrees, &BikeGeometry::gripChordAngle},
    {72470, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Bar Reach"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "center of bar to back end \nof grip"), unitMillimetres,
     &BikeGeometry::barReach},
    {72500, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Arm Pad Stack BB"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "BB vertical to top of arm pad"), unitMillimetres,
     &BikeGeometry::armPadStackBB},
    {72510, QT_TRANSLATE_NOOP("BikeMeasurementInit", "Armpad Reach BB"),
     QT_TRANSLATE_NOOP("BikeMeasurementInit", "BB horiz to back of pad"), unitMillimetres,
     &BikeGeometry::armpadReachBB},
};

}  // namespace

const ReportCodeCatalogue<double (BikeGeometry::*)() const>& bikeFitCodes() {
    // A function-local static, so the catalogue is built once on the first call and then reused by
    // the table, textOfParam and the report writers. It is given the same context string that
    // every QT_TRANSLATE_NOOP mark in the table uses.
    static const ReportCodeCatalogue<double (BikeGeometry::*)() const> catalogue("BikeMeasurementInit", codes);
    return catalogue;
}

// The geometry supplies metres or radians; inMillimetres and withUnit only choose how the value is
// printed. For example, a saddle height of 0.7234 m under code 72020 prints as whole millimetres,
// 723, when inMillimetres is set.
QString bikeFitCodeText(const BikeFitCode& entry, const BikeGeometry& geometry, bool inMillimetres, bool withUnit) {
    // Calls the getter through the member pointer on the given geometry; a getter that has no
    // value returns the unset marker, which the formatter prints as "-".
    const double value = (geometry.*entry.value)();
    // Only unitDegrees selects angle formatting; every other unit, unitMillimetres included, is
    // formatted as a length. An effective seat tube angle of 1.292 rad prints as 74 degrees.
    return entry.unit == unitDegrees ? formatAngle(value, inMillimetres, withUnit)
                                     : formatLength(value, inMillimetres, withUnit);
}

}  // namespace quarn
