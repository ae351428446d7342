#pragma once
// The pose parameter codes an analysis answers, in one catalogue: each code
// with the unit it is shown in and how its text comes from the analysis, and,
// for the 34 measurements the pose page lists and measurement groups choose
// from, the title and description. The pose table, poseDynamics::textOfParam,
// the live-pose window and the report writers read this one catalogue.

#include "core/records/report_code.h"

#include <QString>

namespace quarn {

class poseDynamics;

// The text of a code from an analysis: lengths in whole millimetres and angles
// in whole degrees when `inDisplayUnits` (else metres and radians), with the
// unit on request; "-" where the analysis has no value.
using PoseCodeText = QString (*)(const poseDynamics& analysis, bool inDisplayUnits, bool withUnit);
using PoseCode = ReportCode<PoseCodeText>;

// The 56 codes: the listed ones in the pose page's order, then the others in
// code order.
const ReportCodeCatalogue<PoseCodeText>& poseCodes();

}  // namespace quarn
