#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClusterReport.h"
#include "encode/SafeFileWriter.h"
#include "ScriptedHost.h"
#include "xydata/XYDataReader.h"

namespace kelvane::render {
namespace {

TEST(ClusterReport, SaysTheRadiusAndTheDimensionToTwoDecimalsOrWhyThereIsNone) {
    ClusterMeasure measured;
    measured.particles = 20000;
    measured.radiusOfGyration = 105.574;
    measured.largestDistance = 174.45;
    measured.fractalDimension = 1.8256;
    ClusterMeasure few;
    few.particles = 12;
    few.radiusOfGyration = 3.1;
    few.unmeasured = Unmeasured::TooFewParticles;
    ClusterMeasure small;
    small.particles = 500;
    small.radiusOfGyration = 1.154;
    small.unmeasured = Unmeasured::TooSmall;
    const std::pair<ClusterMeasure, const char*> cases[] = {
        {measured,
         "dla: radius of gyration 105.57, fractal dimension 1.83 (mass within r at 20 radii from "
         "2 to 87.2)"},
        {few,
         "dla: radius of gyration 3.10, fractal dimension: too few to measure (12 particles, 50 "
         "needed)"},
        {small,
         "dla: radius of gyration 1.15, fractal dimension: too small to measure (no particle "
         "farther than 4 from the seed)"},
    };
    for (const auto& [measure, line] : cases) {
        EXPECT_EQ(ClusterMeasureLine(measure), line);
        // The page words the line from these in its own language: each number has its place
        // in the words, and each place its number.
        const MeasureWords words = ClusterMeasureWords(measure);
        for (std::size_t n = 1; n <= 9; ++n) {
            std::string place = "%";
            place += std::to_string(n);
            const bool placed = words.text.find(place) != std::string::npos;
            EXPECT_EQ(placed, n <= words.arguments.size()) << words.text << ": %" << n;
        }
    }
}

// --stats writes the relation through the safe file writer; the xy command must read back the
// same pairs, whose slope is the dimension printed.
TEST(ClusterReport, WritesTheMassRadiusRelationAsAnXYDataFile) {
    std::vector<LatticePoint> disc;
    for (int x = -40; x <= 40; ++x)
        for (int y = -40; y <= 40; ++y)
            if (x * x + y * y <= 1600 && (x != 0 || y != 0)) disc.push_back({x, y});
    const ClusterMeasure m = MeasureCluster(disc);
    testing::TempDir dir;
    const std::string path = dir.Path("stats.txt");
    const std::string text = MassRadiusText(m);
    WriteFileReplacing(path, Bytes(text.begin(), text.end()));

    XYDataReader reader(path);
    std::vector<MassAtRadius> read;
    float x, y;
    while (reader.ReadNumber(x) && reader.ReadNumber(y)) read.push_back({x, y});
    EXPECT_TRUE(reader.AtEndOfData());
    EXPECT_FALSE(reader.MetBadNumber());
    ASSERT_EQ(read.size(), m.massRadius.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_NEAR(read[i].lnRadius, m.massRadius[i].lnRadius, 1e-5);
        EXPECT_NEAR(read[i].lnMass, m.massRadius[i].lnMass, 1e-5);
    }

    ClusterMeasure few;
    few.unmeasured = Unmeasured::TooFewParticles;
    EXPECT_EQ(MassRadiusText(few), "");  // nothing to plot
}

}  // namespace
}  // namespace kelvane::render
