#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "draw/Raster.h"
#include "measure/ClusterMeasure.h"  // LatticePoint

namespace kelvane {

// A big cluster drawn fitted to a raster: the square of cells |x|, |y| <= R about the seed,
// c x c cells a pixel (the least whole c that fits 2R + 1 cells in the raster's shorter side),
// centred; a pixel takes the colour of the first particle that reached one of its cells. The
// colour is the particle's band of arrival: seven equal bands of `total` particles, in the
// order of the point colour cycle. The seed (0, 0) is drawn first, in the first band's colour.
//
// Kept between frames: particles added since the last draw only touch their pixels, and the
// whole picture is drawn again only when the cells a pixel grows (about log steps of R).
class FittedCluster {
  public:
    // total: the particles the run grows to, which sets the bands.
    FittedCluster(int width, int height, std::int64_t total);

    // Brings the raster up to `particles` (all stuck so far, in order; it only grows between
    // calls), the picture fitted to radius R = maxRadius (rounded up, at least 1).
    void Draw(Raster& raster, std::span<const LatticePoint> particles, double maxRadius);

    int CellsPerPixel() const { return cellsPerPixel_; }

  private:
    void Redraw(Raster& raster, std::span<const LatticePoint> particles);

    int width_, height_;
    std::int64_t total_;
    int cellsPerPixel_ = 0;
    std::size_t drawn_ = 0;
    std::vector<bool> reached_;
};

}  // namespace kelvane
