/*
 * Builds a whole BMP file in memory: a 14-byte file header, a 40-byte picture header, then the
 * pixel rows. Put16 and Put32 append numbers low byte first, as the format needs, whatever the
 * machine's own byte order. The sizes are worked out beforehand because the headers that state
 * them precede the pixels.
 */
#include "encode/PictureEncoders.h"

namespace kelvane {

namespace {

void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

Bytes EncodeBmp(const Raster& raster) {
    constexpr std::uint32_t headerSize = 14 + 40;
    const int width = raster.Width();
    const int height = raster.Height();
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, so the row takes 16.
    const std::uint32_t rowSize = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    const std::uint32_t imageSize = rowSize * static_cast<std::uint32_t>(height);

    Bytes out;
    out.reserve(headerSize + imageSize);
    out.push_back('B');
    out.push_back('M');
    Put32(out, headerSize + imageSize);
    Put32(out, 0);  // two reserved words
    // The pixels start right after both headers, at byte 54, as there is no colour table.
    Put32(out, headerSize);

    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));  // positive: rows bottom-up
    Put16(out, 1);                                   // planes
    Put16(out, 24);                                  // bits per pixel
    Put32(out, 0);                                   // no compression
    Put32(out, imageSize);
    Put32(out, 0);  // horizontal resolution
    Put32(out, 0);  // vertical resolution
    Put32(out, 0);  // colours used: no table
    Put32(out, 0);  // colours important

    for (int y = height - 1; y >= 0; --y) {
        const std::uint32_t* row = raster.Bits() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            // The word's top byte is dropped, leaving three bytes a pixel.
            out.push_back(row[x] & 0xFF);          // blue
            out.push_back((row[x] >> 8) & 0xFF);   // green
            out.push_back((row[x] >> 16) & 0xFF);  // red
        }
        // Adds the 0 to 3 zero bytes that bring the row up to rowSize.
        out.resize(out.size() + (rowSize - static_cast<std::uint32_t>(width) * 3), 0);
    }
    return out;
}

}  // namespace kelvane
