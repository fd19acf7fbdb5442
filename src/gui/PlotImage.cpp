/*
 * Shows the raster that the runs draw into and limits how often it is repainted. Changed areas
 * gather in pending_, and repaintPending turns them into one update, either at once or when the
 * one-shot timer frameEnd_ runs out. paintEvent then draws only the exposed part from image_,
 * which reads the raster's own memory.
 */
#include "PlotImage.h"

#include <QPaintEvent>
#include <QPainter>

namespace kelvane::gui {

using Clock = std::chrono::steady_clock;

PlotImage::PlotImage(QWidget* parent) : QWidget(parent) {
    setFixedSize(DesignWidth, DesignHeight);
    // The image covers every pixel it owns; nothing needs to be drawn under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    frameEnd_.setSingleShot(true);
    frameEnd_.setTimerType(Qt::PreciseTimer);
    connect(&frameEnd_, &QTimer::timeout, this, &PlotImage::repaintPending);
}

Raster& PlotImage::canvas() {
    if (!raster_) {
        raster_.emplace(width(), height());
        // No pixels are copied here, so the raster's buffer must stay in place for as long as
        // image_ is used.
        image_ = QImage(reinterpret_cast<const uchar*>(raster_->Bits()), raster_->Width(),
                        raster_->Height(), raster_->BytesPerLine(), QImage::Format_RGB32);
        pending_ = rect();
    }
    return *raster_;
}

void PlotImage::collectChanges() {
    takeRasterChanges();
    if (pending_.isEmpty() || frameEnd_.isActive()) return;
    const auto sinceLast = Clock::now() - lastRepaint_;
    if (sinceLast >= FrameInterval) {
        repaintPending();
    } else {
        // Rounded up so that the timer does not cut the frame short: 10.4 ms after the last
        // repaint 5.6 ms remain, and it waits 6.
        frameEnd_.start(std::chrono::ceil<std::chrono::milliseconds>(FrameInterval - sinceLast));
    }
}

void PlotImage::takeRasterChanges() {
    if (!raster_) return;
    const PixelRect dirty = raster_->TakeDirtyRect();
    if (!dirty.Empty())
        pending_ |=
            QRect(dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top);
}

void PlotImage::repaintPending() {
    frameEnd_.stop();
    // Picks up what was drawn after the last collectChanges call, when the timer is what led here.
    takeRasterChanges();
    if (!pending_.isEmpty()) update(pending_);
    pending_ = QRect();
    lastRepaint_ = Clock::now();
}

void PlotImage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (image_.isNull()) {
        // No run has drawn yet.
        painter.fillRect(event->rect(), palette().window());
        return;
    }
    painter.drawImage(event->rect(), image_, event->rect());
}

}  // namespace kelvane::gui
