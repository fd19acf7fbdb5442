#include "bigdla/CircleGeometry.h"

#include <cmath>

// ReturnPoint's kernel. Far from the cluster, where the lattice's cells are small against the
// circle, the walker moves as Brownian motion; from p, |p| = r, outside the circle |z| = a, it
// comes back to the circle surely (the plane's Brownian motion is recurrent), and its landing
// point has the harmonic measure of the exterior seen from p: the measure whose integral of a
// boundary function f is the bounded harmonic function of the exterior equal to f on the
// circle, at p. Inversion in the circle, z -> a^2 / conj(z), fixes the circle pointwise and
// carries harmonic functions to harmonic functions (in the plane it is conformal, up to the
// reflection, and harmonicity is kept by conformal maps); it carries the exterior onto the disc
// without its centre, where the point at infinity lands and a bounded harmonic function has a
// removable singularity, so the bounded exterior problem becomes the interior one, and p goes to
// p* = a^2 p / r^2. So the exterior measure from p
// is the interior one from p*, and scaled to the unit disc that is the harmonic measure from
// p* / a = rho u0, with u0 = p / r and rho = a / r < 1. The Moebius map
// phi(w) = (w + rho) / (1 + rho w) carries the unit disc onto itself and its circle onto itself,
// and 0 to rho; conformal maps carry harmonic measure to harmonic measure, and that from 0 is the
// uniform one. So for w uniform on the unit circle, phi(w) is distributed by the harmonic
// measure from rho, the Poisson kernel (1 - rho^2) / |z - rho|^2 / (2 pi), and u0 phi(w) by that
// from rho u0. The landing point is a u0 phi(w); its angle from u0 is the wrapped Cauchy law.
//
// With |w| = 1, (w + rho) conj(1 + rho w) = w + 2 rho + rho^2 conj(w), whose direction is
// phi(w)'s: (1 + rho^2) Re w + 2 rho, (1 - rho^2) Im w, normalised.
namespace kelvane {
namespace {

// A uniformly random direction (x, y), x^2 + y^2 = 1: a point uniform in the square [-1, 1)^2,
// two outputs of 53 bits, kept when it falls inside the unit disc, outside a small disc about
// the centre where the direction would lose digits, and scaled out to the circle.
struct Direction {
    double x, y;
};

Direction RandomDirection(WideRandom& random) {
    for (;;) {
        const double u = 2.0 * WideRandom::Unit(random.Next()) - 1.0;
        const double v = 2.0 * WideRandom::Unit(random.Next()) - 1.0;
        const double s = u * u + v * v;
        if (s > 1.0 || s < 1e-6) continue;
        const double norm = std::sqrt(s);
        return {u / norm, v / norm};
    }
}

}  // namespace

// The conversion truncates toward zero, and x - trunc(x) is exact (Sterbenz: trunc(x) is within a
// factor 2 of x, or 0), so the halves are seen exactly, where floor(x + 0.5) would round
// 0.49999999999999994 up, its sum rounding to 1.
std::int32_t NearestCell(double x) {
    std::int32_t whole = static_cast<std::int32_t>(x);
    const double rest = x - static_cast<double>(whole);
    if (rest >= 0.5) ++whole;
    if (rest <= -0.5) --whole;
    return whole;
}

LatticePoint LaunchPoint(double radius, WideRandom& random) {
    const Direction d = RandomDirection(random);
    return {NearestCell(radius * d.x), NearestCell(radius * d.y)};
}

LatticePoint ReturnPoint(double x, double y, double radius, WideRandom& random) {
    const double r = std::sqrt(x * x + y * y);
    const double ux = x / r;
    const double uy = y / r;
    const double rho = radius / r;
    const Direction w = RandomDirection(random);
    const double zx = (1.0 + rho * rho) * w.x + 2.0 * rho;
    const double zy = (1.0 - rho) * (1.0 + rho) * w.y;
    const double norm = std::sqrt(zx * zx + zy * zy);
    // a u0 phi(w): the rotation of phi(w) by u0, scaled to the circle.
    const double scale = radius / norm;
    return {NearestCell(scale * (ux * zx - uy * zy)), NearestCell(scale * (ux * zy + uy * zx))};
}

}  // namespace kelvane
