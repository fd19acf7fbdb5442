/*
 * Turns a finished run's particles into its measures: both MeasureGrowth overloads end in Measure,
 * which branches on the seed's shape. A line seed gets the deposit's trees, heights and boxes, any
 * other the mass-radius relation, the gyration growth and boxes, counted from the tiles when the
 * caller has them. The particles must come in the order they stuck, because the height and
 * gyration series are read off ever longer prefixes of them.
 */
#include "measure/GrowthMeasures.h"

#include <algorithm>
#include <limits>

#include "growth/LineSeed.h"
#include "measure/TiledBoxCounting.h"

namespace kelvane {

namespace {

FitSeries MassRadiusSeries(const ClusterMeasure& m) {
    FitSeries series;
    // Below, inside, above: this order keeps x ascending and puts the window right after the radii
    // below it. With 3 radii below and 20 inside, the fit covers points 3 to 22; an unmeasured
    // cluster leaves all three empty and so no fit.
    for (const auto* part : {&m.massRadiusBelow, &m.massRadius, &m.massRadiusAbove})
        for (const MassAtRadius& p : *part) series.points.push_back({p.lnRadius, p.lnMass});
    FitWindow(series, m.massRadiusBelow.size(), m.massRadius.size());
    return series;
}

BoxCounting PointSeedBoxes(std::span<const LatticePoint> particles) {
    std::vector<LatticePoint> cells(particles.begin(), particles.end());
    cells.push_back({0, 0});  // the seed
    std::int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const LatticePoint& c : cells) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    // Counted in cells, both ends included: x from -3 to 5 is 9 cells. The subtraction is done in
    // 64 bits because two 32-bit coordinates can lie further apart than 32 bits hold.
    const std::int64_t extent = std::max(std::int64_t{maxX} - minX, std::int64_t{maxY} - minY) + 1;
    // Wider than any lattice: the cells' places from the corner would not be 32-bit numbers.
    if (extent > std::numeric_limits<std::int32_t>::max()) return {};
    for (LatticePoint& c : cells) c = {c.x - minX, c.y - minY};
    return CountBoxes(cells, static_cast<std::int32_t>(extent));
}

BoxCounting LineSeedBoxes(std::span<const LatticePoint> particles, std::int32_t edgeCells,
                          std::int32_t highestHeight) {
    const LineSeed seed{edgeCells};
    std::vector<LatticePoint> cells;
    cells.reserve(particles.size());
    for (const LatticePoint& p : particles) {
        const std::int32_t height = seed.Height(p.y);
        // Columns -E..E become 0..2E and height 1 becomes row 0, since CountBoxes takes no
        // negative coordinates.
        if (height > 0) cells.push_back({IntoWidth(p.x, edgeCells) + edgeCells, height - 1});
    }
    return CountBoxes(cells, highestHeight);
}

std::vector<SeriesPoint> DepositHeights(std::span<const LatticePoint> particles,
                                        std::int32_t edgeCells) {
    const LineSeed seed{edgeCells};
    const auto total = static_cast<std::int64_t>(particles.size());
    const std::int64_t interval = SampleInterval(total);
    std::vector<SeriesPoint> heights;
    std::int32_t highest = 0;
    for (std::int64_t n = 0; n < total;) {
        // The inner loop moves n on to the sample, and the highest height carries over, so one
        // pass serves every sample. The last step is cut short at the total: 255 particles, at an
        // interval of 2, give samples at 2, 4 … 254 and 255.
        const std::int64_t sample = std::min(total, n + interval);
        for (; n < sample; ++n)
            highest = std::max(highest, seed.Height(particles[static_cast<std::size_t>(n)].y));
        heights.push_back({static_cast<double>(n), static_cast<double>(highest)});
    }
    return heights;
}

// On a lattice of this edge, with the cells in tiles too when the caller has them.
GrowthMeasures Measure(const GrowthRules& rules, std::span<const LatticePoint> particles,
                       std::int32_t edgeCells, const TiledCells* cells,
                       const MeasureOptions& options) {
    GrowthMeasures g;
    g.seedShape = rules.seedShape;
    if (rules.seedShape == SeedShape::Line) {
        g.deposit = MeasureDeposit(particles, edgeCells, rules.contact);
        g.depositHeight = DepositHeights(particles, edgeCells);
        if (g.deposit.particles >= MinParticlesToMeasure)
            g.boxes = LineSeedBoxes(particles, edgeCells, g.deposit.highestHeight);
        return g;
    }
    g.cluster = MeasureCluster(particles, options.massRadius);
    g.massRadius = MassRadiusSeries(g.cluster);
    // A fit here has at least MinFitPoints points, more than the two beyond which FitLine sets
    // slopeError, so the error can be read unchecked.
    if (g.massRadius.fit)
        g.massRadiusDimension =
            FittedDimension{g.massRadius.fit->slope, *g.massRadius.fit->slopeError};
    g.gyration = MeasureGyrationGrowth(particles, options.gyrationFitFrom);
    if (g.cluster.particles >= MinParticlesToMeasure)
        g.boxes = cells ? CountTiledBoxes(*cells) : PointSeedBoxes(particles);
    return g;
}

}  // namespace

GrowthMeasures MeasureGrowth(const GrowthRules& rules, std::span<const LatticePoint> particles,
                             std::int32_t edgeCells, const MeasureOptions& options) {
    return Measure(rules, particles, edgeCells, nullptr, options);
}

GrowthMeasures MeasureGrowth(const GrowthRules& rules, std::span<const LatticePoint> particles,
                             const TiledCells& cells, const MeasureOptions& options) {
    // An unbounded lattice has no edge; only a line seed's measures read one.
    return Measure(rules, particles, 0, &cells, options);
}

}  // namespace kelvane
