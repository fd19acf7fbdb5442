#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

// clang-format off
// jpeglib.h uses FILE and size_t without declaring them, so it comes after <cstdio>.
#include <jpeglib.h>
// clang-format on

#include "Exception.h"
#include "encode/PictureEncoders.h"

namespace kelvane {

namespace {

// libjpeg reports errors through error_exit, whose default ends the process. Ours records the
// message number and jumps back to the setjmp in CompressToMemory.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Collects the compressed data in a malloc'd block that doubles when full. A block that
// cannot grow is recorded, so that it gets its own message rather than a libjpeg number.
struct MemoryDestination {
    jpeg_destination_mgr base;
    unsigned char* data;
    std::size_t capacity;
    std::size_t size;
    bool outOfMemory;
};

void ExitWithJump(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void SilentOutput(j_common_ptr) {}

void InitDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<MemoryDestination*>(cinfo->dest);
    dest->base.next_output_byte = dest->data;
    dest->base.free_in_buffer = dest->capacity;
}

boolean GrowDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<MemoryDestination*>(cinfo->dest);
    // libjpeg calls this only when the whole block is full.
    const std::size_t grown = dest->capacity * 2;
    auto* data = static_cast<unsigned char*>(std::realloc(dest->data, grown));
    if (data == nullptr) {
        dest->outOfMemory = true;
        ExitWithJump(reinterpret_cast<j_common_ptr>(cinfo));
    }
    dest->data = data;
    dest->base.next_output_byte = data + dest->capacity;
    dest->base.free_in_buffer = grown - dest->capacity;
    dest->capacity = grown;
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<MemoryDestination*>(cinfo->dest);
    dest->size = dest->capacity - dest->base.free_in_buffer;
}

// C-style on purpose: longjmp may leave it, so it holds no object with a destructor.
// Returns 0 on success, else the libjpeg message number (or -1 when the output could not grow).
int CompressToMemory(const Raster& raster, MemoryDestination* dest) {
    jpeg_compress_struct cinfo;
    ErrorManager errors;
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = ExitWithJump;
    errors.base.output_message = SilentOutput;
    if (setjmp(errors.jump)) {
        const int code = dest->outOfMemory ? -1 : errors.base.msg_code;
        jpeg_destroy_compress(&cinfo);
        return code;
    }
    jpeg_create_compress(&cinfo);
    cinfo.dest = &dest->base;

    cinfo.image_width = static_cast<JDIMENSION>(raster.Width());
    cinfo.image_height = static_cast<JDIMENSION>(raster.Height());
    // The raster's 0xFFRRGGBB words are the bytes B, G, R, X in memory; libjpeg-turbo takes
    // them as they are and encodes exactly as from three-component RGB.
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    cinfo.dct_method = JDCT_FLOAT;

    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        auto* row = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(
            raster.Bits() + static_cast<std::size_t>(cinfo.next_scanline) * raster.Width()));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return 0;
}

}  // namespace

Bytes EncodeJpeg(const Raster& raster) {
    MemoryDestination dest{};
    dest.base.init_destination = InitDestination;
    dest.base.empty_output_buffer = GrowDestination;
    dest.base.term_destination = TermDestination;
    dest.capacity = 1 << 16;
    dest.data = static_cast<unsigned char*>(std::malloc(dest.capacity));
    if (dest.data == nullptr) throw Exception("Out of memory while expanding memory stream");

    const int code = CompressToMemory(raster, &dest);
    const std::unique_ptr<unsigned char, void (*)(void*)> owner(dest.data, std::free);
    Bytes out;
    if (code == 0) out.assign(dest.data, dest.data + dest.size);
    if (code == -1) throw Exception("Out of memory while expanding memory stream");
    if (code != 0) throw Exception("JPEG error #" + std::to_string(code));
    return out;
}

}  // namespace kelvane
