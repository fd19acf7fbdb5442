#include "growth/GrowthModel.h"

#include "growth/EdenGrowth.h"
#include "growth/PointSeedDla.h"

namespace kelvane {

std::unique_ptr<GrowthModel> MakeGrowthModel(const GrowthRules& rules, std::int32_t edgeCells,
                                             std::int32_t maxSteps, RandomSource& random,
                                             GrowthCounts& counts) {
    if (rules.model == ModelKind::Eden)
        return std::make_unique<EdenGrowth>(rules, edgeCells, random);
    return std::make_unique<PointSeedDla>(rules, edgeCells, maxSteps, random, counts);
}

}  // namespace kelvane
