#pragma once
// The report codes of a Kro activity's fit measurements (72000 up): each with
// its getter of the derived geometry and the unit it is shown in, and, for the
// measurements the bike measurement table lists, its name and description.
// The table, BikeGeometry::textOfParam and the report writers read this one
// catalogue.

#include "core/records/report_code.h"

#include <QString>

namespace quarn {

class BikeGeometry;

// The value of a bike fit code: a getter of the geometry, in metres or radians.
using BikeFitCode = ReportCode<double (BikeGeometry::*)() const>;

// The 39 codes, in code order.
const ReportCodeCatalogue<double (BikeGeometry::*)() const>& bikeFitCodes();

// The report text of `entry`'s value: angles (unit degrees) as whole degrees
// or radians, lengths as whole millimetres or metres, the unit on request; "-"
// when the geometry has no value.
QString bikeFitCodeText(const BikeFitCode& entry, const BikeGeometry& geometry, bool inMillimetres, bool withUnit);

}  // namespace quarn
