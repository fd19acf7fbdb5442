/*
 * Makes the raster on first use and limits how often a running job reports its progress.
 */
#include "RenderHost.h"

#include "platform/Platform.h"

namespace kelvane::render {

Raster& RenderHost::Canvas() {
    if (!canvas_) canvas_.emplace(width_, height_);
    return *canvas_;
}

void RenderHost::ProcessMessages() {
    if (!progress_) return;
    const std::int64_t nowMs = platform::CoarseMilliseconds();
    if (nowMs - lastProgressMs_ < 100) return;
    // Stored before the callback, so that its own running time counts towards the next 100 ms.
    lastProgressMs_ = nowMs;
    progress_();
}

}  // namespace kelvane::render
