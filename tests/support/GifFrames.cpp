/*
 * Turns GIF bytes into full-screen pictures, one per frame, so tests can compare what a viewer
 * would see. The file version reads everything into memory and passes it to DecodeGifAnimation,
 * where giflib pulls the bytes through MemoryInput. All frames are then painted in order on one
 * shared screen buffer, which is copied into the result after each.
 */
#include "GifFrames.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kelvane::testing {

namespace {

// Holds a reference, so the vector must outlive the giflib handle that reads from it.
struct MemoryInput {
    const std::vector<unsigned char>& data;
    std::size_t offset = 0;

    static int Read(GifFileType* gif, GifByteType* bytes, int size) {
        auto* input = static_cast<MemoryInput*>(gif->UserData);
        // The offset cannot pass the end, so the subtraction does not wrap; at the end of the data
        // the count returned is 0.
        const std::size_t n = std::min<std::size_t>(size, input->data.size() - input->offset);
        std::memcpy(bytes, input->data.data() + input->offset, n);
        input->offset += n;
        return static_cast<int>(n);
    }
};

}  // namespace

GifAnimationData DecodeGifAnimation(const std::vector<unsigned char>& data) {
    MemoryInput input{data};
    int error = 0;
    GifFileType* gif = DGifOpen(&input, &MemoryInput::Read, &error);
    if (!gif) throw std::runtime_error(std::string("DGifOpen: ") + GifErrorString(error));
    // Closes the handle on every way out, including the exceptions thrown below.
    struct Closer {
        GifFileType* gif;
        ~Closer() {
            int e = 0;
            DGifCloseFile(gif, &e);
        }
    } closer{gif};
    if (DGifSlurp(gif) != GIF_OK)
        throw std::runtime_error(std::string("DGifSlurp: ") + GifErrorString(gif->Error));

    GifAnimationData result;
    result.width = gif->SWidth;
    result.height = gif->SHeight;
    const ColorMapObject* global = gif->SColorMap;
    result.colours = global ? global->ColorCount : 0;
    // Pixels that no frame has painted stay 0, which reads as black.
    std::vector<std::uint32_t> screen(std::size_t(result.width) * result.height, 0);

    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        for (int e = 0; e < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& block = image.ExtensionBlocks[e];
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 &&
                e + 1 < image.ExtensionBlockCount) {
                const ExtensionBlock& sub = image.ExtensionBlocks[e + 1];
                // The loop count is stored low byte first: bytes 1, 44, 1 give 44 + 256 = 300.
                if (sub.ByteCount >= 3 && sub.Bytes[0] == 1)
                    result.loopCount = sub.Bytes[1] | (sub.Bytes[2] << 8);
            }
        }
        GraphicsControlBlock control{};
        // A frame without a graphics control block leaves these defaults in place: no transparent
        // index and a delay of 0.
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &control);
        const GifImageDesc& desc = image.ImageDesc;
        // A frame's own palette takes precedence over the global one.
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : global;
        if (!map) throw std::runtime_error("a frame without a palette");
        if (desc.Left + desc.Width > result.width || desc.Top + desc.Height > result.height)
            throw std::runtime_error("a frame outside the screen");
        for (int y = 0; y < desc.Height; ++y)
            for (int x = 0; x < desc.Width; ++x) {
                const int index = image.RasterBits[y * desc.Width + x];
                // A transparent pixel keeps what earlier frames painted there.
                if (index == control.TransparentColor) continue;
                if (index >= map->ColorCount) throw std::runtime_error("an index past the palette");
                const GifColorType& c = map->Colors[index];
                // Frame coordinates are shifted to the screen: with width 100, Top 2, Left 5, the
                // pixel x = 3, y = 1 goes to 3 * 100 + 8 = 308.
                screen[std::size_t(desc.Top + y) * result.width + desc.Left + x] =
                    (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
            }
        result.frames.push_back(
            {desc.Left, desc.Top, desc.Width, desc.Height, control.DelayTime, screen});
        // These two modes change the screen before the next frame, which the shared buffer does
        // not model, so they are refused, even on the last frame.
        if (control.DisposalMode == DISPOSE_BACKGROUND || control.DisposalMode == DISPOSE_PREVIOUS)
            throw std::runtime_error("a disposal this decoder does not compose");
    }
    return result;
}

GifAnimationData DecodeGifAnimationFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot open " + path);
    return DecodeGifAnimation(std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {}));
}

}  // namespace kelvane::testing
