#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "draw/Colour.h"
#include "draw/Raster.h"

namespace kelvane {

// What a run drew, kept so that the growth can be saved as an animation: the picture just before
// the first point (cleared and framed) and then every point set, in drawing order. A point is
// kept as its pixel's index in the raster, 4 bytes, in chunks, so that a long run neither copies
// what it recorded to grow nor touches more memory than it must; its colour, which changes only
// every hundred points, is kept once a run of one colour. Memory is bounded: up to the limit of
// points; later points are only counted, and an animation of such a run shows its first part
// and then the finished picture.
class DrawingRecorder {
  public:
    static constexpr std::size_t DefaultPointLimit = 8'000'000;  // 32 MB

    // The points from First on, up to the next run's First, have this colour.
    struct ColourRun {
        std::size_t First = 0;
        TColor Colour = 0;
    };

    explicit DrawingRecorder(std::size_t pointLimit = DefaultPointLimit) : limit_(pointLimit) {}

    // A new run: forgets the last one and keeps a copy of the picture its points start from.
    void Start(const Raster& canvas) {
        start_ = canvas;
        chunks_.clear();
        runs_.clear();
        count_ = 0;
        dropped_ = 0;
    }
    // A pixel the run set inside the raster. Most points are one store into the chunk in hand;
    // what allocates (a new chunk every 65,536 points, a new colour every hundred) is out of
    // line. So the common case inlines into the runs' loops, and the browser's build, where a
    // call that may throw goes through JavaScript, makes no such call for every point.
    void Add(int x, int y, TColor colour) {
        if (count_ == limit_) {
            ++dropped_;
            return;
        }
        // runs_ is empty only before the first point, when a chunk is due anyway.
        if (count_ % ChunkSize == 0 || runs_.back().Colour != colour) [[unlikely]]
            MakeRoom(colour);
        chunks_.back()[count_ % ChunkSize] =
            static_cast<std::uint32_t>(y) * start_->Width() + static_cast<std::uint32_t>(x);
        ++count_;
    }

    bool Started() const { return start_.has_value(); }
    // The picture before the first point; only when Started().
    const Raster& StartPicture() const { return *start_; }
    std::size_t PointCount() const { return count_; }
    // The index y * width + x of the i-th point's pixel, from 0.
    std::uint32_t Position(std::size_t i) const { return chunks_[i / ChunkSize][i % ChunkSize]; }
    const std::vector<ColourRun>& ColourRuns() const { return runs_; }
    // Points past the limit, drawn but not kept.
    std::int64_t Dropped() const { return dropped_; }

  private:
    static constexpr std::size_t ChunkSize = std::size_t{1} << 16;  // 256 KB

    // A chunk for the next point if the last is full, a colour run if its colour is new.
    [[gnu::noinline]] void MakeRoom(TColor colour) {
        if (runs_.empty() || runs_.back().Colour != colour) runs_.push_back({count_, colour});
        // Left uninitialised: only what the run sets is ever read, and a chunk's pages are
        // touched only as the run reaches them.
        if (count_ % ChunkSize == 0) {
            std::unique_ptr<std::uint32_t[]> chunk(new std::uint32_t[ChunkSize]);
            chunks_.push_back(std::move(chunk));
        }
    }

    std::size_t limit_;
    std::optional<Raster> start_;
    std::vector<std::unique_ptr<std::uint32_t[]>> chunks_;
    std::vector<ColourRun> runs_;
    std::size_t count_ = 0;
    std::int64_t dropped_ = 0;
};

}  // namespace kelvane
