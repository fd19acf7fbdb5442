#pragma once

#include <cstddef>
#include <string>

#include "encode/PictureEncoders.h"
#include "platform/Platform.h"

namespace kelvane {

// What writes to the file; a seam so tests can simulate a full disk.
using WriteFunction = platform::WriteFunction;

// Writes data to a temporary file beside path and renames it over path only when all of it was
// written, so a failed save leaves the old file as it was and no partial file behind. A target
// that exists and is not a regular file (a device, a FIFO) is refused, never replaced.
// Throws "Cannot create file <path>" or "Stream write error".
void WriteFileReplacing(const std::string& path, const Bytes& data, WriteFunction write = nullptr);

enum class PictureFormat { Jpeg, Bmp, Png };

// Encodes the raster in the format and writes it to path as above.
void SavePicture(const Raster& raster, const std::string& path, PictureFormat format,
                 WriteFunction write = nullptr);

}  // namespace kelvane
