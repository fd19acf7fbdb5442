#pragma once

#include <cstdint>

namespace kelvane {

// Where the line seed lies on the lattice of half-size E. The floor is the row y = E, the
// lattice's bottom row on the screen (a positive Y gain draws larger y lower), occupied from
// the start and never drawn. A particle's height is its rows above the floor: E - y, so the
// floor is at 0 and the top row at 2E. As round a point, the outermost row stays empty: particles
// lie at heights 1 to 2E - 1. The sides are periodic: x runs from -E to E, and a step right from
// x = E lands on x = -E.
struct LineSeed {
    std::int32_t edge;

    std::int32_t Width() const { return 2 * edge + 1; }
    std::int32_t FloorY() const { return edge; }
    std::int32_t TopHeight() const { return 2 * edge; }
    // The highest a particle may lie: the row below the top.
    std::int32_t HighestParticle() const { return 2 * edge - 1; }
    std::int32_t Height(std::int32_t y) const { return edge - y; }
    std::int32_t YAtHeight(std::int32_t height) const { return edge - height; }
    // x brought back into -E..E after a step of one cell across a side.
    std::int32_t Wrap(std::int32_t x) const {
        if (x > edge) return x - Width();
        if (x < -edge) return x + Width();
        return x;
    }
};

}  // namespace kelvane
