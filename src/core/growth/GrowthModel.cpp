#include "growth/GrowthModel.h"

#include "Exception.h"
#include "growth/EdenGrowth.h"
#include "growth/LineSeedDla.h"
#include "growth/PointSeedDla.h"

namespace kelvane {

std::unique_ptr<GrowthModel> MakeGrowthModel(const GrowthRules& rules, std::int32_t edgeCells,
                                             std::int32_t maxSteps, RandomSource& random,
                                             GrowthCounts& counts) {
    // Its walkers roam an unbounded lattice with no step limit, which no GrowthModel has: a run
    // must never stand in a walker model of another kind for it.
    if (rules.model == ModelKind::WittenSander)
        throw Exception("The witten-sander model is not grown by a DLA run");
    if (rules.model == ModelKind::Eden)
        return std::make_unique<EdenGrowth>(rules, edgeCells, random);
    if (rules.seedShape == SeedShape::Line)
        return std::make_unique<LineSeedDla>(rules, edgeCells, maxSteps, random, counts);
    return std::make_unique<PointSeedDla>(rules, edgeCells, maxSteps, random, counts);
}

}  // namespace kelvane
