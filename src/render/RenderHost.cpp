#include "RenderHost.h"

namespace kelvane::render {

Raster& RenderHost::Canvas() {
    if (!canvas_) canvas_.emplace(width_, height_);
    return *canvas_;
}

void RenderHost::ProcessMessages() {
    if (!progress_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastProgress_ < std::chrono::milliseconds(100)) return;
    lastProgress_ = now;
    progress_();
}

}  // namespace kelvane::render
