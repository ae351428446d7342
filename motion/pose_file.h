#pragma once
// The text of one marker sample in a ".pose" file: state, time in seconds with four
// decimals, then x, y and z in millimetres with three decimals.

#include "foundation/status.h"
#include "tracker/marker_frame.h"

#include <string>
#include <string_view>

namespace quarn {

// Element names of the eight harness markers in a frame, in slot order.
extern const char* const poseMarkerNames[harnessMarkerCount];

// A sample whose position is not finite is written failed, at "0 0 0".
std::string markerSampleText(const MarkerSample& sample);

// Reads "<state> <time> <x> <y> <z>" into the sample (millimetres to metres): okay,
// or the failure 9 with the sample left as it was.
KZ::status parseMarkerSample(std::string_view text, MarkerSample& sample);

}  // namespace quarn
