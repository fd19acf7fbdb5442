#pragma once

#include <cstddef>
#include <memory>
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

// The same save for a file too big to hold whole, given a piece at a time: Write puts each piece
// in the temporary file, Commit puts that file in place. Dropped before Commit (a piece failed,
// or the caller gave up), it leaves the old file as it was and no partial file behind. Throws as
// WriteFileReplacing: the constructor "Cannot create file <path>", Write and Commit "Stream
// write error", Commit "Cannot create file <path>" when the rename fails.
class ReplacingFile {
  public:
    explicit ReplacingFile(const std::string& path, WriteFunction write = nullptr);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    void Write(const void* data, std::size_t size);
    // Once, after the last piece.
    void Commit();

  private:
    class Temporary;
    std::string path_, target_;
    WriteFunction write_;
    std::unique_ptr<Temporary> temporary_;
};

enum class PictureFormat { Jpeg, Bmp, Png };

// Encodes the raster in the format and writes it to path as above.
void SavePicture(const Raster& raster, const std::string& path, PictureFormat format,
                 WriteFunction write = nullptr);

}  // namespace kelvane
