#pragma once
// Saving the recording's work files into the session as the pair
// "<title>1.avi" and "<title>2.avi", all or nothing: both are first copied to
// temporary files beside their targets (named as every interrupted write is
// named, so the start-up clean-up removes what a crash leaves), and only when
// both copies are whole on the disk are they renamed into place. A failure
// before the renames leaves every saved file as it was; a kill between the two
// renames is finished at the next start, which puts the whole new pair in place.

#include "foundation/failure.h"

#include <QString>

namespace quarn {

struct VideoPair {
    QString one;
    QString two;
};

// Copies `recording.one` to `saved.one` and, when `recording.two` exists,
// `recording.two` to `saved.two`; a recording without a second file removes an
// older `saved.two`, which would otherwise load as its partner. The failure
// names the file and the system's reason.
KZ::file_result saveVideoPair(const VideoPair& recording, const VideoPair& saved);

}  // namespace quarn
