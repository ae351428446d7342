#pragma once
// Reads back what a synthetic camera draws into its frames: the frame number
// and the camera index as rows of black and white blocks, red above and blue
// below. Works on camera copies and on frames decoded from a recording.

#include "platform/synthetic_camera.h"

#include <cstddef>
#include <cstdint>

namespace quarn::test {

// A BGR picture in memory: rows of `stride` bytes.
struct BgrView {
    const unsigned char* data;
    int width;
    int height;
    std::size_t stride;

    const unsigned char* pixel(int x, int y) const { return data + y * stride + static_cast<std::size_t>(x) * 3; }
};

// The value of a row of blocks, read at each block's centre, most significant first.
inline std::uint32_t syntheticBlocks(const BgrView& frame, int rowY, int blocks) {
    std::uint32_t value = 0;
    const int half = platform::kSyntheticBlockSize / 2;
    for (int i = 0; i < blocks; ++i) {
        const unsigned char* p = frame.pixel(i * platform::kSyntheticBlockSize + half, rowY + half);
        const int grey = (p[0] + p[1] + p[2]) / 3;
        value = (value << 1) | (grey > 127 ? 1u : 0u);
    }
    return value;
}

inline std::uint32_t syntheticFrameNumber(const BgrView& frame) {
    return syntheticBlocks(frame, platform::kSyntheticCountRowY, platform::kSyntheticCountBlocks);
}

inline std::uint32_t syntheticCameraIndex(const BgrView& frame) {
    return syntheticBlocks(frame, platform::kSyntheticIndexRowY, platform::kSyntheticIndexBlocks);
}

// Red near the top right and blue near the bottom right, away from the blocks.
inline bool redAboveBlueBelow(const BgrView& frame) {
    const unsigned char* top = frame.pixel(frame.width - 8, 8);
    const unsigned char* bottom = frame.pixel(frame.width - 8, frame.height - 8);
    return top[2] > 200 && top[0] < 60 && top[1] < 60 && bottom[0] > 200 && bottom[2] < 60 && bottom[1] < 60;
}

}  // namespace quarn::test
