#include "bigdla/WittenSanderGrowth.h"

#include <algorithm>
#include <cmath>

#include "bigdla/CircleGeometry.h"
#include "bigdla/ExitTables.h"
#include "bigdla/SparseLattice.h"
#include "bigdla/WideRandom.h"

namespace kelvane {

namespace {

// The launch circle lies LaunchGap cells beyond the farthest particle: the nearest cell to a
// point on it is then more than MaxRadius + 1.5 from the origin, so no cell a walker starts
// from or is returned to has a contact, of four neighbours or of eight.
constexpr double LaunchGap = 3;
// A walker farther than FarFactor x the launch radius + FarGap is returned to the launch
// circle. The Poisson kernel is exact for the Brownian walk from any point outside the circle;
// the lattice walk's harmonic measure differs from it by a relative O(1/L^2) at a distance L,
// so the gap keeps L at 64 cells or more even for the smallest clusters, and the factor keeps
// the walks out there short (the geometric jumps grow with the distance).
constexpr double FarFactor = 2;
constexpr double FarGap = 64;
// Within NearBand cells of the farthest particle the walker asks the lattice's summaries how
// far it may jump; beyond, the cluster's circle alone allows a square of 64 cells or more.
constexpr double NearBand = 96;
// Jumps of half-size 1 are single steps in distribution; below 2 the walker steps.
constexpr std::int32_t LeastJump = 2;
// Just under 1 / sqrt(2), so that k x sqrt(2) < r - MaxRadius holds for the k it gives.
constexpr double InverseDiagonal = 0.70710678;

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
        const double far = FarFactor * launchRadius + FarGap;
        far2 = far * far;
        const double near = radius + NearBand;
        near2 = near * near;
        const double contact = radius + 2;
        contact2 = contact * contact;
        lattice.Cover(static_cast<std::int32_t>(radius) + 1);
    }

    // The half-size of a square about (x, y) that holds no occupied cell.
    std::int32_t FreeHalfSize(std::int32_t x, std::int32_t y, double r2) const {
        const double r = std::sqrt(r2);
        const std::int32_t outside =
            r > maxRadius + 1 ? static_cast<std::int32_t>((r - maxRadius - 1e-6) * InverseDiagonal)
                              : 0;
        if (r2 > near2) return outside;
        return std::max(outside, lattice.FreeHalfSize(x, y));
    }

    void Launch() {
        const LatticePoint p = LaunchPoint(launchRadius, random);
        x = p.x;
        y = p.y;
        ++counts.Launched;
        walking = true;
    }

    // Walks the walker in flight for at most `work` moves; true when it stuck.
    bool Walk(std::int64_t& work) {
        while (work > 0) {
            --work;
            double r2 = static_cast<double>(std::int64_t{x} * x + std::int64_t{y} * y);
            const std::int32_t k = jumps ? FreeHalfSize(x, y, r2) : 0;
            const bool near = r2 < contact2;
            if (k >= LeastJump) {
                const int table = tables->TableFor(std::min(k, ExitTables::MaxHalfSize));
                const ExitTables::Jump jump = tables->Draw(table, random.Next());
                x += jump.dx;
                y += jump.dy;
                ++counts.Jumps;
            } else {
                const Step& step = Steps4[random.Next() >> 62];
                ++counts.Steps;
                // A walker that may touch without sticking never enters an occupied cell: the
                // refused move is a contact where it stands. At certain sticking it stuck on
                // the contact before, and only cells next to the cluster have occupied neighbours.
                if (certain || !near || !lattice.IsOccupied(x + step.dx, y + step.dy)) {
                    x += step.dx;
                    y += step.dy;
                }
            }
            r2 = static_cast<double>(std::int64_t{x} * x + std::int64_t{y} * y);
            if (r2 > far2) {
                const LatticePoint p = ReturnPoint(x, y, launchRadius, random);
                x = p.x;
                y = p.y;
                ++counts.Returns;
                continue;
            }
            if (r2 < contact2 && lattice.HasContact(x, y) &&
                (certain || static_cast<std::int32_t>(random.Next() >> 49) < threshold))
                return true;
        }
        return false;
    }

    void Stick() {
        walking = false;
        particles.push_back({x, y});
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
    double maxRadius = 0, launchRadius = 0, far2 = 0, near2 = 0, contact2 = 0;
    bool walking = false;
    std::int32_t x = 0, y = 0;
};

WittenSanderGrowth::WittenSanderGrowth(const GrowthRules& rules, std::uint32_t seed)
    : state_(std::make_unique<State>(rules, seed)) {}

WittenSanderGrowth::~WittenSanderGrowth() = default;

bool WittenSanderGrowth::Grow(std::int64_t particles, std::int64_t work) {
    State& s = *state_;
    if (s.jumps && !s.tables) s.tables = &ExitTables::Shared();
    while (static_cast<std::int64_t>(s.particles.size()) < particles) {
        if (work <= 0) return false;
        if (!s.walking) s.Launch();
        if (s.Walk(work)) s.Stick();
    }
    return true;
}

std::span<const LatticePoint> WittenSanderGrowth::Particles() const { return state_->particles; }

const WittenSanderCounts& WittenSanderGrowth::Counts() const { return state_->counts; }

double WittenSanderGrowth::MaxRadius() const { return state_->maxRadius; }

std::uint64_t WittenSanderGrowth::HeldBytes() const {
    const State& s = *state_;
    return s.lattice.HeldBytes() + s.particles.capacity() * sizeof(LatticePoint) +
           (s.tables ? s.tables->HeldBytes() : 0);
}

}  // namespace kelvane
