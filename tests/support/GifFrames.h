#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvane::testing {

// One frame of a decoded animation: where it lies, its delay, and the whole screen as it looks
// once the frame is drawn over the ones before, as 0xRRGGBB words.
struct GifFrame {
    int left = 0, top = 0, width = 0, height = 0;
    int delayCs = 0;
    std::vector<std::uint32_t> screen;
};

struct GifAnimationData {
    int width = 0, height = 0;
    int loopCount = -1;  // from the NETSCAPE2.0 block; -1 without one, 0 for ever
    int colours = 0;     // entries of the global palette
    std::vector<GifFrame> frames;
};

// Decodes a GIF with giflib and composes its frames (transparency and "do not dispose" as
// browsers draw them). Throws std::runtime_error when giflib cannot read it.
GifAnimationData DecodeGifAnimation(const std::vector<unsigned char>& data);
GifAnimationData DecodeGifAnimationFile(const std::string& path);

}  // namespace kelvane::testing
