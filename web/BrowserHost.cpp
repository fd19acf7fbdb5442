#include "BrowserHost.h"

#include <emscripten.h>

#include <algorithm>
#include <vector>

// The page's clock (emscripten_get_now), declared as the call it is: one that cannot throw. The
// pump and the sleep must not throw, and a reading of a clock that might would go out through an
// exception wrapper and back for every particle.
extern "C" double NowMs() noexcept
    __attribute__((import_module("env"), import_name("emscripten_get_now")));

namespace kelvane::web {

namespace {

// The changed area goes to the canvas in bands of this many rows, so that its RGBA copy needs a
// band of the full width (200 KB) rather than a second whole picture (2 MB) in the module's memory.
constexpr int BandRows = 64;
// A frame's share of work before the run yields: a little under one frame at 60 Hz.
constexpr double FrameMs = 12;
// How far the pacing may fall behind before it gives up catching up: a stalled tab afterwards
// goes on at the set pace instead of in a burst.
constexpr double MostBehindMs = 100;
// The message pump reads the clock on every call while its calls take a microsecond or more
// each (DLA particles, paced points). Faster calls (XY points at no delay) read it every second,
// fourth … up to every 64th call: readings stay some tens of microseconds apart while the calls
// stay fast, and the first slow stretch reads it on every call again.
constexpr double FastCallMs = 0.001;
constexpr int MostCallsPerClock = 64;

// clang-format off
EM_JS(void, PutPixels, (const std::uint8_t* rgba, int x, int y, int width, int height), {
    Module.onPixels(HEAPU8.subarray(rgba, rgba + width * height * 4), x, y, width, height);
});
EM_JS(void, TellRunControls, (int enabled), { Module.onRunControls(!!enabled); });
EM_JS(void, TellCaption, (int dla), { Module.onCaption(!!dla); });
EM_JS(void, TellField, (int field, const char* text), {
    Module.onFieldText(field, UTF8ToString(text));
});
EM_JS(void, TellSeed, (std::uint32_t seed), { Module.onSeed(seed >>> 0); });
EM_ASYNC_JS(void, WaitForFrame, (), {
    await new Promise(resolve => requestAnimationFrame(() => resolve()));
});
// clang-format on

// Canvas pixels from `from` up to `end` (0xFFRRGGBB words) as the page's canvas takes them, RGBA,
// written from `out` on; returns where the next pixel goes.
std::uint8_t* CopyAsRgba(const std::uint32_t* from, const std::uint32_t* end,
                         std::uint8_t* out) noexcept {
    for (; from != end; ++from) {
        *out++ = static_cast<std::uint8_t>(*from >> 16);
        *out++ = static_cast<std::uint8_t>(*from >> 8);
        *out++ = static_cast<std::uint8_t>(*from);
        *out++ = 255;
    }
    return out;
}

}  // namespace

Raster& BrowserHost::Canvas() {
    if (!canvas_) {
        rgba_.resize(std::size_t{Width} * BandRows * 4);
        canvas_.emplace(Width, Height);
    }
    return *canvas_;
}

void BrowserHost::ShowChanges() noexcept {
    if (!canvas_ || quiet_) return;
    const PixelRect rect = canvas_->TakeDirtyRect();
    if (rect.Empty()) return;
    const int width = rect.right - rect.left;
    for (int top = rect.top; top < rect.bottom; top += BandRows) {
        const int bottom = std::min(top + BandRows, rect.bottom);
        std::uint8_t* out = rgba_.data();
        for (int y = top; y < bottom; ++y) {
            const std::uint32_t* row = canvas_->Bits() + static_cast<std::size_t>(y) * Width;
            out = CopyAsRgba(row + rect.left, row + rect.right, out);
        }
        PutPixels(rgba_.data(), rect.left, top, width, bottom - top);
    }
}

void BrowserHost::SetPlotCaption(PlotKind kind) {
    if (!quiet_) TellCaption(kind == PlotKind::Dla);
}

void BrowserHost::ShowPlotWindow() {}

void BrowserHost::SetRunControlsEnabled(bool enabled) {
    if (!enabled) {
        lastYieldMs_ = lastClockMs_ = NowMs();
        callsPerClock_ = callsToClock_ = 1;
        dueMs_.reset();
    }
    ShowChanges();
    if (!quiet_) TellRunControls(enabled);
}

void BrowserHost::YieldToBrowser() noexcept {
    ShowChanges();
    WaitForFrame();
    // The wait is not the calls' time: the count of calls between readings carries on.
    lastYieldMs_ = lastClockMs_ = NowMs();
}

void BrowserHost::YieldIfFrameIsDue() noexcept {
    if (--callsToClock_ > 0) return;
    const double now = NowMs();
    const bool fast = now - lastClockMs_ < FastCallMs * callsPerClock_;
    callsPerClock_ = fast ? std::min(2 * callsPerClock_, MostCallsPerClock) : 1;
    callsToClock_ = callsPerClock_;
    lastClockMs_ = now;
    if (now - lastYieldMs_ >= FrameMs) YieldToBrowser();
}

void BrowserHost::ProcessMessages() noexcept {
    if (yields_) YieldIfFrameIsDue();
}

void BrowserHost::Sleep(std::int32_t ms) noexcept {
    if (ms <= 0 || !yields_) return;
    const double now = NowMs();
    if (!dueMs_ || *dueMs_ < now - MostBehindMs) dueMs_ = now;
    *dueMs_ += ms;
    // Ahead of the schedule: the browser has the time until the point is due, frame by frame;
    // a Stop given meanwhile ends the wait, the point in hand drawn as after the whole sleep.
    while (NowMs() < *dueMs_ && !stopRequested_) YieldToBrowser();
}

void BrowserHost::SetFieldText(Field field, const std::string& text) {
    fields_[Index(field)] = text;
    if (!quiet_) TellField(static_cast<int>(field), text.c_str());
}

std::uint32_t BrowserHost::RandomSeed() {
    if (!quiet_) TellSeed(seed_);
    return seed_;
}

}  // namespace kelvane::web
