#include "growth/GrowthModel.h"

#include "growth/LineSeedDla.h"
#include "growth/PointSeedDla.h"

namespace kelvane {

std::unique_ptr<GrowthModel> MakeGrowthModel(const GrowthRules& rules, std::int32_t edgeCells,
                                             std::int32_t maxSteps, RandomSource& random,
                                             GrowthCounts& counts) {
    if (rules.seedShape == SeedShape::Line)
        return std::make_unique<LineSeedDla>(rules, edgeCells, maxSteps, random, counts);
    return std::make_unique<PointSeedDla>(rules, edgeCells, maxSteps, random, counts);
}

}  // namespace kelvane
