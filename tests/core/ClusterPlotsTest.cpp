#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ClusterFixtures.h"
#include "ClusterPlots.h"
#include "TextArguments.h"
#include "growth/LineSeed.h"

namespace kelvane::render {
namespace {

using kelvane::testing::ExpectEachNumberPlaced;

// A filled square of side 2 h + 1 round the seed (the seed's cell left out, as a run leaves it),
// filled ring by ring outwards as a compact cluster grows.
std::vector<LatticePoint> FilledSquare(std::int32_t h) {
    std::vector<LatticePoint> cells;
    for (std::int32_t ring = 1; ring <= h; ++ring)
        for (std::int32_t y = -ring; y <= ring; ++y)
            for (std::int32_t x = -ring; x <= ring; ++x)
                if (std::max(std::abs(x), std::abs(y)) == ring) cells.push_back({x, y});
    return cells;
}

std::string Worded(const MeasureWords& words) { return WithArguments(words.text, words.arguments); }

// The number after "= " at the end of "… = 1.83 ± 0.02", or after the last "= " before " ±".
double CaptionValue(const std::string& caption) {
    const std::size_t plusMinus = caption.find(" ±");
    const std::size_t equals = caption.rfind("= ", plusMinus);
    return std::atof(caption.substr(equals + 2, plusMinus - equals - 2).c_str());
}

void ExpectWordedForThePage(const ClusterPlots& plots) {
    ExpectEachNumberPlaced(plots.title);
    ExpectEachNumberPlaced(plots.description);
    for (const ClusterPlot& p : plots.plots)
        for (const MeasureWords* w : {&p.words.title, &p.words.description, &p.words.xLabel,
                                      &p.words.yLabel, &p.words.caption}) {
            EXPECT_FALSE(w->text.empty());
            ExpectEachNumberPlaced(*w);
        }
}

std::vector<std::string> Titles(const ClusterPlots& plots) {
    std::vector<std::string> titles;
    for (const ClusterPlot& p : plots.plots) titles.push_back(Worded(p.words.title));
    return titles;
}

// The plot draws the series' points and its line over exactly the points fitted.
void ExpectTheSeries(const ClusterPlot& p, const FitSeries& s) {
    ASSERT_EQ(p.points.size(), s.points.size());
    for (std::size_t i = 0; i < s.points.size(); ++i) {
        EXPECT_EQ(p.points[i].x, s.points[i].x);
        EXPECT_EQ(p.points[i].y, s.points[i].y);
    }
    ASSERT_TRUE(s.fit);
    ASSERT_TRUE(p.fit);
    EXPECT_EQ(p.fit->slope, s.fit->slope);
    EXPECT_EQ(p.fit->intercept, s.fit->intercept);
    EXPECT_EQ(p.fit->fromX, s.points[s.fitFirst].x);
    EXPECT_EQ(p.fit->toX, s.points[s.fitFirst + s.fitCount - 1].x);
}

TEST(ClusterPlots, RoundAPointTheThreeRelationsWithTheirFitsAndDimensions) {
    const GrowthMeasures m = MeasureGrowth(GrowthRules{}, FilledSquare(40), 200);
    const ClusterPlots plots = MeasurePlots(m);
    ASSERT_EQ(Titles(plots),
              (std::vector<std::string>{"Mass within a radius", "Growth of the radius of gyration",
                                        "Box counting"}));
    ExpectWordedForThePage(plots);
    EXPECT_EQ(Worded(plots.title), "The measures of a cluster of 6560 particles");

    const ClusterPlot& massRadius = plots.plots[0];
    ExpectTheSeries(massRadius, m.massRadius);
    // The caption's D is the measure line's, and the line's slope.
    const std::string caption = Worded(massRadius.words.caption);
    const std::string line = ClusterMeasureLine(m.cluster);
    EXPECT_NE(line.find("fractal dimension " + caption.substr(4, 4) + " "), std::string::npos)
        << line << " / " << caption;
    EXPECT_NEAR(CaptionValue(caption), massRadius.fit->slope, 0.005) << caption;

    // The growth's D is the inverse of the line's slope.
    const ClusterPlot& gyration = plots.plots[1];
    ExpectTheSeries(gyration, m.gyration.series);
    const std::string growthCaption = Worded(gyration.words.caption);
    EXPECT_NEAR(CaptionValue(growthCaption), 1 / gyration.fit->slope, 0.005) << growthCaption;

    const ClusterPlot& boxes = plots.plots[2];
    ExpectTheSeries(boxes, m.boxes.series);
    const std::string boxCaption = Worded(boxes.words.caption);
    EXPECT_NEAR(CaptionValue(boxCaption), boxes.fit->slope, 0.005) << boxCaption;
    // A screen reader hears the caption's value in the description.
    for (const ClusterPlot& p : plots.plots)
        EXPECT_NE(Worded(p.words.description).find(Worded(p.words.caption)), std::string::npos)
            << Worded(p.words.description);
}

TEST(ClusterPlots, OnALineBoxCountingAndTheHeightAsTheDepositGrew) {
    // A wall 10 rows high across the lattice of edge 20, row by row from the floor.
    constexpr std::int32_t edge = 20;
    const LineSeed seed{edge};
    std::vector<LatticePoint> wall;
    for (std::int32_t height = 1; height <= 10; ++height)
        for (std::int32_t x = -edge; x <= edge; ++x) wall.push_back({x, seed.YAtHeight(height)});
    GrowthRules rules;
    rules.seedShape = SeedShape::Line;
    const ClusterPlots plots = MeasurePlots(MeasureGrowth(rules, wall, edge));
    ASSERT_EQ(Titles(plots), (std::vector<std::string>{"Box counting", "Height of the deposit"}));
    ExpectWordedForThePage(plots);
    EXPECT_EQ(Worded(plots.title), "The measures of a deposit of 410 particles on a line");
    const ClusterPlot& height = plots.plots[1];
    EXPECT_FALSE(height.fit) << "the height is shown, not fitted";
    EXPECT_EQ(height.points.back().x, 410);
    EXPECT_EQ(height.points.back().y, 10);
    EXPECT_EQ(height.points.front().y, 1) << "the first row after its first sample";
    EXPECT_EQ(Worded(height.words.caption), "height 10 after 410 particles");
}

TEST(ClusterPlots, ARelationWithoutAFitIsDrawnWithoutALineAndSaysWhy) {
    // Too few particles to fit: the growth's points alone, no mass-radius or box counting.
    const std::vector<LatticePoint> few = {{1, 0}, {0, 1}, {2, 0}, {0, 2}, {3, 0}};
    const ClusterPlots plots = MeasurePlots(MeasureGrowth(GrowthRules{}, few, 200));
    ASSERT_EQ(Titles(plots), (std::vector<std::string>{"Growth of the radius of gyration"}));
    ExpectWordedForThePage(plots);
    EXPECT_FALSE(plots.plots[0].fit);
    EXPECT_EQ(Worded(plots.plots[0].words.caption), "no fit: fewer than 3 points to fit");
    // Nothing stuck: no plot, and still a document.
    const ClusterPlots none = MeasurePlots(MeasureGrowth(GrowthRules{}, {}, 200));
    EXPECT_TRUE(none.plots.empty());
    EXPECT_NE(PlotsSvg(none).find("</svg>"), std::string::npos);
}

TEST(ClusterPlots, EveryTextOfTheDocumentGoesThroughTheTranslation) {
    const ClusterPlots plots = MeasurePlots(MeasureGrowth(GrowthRules{}, FilledSquare(30), 200));
    std::vector<std::string> asked;
    const std::string svg = PlotsSvg(plots, [&asked](const std::string& english) {
        asked.push_back(english);
        return "[" + english + "]";
    });
    EXPECT_EQ(asked.size(), 2 + 5 * plots.plots.size());
    for (const ClusterPlot& p : plots.plots) {
        const MeasureWords& c = p.words.caption;
        const std::string caption = WithArguments("[" + c.text + "]", c.arguments);
        EXPECT_NE(svg.find(">" + caption + "</text>"), std::string::npos) << caption;
    }
    EXPECT_NE(svg.find("<title id=\"kelvane-plots-title\">[The measures"), std::string::npos);
    // Without a translation, the English.
    EXPECT_NE(PlotsSvg(plots).find("<title id=\"kelvane-plots-title\">The measures"),
              std::string::npos);
}

}  // namespace
}  // namespace kelvane::render
