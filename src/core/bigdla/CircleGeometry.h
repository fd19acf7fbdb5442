#pragma once

#include <cstdint>

#include "bigdla/WideRandom.h"
#include "measure/ClusterMeasure.h"  // LatticePoint

// Launching and returning the big-cluster model's walkers, by points on circles. Only
// additions, multiplications, divisions and square roots, all exactly rounded by IEEE 754 on
// every platform, so that a seed grows the same cluster natively and in the browser.
namespace kelvane {

// The nearest integer to x, halves away from zero, by exact arithmetic and no library call, so
// that every platform rounds alike; |x| below 2^31 - 1.
std::int32_t NearestCell(double x);

// The lattice cell nearest to a uniformly random point of the circle of this radius about the
// origin.
LatticePoint LaunchPoint(double radius, WideRandom& random);

// Where a Brownian walker at (x, y), outside the circle of this radius about the origin, first
// comes back to it: drawn from the exterior Poisson kernel, the harmonic measure that the point
// sees on the circle; the nearest lattice cell to that point. radius < |(x, y)|.
LatticePoint ReturnPoint(double x, double y, double radius, WideRandom& random);

}  // namespace kelvane
