#include "growth/DlaWalk.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace kelvane {

namespace {

struct Position {
    std::int32_t x;
    std::int32_t y;
    std::ptrdiff_t index;  // of the cell (x, y) in the lattice
};

struct Move {
    std::int32_t dx;
    std::int32_t dy;
    std::ptrdiff_t index;
};

// The move of each direction that RandomInRange(0, 3) draws: 0 x - 1, 1 y + 1, 2 x + 1, 3 y - 1.
// A table instead of a four-way branch, which the processor would guess wrong three times in
// four.
struct Moves {
    explicit Moves(const Lattice& lattice) {
        const std::ptrdiff_t stride = lattice.Stride();
        move[0] = {-1, 0, -stride};
        move[1] = {0, 1, 1};
        move[2] = {1, 0, stride};
        move[3] = {0, -1, -1};
    }
    const Move& operator[](std::int32_t direction) const { return move[direction]; }
    Move move[4];
};

enum class StepEnd { Walking, Stuck, Escaped };

// The kill square lies within the lattice's inner part (K <= E - 1): a walker starts inside it
// and, tested after every step, never gets past its border, so the clamp never acts and is
// left out.
class InsideKillSquare {
  public:
    InsideKillSquare(const Lattice& lattice, std::int32_t killRadius)
        : occupied_(lattice.Neighbours()),
          moves_(lattice),
          shift_(static_cast<std::uint32_t>(killRadius) - 1),
          span_(2 * static_cast<std::uint32_t>(killRadius) - 1) {}

    StepEnd Step(std::uint32_t state, Position& p) const {
        const Move& m = moves_[RandomSource::Quarter(state)];
        p.x += m.dx;
        p.y += m.dy;
        p.index += m.index;
        if (occupied_(p.index)) return StepEnd::Stuck;
        // |x| >= K as one unsigned compare: x + K - 1 falls outside 0 .. 2K - 2.
        const bool killed = (static_cast<std::uint32_t>(p.x) + shift_ >= span_) |
                            (static_cast<std::uint32_t>(p.y) + shift_ >= span_);
        return killed ? StepEnd::Escaped : StepEnd::Walking;
    }
    void Settle(Position&) const {}

  private:
    Lattice::NeighbourTest occupied_;
    Moves moves_;
    std::uint32_t shift_;
    std::uint32_t span_;
};

// A walker's first step where the kill square reaches past the lattice's inner part (K >= E):
// the clamp keeps |x| and |y| at most E - 1 < K, so no walker escapes and the kill test is left
// out. The walker may come in from outside the lattice, and it is tested where the clamp puts
// it, which is its launch cell, untested so far, when it tried to step off.
class FirstStepInsideLattice {
  public:
    explicit FirstStepInsideLattice(const Lattice& lattice)
        : lattice_(lattice),
          occupied_(lattice.Neighbours()),
          moves_(lattice),
          inner_(lattice.EdgeCells() - 1) {}

    StepEnd Step(std::uint32_t state, Position& p) const {
        const Move& m = moves_[RandomSource::Quarter(state)];
        p.x = std::clamp(p.x + m.dx, -inner_, inner_);
        p.y = std::clamp(p.y + m.dy, -inner_, inner_);
        p.index = lattice_.Index(p.x, p.y);
        return occupied_(p.index) ? StepEnd::Stuck : StepEnd::Walking;
    }
    void Settle(Position&) const {}

  private:
    const Lattice& lattice_;
    Lattice::NeighbourTest occupied_;
    Moves moves_;
    std::int32_t inner_;
};

// Every later step of a walker inside the lattice's walls. It stands on a cell whose neighbour
// test said no; a step onto a wall is clamped back to that cell, so it walks on without a
// test, and a step onto any other marked cell sticks it. So one read a step tells a free cell
// from a wall and from a cell next to the cluster, and the position is its index alone: the
// point is worked out once, when the walk ends.
class WithinWalls {
  public:
    explicit WithinWalls(const Lattice& lattice)
        : lattice_(lattice), cells_(lattice.Cells()), moves_(lattice) {}

    StepEnd Step(std::uint32_t state, Position& p) const {
        const std::ptrdiff_t next = p.index + moves_[RandomSource::Quarter(state)].index;
        const std::uint32_t cell = cells_[next];
        if (cell == 0) [[likely]] {
            p.index = next;
            return StepEnd::Walking;
        }
        if (cell & Lattice::Wall) return StepEnd::Walking;
        p.index = next;
        return StepEnd::Stuck;
    }
    void Settle(Position& p) const {
        p.x = lattice_.X(p.index);
        p.y = lattice_.Y(p.index);
    }

