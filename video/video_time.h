#pragma once
// Times and frame periods of the video page.

#include <QString>

namespace quarn {

// Minutes and seconds: 65 seconds read "1:05", 9 read "0:09".
QString videoTimeText(unsigned seconds);

// Milliseconds between frames at `framesPerSecond` played at `speedPercent`,
// truncated: 55 at 18 frames per second and 100 %, 111 at 50 %. A speed below
// 1 % plays at 1 %; a rate of 0 or less gives 0 (no wait).
int framePeriodMs(double framesPerSecond, int speedPercent = 100);

}  // namespace quarn
