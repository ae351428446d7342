#pragma once
// The three ways the probe pages collect points with the Kro probe: points
// spread apart while the button is held, points kept close to one touched
// location, and pointing at one of a few on-screen choices. Each polls the
// tracker front on the GUI thread.

#include "foundation/vector3.h"

#include <functional>
#include <vector>

class QObject;

namespace quarn {

class tracker_Quarn;

// Gets each kept point with its index and the page that asked; for
// ProbeSamplePoints a false answer ends the sampling.
using ProbePointCallback = std::function<bool(int index, const XYZ::vector3& point, QObject* page)>;

// Waits for the button, then keeps the positions at least `distance` m from the
// last kept one while it is held. The callback gets the point as (z, x, y) when
// `reorder` is set. Returns the number of points, 0 when the stream ended before
// the button was pressed, -2 when the probe is not ready or a read failed while
// the button was held (the tracker is then stopped and the points emptied).
int ProbeSamplePoints(tracker_Quarn& tracker, std::vector<XYZ::vector3>& points, double distance,
                      const ProbePointCallback& callback, QObject* page, bool reorder);

// As ProbeSamplePoints, but keeps the positions within `distance` m of the last
// kept one; a failure while the button is held leaves the tracker running.
int ProbeSamplePointsForALocation(tracker_Quarn& tracker, std::vector<XYZ::vector3>& points, double distance,
                                  const ProbePointCallback& callback, QObject* page);

// Which of `count` choices the probe's u axis points at along `axis` (0 at the
// far negative end), -1 when the probe reading is not usable and -2 when the
// probe is not ready or the read failed. `released` tells whether the button
// went up since the previous call; it is left as it was when the probe is not ready.
int ProbeMenuIndex(tracker_Quarn& tracker, int count, const XYZ::vector3& axis, bool& released);

}  // namespace quarn
