#include "bigdla/WittenSanderGrowth.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

#include "Exception.h"
#include "bigdla/CircleGeometry.h"
#include "bigdla/ExitTables.h"
#include "bigdla/OutsideCircle.h"
#include "bigdla/SparseLattice.h"
#include "bigdla/WideRandom.h"

namespace kelvane {

namespace {

// The launch circle lies LaunchGap cells beyond the farthest particle: the nearest cell to a
// point on it is then more than MaxRadius + 1.5 from the origin, so no cell a walker starts
// from or is returned to has a contact, of four neighbours or of eight.
constexpr double LaunchGap = 3;
// A walker more than FarGap cells beyond the launch circle is returned to it. The exterior
// Poisson kernel is exact for the Brownian walk from any point outside the circle; the lattice
// walk's hitting distribution seen from L cells away differs from it by a relative O(1/L^2)
// (the lattice's Green function is isotropic but for a cos 4 theta / r^2 term), some 2 x 10^-4
// at 64 cells. A return costs about what a jump does, and a walker let farther out comes back
// in many jumps: a gap of 64 cells whatever the cluster's size.
constexpr double FarGap = 64;
// Within NearBand cells of the farthest particle the walker asks the lattice's summaries how
// far it may jump; beyond, the cluster's circle alone allows a square of 64 cells or more.
constexpr double NearBand = 96;
// Jumps of half-size 1 are single steps in distribution; below 2 the walker steps.
constexpr std::int32_t LeastJump = 2;
// Just under sqrt(2): FreeHalfSizeOutside gives k or less within maxRadius + (k + 1) Diagonal.
constexpr double Diagonal = 1.4142;

struct Step {
    std::int32_t dx, dy;
};
constexpr Step Steps4[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};

}  // namespace

struct WittenSanderGrowth::State {
    State(const GrowthRules& rules, std::uint32_t seed)
        : jumps(rules.walk == WalkKind::Jumps),
          certain(rules.stick.IsCertain()),
          threshold(rules.stick.Threshold()),
          random(seed),
          lattice(rules.contact) {
        lattice.Occupy(0, 0);
        Reach(0);
    }

    void Reach(double radius) {
        maxRadius = radius;
        launchRadius = radius + LaunchGap;
        const double far = launchRadius + FarGap;
        far2 = far * far;
        const double near = radius + NearBand;
        near2 = near * near;
        const double contact = radius + 2;
        contact2 = contact * contact;
        lattice.Cover(static_cast<std::int32_t>(radius) + 1);
    }

    // The half-size of a square about (x, y) that holds no occupied cell: the lattice's answer
    // near the cluster, or the cluster's circle's where it allows more (the square root only
    // where it could).
    std::int32_t FreeHalfSize(std::int32_t x, std::int32_t y, double r2) const {
        const std::int32_t k = r2 > near2 ? 0 : lattice.FreeHalfSize(x, y);
        const double beyond = maxRadius + (k + 1) * Diagonal;
        if (r2 <= beyond * beyond) return k;
        return std::max(k, FreeHalfSizeOutside(r2, maxRadius));
    }

    void Launch() {
        const LatticePoint p = LaunchPoint(launchRadius, random);
        x = p.x;
        y = p.y;
        ++counts.Launched;
        movesAtLaunch = counts.Steps + counts.Jumps;
        walking = true;
        mayTouch = false;  // the launch circle's cells have no contact
    }

    // Walks the walker in flight for at most `work` moves; true when it stuck. The contact
    // where a move ended is decided before the next move, once the free square about the cell
    // is known: a free half-size of 1 or more means no occupied neighbour, and the cell's
    // contact bit (a read from memory that is often far) is not needed.
    bool Walk(std::int64_t& work) {
        // In locals, which stay in registers.
        std::int32_t wx = x, wy = y;
        bool touch = mayTouch;
        std::int64_t left = work, jumped = 0, stepped = 0;
        bool stuck = false;
        for (;;) {
            double r2 = static_cast<double>(std::int64_t{wx} * wx + std::int64_t{wy} * wy);
            const std::int32_t k = jumps ? FreeHalfSize(wx, wy, r2) : 0;
            const bool near = k == 0 && r2 < contact2;
            if (touch && near && lattice.HasContact(wx, wy) &&
                (certain || static_cast<std::int32_t>(random.Next() >> 49) < threshold)) {
                stuck = true;
                break;
            }
            touch = false;  // decided, whatever a slice's end
            if (left <= 0) break;
            --left;
            touch = true;
            if (k >= LeastJump) {
                const int table = tables->TableFor(std::min(k, ExitTables::MaxHalfSize));
                const ExitTables::Jump jump = tables->Draw(table, random.Next());
                wx += jump.dx;
                wy += jump.dy;
                ++jumped;
                // A square smaller than the free one lands two or more cells from every
                // occupied cell.
                touch = tables->HalfSize(table) >= k;
            } else {
                const Step& step = Steps4[random.Next() >> 62];
                ++stepped;
                // A walker that may touch without sticking never enters an occupied cell: the
                // refused move is a contact where it stands. At certain sticking it stuck on
                // the contact before, and only cells next to the cluster have occupied
                // neighbours.
                if (certain || !near || !lattice.IsOccupied(wx + step.dx, wy + step.dy)) {
                    wx += step.dx;
                    wy += step.dy;
                }
            }
            r2 = static_cast<double>(std::int64_t{wx} * wx + std::int64_t{wy} * wy);
            if (r2 > far2) {
                const LatticePoint p = ReturnPoint(wx, wy, launchRadius, random);
                wx = p.x;
                wy = p.y;
                ++counts.Returns;
                touch = false;  // the launch circle's cells have no contact
            }
        }
        x = wx;
        y = wy;
        mayTouch = touch;
        work = left;
        counts.Jumps += jumped;
        counts.Steps += stepped;
        return stuck;
    }

