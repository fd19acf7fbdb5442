#include "ScriptedHost.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace kelvane::testing {

ScriptedHost::ScriptedHost(int width, int height) : width_(width), height_(height) {
    fields = {{Field::DataPath, ""},     {Field::Speed, "100"},          {Field::XGain, "100"},
              {Field::YGain, "100"},     {Field::ParticleCount, "2000"}, {Field::EdgeCells, "200"},
              {Field::MaxSteps, "10000"}};
}

void ScriptedHost::SetPlotCaption(PlotKind kind) {
    calls.push_back(kind == PlotKind::XYData ? "caption xy" : "caption dla");
}

void ScriptedHost::ShowPlotWindow() { calls.push_back("show"); }

Raster& ScriptedHost::Canvas() {
    // Built at the first request, so HasCanvas() tells whether the run has asked for a canvas at
    // all.
    if (!canvas_) canvas_.emplace(width_, height_);
    return *canvas_;
}

void ScriptedHost::SetRunControlsEnabled(bool enabled) {
    calls.push_back(enabled ? "unlock" : "lock");
    locked = !enabled;
}

void ScriptedHost::ProcessMessages() {
    // Counted before the script runs, so the first pump passes 1.
    ++pumps;
    if (onPump) onPump(pumps);
}

const std::string& ScriptedHost::FieldText(Field field) const {
    // The result is a reference, so a field missing from the map needs a string that outlives the
    // call.
    static const std::string empty;
    const auto it = fields.find(field);
    return it == fields.end() ? empty : it->second;
}

std::string ScriptedHost::RunOpenDialog() {
    calls.push_back("dialog");
    // ADD_FAILURE does not leave the function, so the run goes on with an empty answer. A test
    // that wants an empty answer sets "", which is not nullopt.
    if (!openDialogAnswer) {
        ADD_FAILURE() << "the open dialog was run";
        return {};
    }
    return *openDialogAnswer;
}

std::vector<ColouredPixel> NonWhitePixels(const Raster& raster, const PixelRect& inside) {
    std::vector<ColouredPixel> pixels;
    for (int y = inside.top; y < inside.bottom; ++y)
        for (int x = inside.left; x < inside.right; ++x)
            if (raster.Pixel(x, y) != clWhite) pixels.push_back({x, y, raster.Pixel(x, y)});
    return pixels;
}

std::filesystem::path FromUtf8(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

TempDir::TempDir() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto dir =
            std::filesystem::temp_directory_path() / ("kelvane-test-" + std::to_string(random()));
        // False means the name is already there, so another number is tried; the destructor thus
        // removes only a folder made here.
        if (std::filesystem::create_directory(dir)) {
            const std::u8string name = dir.generic_u8string();
            dir_.assign(name.begin(), name.end());
            return;
        }
    }
    throw std::runtime_error("no temporary folder");
}

TempDir::~TempDir() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(FromUtf8(dir_), ignored);
}

std::string TempDir::Write(const std::string& name, const std::string& content) const {
    const std::string path = Path(name);
    // The unnamed stream closes at the end of this statement, so the content is written before the
    // path is returned.
    std::ofstream(FromUtf8(path), std::ios::binary) << content;
    return path;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(FromUtf8(path), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

#ifdef __linux__
int OpenDescriptors() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count - 1;  // less the one the listing itself holds open
}
#endif

#ifndef _WIN32
Fifo::Fifo(const TempDir& dir, const std::string& name) : path_(dir.Path(name)) {
    if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
}

void Fifo::OpenWriter() {
    // Without O_NONBLOCK the open would wait for a reader; with it, it fails when there is none.
    writer_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    // A failed ASSERT returns from this function only. On success the flags are then cleared, so
    // later writes wait for room in a full pipe instead of failing.
    ASSERT_GE(writer_, 0) << "no reader has the FIFO open";
    ::fcntl(writer_, F_SETFL, 0);
}

void Fifo::Write(std::string_view bytes) {
    if (writer_ < 0) OpenWriter();
    ASSERT_EQ(::write(writer_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

bool Fifo::TryWrite(std::string_view bytes) {
    return ::write(writer_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

void Fifo::CloseWriter() {
    if (writer_ >= 0) ::close(writer_);
    // Makes a second close, or the destructor's, do nothing, and lets Write() open the FIFO again.
    writer_ = -1;
}
#endif

}  // namespace kelvane::testing
