#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "draw/Colour.h"
#include "draw/Raster.h"
#include "measure/ClusterMeasure.h"  // LatticePoint

namespace kelvane {

// A big cluster drawn fitted inside the frame that the DLA picture draws: c x c cells a pixel,
// the least whole c that fits the square of cells |x|, |y| <= R about the seed inside the frame
// (its shorter side), the seed's block of cells at the middle of the frame's inside; a pixel
// takes the colour of the first particle that reached one of its cells. The colour is the
// particle's band of arrival: seven equal bands of `total` particles, in the order of the point
// colour cycle. The seed (0, 0) is drawn first, in the first band's colour. White elsewhere and
// no centre lines, which would hide the arms that grow along the axes.
//
// Kept between frames: particles added since the last draw only touch their pixels, and the
// whole picture is drawn again only when the cells a pixel grows (about log steps of R).
class FittedCluster {
  public:
    // total: the particles the run grows to, which sets the bands.
    FittedCluster(int width, int height, std::int64_t total);

    // Brings the raster up to `particles` (all stuck so far, in order; it only grows between
    // calls), the picture fitted to radius R = maxRadius (rounded up, at least 1). Particles
    // outside the frame's inside are left out.
    void Draw(Raster& raster, std::span<const LatticePoint> particles, double maxRadius);

    int CellsPerPixel() const { return cellsPerPixel_; }

    // The colour of the i-th particle (from 0) of `total`: band floor(7 i / total).
    static TColor BandColour(std::int64_t i, std::int64_t total);
    // The cells a pixel takes to fit radius R inside the frame of a raster of this size.
    static int CellsFor(int width, int height, std::int32_t radius);

  private:
    void Redraw(Raster& raster, std::span<const LatticePoint> particles);
    void Put(Raster& raster, LatticePoint cell, TColor colour);

    int width_, height_;
    std::int64_t total_;
    int cellsPerPixel_ = 0;
    std::size_t drawn_ = 0;
    std::vector<bool> reached_;
};

}  // namespace kelvane
