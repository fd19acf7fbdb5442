#include "RenderHost.h"

#include <time.h>

namespace kelvane::render {

Raster& RenderHost::Canvas() {
    if (!canvas_) canvas_.emplace(width_, height_);
    return *canvas_;
}

void RenderHost::ProcessMessages() {
    if (!progress_) return;
    // The coarse clock, a few milliseconds fine, costs a few nanoseconds where the precise one
    // costs as much as drawing a point.
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    const std::int64_t nowMs = std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
    if (nowMs - lastProgressMs_ < 100) return;
    lastProgressMs_ = nowMs;
    progress_();
}

}  // namespace kelvane::render
