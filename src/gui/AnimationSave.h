#pragma once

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
void saveAnimationShowingProgress(QWidget* parent, const DrawingRecorder& recording,
                                  const Raster& finished, const std::string& path);

}  // namespace kelvane::gui
