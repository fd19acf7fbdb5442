#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Exception.h"
#include "encode/PictureEncoders.h"

namespace kelvane {

namespace {

// Collects the file in a malloc'd block that doubles when full. A block that cannot grow is
// recorded, so that it gets its own message rather than libpng's.
struct MemoryOutput {
    unsigned char* data;
    std::size_t capacity;
    std::size_t size;
    bool outOfMemory;
};

// libpng reports an error through this callback and then expects it not to return. The text is
// kept for the message; libpng's own handler would print it.
struct ErrorRecord {
    char message[200];
};

void RecordErrorAndJump(png_structp png, png_const_charp message) {
    auto* record = static_cast<ErrorRecord*>(png_get_error_ptr(png));
    std::strncpy(record->message, message, sizeof record->message - 1);
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

void Append(png_structp png, png_bytep bytes, std::size_t count) {
    auto* output = static_cast<MemoryOutput*>(png_get_io_ptr(png));
    if (count > output->capacity - output->size) {
        std::size_t grown = output->capacity * 2;
        while (count > grown - output->size) grown *= 2;
        auto* data = static_cast<unsigned char*>(std::realloc(output->data, grown));
        if (data == nullptr) {
            output->outOfMemory = true;
            png_error(png, "Out of memory");
        }
        output->data = data;
        output->capacity = grown;
    }
    std::memcpy(output->data + output->size, bytes, count);
    output->size += count;
}

void NoFlush(png_structp) {}

// C-style on purpose: libpng's errors longjmp out of any call below, so nothing here has a
// destructor. rgbRow has room for one row of 3 bytes a pixel. Returns false when libpng failed,
// with its message in errors.
bool CompressToMemory(const Raster& raster, unsigned char* rgbRow, MemoryOutput* output,
                      ErrorRecord* errors) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, errors, RecordErrorAndJump, IgnoreWarning);
    if (png == nullptr) {
        std::strcpy(errors->message, "Out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::strcpy(errors->message, "Out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, output, Append, NoFlush);

    const int width = raster.Width();
    const int height = raster.Height();
    // Compression level and row filters stay libpng's defaults.
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // The raster's 0xFFRRGGBB words become the bytes R, G, B.
        const std::uint32_t* row = raster.Bits() + static_cast<std::size_t>(y) * width;
        unsigned char* out = rgbRow;
        for (int x = 0; x < width; ++x, out += 3) {
            out[0] = static_cast<unsigned char>(row[x] >> 16);
            out[1] = static_cast<unsigned char>(row[x] >> 8);
            out[2] = static_cast<unsigned char>(row[x]);
        }
        png_write_row(png, rgbRow);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

Bytes EncodePng(const Raster& raster) {
    Bytes rgbRow(static_cast<std::size_t>(raster.Width()) * 3);
    MemoryOutput output{};
    output.capacity = 1 << 16;
    output.data = static_cast<unsigned char*>(std::malloc(output.capacity));
    if (output.data == nullptr) throw Exception("Out of memory while expanding memory stream");

    ErrorRecord errors{};
    const bool done = CompressToMemory(raster, rgbRow.data(), &output, &errors);
    const std::unique_ptr<unsigned char, void (*)(void*)> owner(output.data, std::free);
    if (output.outOfMemory) throw Exception("Out of memory while expanding memory stream");
    if (!done) throw Exception(std::string("PNG error: ") + errors.message);
    return Bytes(output.data, output.data + output.size);
}

}  // namespace kelvane
