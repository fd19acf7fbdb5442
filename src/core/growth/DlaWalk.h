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

// The walk of a walker that may touch the cluster without sticking (a sticking probability
// below 1). It never enters an occupied cell: a step onto one, or off the lattice's inner part,
// is refused and the walker stays where it is. It stops at a contact, after a step that ends
// next to the cluster (a refused step onto an occupied cell is one, and a refused step off the
// lattice is one where the walker already stood next to the cluster), where |x| or |y| reaches
// killRadius, or after `limit` steps. The caller decides each contact and, if the walker does
// not stick, walks it on from where it stopped.
[[gnu::noinline]] WalkEnd WalkToContact(Walker& walker, std::int32_t limit, std::int32_t killRadius,
                                        const Lattice& lattice, RandomSource& random);

// Brings a freshly launched walker into the lattice's inner part for WalkToContact: a launch
// point outside it is clamped in. False when that cell is occupied, and the walker is dropped.
bool EnterForContactWalk(Walker& walker, const Lattice& lattice);

}  // namespace kelvane
