#pragma once

#include <QImage>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <optional>

#include "draw/DrawingRecorder.h"
#include "draw/Raster.h"

namespace kelvane::gui {

// The plot window's image: shows the raster that both runs draw into, one to one, and
// repaints only what changed. Points may come far faster than the screen shows them, and every
// repaint costs a flush to the window system, so changes are gathered and repainted at most
// once per display frame; each change is on screen within about one frame.
class PlotImage : public QWidget {
    Q_OBJECT

  public:
    static constexpr int DesignWidth = 810;
    static constexpr int DesignHeight = 683;
    static constexpr std::chrono::milliseconds FrameInterval{16};

    explicit PlotImage(QWidget* parent);

    // The raster, made white at the image's size on first use and kept from then on.
    Raster& canvas();
    bool hasCanvas() const { return raster_.has_value(); }
    // The recording of the last run: how the picture on the raster was drawn, point by point,
    // what an animation of it is made from. Each run starts it anew.
    DrawingRecorder& runRecording() { return runRecording_; }
    const DrawingRecorder& runRecording() const { return runRecording_; }

    // Takes what the raster changed since the last call into the pending repaint, and
    // repaints it now if the last repaint is a frame ago, otherwise when that frame ends.
    void collectChanges();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void takeRasterChanges();
    void repaintPending();

    std::optional<Raster> raster_;
    DrawingRecorder runRecording_;
    QImage image_;  // the raster's pixels, not a copy
    QRect pending_;
    QTimer frameEnd_;
    std::chrono::steady_clock::time_point lastRepaint_{};
};

}  // namespace kelvane::gui
