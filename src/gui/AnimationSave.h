#pragma once

#include <cstddef>
#include <functional>
#include <string>

class QWidget;

namespace kelvane {
class DrawingRecorder;
class Raster;
}  // namespace kelvane

namespace kelvane::gui {

// Saves the run's animation as SaveAnimation does, encoding it on a thread of its own while a
// modal progress dialog shows how far it is and offers Cancel, so that the windows keep
// answering through a long run's many frames. Cancel writes nothing, keeping any old file, and
// throws the silent EAbort; an error of the encoding or the writing is thrown here as it was.
// The windows answer meanwhile, so the caller keeps locked whatever would change the recording
// or the picture until this returns.
//
// onFrame, when given, is told on the encoding thread after each frame how many points are
// encoded: tests hold the encoding there to look at the dialog meanwhile.
void saveAnimationShowingProgress(
    QWidget* parent, const DrawingRecorder& recording, const Raster& finished,
    const std::string& path,
    const std::function<void(std::size_t done, std::size_t total)>& onFrame = nullptr);

}  // namespace kelvane::gui
