#pragma once
// Numeric constants shared by every source file: the not-set value, unit factors,
// angle and time constants and floating-point limits.
//
// Internal units are metres, radians and seconds. A value that was not measured,
// not entered or could not be computed is a quiet NaN (`unsetValue`); test for it
// with a finiteness check, never by comparing with NaN. Every constant is
// constexpr, so none of them depends on the order in which files start up.

#include <limits>

namespace KZ {

inline constexpr double pi = 3.141592653589793;
inline constexpr double twoPi = 6.283185307179586;
inline constexpr double halfPi = 1.5707963267948966;
inline constexpr double fullTurn = pi * 2;
inline constexpr double radiansPerDegree = 0.017453292519943295;
inline constexpr double radiansPerGon = 0.015707963267948967;

inline constexpr double doubleEpsilon = std::numeric_limits<double>::epsilon();
inline constexpr float floatEpsilon = std::numeric_limits<float>::epsilon();
inline constexpr double doubleMax = std::numeric_limits<double>::max();
inline constexpr float floatMax = std::numeric_limits<float>::max();

inline constexpr double metresPerMillimetre = 0.001;
inline constexpr double metresPerCentimetre = 0.01;
inline constexpr double metresPerKilometre = 1000.0;
inline constexpr double metresPerInch = 0.0254;
inline constexpr double metresPerFoot = metresPerInch * 12;
inline constexpr double metresPerMile = 1609.344;

inline constexpr double secondsPerMinute = 60.0;
inline constexpr double secondsPerHour = secondsPerMinute * 60;
inline constexpr double secondsPerDay = secondsPerHour * 24;
inline constexpr double metresPerSecondPerKmh = 1000.0 / secondsPerHour;
inline constexpr double metresPerSecondPerMph = metresPerMile / secondsPerHour;

inline constexpr double unsetValue = std::numeric_limits<double>::quiet_NaN();
inline constexpr float unsetFloat = std::numeric_limits<float>::quiet_NaN();
inline constexpr double infinity = std::numeric_limits<double>::infinity();
inline constexpr float floatInfinity = std::numeric_limits<float>::infinity();

}  // namespace KZ
