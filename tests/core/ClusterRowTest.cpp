// The ensemble's table as a spreadsheet reads it: fixed decimals with a '.', empty cells where a
// cluster has no measure, the summary rows over the clusters that have it.
#include <gtest/gtest.h>

#include <clocale>

#include "ClusterRow.h"

namespace kelvane::render {
namespace {

ClusterRow Row(std::uint32_t seed, std::int64_t particles, std::optional<double> d) {
    ClusterRow row;
    row.seed = seed;
    row.particles = particles;
    row.walkers = 2 * particles;
    row.steps = 1000 * particles;
    row.radiusOfGyration = particles / 10.0;
    row.massRadius = d;
    row.massRadiusError = d ? std::optional<double>(0.01) : std::nullopt;
    row.boxCounting = d;
    row.gyrationGrowth = d;
    return row;
}

const char* const Header =
    "seed,particles,walkers,steps,radius_of_gyration,d_mass_radius,d_mass_radius_se,"
    "d_box_counting,d_gyration_growth\n";

TEST(ClusterRow, WritesTheRowsThenTheMeanAndItsStandardError) {
    // D 1.7 and 1.9: mean 1.8, sample standard deviation 0.141421..., over sqrt(2) 0.1; the
    // third cluster was too small to measure and counts in neither.
    const ClusterRow rows[] = {Row(5, 100, 1.7), Row(2, 300, 1.9), Row(9, 20, std::nullopt)};
    EXPECT_EQ(EnsembleCsv(rows, 3),
              std::string(Header) +
                  "5,100,200,100000,10.000000,1.700000,0.010000,1.700000,1.700000\n"
                  "2,300,600,300000,30.000000,1.900000,0.010000,1.900000,1.900000\n"
                  "9,20,40,20000,2.000000,,,,\n"
                  "mean,140.000000,280.000000,140000.000000,14.000000,1.800000,0.010000,1.800000,"
                  "1.800000\n"
                  "sem,83.266640,166.533280,83266.639979,8.326664,0.100000,0.000000,0.100000,"
                  "0.100000\n");
}

TEST(ClusterRow, SaysWhenFewerWereGrownAndWhatOneClusterHasNoSpreadFor) {
    const ClusterRow rows[] = {Row(1, 100, 1.75)};
    EXPECT_EQ(EnsembleCsv(rows, 4),
              std::string(Header) +
                  "1,100,200,100000,10.000000,1.750000,0.010000,1.750000,1.750000\n"
                  "mean,100.000000,200.000000,100000.000000,10.000000,1.750000,0.010000,"
                  "1.750000,1.750000\n"
                  "sem,,,,,,,,\n"
                  "incomplete: 1 of 4,,,,,,,,\n");
    EXPECT_EQ(EnsembleSummaryLine(rows, 4).rfind("dla: 1 clusters (incomplete: 1 of 4), ", 0), 0u);
    EXPECT_EQ(EnsembleCsv({}, 2),
              std::string(Header) + "mean,,,,,,,,\nsem,,,,,,,,\nincomplete: 0 of 2,,,,,,,,\n");
}

TEST(ClusterRow, SummarisesOnOneLine) {
    const ClusterRow rows[] = {Row(5, 100, 1.7), Row(2, 300, 1.9), Row(9, 20, std::nullopt)};
    EXPECT_EQ(EnsembleSummaryLine(rows, 3),
              "dla: 3 clusters, mean +- standard error: particles 140.000000 +- 83.266640, "
              "walkers 280.000000 +- 166.533280, steps 140000.000000 +- 83266.639979, radius of "
              "gyration 14.000000 +- 8.326664, D by mass-radius 1.800000 +- 0.100000, its "
              "standard error 0.010000 +- 0.000000, D by box counting 1.800000 +- 0.100000, D "
              "by gyration growth 1.800000 +- 0.100000");
}

TEST(ClusterRow, WritesNumbersTheSameInEveryLocale) {
    EXPECT_EQ(FixedDecimals(1.0000005, 6), "1.000001");
    EXPECT_EQ(FixedDecimals(2.5, 0), "2");  // to the even neighbour, as the exact value lies
    EXPECT_EQ(FixedDecimals(-0.0000001, 6), "0.000000");
    EXPECT_EQ(FixedDecimals(-1.25, 2), "-1.25");
    EXPECT_EQ(FixedDecimals(1234567.0, 1), "1234567.0");  // no grouping
    // A comma locale, where the system has one, changes nothing.
    const ClusterRow rows[] = {Row(1, 100, 1.5), Row(2, 200, 1.25)};
    const std::string csv = EnsembleCsv(rows, 2), line = EnsembleSummaryLine(rows, 2);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8")) {
        EXPECT_EQ(EnsembleCsv(rows, 2), csv);
        EXPECT_EQ(EnsembleSummaryLine(rows, 2), line);
        std::setlocale(LC_ALL, "C");
    }
}

}  // namespace
}  // namespace kelvane::render
