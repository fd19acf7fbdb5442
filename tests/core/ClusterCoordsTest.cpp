// The particles' files as kelvane-render dla and the page write them: negative coordinates, the
// order from 1 and each walker's steps on its own particle's line.
#include <gtest/gtest.h>

#include "ClusterCoords.h"

namespace kelvane::render {
namespace {

TEST(ClusterCoords, EachParticleALineInTheOrderItStuck) {
    const std::vector<LatticePoint> stuck = {{1, 0}, {-2, 3}, {0, -40000}};
    const std::vector<std::int64_t> steps = {0, 17, 12345678901};
    EXPECT_EQ(CoordsText(stuck), "1 0\n-2 3\n0 -40000\n");
    EXPECT_EQ(CoordsCsv(stuck, steps),
              "order,x,y,steps\n1,1,0,0\n2,-2,3,17\n3,0,-40000,12345678901\n");
    EXPECT_EQ(CoordsText({}), "");
    EXPECT_EQ(CoordsCsv({}, {}), "order,x,y,steps\n");
}

}  // namespace
}  // namespace kelvane::render
