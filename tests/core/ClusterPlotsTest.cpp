#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ClusterPlots.h"
#include "TextArguments.h"

namespace kelvane::render {
namespace {

// A filled square of side 2 h + 1 round the seed (the seed's cell left out, as a run leaves it).
std::vector<LatticePoint> FilledSquare(std::int32_t h) {
    std::vector<LatticePoint> cells;
    for (std::int32_t y = -h; y <= h; ++y)
        for (std::int32_t x = -h; x <= h; ++x)
            if (x != 0 || y != 0) cells.push_back({x, y});
    return cells;
}

// The page words each text from its English and its numbers: each number has its place.
void ExpectEachNumberPlaced(const MeasureWords& words) {
    for (std::size_t n = 1; n <= 9; ++n) {
        std::string place = "%";
        place += std::to_string(n);
        const bool placed = words.text.find(place) != std::string::npos;
        EXPECT_EQ(placed, n <= words.arguments.size()) << words.text << ": %" << n;
    }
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

TEST(ClusterPlots, TheMassRadiusPlotIsTheRelationTheDimensionIsFittedTo) {
    const std::vector<LatticePoint> square = FilledSquare(30);
    const ClusterMeasure m = MeasureCluster(square);
    ASSERT_TRUE(m.fractalDimension);
    const std::optional<ClusterPlot> p = MassRadiusPlot(m);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->points.size(), m.massRadius.size());
    for (std::size_t i = 0; i < p->points.size(); ++i) {
        EXPECT_EQ(p->points[i].x, m.massRadius[i].lnRadius);
        EXPECT_EQ(p->points[i].y, m.massRadius[i].lnMass);
    }
    ASSERT_TRUE(p->fit);
    EXPECT_EQ(p->fit->slope, *m.fractalDimension);
    EXPECT_EQ(p->fit->fromX, m.massRadius.front().lnRadius);
    EXPECT_EQ(p->fit->toX, m.massRadius.back().lnRadius);
    // The least-squares line leaves residuals that sum to nothing.
    double residuals = 0;
    for (const plot::PlotPoint& q : p->points)
        residuals += q.y - (p->fit->intercept + p->fit->slope * q.x);
    EXPECT_NEAR(residuals, 0, 1e-9);
    // The caption's D is the measure line's.
    const std::string line = ClusterMeasureLine(m);
    const std::string caption = WithArguments(p->words.caption.text, p->words.caption.arguments);
    ASSERT_EQ(caption.rfind("D = ", 0), 0u) << caption;
    EXPECT_NE(line.find("fractal dimension " + caption.substr(4) + " "), std::string::npos)
        << line << " / " << caption;
}

TEST(ClusterPlots, ThePlotsOfEachSeedShapeAreWordedForThePage) {
    const std::vector<LatticePoint> square = FilledSquare(30);
    GrowthRules point;
    const ClusterPlots pointPlots = GrowthPlots(point, square, 200);
    EXPECT_EQ(pointPlots.plots.size(), 1u);
    ExpectWordedForThePage(pointPlots);

    GrowthRules line;
    line.seedShape = SeedShape::Line;
    ExpectWordedForThePage(GrowthPlots(line, square, 200));

    // Too few particles to measure: no mass-radius plot, and still a document.
    const std::vector<LatticePoint> few(square.begin(), square.begin() + 10);
    const ClusterPlots none = GrowthPlots(point, few, 200);
    EXPECT_TRUE(none.plots.empty());
    EXPECT_NE(PlotsSvg(none).find("</svg>"), std::string::npos);
}

TEST(ClusterPlots, EveryTextOfTheDocumentGoesThroughTheTranslation) {
    const ClusterPlots plots = GrowthPlots(GrowthRules{}, FilledSquare(30), 200);
    std::vector<std::string> asked;
    const std::string svg = PlotsSvg(plots, [&asked](const std::string& english) {
        asked.push_back(english);
        return "[" + english + "]";
    });
    EXPECT_EQ(asked.size(), 2 + 5 * plots.plots.size());
    const ClusterPlot& massRadius = plots.plots.at(0);
    const std::string caption = WithArguments("[" + massRadius.words.caption.text + "]",
                                              massRadius.words.caption.arguments);
    EXPECT_NE(svg.find(">" + caption + "</text>"), std::string::npos) << caption;
    EXPECT_NE(svg.find("<title id=\"kelvane-plots-title\">[The measures"), std::string::npos);
    // Without a translation, the English.
    EXPECT_NE(PlotsSvg(plots).find("<title id=\"kelvane-plots-title\">The measures"),
              std::string::npos);
}

}  // namespace
}  // namespace kelvane::render
