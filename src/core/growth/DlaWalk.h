#pragma once

#include <cstdint>

#include "growth/Lattice.h"
#include "growth/RandomSource.h"

// One DLA walker: launched on the border of the launch square, it steps at random until it
// sticks next to the cluster, reaches the kill square or runs out of steps.
namespace kelvane {

enum class WalkEnd { Stuck, Escaped, LimitReached };

struct Walker {
    std::int32_t x;
    std::int32_t y;
    std::int32_t steps;  // taken by this walker so far
};

// Two draws: the place along a side, then the side (0 top, 1 left, 2 bottom, 3 right).
Walker Launch(std::int32_t launchRadius, RandomSource& random);

// Takes at most `limit` more steps: draw a direction, move, clamp into the lattice's inner
// part, stop next to an occupied cell or where |x| or |y| reaches killRadius. The program's
// hot loop: per step it allocates nothing, calls nothing virtual and branches only where the
// walk ends or, rarely, where the walker meets the lattice's edge. The lattice must cover the
// kill radius (Lattice::Cover), walls raised once the kill square reaches past it.
// Never inlined: in the browser's build the engine then makes fast code of it after a few
// walkers, apart from the run's loop.
[[gnu::noinline]] WalkEnd Walk(Walker& walker, std::int32_t limit, std::int32_t killRadius,
                               const Lattice& lattice, RandomSource& random);

}  // namespace kelvane
