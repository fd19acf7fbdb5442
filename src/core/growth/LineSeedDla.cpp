/*
 * Grows a deposit upward from an occupied floor row on a byte grid whose sides wrap round. Start
 * sets the launch and removal heights, which sizes the grid, and fills the floor. FindNext
 * launches and walks one particle at a time on the caller's budget and reports where it stuck
 * without occupying the cell. Place marks that cell and, when the deposit has become higher,
 * raises both heights. The walker is kept between calls, so a walk cut short by the budget resumes
 * at the next FindNext.
 */
#include "growth/LineSeedDla.h"

#include <algorithm>
#include <limits>

#include "Exception.h"
#include "platform/Platform.h"

namespace kelvane {

LineSeedDla::LineSeedDla(const GrowthRules& rules, std::int32_t edgeCells, std::int32_t maxSteps,
                         RandomSource& random, GrowthCounts& counts)
    : line_{edgeCells},
      contact_(rules.contact),
      stick_(rules.stick),
      maxSteps_(maxSteps),
      random_(random),
      counts_(counts) {
    // All rows, a byte a cell: the top row takes the marks of the one below. The rows grow as the
    // deposit does; in the browser the smaller blocks before the last stay taken, at most as much
    // again.
    const std::uint64_t width = static_cast<std::uint64_t>(line_.Width());
    std::uint64_t bytes = width * width;
#ifdef __EMSCRIPTEN__
    bytes *= 2;
#endif
    const std::uint64_t available = platform::AvailableMemoryBytes();
    if ((available != 0 && bytes > available) || bytes > std::numeric_limits<std::size_t>::max())
        throw Exception("Out of memory");
}

void LineSeedDla::Start() {
    // The rows must be held before the floor is occupied: cells_ is empty until HoldRows has run.
    RaiseLaunchLine();
    for (std::int32_t x = -line_.edge; x <= line_.edge; ++x) Occupy(x, 0);
}

void LineSeedDla::RaiseLaunchLine() {
    launchHeight_ = std::min(highest_ + 5, line_.HighestParticle());
    // On a tall lattice H = 0 gives L = 5 and K = 15; a first particle at height 1 makes them 6
    // and 18.
    removalHeight_ = std::min(3 * launchHeight_, line_.TopHeight());
    HoldRows();
}

void LineSeedDla::HoldRows() {
    const std::size_t rows = static_cast<std::size_t>(removalHeight_) + 1;
    const std::size_t width = static_cast<std::size_t>(line_.Width());
    if (cells_.size() >= rows * width) return;
    // Doubling, capped at the full 2E + 1 rows, keeps the copies few: with 16 rows held and 19
    // needed, 32 are taken. Rows lie from the floor up, so the cells already held keep their
    // indices.
    const std::size_t grown = std::min<std::size_t>(
        std::max(rows, 2 * cells_.size() / width), static_cast<std::size_t>(line_.TopHeight()) + 1);
    try {
        cells_.resize(grown * width, 0);
    } catch (const std::bad_alloc&) {
        throw Exception("Out of memory");
    }
}

void LineSeedDla::Occupy(std::int32_t x, std::int32_t h) {
    cells_[Index(x, h)] |= Occupied;
    auto mark = [&](std::int32_t dx, std::int32_t dh) {
        const std::int32_t nh = h + dh;
        // The floor has no row below it to mark. Sideways the mark wraps instead, so a cell at x =
        // E marks one at x = -E.
        if (nh < 0) return;
        cells_[Index(line_.Wrap(x + dx), nh)] |= NextToDeposit;
    };
    mark(-1, 0);
    mark(1, 0);
    mark(0, -1);
    mark(0, 1);
    if (contact_ == Contact::Eight) {
        mark(-1, -1);
        mark(1, -1);
        mark(-1, 1);
        mark(1, 1);
    }
}

LineSeedDla::StepEnd LineSeedDla::WalkOn(std::int32_t limit) {
    // The directions RandomInRange(0, 3) draws, as the point seed's walk: 0 x - 1, 1 y + 1
    // (down a row), 2 x + 1, 3 y - 1 (up a row).
    static constexpr std::int32_t dx[4] = {-1, 0, 1, 0};
    static constexpr std::int32_t dh[4] = {0, -1, 0, 1};
    std::uint32_t state = random_.State();
    std::int32_t taken = 0;
    StepEnd end = StepEnd::Walking;
    while (taken < limit) {
        state = RandomSource::Advance(state);
        ++taken;
        const std::int32_t direction = RandomSource::Quarter(state);
        const std::int32_t nh = h_ + dh[direction];
        if (nh >= removalHeight_) {
            end = StepEnd::Removed;
            break;
        }
        const std::int32_t nx = line_.Wrap(x_ + dx[direction]);
        const std::uint8_t cell = cells_[Index(nx, nh)];
        // The occupied floor refuses steps here too, so nh never falls below 0. x_ and h_ still
        // hold the cell before the step, which is where a refused walker may stick.
        if (cell & Occupied) {
            end = StepEnd::Contact;
            break;
        }
        x_ = nx;
        h_ = nh;
        if (cell & NextToDeposit) {
            end = StepEnd::Contact;
            break;
        }
    }
    // The state goes back before FindNext draws for sticking; otherwise that draw would repeat one
    // already used by the walk.
    random_.SetState(state);
    steps_ += taken;
    counts_.Steps += taken;
    return end;
}

GrowthModel::Progress LineSeedDla::FindNext(std::int64_t& budget, LatticePoint& where) {
    if (highest_ >= line_.HighestParticle()) return Progress::Finished;
    for (;;) {
        if (!walking_) {
            x_ = random_.RandomInRange(-line_.edge, line_.edge);
            h_ = launchHeight_;
            steps_ = 0;
            ++counts_.Launched;
            --budget;
            walking_ = (cells_[Index(x_, h_)] & Occupied) == 0;
            if (!walking_) {
                if (budget <= 0) return Progress::Working;
                continue;
            }
        }
        // With 10 steps left to the walker and a budget of 50 the limit is 10; the other 40 go to
        // later walkers.
        const auto limit = static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t{maxSteps_} - steps_, budget));
        const std::int32_t before = steps_;
        const StepEnd end = limit > 0 ? WalkOn(limit) : StepEnd::Walking;
        budget -= steps_ - before;
        // Tested before the step limit, so a contact on the last allowed step can still stick. One
        // that does not stick leaves walking_ set, and the same walker goes on.
        if (end == StepEnd::Contact && stick_.Sticks(random_)) {
            walking_ = false;
            counts_.StuckWalkerSteps = steps_;
            where = {x_, line_.YAtHeight(h_)};
            return Progress::Found;
        }
        if (end == StepEnd::Removed || steps_ >= maxSteps_) walking_ = false;
        if (budget <= 0) return Progress::Working;
    }
}

void LineSeedDla::Place(LatticePoint where) {
    const std::int32_t h = line_.Height(where.y);
    Occupy(where.x, h);
    if (h > highest_) {
        highest_ = h;
        RaiseLaunchLine();
    }
}

}  // namespace kelvane
