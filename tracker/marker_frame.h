#pragma once
// One frame of the rider's harness as the pose capture sees it, and the map from
// the eight harness markers to tracker marker ids.

#include "foundation/vector3.h"

#include <array>
#include <cstdint>
#include <functional>

namespace quarn {

// Marker index of a harness marker the tracker gave nothing for.
constexpr std::uint16_t missingMarkerIndex = 4095;

struct MarkerSample {
    std::uint16_t index = missingMarkerIndex;   // the datum's marker slot
    char state = 'f';                           // 's' seen, 'w' warning, 'f' failed
    double time = 0.0;                          // s
    XYZ::vector3 position = XYZ::invalidPoint;  // m
};

constexpr int harnessMarkerCount = 8;

// Samples in harness slot order: foot, heel, ankle, knee, hip, shoulder, elbow, wrist.
struct MarkerFrame {
    std::array<MarkerSample, harnessMarkerCount> samples{};
    std::uint16_t frameNumber = 0;
};

class HarnessMarkerMap {
public:
    // `norvaleActive` tells the wireless setter which tracker kind is in use.
    // Starts with the wired harness.
    explicit HarnessMarkerMap(std::function<bool()> norvaleActive);

    // The wired harness of the 7300.
    void setWiredHarnessIds();
    // The wireless harness of whichever tracker kind is active.
    void setWirelessHarnessIds();
    // Puts ids[k] at position slotOrder[k], ends the list with -1 and sets count.
    const int* buildIdList();

    std::array<int, harnessMarkerCount> slotOrder{0, 1, 2, 3, 4, 5, 6, 7};
    int count = harnessMarkerCount;
    bool wireless = false;
    int suppressedId = -1;  // 7300: marker whose output a start switches off
    std::array<int, harnessMarkerCount> ids{};
    std::array<int, harnessMarkerCount + 1> idList{};

private:
    std::function<bool()> norvaleActive_;
};

}  // namespace quarn
