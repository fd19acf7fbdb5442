#include "growth/EdenGrowth.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "Exception.h"
#include "growth/LineSeed.h"

namespace kelvane {

namespace {

struct NeighbourStep {
    std::int32_t dx, dy;
};
// The four nearest neighbours first, then the diagonal ones that 8-contact adds. The order is
// the order in which new sites join the perimeter, and so part of a seed's cluster.
constexpr NeighbourStep NeighbourSteps[8] = {{-1, 0},  {1, 0},  {0, -1}, {0, 1},
                                             {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

// The sites of the first perimeter; throws Exception("Out of memory") before anything is taken
// when they could not be held or drawn from. Round the point seed, at most 8 of them.
std::uint64_t FirstPerimeterSites(const GrowthRules& rules, std::int32_t edgeCells) {
    if (rules.seedShape != SeedShape::Line) return 8;
    // The whole row above the floor, 2E + 1 sites (in 64 bits: the largest edges pass 2^31).
    const std::uint64_t sites = 2 * static_cast<std::uint64_t>(edgeCells) + 1;
    if (sites > EdenGrowth::MaxPerimeter) throw Exception("Out of memory");
    RequireMemory(sites * sizeof(LatticePoint) + CellTable::BytesFor(sites));
    return sites;
}

}  // namespace

std::uint32_t PerimeterIndex(std::uint32_t n, std::int32_t a, std::int32_t b) {
    const std::uint64_t v = std::uint64_t(a) * 32768 + std::uint64_t(b);
    return static_cast<std::uint32_t>(std::uint64_t{n} * v >> 30);
}

EdenGrowth::EdenGrowth(const GrowthRules& rules, std::int32_t edgeCells, RandomSource& random)
    : edge_(edgeCells),
      neighbourSteps_(rules.contact == Contact::Eight ? 8 : 4),
      lineSeed_(rules.seedShape == SeedShape::Line),
      random_(random),
      cells_(FirstPerimeterSites(rules, edgeCells)) {}

void EdenGrowth::Start() {
    if (lineSeed_) {
        const LineSeed line{edge_};
        perimeter_.reserve(static_cast<std::size_t>(line.Width()));
        const std::int32_t aboveFloor = line.YAtHeight(1);
        for (std::int32_t x = -edge_; x <= edge_; ++x) AddToPerimeter({x, aboveFloor});
    } else {
        cells_.SetMark(0, 0, EdenOccupied);  // the seed, never drawn
        AddNeighboursToPerimeter({0, 0});
    }
}

GrowthModel::Progress EdenGrowth::FindNext(std::int64_t& budget, LatticePoint& where) {
    if (perimeter_.empty()) return Progress::Finished;
    --budget;
    where = PickPerimeterSite();
    return Progress::Found;
}

void EdenGrowth::Place(LatticePoint where) { AddToCluster(where); }

std::uint64_t EdenGrowth::HeldBytes() const {
    return cells_.HeldBytes() + perimeter_.capacity() * sizeof(LatticePoint);
}

LatticePoint EdenGrowth::PickPerimeterSite() {
    const std::int32_t a = random_.NextRandom();
    const std::int32_t b = random_.NextRandom();
    return perimeter_[PerimeterIndex(static_cast<std::uint32_t>(perimeter_.size()), a, b)];
}

void EdenGrowth::AddToCluster(LatticePoint site) {
    RemoveFromPerimeter(site);
    cells_.SetMark(site.x, site.y, EdenOccupied);
    AddNeighboursToPerimeter(site);
}

void EdenGrowth::RemoveFromPerimeter(LatticePoint site) {
    const std::uint32_t index = cells_.Mark(site.x, site.y) - 1;
    const LatticePoint last = perimeter_.back();
    perimeter_[index] = last;
    cells_.SetMark(last.x, last.y, index + 1);
    perimeter_.pop_back();
}

void EdenGrowth::AddNeighboursToPerimeter(LatticePoint cell) {
    for (int step = 0; step < neighbourSteps_; ++step) {
        LatticePoint neighbour;
        if (NeighbourSite(cell, step, neighbour) && cells_.Mark(neighbour.x, neighbour.y) == 0)
            AddToPerimeter(neighbour);
    }
}

void EdenGrowth::AddToPerimeter(LatticePoint site) {
    if (perimeter_.size() >= MaxPerimeter) throw Exception("Out of memory");
    if (perimeter_.size() == perimeter_.capacity()) {
        const std::size_t capacity = std::max<std::size_t>(64, 2 * perimeter_.capacity());
        RequireMemory(capacity * sizeof(LatticePoint));
        try {
            perimeter_.reserve(capacity);
        } catch (const std::bad_alloc&) {
            throw Exception("Out of memory");
        }
    }
    perimeter_.push_back(site);
    cells_.SetMark(site.x, site.y, static_cast<std::uint32_t>(perimeter_.size()));
}

bool EdenGrowth::NeighbourSite(LatticePoint cell, int step, LatticePoint& neighbour) const {
    const NeighbourStep d = NeighbourSteps[step];
    // cell is a site or the seed, so one step stays within -E..E on each axis.
    neighbour = {cell.x + d.dx, cell.y + d.dy};
    if (lineSeed_) {
        neighbour.x = LineSeed{edge_}.Wrap(neighbour.x);
        return std::abs(neighbour.y) <= edge_ - 1;  // heights 1 to 2E - 1
    }
    return std::abs(neighbour.x) <= edge_ - 1 && std::abs(neighbour.y) <= edge_ - 1;
}

}  // namespace kelvane