    void Stick() {
        walking = false;
        particles.push_back({x, y});
        if (keepMoves) walkerMoves.push_back(counts.Steps + counts.Jumps - movesAtLaunch);
        lattice.Occupy(x, y);
        const double r = std::sqrt(static_cast<double>(std::int64_t{x} * x + std::int64_t{y} * y));
        if (r > maxRadius) Reach(r);
    }

    const bool jumps;
    const bool certain;
    const std::int32_t threshold;
    WideRandom random;
    SparseLattice lattice;
    const ExitTables* tables = nullptr;
    std::vector<LatticePoint> particles;
    WittenSanderCounts counts;
    bool keepMoves = false;
    std::int64_t movesAtLaunch = 0;
    std::vector<std::int64_t> walkerMoves;
    double maxRadius = 0, launchRadius = 0, far2 = 0, near2 = 0, contact2 = 0;
    bool walking = false;
    bool mayTouch = false;  // the walker's last move may have ended at a contact
    std::int32_t x = 0, y = 0;
};

WittenSanderGrowth::WittenSanderGrowth(const GrowthRules& rules, std::uint32_t seed)
    : state_(std::make_unique<State>(rules, seed)) {}

WittenSanderGrowth::~WittenSanderGrowth() = default;

void WittenSanderGrowth::Reserve(std::int64_t particles) {
    State& s = *state_;
    try {
        if (particles > static_cast<std::int64_t>(s.particles.capacity()))
            s.particles.reserve(static_cast<std::size_t>(particles));
        if (s.keepMoves && particles > static_cast<std::int64_t>(s.walkerMoves.capacity()))
            s.walkerMoves.reserve(static_cast<std::size_t>(particles));
    } catch (const std::bad_alloc&) {
        throw Exception("Out of memory");
    } catch (const std::length_error&) {
        throw Exception("Out of memory");
    }
}

bool WittenSanderGrowth::Grow(std::int64_t particles, std::int64_t work) {
    State& s = *state_;
    if (s.jumps && !s.tables) s.tables = &ExitTables::Shared();
    // A caller that grows a particle a call must not cost a copy of the list each: beyond what
    // was reserved the list grows by half at a time.
    const auto capacity = static_cast<std::int64_t>(s.particles.capacity());
    if (particles > capacity) Reserve(std::max(particles, capacity + capacity / 2));
    while (static_cast<std::int64_t>(s.particles.size()) < particles) {
        if (work <= 0) return false;
        if (!s.walking) s.Launch();
        if (s.Walk(work)) s.Stick();
    }
    return true;
}

void WittenSanderGrowth::KeepWalkerMoves() {
    state_->keepMoves = true;
    Reserve(static_cast<std::int64_t>(state_->particles.capacity()));
}

std::span<const LatticePoint> WittenSanderGrowth::Particles() const { return state_->particles; }

std::span<const std::int64_t> WittenSanderGrowth::WalkerMoves() const {
    return state_->walkerMoves;
}

const TiledCells& WittenSanderGrowth::Cells() const { return state_->lattice; }

const WittenSanderCounts& WittenSanderGrowth::Counts() const { return state_->counts; }

double WittenSanderGrowth::MaxRadius() const { return state_->maxRadius; }

std::uint64_t WittenSanderGrowth::HeldBytes() const {
    const State& s = *state_;
    return s.lattice.HeldBytes() + s.particles.capacity() * sizeof(LatticePoint) +
           s.walkerMoves.capacity() * sizeof(std::int64_t) + (s.tables ? s.tables->HeldBytes() : 0);
}

}  // namespace kelvane
