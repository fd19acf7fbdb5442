#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <type_traits>

#include "Exception.h"
#include "encode/PictureEncoders.h"
#include "draw/PlotRules.h"
#include "encode/SafeFileWriter.h"
#include "ScriptedHost.h"

namespace kelvane {
namespace {

using testing::ReadWholeFile;
using testing::TempDir;

// Reads four bytes, lowest first, whatever the byte order of the machine. The last byte is widened
// before its shift because a byte promoted to int would be shifted into the sign bit from 128 up.
std::uint32_t Le32(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

// A plot-like raster: white, a frame, a few coloured points.
Raster SamplePicture(int width = 810, int height = 683) {
    // Smaller pictures lose part of the drawing: at 123 x 77 the points' row y = 100 lies below
    // the raster, and at 20 x 10 the frame's corner comes to (0, -10). The helper therefore relies
    // on drawing calls that accept coordinates outside the raster.
    Raster raster(width, height);
    ClearSurface(raster);
    raster.SetPenColor(clBlack);
    raster.MoveTo(10, 10);
    raster.LineTo(width - 20, 10);
    raster.LineTo(width - 20, height - 20);
    for (int i = 0; i < 7; ++i) raster.SetPixel(100 + i, 100, PointColourCycle[i]);
    return raster;
}

// The sizes follow from the row length: 810 pixels x 3 bytes = 2430, padded to 2432 as the next
// multiple of 4. 2432 x 683 rows = 1,661,056 bytes of pixels, and the 54 bytes of headers make
// 1,661,110.
TEST(BmpEncoder, Writes24BitRowsBottomUpPaddedToFourBytes) {
    const Raster raster = SamplePicture();
    const Bytes bmp = EncodeBmp(raster);
    ASSERT_EQ(bmp.size(), 1'661'110u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(Le32(bmp, 2), 1'661'110u);
    EXPECT_EQ(Le32(bmp, 6), 0u);
    EXPECT_EQ(Le32(bmp, 10), 54u);
    EXPECT_EQ(Le32(bmp, 14), 40u);
    EXPECT_EQ(Le32(bmp, 18), 810u);
    EXPECT_EQ(Le32(bmp, 22), 683u);
    EXPECT_EQ(bmp[26] | bmp[27] << 8, 1);
    EXPECT_EQ(bmp[28] | bmp[29] << 8, 24);
    EXPECT_EQ(Le32(bmp, 30), 0u);
    EXPECT_EQ(Le32(bmp, 34), 2432u * 683u);
    EXPECT_EQ(Le32(bmp, 46), 0u);

    // Pixel (x, y) lies in stored row H - 1 - y, blue, green, red.
    auto pixelAt = [&](int x, int y) {
        // The bottom row y = 682 is stored first, at byte 54, and the top row y = 0 last. TColor
        // holds red in its low byte while the file holds blue first, so the three bytes are put
        // together in reverse.
        const std::size_t at = 54 + static_cast<std::size_t>(682 - y) * 2432 + 3 * x;
        return TColor{bmp[at + 2]} | TColor{bmp[at + 1]} << 8 | TColor{bmp[at]} << 16;
    };
    EXPECT_EQ(pixelAt(10, 10), clBlack);
    EXPECT_EQ(pixelAt(100, 100), clRed);
    EXPECT_EQ(pixelAt(104, 100), clMoneyGreen);
    EXPECT_EQ(pixelAt(105, 100), clBlue);
    EXPECT_EQ(pixelAt(0, 682), clWhite);
    EXPECT_EQ(bmp[54 + 2430], 0);  // padding
    EXPECT_EQ(bmp[54 + 2431], 0);
}

// The defaults matter when decoding fails: the empty result then has no size and no components, so
// the caller's checks fail too.
struct DecodedJpeg {
    int width = 0, height = 0, components = 0;
    bool progressive = false, jfif = false;
    int maxQuantValue = 0;
    std::vector<unsigned char> rgb;
};

// The libjpeg error manager has to stay the first member: the error handler is given a pointer to
// it and casts that pointer back to the whole struct to reach the jump buffer.
struct DecodeError {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

DecodedJpeg Decode(const Bytes& jpeg) {
    DecodedJpeg out;
    jpeg_decompress_struct cinfo;
    DecodeError error;
    cinfo.err = jpeg_std_error(&error.base);
    // libjpeg requires that error_exit never returns to it, and its default handler ends the
    // process. Jumping out instead turns unreadable data into one failed test.
    error.base.error_exit = [](j_common_ptr c) {
        std::longjmp(reinterpret_cast<DecodeError*>(c->err)->jump, 1);
    };
    // The jump target is set before the first libjpeg call on the decompressor, so that an error
    // in any later call has somewhere to land.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&cinfo);
        ADD_FAILURE() << "libjpeg could not read the data";
        return {};
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    out.width = static_cast<int>(cinfo.image_width);
    out.height = static_cast<int>(cinfo.image_height);
    out.components = cinfo.num_components;
    out.progressive = cinfo.progressive_mode;
    out.jfif = cinfo.saw_JFIF_marker;
    // Reading the header goes as far as the first scan, so the tables defined before it are
    // already loaded. Slots for which the file defines no table are null. A maximum above 255
    // would need 16-bit table entries, which baseline JPEG does not allow.
    for (auto* table : cinfo.quant_tbl_ptrs)
        if (table)
            for (auto q : table->quantval) out.maxQuantValue = std::max<int>(out.maxQuantValue, q);
    jpeg_start_decompress(&cinfo);
    // Three bytes a pixel fits libjpeg's default output for a colour JPEG, which is RGB.
    out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        // output_scanline counts the rows already delivered and is advanced by the read itself, so
        // it gives both the place of the next row and the end of the loop.
        JSAMPROW row =
            out.rgb.data() + static_cast<std::size_t>(cinfo.output_scanline) * out.width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return out;
}

TEST(JpegEncoder, WritesABaselineJfifThatLibjpegReadsBack) {
    const Bytes jpeg = EncodeJpeg(SamplePicture());
    const DecodedJpeg decoded = Decode(jpeg);
    EXPECT_EQ(decoded.width, 810);
    EXPECT_EQ(decoded.height, 683);
    EXPECT_EQ(decoded.components, 3);
    EXPECT_FALSE(decoded.progressive);
    EXPECT_TRUE(decoded.jfif);
    EXPECT_LE(decoded.maxQuantValue, 255);  // limited to baseline
    EXPECT_GT(decoded.maxQuantValue, 0);
    // Rows from the top: the frame's top edge is dark, the white background stays light.
    auto grey = [&](int x, int y) {
        // Takes the green byte as the brightness, which is enough for a black line on white. The
        // limits 64 and 240 leave room for the loss of JPEG compression.
        return decoded.rgb[(static_cast<std::size_t>(y) * 810 + x) * 3 + 1];
    };
    EXPECT_LT(grey(400, 10), 64);
    EXPECT_GT(grey(400, 300), 240);
}

TEST(JpegEncoder, MatchesTheReferenceEncoderByteForByte) {
    // cjpeg with quality 90 and the float DCT encodes a PPM of the same pixels.
#ifdef _WIN32
    GTEST_SKIP() << "cjpeg is a tool of the Linux build";
#endif
    if (std::system("command -v cjpeg >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "cjpeg is not installed";
    // Neither side is a multiple of 8 (123 = 15 x 8 + 3, 77 = 9 x 8 + 5), so the comparison also
    // covers how the partial blocks at the right and bottom edges are filled.
    const Raster raster = SamplePicture(123, 77);
    TempDir dir;
    std::string ppm = "P6\n123 77\n255\n";
    for (int y = 0; y < 77; ++y)
        for (int x = 0; x < 123; ++x) {
            const TColor c = raster.Pixel(x, y);
            ppm += static_cast<char>(RedOf(c));
            ppm += static_cast<char>(GreenOf(c));
            ppm += static_cast<char>(BlueOf(c));
        }
    const std::string in = dir.Write("in.ppm", ppm);
    const std::string out = dir.Path("out.jpg");
    ASSERT_EQ(
        std::system(("cjpeg -quality 90 -dct float -outfile '" + out + "' '" + in + "'").c_str()),
        0);
    const std::string reference = ReadWholeFile(out);
    const Bytes ours = EncodeJpeg(raster);
    EXPECT_EQ(std::string(ours.begin(), ours.end()), reference);
}

// A width of 0 makes the encoding fail inside libjpeg. The error has to arrive as an Exception
// whose message carries the number alone, without libjpeg's text.
TEST(JpegEncoder, ReportsLibjpegErrorsByNumber) {
    try {
        EncodeJpeg(Raster(0, 10));
        ADD_FAILURE() << "encoded an empty picture";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "JPEG error #32");
    }
}

// The sample picture strewn with pixels of arbitrary colours on shifting columns, so that a
// swapped channel, a wrong row stride or a lost last column shows.
Raster ColourfulPicture(int width, int height) {
    Raster raster = SamplePicture(width, height);
    std::uint32_t state = 12345;
    for (int y = 0; y < height; y += 3)
        for (int x = y % 5; x < width; x += 4) {
            // A linear congruential generator with a fixed start, wrapping at 2^32, so each run
            // draws the same picture. The shift drops the low bits, which repeat soonest, and
            // leaves a 24-bit colour.
            state = state * 1664525u + 1013904223u;
            raster.SetPixel(x, y, state >> 8);
        }
    return raster;
}

struct DecodedPng {
    png_uint_32 width = 0, height = 0, format = 0;
    Bytes rgb;
};

DecodedPng DecodePng(const Bytes& png) {
    png_image image{};
    // libpng's simplified API refuses an image whose version field is not set.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        ADD_FAILURE() << "libpng could not read the header: " << image.message;
        return {};
    }
    // The file's own format is copied before the next line overwrites it with the wanted one; read
    // later, it would be RGB even for a file with alpha.
    DecodedPng out{image.width, image.height, image.format, {}};
    image.format = PNG_FORMAT_RGB;
    // PNG_IMAGE_SIZE is computed from the format field, so the buffer can be sized only after RGB
    // has been asked for.
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without gaps, the layout that RgbOf builds for the
    // comparison.
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
        ADD_FAILURE() << "libpng could not read the pixels: " << image.message;
        png_image_free(&image);
    }
    return out;
}

Bytes RgbOf(const Raster& raster) {
    Bytes rgb;
    for (int y = 0; y < raster.Height(); ++y)
        for (int x = 0; x < raster.Width(); ++x) {
            const TColor c = raster.Pixel(x, y);
            rgb.insert(rgb.end(), {RedOf(c), GreenOf(c), BlueOf(c)});
        }
    return rgb;
}

TEST(PngEncoder, LibpngReadsBackExactlyTheRastersPixels) {
    const std::pair<int, int> sizes[] = {{810, 683}, {123, 77}, {1, 1}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const Raster raster = ColourfulPicture(width, height);
        const Bytes png = EncodePng(raster);
        // 33 bytes are the signature (8) and the whole IHDR chunk: length 4, type 4, data 13,
        // checksum 4. The check must stop the test, since the bytes up to offset 28 are read next.
        ASSERT_GT(png.size(), 33u);
        // The IHDR chunk follows the 8-byte signature: 8-bit truecolour, no interlace.
        EXPECT_EQ(std::string(png.begin(), png.begin() + 16),
                  std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16));
        // The chunk's data starts at offset 16 with four bytes each of width and height, which
        // puts the bit depth at 24, the colour type at 25 and the interlace method at 28.
        EXPECT_EQ(png[24], 8) << "bit depth";
        EXPECT_EQ(png[25], PNG_COLOR_TYPE_RGB) << "colour type";
        EXPECT_EQ(png[28], PNG_INTERLACE_NONE) << "interlace";

        const DecodedPng decoded = DecodePng(png);
        EXPECT_EQ(decoded.width, static_cast<png_uint_32>(width));
        EXPECT_EQ(decoded.height, static_cast<png_uint_32>(height));
        EXPECT_EQ(decoded.format, static_cast<png_uint_32>(PNG_FORMAT_RGB)) << "no alpha";
        const Bytes expected = RgbOf(raster);
        // Equal sizes are needed before the comparison, because std::mismatch is given no end for
        // the decoded bytes and would read past them.
        ASSERT_EQ(decoded.rgb.size(), expected.size());
        const auto mismatch = std::mismatch(expected.begin(), expected.end(), decoded.rgb.begin());
        EXPECT_TRUE(mismatch.first == expected.end())
            << "first wrong byte at " << (mismatch.first - expected.begin());
    }
}

TEST(PngEncoder, ReportsLibpngErrorsWithItsText) {
    try {
        EncodePng(Raster(0, 10));
        ADD_FAILURE() << "encoded an empty picture";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "PNG error: Invalid IHDR data");
    }
}

// A file read and a file written are different types: neither copies (two owners would close
// one handle twice) and neither is taken where the other is wanted.
static_assert(!std::is_copy_constructible_v<platform::InputFile> &&
              std::is_nothrow_move_constructible_v<platform::InputFile>);
static_assert(!std::is_copy_constructible_v<platform::OutputFile> &&
              std::is_nothrow_move_constructible_v<platform::OutputFile>);
// Compilation stops here if, for example, InputFile came to derive from OutputFile, since a
// derived object binds to a reference to its base.
static_assert(!std::is_invocable_v<decltype(&platform::Write), platform::InputFile&, const void*,
                                   std::size_t>);
static_assert(!std::is_invocable_v<decltype(&platform::ReadSome), platform::OutputFile&, char*,
                                   std::size_t, std::size_t&>);

std::int64_t FailingWrite(platform::OutputFile&, const void*, std::size_t) { return -1; }
// Writes half of the data on its first call and nothing afterwards, so a writer that tries again
// with the rest makes no progress. For the 3 bytes used below, 3 / 2 = 1 byte reaches the file.
// The flag lasts as long as the process, so a second save through this function would write
// nothing at all.
std::int64_t ShortWrite(platform::OutputFile& file, const void* data, std::size_t size) {
    static bool first = true;
    if (!first) return 0;
    first = false;
    return platform::Write(file, data, size / 2);
}

// Counts the entries directly in the folder, subfolders and links included, without descending.
std::size_t FilesIn(const std::string& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

TEST(SafeFileWriter, ReplacesTheTargetOnlyWhenAllWasWritten) {
    TempDir dir;
    const std::string target = dir.Write("picture.bmp", "the old picture");
    const Bytes data = {'n', 'e', 'w'};
    for (WriteFunction fail : {&FailingWrite, &ShortWrite}) {
        try {
            WriteFileReplacing(target, data, fail);
            ADD_FAILURE() << "reported success";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "Stream write error");
        }
        EXPECT_EQ(ReadWholeFile(target), "the old picture");
        EXPECT_EQ(FilesIn(dir.Path("")), 1u) << "no partial file left";
    }
#ifndef _WIN32
    ::chmod(target.c_str(), 0640);
#endif
    WriteFileReplacing(target, data);
    EXPECT_EQ(ReadWholeFile(target), "new");
#ifndef _WIN32
    struct stat info {};
    ::stat(target.c_str(), &info);
    // With the common umask 022 a newly made file would get 0644, so 0640 shows that the mode was
    // carried over from the old file.
    EXPECT_EQ(info.st_mode & 0777, 0640u);  // the replaced file's permissions stay
#endif
}

// FIFOs, devices, the umask and a file taken away while open are POSIX matters; the Windows
// build tests its own refusals.
// Node gives the browser's build no FIFOs, pipes, sockets, terminals or umask.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
TEST(SafeFileWriter, RefusesMissingFoldersAndTargetsThatAreNoRegularFile) {
    TempDir dir;
    const std::string fifo = dir.Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for writing normally waits for a reader, and none exists here, so a writer
    // that simply opened its target would hang instead of reporting the error.
    const std::string targets[] = {dir.Path("no/such/folder/p.jpg"), fifo, "/dev/null",
                                   dir.Path(""), ""};
    for (const auto& target : targets) {
        SCOPED_TRACE(target);
        try {
            WriteFileReplacing(target, Bytes{1, 2, 3});
            ADD_FAILURE() << "reported success";
        } catch (const Exception& e) {
            EXPECT_EQ(e.what(), "Cannot create file " + target);
        }
    }
    // A rename would succeed over a FIFO and put a regular file in its place, so the types are
    // checked again after the refusals.
    struct stat info {};
    ASSERT_EQ(::stat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

// Saving through a symbolic link replaces the file it leads to, with that file's permissions,
// through a relative link and a chain of links alike; the links stay links.
TEST(SafeFileWriter, ALinkedTargetIsReplacedWhereTheLinkLeads) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path("pictures"));
    const std::string picture = dir.Write("pictures/real.png", "the old picture");
    // 0604 is a mode that a new file would hardly get by itself, so finding it after the save
    // shows it was copied.
    ASSERT_EQ(::chmod(picture.c_str(), 0604), 0);
    // A relative link is resolved from the folder that holds the link, not from the working
    // directory. The second link holds a full path and leads to the first, so chain.png reaches
    // real.png in two steps.
    std::filesystem::create_symlink("pictures/real.png", dir.Path("relative.png"));
    std::filesystem::create_symlink(dir.Path("relative.png"), dir.Path("chain.png"));
    for (const std::string name : {"relative.png", "chain.png"}) {
        SCOPED_TRACE(name);
        // The link's own name is the content, so the second round cannot pass on what the first
        // one wrote.
        WriteFileReplacing(dir.Path(name), Bytes(name.begin(), name.end()));
        EXPECT_TRUE(std::filesystem::is_symlink(dir.Path(name)));
        EXPECT_EQ(ReadWholeFile(picture), name);
        struct stat info {};
        ASSERT_EQ(::stat(picture.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0604u);
    }
    EXPECT_EQ(FilesIn(dir.Path("pictures")), 1u);
    // The three entries are the pictures folder and the two links; a temporary file left beside a
    // link would make a fourth.
    EXPECT_EQ(FilesIn(dir.Path("")), 3u);
}

// The folder whose save WriteThenLoseTheFile disturbs, and the name of the file there that it
// leaves.
std::string disturbedFolder;
// Both are globals because a write function receives only the file, the data and the size. A test
// sets them before it saves.
std::string keptName;

// Writes, then takes the file written to (the only other file in the folder) out of its folder,
// as another program might: the rename that would put it in place then fails, once the save is
// past the point where the old file could be lost.
std::int64_t WriteThenLoseTheFile(platform::OutputFile& file, const void* data, std::size_t size) {
    // The write comes first and its true count is returned, so the save sees a complete write.
    // POSIX lets an open file be removed, so the handle stays usable and the loss shows only when
    // the file is next needed by name.
    const std::int64_t written = platform::Write(file, data, size);
    for (const auto& entry : std::filesystem::directory_iterator(disturbedFolder))
        if (entry.path().filename() != keptName) std::filesystem::remove(entry.path());
    return written;
}

TEST(SafeFileWriter, ARenameThatFailsKeepsTheOldFile) {
    TempDir dir;
    disturbedFolder = dir.Path("");
    const std::string target = dir.Write("picture.png", "the old picture");
    keptName = "picture.png";
    try {
        WriteFileReplacing(target, Bytes{'n', 'e', 'w'}, &WriteThenLoseTheFile);
        ADD_FAILURE() << "reported success";
    } catch (const Exception& e) {
        // The failed rename is reported with the same message as a file that could not be created.
        EXPECT_EQ(e.what(), "Cannot create file " + target);
    }
    EXPECT_EQ(ReadWholeFile(target), "the old picture");
    EXPECT_EQ(FilesIn(dir.Path("")), 1u);
}

// Sets the process's umask for a scope.
class UmaskScope {
  public:
    // umask sets the new mask and returns the one before, which the destructor puts back, also
    // when a save throws. The mask belongs to the whole process, so other threads creating files
    // meanwhile would be affected.
    explicit UmaskScope(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskScope() { ::umask(old_); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

  private:
    mode_t old_;
};

// A new file gets what any program's new file gets, 0666 less the umask (execute bits in the
// umask change nothing), and the save leaves the umask as it found it.
TEST(SafeFileWriter, ANewFileTakesTheUmask) {
    TempDir dir;
    const struct {
        // The modes are 0666 with the umask's bits cleared. For 0137 the owner keeps 6, the group
        // 6 less 3 gives 4 and the others get 0, hence 0640, the same as for 027.
        mode_t umask, mode;
    } cases[] = {{022, 0644}, {027, 0640}, {077, 0600}, {0, 0666}, {0137, 0640}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "umask " << std::oct << c.umask);
        // Each case needs a name not used before, because saving over an existing file keeps that
        // file's permissions. The number is written in decimal, so umask 022 gives new18.png.
        const std::string target = dir.Path("new" + std::to_string(c.umask) + ".png");
        {
            const UmaskScope scope(c.umask);
            WriteFileReplacing(target, Bytes{1, 2, 3});
            // The mask can be read through this call only by setting it, so the expected value is
            // set again and the returned one compared.
            EXPECT_EQ(::umask(c.umask), c.umask) << "the save changed the umask";
        }
        struct stat info {};
        ASSERT_EQ(::stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.mode) << std::oct << (info.st_mode & 07777);
    }
}
#endif

// Each name carries the extension of another format, so the leading bytes of the file show which
// encoder ran.
TEST(SavePicture, FollowsTheFormatNotTheName) {
    TempDir dir;
    const Raster raster = SamplePicture(20, 10);
    const std::string bmpNamedJpg = dir.Path("a.jpg");
    SavePicture(raster, bmpNamedJpg, PictureFormat::Bmp);
    EXPECT_EQ(ReadWholeFile(bmpNamedJpg).substr(0, 2), "BM");
    const std::string jpegNamedBmp = dir.Path("a.bmp");
    SavePicture(raster, jpegNamedBmp, PictureFormat::Jpeg);
    EXPECT_EQ(ReadWholeFile(jpegNamedBmp).substr(0, 3), "\xFF\xD8\xFF");
    const std::string pngNamedJpg = dir.Path("b.jpg");
    SavePicture(raster, pngNamedJpg, PictureFormat::Png);
    EXPECT_EQ(ReadWholeFile(pngNamedJpg).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST(SavePicture, AFailedPngSaveLeavesTheOldFile) {
    TempDir dir;
    const Raster raster = SamplePicture(20, 10);
    const std::string old = dir.Write("picture.png", "the old picture");
    // The first case fails while writing over the old picture, the second before anything can be
    // written, because its folder does not exist. Both check the same old file afterwards.
    const struct {
        std::string path;
        WriteFunction write;
        std::string message;
    } cases[] = {
        {old, &FailingWrite, "Stream write error"},
        {dir.Path("missing/picture.png"), nullptr,
         "Cannot create file " + dir.Path("missing/picture.png")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            SavePicture(raster, c.path, PictureFormat::Png, c.write);
            ADD_FAILURE() << "reported success";
        } catch (const Exception& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        EXPECT_EQ(ReadWholeFile(old), "the old picture");
        EXPECT_EQ(FilesIn(dir.Path("")), 1u) << "no partial file left";
    }
}

}  // namespace
}  // namespace kelvane
