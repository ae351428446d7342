/*
 * Maps the eight harness markers to tracker marker ids. The wired or wireless setter copies one of
 * three fixed id sets into ids; the norvaleActive callback picks the wireless set. buildIdList
 * then lays those ids out by slotOrder into a list ended by -1.
 */
#include "tracker/marker_frame.h"

#include <utility>

namespace quarn {
namespace {
constexpr std::array<int, harnessMarkerCount> wiredIds{0, 1, 2, 17, 18, 48, 49, 50};
constexpr std::array<int, harnessMarkerCount> norvaleWirelessIds{13, 14, 15, 16, 17, 18, 19, 20};
constexpr std::array<int, harnessMarkerCount> t7300WirelessIds{1, 2, 3, 16, 17, 18, 19, 32};
// The 7300's wireless harness leaves this id unused; its output is switched off.
constexpr int t7300WirelessSuppressedId = 0;
}  // namespace

HarnessMarkerMap::HarnessMarkerMap(std::function<bool()> norvaleActive) : norvaleActive_(std::move(norvaleActive)) {
    idList.fill(-1);
    setWiredHarnessIds();
}

void HarnessMarkerMap::setWiredHarnessIds() {
    ids = wiredIds;
    count = harnessMarkerCount;
    wireless = false;
    suppressedId = -1;
}

void HarnessMarkerMap::setWirelessHarnessIds() {
    // An empty callback counts as not Norvale, so the 7300 set is used.
    if (norvaleActive_ && norvaleActive_()) {
        ids = norvaleWirelessIds;
    } else {
        ids = t7300WirelessIds;
        suppressedId = t7300WirelessSuppressedId;
    }
    count = harnessMarkerCount;
    wireless = true;
}

const int* HarnessMarkerMap::buildIdList() {
    for (int k = 0; k < harnessMarkerCount; ++k)
        idList[static_cast<std::size_t>(slotOrder[static_cast<std::size_t>(k)])] = ids[static_cast<std::size_t>(k)];
    // With the default slotOrder 0..7, count becomes 8 and idList[8], the ninth element, holds the
    // -1 end mark.
    count = slotOrder[harnessMarkerCount - 1] + 1;
    idList[static_cast<std::size_t>(count)] = -1;
    return idList.data();
}

}  // namespace quarn
