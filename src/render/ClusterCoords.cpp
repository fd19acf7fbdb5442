#include "ClusterCoords.h"

namespace kelvane::render {

std::string CoordsText(std::span<const LatticePoint> stuck) {
    std::string coords;
    for (const LatticePoint& p : stuck)
        coords += std::to_string(p.x) + ' ' + std::to_string(p.y) + '\n';
    return coords;
}

std::string CoordsCsv(std::span<const LatticePoint> stuck,
                      std::span<const std::int64_t> walkerSteps) {
    std::string csv = "order,x,y,steps\n";
    for (std::size_t i = 0; i < stuck.size(); ++i)
        csv += std::to_string(i + 1) + ',' + std::to_string(stuck[i].x) + ',' +
               std::to_string(stuck[i].y) + ',' + std::to_string(walkerSteps[i]) + '\n';
    return csv;
}

}  // namespace kelvane::render
