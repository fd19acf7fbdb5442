/*
 * Checks the English lines that report a cluster's measures, and the text of its mass-radius
 * relation. Some tests fill the measure structs by hand, so that the rounding and the choice of
 * sentence are tested apart from any measuring; others start from particles and go through the
 * measuring as well. The wording functions give a text and its arguments separately, and
 * WithArguments joins them into the line compared here. The last test takes the relation through a
 * file on disk and back through the reader of xy data.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ClusterFixtures.h"
#include "ClusterReport.h"
#include "ScriptedHost.h"
#include "TextArguments.h"
#include "encode/SafeFileWriter.h"
#include "xydata/XYDataReader.h"

namespace kelvane::render {
namespace {

using kelvane::testing::ExpectEachNumberPlaced;

// The three measures stand for the three outcomes: a dimension, too few particles, and a cluster
// that does not reach far enough. The last line names 4 because the default window starts at 2 and
// a particle must lie beyond twice that start.
TEST(ClusterReport, SaysTheRadiusAndTheDimensionToTwoDecimalsOrWhyThereIsNone) {
    ClusterMeasure measured;
    measured.particles = 20000;
    measured.radiusOfGyration = 105.574;
    // The range in the line ends at half this distance: 174.45 / 2 = 87.225, worded as 87.2.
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
        ExpectEachNumberPlaced(ClusterMeasureWords(measure));
    }
}

// The heights and tree counts are set by hand, so this covers the wording alone. A default
// DepositMeasure has no particle stuck, and its line must say so instead of giving heights of 0.
TEST(ClusterReport, SaysTheDepositsHeightsAndTreesOrThatThereIsNothingToMeasure) {
    DepositMeasure grown;
    grown.particles = 2000;
    grown.highestHeight = 57;
    grown.meanHeight = 23.414;
    grown.trees = 41;
    grown.topTenthHeight = 52;
    grown.treesReachingTop = 3;
    const std::pair<DepositMeasure, const char*> cases[] = {
        {grown,
         "dla: deposit height 57 at most, 23.41 on average (rows above the floor); 3 of its 41 "
         "trees reach the top tenth (height 52 or more)"},
        {DepositMeasure{}, "dla: deposit height and trees: nothing to measure (no particle stuck)"},
    };
    for (const auto& [measure, line] : cases) {
        const MeasureWords words = DepositMeasureWords(measure);
        EXPECT_EQ(WithArguments(words.text, words.arguments), line);
        ExpectEachNumberPlaced(words);
    }
}

// The rules choose the measure: round a point its dimension, on a line the deposit, whose trees
// follow the contact and whose heights stand on the floor of the lattice given.
TEST(ClusterReport, MeasuresAsTheRulesGrewTheCluster) {
    // On the lattice of half-size 5 the floor is y = 5: heights 1, 2 and 4, the first two
    // touching diagonally.
    const std::vector<LatticePoint> particles{{0, 4}, {1, 3}, {-3, 1}};
    // The same three particles go through each set of rules. About the seed the squared distances
    // are 16, 10 and 10, so the radius of gyration is sqrt(36 / 3) = 3.46. Above the floor the
    // mean height is (1 + 2 + 4) / 3 = 2.33, and only the particle at height 4 is in the top
    // tenth.
    GrowthRules line;
    line.seedShape = SeedShape::Line;
    GrowthRules lineEight = line;
    // Contact across a corner joins (0, 4) and (1, 3) into one tree, which leaves 2 trees where
    // the default contact gives 3. The heights do not depend on the contact.
    lineEight.contact = Contact::Eight;
    const std::pair<GrowthRules, const char*> cases[] = {
        {GrowthRules{},
         "dla: radius of gyration 3.46, fractal dimension: too few to measure (3 particles, 50 "
         "needed)"},
        {line,
         "dla: deposit height 4 at most, 2.33 on average (rows above the floor); 1 of its 3 trees "
         "reach the top tenth (height 4 or more)"},
        {lineEight,
         "dla: deposit height 4 at most, 2.33 on average (rows above the floor); 1 of its 2 trees "
         "reach the top tenth (height 4 or more)"},
    };
    // Inside this loop `line` is the expected text and hides the rules of the same name above.
    for (const auto& [rules, line] : cases) {
        const MeasureWords words = GrowthMeasureWords(rules, particles, 5);
        EXPECT_EQ(WithArguments(words.text, words.arguments), line);
    }
}

// The dimension line names each fit made round a point, with its error and its range (the
// mass-radius range is the measure line's), and those that could not be made.
TEST(ClusterReport, SaysEachDimensionFittedWithItsErrorAndEachFitNotMade) {
    // The index is a set of bits: 1 for mass-radius, 2 for box counting, 4 for radius-of-gyration
    // growth. Entry 5, for example, has the first and the last fit made and box counting named as
    // missing. The order of the entries must stay in step with the bits tested in the loop.
    const char* const lines[8] = {
        "dla: fractal dimension by mass-radius, box counting and radius-of-gyration growth: too "
        "few points to fit",
        "dla: fractal dimension 1.83 +- 0.02 by mass-radius; box counting and radius-of-gyration "
        "growth: too few points to fit",
        "dla: fractal dimension 1.71 +- 0.04 by box counting (boxes of 2 to 64 cells); "
        "mass-radius and radius-of-gyration growth: too few points to fit",
        "dla: fractal dimension 1.83 +- 0.02 by mass-radius, 1.71 +- 0.04 by box counting (boxes "
        "of 2 to 64 cells); radius-of-gyration growth: too few points to fit",
        "dla: fractal dimension 1.967 +- 0.001 by radius-of-gyration growth (from 2000 "
        "particles); mass-radius and box counting: too few points to fit",
        "dla: fractal dimension 1.83 +- 0.02 by mass-radius, 1.967 +- 0.001 by "
        "radius-of-gyration growth (from 2000 particles); box counting: too few points to fit",
        "dla: fractal dimension 1.71 +- 0.04 by box counting (boxes of 2 to 64 cells), 1.967 +- "
        "0.001 by radius-of-gyration growth (from 2000 particles); mass-radius: too few points "
        "to fit",
        "dla: fractal dimension 1.83 +- 0.02 by mass-radius, 1.71 +- 0.04 by box counting (boxes "
        "of 2 to 64 cells), 1.967 +- 0.001 by radius-of-gyration growth (from 2000 particles)",
    };
    for (int made = 0; made < 8; ++made) {
        SCOPED_TRACE(made);
        // A fresh struct each round keeps a fit of one combination from leaking into the next.
        GrowthMeasures g;
        if (made & 1) g.massRadiusDimension = FittedDimension{1.8256, 0.0213};
        if (made & 2) g.boxes.dimension = FittedDimension{1.7091, 0.0421};
        // Set even when box counting has no dimension, as fitFrom is for the growth: the expected
        // lines show that a range is worded only together with its fit.
        g.boxes.largestFitBox = 64;
        // The error 0.0008 would read 0.00 at two decimals but 0.001 at three, so three are used
        // and 1.96694 becomes 1.967.
        if (made & 4) g.gyration.dimension = FittedDimension{1.96694, 0.0008};
        g.gyration.fitFrom = 2000;
        const MeasureWords words = DimensionWords(g);
        EXPECT_EQ(WithArguments(words.text, words.arguments), lines[made]);
        ExpectEachNumberPlaced(words);
    }
}

// Two decimals, or as many as the error's first significant figure needs, up to four; on a
// line, box counting alone.
TEST(ClusterReport, SaysTheDepositsBoxDimensionToTheDecimalsItsErrorNeeds) {
    // The cases sit on both sides of each change in decimals. An error of 0.0051 rounds to 0.01,
    // so two are enough; 0.0049 would round to 0.00 and takes three; 0.0004 would still vanish at
    // three and takes four. An error of 0 never shows a figure, so it stops at the limit of four.
    const std::pair<std::optional<FittedDimension>, const char*> cases[] = {
        {FittedDimension{1.3071, 0.0462},
         "dla: deposit fractal dimension 1.31 +- 0.05 by box counting (boxes of 2 to 8 cells)"},
        {FittedDimension{1.3071, 0.0051},
         "dla: deposit fractal dimension 1.31 +- 0.01 by box counting (boxes of 2 to 8 cells)"},
        {FittedDimension{1.3071, 0.0049},
         "dla: deposit fractal dimension 1.307 +- 0.005 by box counting (boxes of 2 to 8 cells)"},
        {FittedDimension{1.3071, 0.0004},
         "dla: deposit fractal dimension 1.3071 +- 0.0004 by box counting (boxes of 2 to 8 "
         "cells)"},
        {FittedDimension{2, 0},
         "dla: deposit fractal dimension 2.0000 +- 0.0000 by box counting (boxes of 2 to 8 "
         "cells)"},
        {std::nullopt, "dla: deposit fractal dimension by box counting: too few points to fit"},
    };
    for (const auto& [dimension, line] : cases) {
        GrowthMeasures g;
        g.seedShape = SeedShape::Line;
        g.boxes.dimension = dimension;
        g.boxes.largestFitBox = 8;
        g.massRadiusDimension = FittedDimension{1.8, 0.02};  // none on a line; not said
        const MeasureWords words = DimensionWords(g);
        EXPECT_EQ(WithArguments(words.text, words.arguments), line);
        ExpectEachNumberPlaced(words);
    }
}

// The measure line from MeasureGrowth's measures is the one from the particles, and a chosen
// window is the one it names.
TEST(ClusterReport, WordsTheMeasureLineOfMeasureGrowthAndItsWindow) {
    // A filled disc of radius 30 without the seed's own cell, which is not among the particles a
    // run gives.
    std::vector<LatticePoint> disc;
    for (int x = -30; x <= 30; ++x)
        for (int y = -30; y <= 30; ++y)
            if (x * x + y * y <= 900 && (x != 0 || y != 0)) disc.push_back({x, y});
    const auto line = [](const MeasureWords& words) {
        return WithArguments(words.text, words.arguments);
    };
    EXPECT_EQ(line(GrowthMeasureWords(MeasureGrowth(GrowthRules{}, disc, 200))),
              line(GrowthMeasureWords(GrowthRules{}, disc, 200)));
    MeasureOptions window;
    // The disc reaches 30, beyond this window's end at 20, so the fit is made.
    window.massRadius = {2.5, 20.0};
    EXPECT_EQ(line(GrowthMeasureWords(MeasureGrowth(GrowthRules{}, disc, 200, window))),
              "dla: radius of gyration 21.19, fractal dimension 2.02 (mass within r at 20 radii "
              "from 2.5 to 20.0)");
    // No particle lies beyond 40, so there is no dimension, and the line names the chosen end
    // instead of the default 4. The radius of gyration stays 21.19 because it is taken over all
    // particles, whatever the window.
    window.massRadius = {2.0, 40.0};
    EXPECT_EQ(line(GrowthMeasureWords(MeasureGrowth(GrowthRules{}, disc, 200, window))),
              "dla: radius of gyration 21.19, fractal dimension: too small to measure (no "
              "particle farther than 40 from the seed)");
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
    // The pairs come back as floats. The logarithms here are below 10, where neighbouring floats
    // are less than 1e-6 apart, so the tolerance of 1e-5 below leaves room for that rounding.
    float x, y;
    while (reader.ReadNumber(x) && reader.ReadNumber(y)) read.push_back({x, y});
    // The loop stops at the first number it cannot get, whatever the reason. These two checks tell
    // a file read to its end from one broken off at a bad number.
    EXPECT_TRUE(reader.AtEndOfData());
    EXPECT_FALSE(reader.MetBadNumber());
    // An assertion that ends the test, since the loop below indexes both vectors by the size of
    // one.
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
