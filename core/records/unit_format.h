#pragma once
// The texts a fitter sees for lengths and angles. Internally lengths are metres
// and angles radians; these helpers give whole millimetres, whole degrees and
// "-" when there is no value.

#include <QString>

namespace quarn {

// The nearest integer with halves going up: floor(x + 0.5). Values beyond the
// integer range saturate; NaN gives 0.
int roundHalfUp(double x);

// Whole millimetres (or the value as given, rounded) in decimal, with " mm"
// appended on request; "-" when the value is not finite.
QString formatLength(double metres, bool toMillimetres, bool withUnit);

// Whole degrees, with a blank and the degree sign on request, or the radians in
// the general format with up to 6 significant digits; "-" when not finite.
QString formatAngle(double radians, bool inDegrees, bool withDegreeSign);

// Turns an included knee angle into a flexion angle when the signed-in
// operator asks for it: pi - a for a >= 0, -pi - a below 0. Without an operator
// (or with the option off) the angle is returned unchanged.
double flexedKneeAngle(double radians);

}  // namespace quarn