  private:
    const Lattice& lattice_;  // for the point at the end only
    const std::uint32_t* cells_;
    Moves moves_;
};

// The rules come by value: a copy of their few figures that the compiler keeps in registers.
template <typename Rules>
WalkEnd WalkBy(const Rules rules, Walker& w, std::int32_t limit, const Lattice& lattice,
               RandomSource& random) {
    // State and position stay in registers for the whole walk.
    std::uint32_t state = random.State();
    Position p{w.x, w.y, lattice.Index(w.x, w.y)};
    const std::int32_t steps = std::max(limit, 0);
    std::int32_t left = steps;
    StepEnd end = StepEnd::Walking;
    // Two steps a pass, each state formed from the one before the pass: the multiplications of
    // the generator need not follow one another.
    while (left >= 2) {
        const std::uint32_t first = RandomSource::Advance(state);
        const std::uint32_t second = RandomSource::AdvanceTwice(state);
        --left;
        state = first;
        if ((end = rules.Step(first, p)) != StepEnd::Walking) break;
        --left;
        state = second;
        if ((end = rules.Step(second, p)) != StepEnd::Walking) break;
    }
    if (end == StepEnd::Walking && left == 1) {
        --left;
        state = RandomSource::Advance(state);
        end = rules.Step(state, p);
    }
    random.SetState(state);
    rules.Settle(p);
    w.x = p.x;
    w.y = p.y;
    w.steps += steps - left;
    switch (end) {
        case StepEnd::Stuck:
            return WalkEnd::Stuck;
        case StepEnd::Escaped:
            return WalkEnd::Escaped;
        default:
            return WalkEnd::LimitReached;
    }
}

}  // namespace

Walker Launch(std::int32_t launchRadius, RandomSource& random) {
    const std::int32_t r = random.RandomInRange(-launchRadius, launchRadius);
    switch (random.RandomInRange(0, 3)) {
        case 0:
            return {r, -launchRadius, 0};
        case 1:
            return {-launchRadius, r, 0};
        case 2:
            return {r, launchRadius, 0};
        default:
            return {launchRadius, r, 0};
    }
}

WalkEnd Walk(Walker& walker, std::int32_t limit, std::int32_t killRadius, const Lattice& lattice,
             RandomSource& random) {
    // A walk of no steps leaves the walker where it is. The rules within the walls would give
    // it the point of its index, which is its own only on the lattice, and a walker launched
    // outside it has not been clamped in yet.
    if (limit <= 0) return WalkEnd::LimitReached;
    if (killRadius <= lattice.EdgeCells() - 1)
        return WalkBy(InsideKillSquare(lattice, killRadius), walker, limit, lattice, random);
    if (walker.steps == 0) {
        const WalkEnd end = WalkBy(FirstStepInsideLattice(lattice), walker, 1, lattice, random);
        if (end != WalkEnd::LimitReached) return end;
        --limit;
    }
    return WalkBy(WithinWalls(lattice), walker, limit, lattice, random);
}

WalkEnd WalkToContact(Walker& walker, std::int32_t limit, std::int32_t killRadius,
                      const Lattice& lattice, RandomSource& random) {
    if (limit <= 0) return WalkEnd::LimitReached;
    const std::uint32_t* cells = lattice.Cells();
    const Moves moves(lattice);
    const std::int32_t inner = lattice.EdgeCells() - 1;
    std::uint32_t state = random.State();
    std::int32_t x = walker.x, y = walker.y;
    std::ptrdiff_t index = lattice.Index(x, y);
    std::int32_t taken = 0;
    WalkEnd end = WalkEnd::LimitReached;
    while (taken < limit) {
        state = RandomSource::Advance(state);
        ++taken;
        const Move& m = moves[RandomSource::Quarter(state)];
        const std::int32_t nx = x + m.dx, ny = y + m.dy;
        if (nx < -inner || nx > inner || ny < -inner || ny > inner) {
            if (cells[index] & Lattice::NextToCluster) {
                end = WalkEnd::Stuck;
                break;
            }
            continue;
        }
        const std::ptrdiff_t next = index + m.index;
        if (cells[next] & Lattice::Occupied) {
            end = WalkEnd::Stuck;
            break;
        }
        x = nx;
        y = ny;
        index = next;
        if (cells[index] & Lattice::NextToCluster) {
            end = WalkEnd::Stuck;
            break;
        }
        if (std::abs(x) >= killRadius || std::abs(y) >= killRadius) {
            end = WalkEnd::Escaped;
            break;
        }
    }
    random.SetState(state);
    walker.x = x;
    walker.y = y;
    walker.steps += taken;
    return end;
}

bool EnterForContactWalk(Walker& walker, const Lattice& lattice) {
    const std::int32_t inner = lattice.EdgeCells() - 1;
    walker.x = std::clamp(walker.x, -inner, inner);
    walker.y = std::clamp(walker.y, -inner, inner);
    return !lattice.IsOccupied(walker.x, walker.y);
}

}  // namespace kelvane
