#pragma once
// A short sound for feedback. Tests replace the sound with a recorder.

#include <functional>

namespace quarn::platform {

// The desktop can't play a given pitch, so every beep sounds the same; the
// frequency and duration still reach a test's recorder.
void beep(int frequencyHz, int durationMs);

using BeepSeam = std::function<void(int frequencyHz, int durationMs)>;
// An empty function restores the real sound.
void setBeepSeam(BeepSeam seam);

}  // namespace quarn::platform
