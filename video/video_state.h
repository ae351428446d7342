#pragma once
// The five states of the video page.

namespace quarn {

enum class VideoState : int { Stopped = 0, Streaming = 1, Recording = 2, Paused = 3, Playing = 4 };

}  // namespace quarn
