/*
 * Formats seconds as minutes and zero-padded seconds, and derives the millisecond wait between
 * frames.
 */
#include "video/video_time.h"

#include <algorithm>

namespace quarn {

QString videoTimeText(unsigned seconds) {
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

int framePeriodMs(double framesPerSecond, int speedPercent) {
    // The negated test also sends a NaN rate to 0.
    if (!(framesPerSecond > 0)) return 0;
    const double speed = std::max(1, speedPercent) / 100.0;
    return static_cast<int>(1000.0 / (speed * framesPerSecond));
}

}  // namespace quarn
