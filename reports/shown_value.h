#pragma once
// A measurement on a report page reads as it does on the program's screens: the
// same number form followed by the unit the screen shows beside it ("704 mm",
// "48.3 deg", "90 rpm").

#include <QString>

namespace quarn {

// `shown` as the screen shows the value, then a blank and the label of
// `unitType`; a value the screen shows as missing ("-", "N/A", empty) and a
// unit without a label ("-") stand alone.
QString withUnitLabel(const QString& shown, int unitType);

}  // namespace quarn
