// Saving an 810 x 683 plot as PNG (encode, temporary file, rename) against a minimal loop that
// hands the same rows to libpng at the same settings and lets it write the file through stdio.
// Prints the median ratio of interleaved pairs at the end; the target is at most 1.20.
#include <benchmark/benchmark.h>
#include <png.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "draw/PlotRules.h"
#include "draw/Raster.h"
#include "encode/SafeFileWriter.h"

namespace {

using namespace kelvane;

// What a student saves: white, the XY frame and centre lines, and 6000 points of a damped
// oscillation with some scatter, coloured in blocks of a hundred.
Raster PlotPicture() {
    Raster raster(810, 683);
    ClearSurface(raster);
    DrawFrame(raster, clBlack, clGreen);
    const PlotOrigin origin = OriginRule(810, 683, OriginKind::Centre);
    raster.SetPenColor(clGreen);
    DrawHorizontalCentreLine(raster, origin);
    DrawVerticalCentreLine(raster, origin);
    std::uint32_t noise = 1;
    for (int n = 1; n <= 6000; ++n) {
        noise = noise * 1664525u + 1013904223u;
        const double t = n * 0.01;
        const double scatter = static_cast<int>(noise >> 28) - 8;
        const int x = static_cast<int>(origin.OriginX + (t - 30) * 12);
        const int y =
            static_cast<int>(origin.OriginY - 250 * std::exp(-t / 25) * std::sin(t) + scatter);
        raster.SetPixel(x, y, ColourForPoint(n));
    }
    return raster;
}

// libpng called directly: 8-bit RGB, no interlace, its default compression and filters, each row
// converted from the raster's words just before it is handed over.
void ReferenceSave(const Raster& raster, const char* path) {
    FILE* file = std::fopen(path, "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    const int width = raster.Width();
    png_set_IHDR(png, info, width, raster.Height(), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < raster.Height(); ++y) {
        const std::uint32_t* words = raster.Bits() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<png_byte>(words[x] >> 16);
            row[3 * x + 1] = static_cast<png_byte>(words[x] >> 8);
            row[3 * x + 2] = static_cast<png_byte>(words[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

struct Fixture {
    Raster picture = PlotPicture();
    std::string folder;
    std::string ours, reference;

    Fixture() {
        folder = (std::filesystem::temp_directory_path() / "kelvane-png-bench-XXXXXX").string();
        if (::mkdtemp(folder.data()) == nullptr) std::abort();
        ours = folder + "/ours.png";
        reference = folder + "/reference.png";
    }
    ~Fixture() { std::filesystem::remove_all(folder); }
};

Fixture* fixture = nullptr;

void SaveOurs() { SavePicture(fixture->picture, fixture->ours, PictureFormat::Png); }
void SaveReference() { ReferenceSave(fixture->picture, fixture->reference.c_str()); }

void BM_SavePicturePng(benchmark::State& state) {
    for (auto _ : state) SaveOurs();
}

void BM_LibpngReference(benchmark::State& state) {
    for (auto _ : state) SaveReference();
}

BENCHMARK(BM_SavePicturePng)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LibpngReference)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

template <typename F>
double Seconds(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

int main(int argc, char** argv) {
    Fixture files;
    fixture = &files;
    SaveOurs();
    SaveReference();
    if (ReadAll(files.ours) != ReadAll(files.reference)) {
        std::fprintf(stderr, "the two files differ: the loops do not encode the same way\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    // Pairs taken one after the other, the order swapped every pair, so that a slow spell of the
    // machine weighs on both sides alike.
    constexpr int pairs = 41;
    std::vector<double> ratios, oursTimes, referenceTimes;
    for (int i = 0; i < pairs; ++i) {
        double ours = 0, reference = 0;
        if (i % 2 == 0) {
            ours = Seconds(SaveOurs);
            reference = Seconds(SaveReference);
        } else {
            reference = Seconds(SaveReference);
            ours = Seconds(SaveOurs);
        }
        ratios.push_back(ours / reference);
        oursTimes.push_back(ours);
        referenceTimes.push_back(reference);
    }
    std::printf("PNG save %.2f ms, libpng reference %.2f ms (medians)\n", Median(oursTimes) * 1e3,
                Median(referenceTimes) * 1e3);
    std::printf(
        "PNG save / libpng reference (median of %d interleaved pairs): %.3f "
        "(target: at most 1.20)\n",
        pairs, Median(ratios));
    return 0;
}
