#pragma once

#include <cstdint>
#include <vector>

#include "draw/Raster.h"

namespace kelvane {

using Bytes = std::vector<unsigned char>;

// A Windows BMP of the raster: the 14- and 40-byte headers, 24 bits per pixel, rows bottom-up,
// each padded to a multiple of 4 bytes.
Bytes EncodeBmp(const Raster& raster);

// A baseline JFIF JPEG of quality 90 from libjpeg's RGB defaults with the floating-point DCT,
// compressed in memory, rows from the top. Throws "JPEG error #<code>" when libjpeg fails and
// "Out of memory while expanding memory stream" when its output cannot grow.
Bytes EncodeJpeg(const Raster& raster);

// A lossless PNG through libpng: 8-bit RGB, no alpha, no interlace, libpng's default compression
// and row filters, built in memory. Throws "PNG error: <libpng's text>" when libpng fails and
// "Out of memory while expanding memory stream" when its output cannot grow.
Bytes EncodePng(const Raster& raster);

}  // namespace kelvane
