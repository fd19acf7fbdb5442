// The ensemble's seed list and thread count as typed, and the options that go with --seeds.
#include <gtest/gtest.h>

#include "RenderOptions.h"
#include "SeedList.h"

namespace kelvane::render {
namespace {

using Seeds = std::vector<std::uint32_t>;

// Seeds keep their typed order and repeats: "9,1-2,9" gives 9, 1, 2, 9, neither sorted nor merged.
// The range ending at 4294967295 reaches the largest 32-bit value, where a 32-bit counter stepping
// past the end would wrap to 0 and not stop.
TEST(SeedList, TakesSeedsRangesAndListsInTheOrderGiven) {
    const struct {
        const char* text;
        Seeds seeds;
    } cases[] = {
        {"7", {7}},
        {"0", {0}},
        {"1-4", {1, 2, 3, 4}},
        {"5-5", {5}},
        {"3,7,11", {3, 7, 11}},
        {"1-4,9", {1, 2, 3, 4, 9}},
        {"9,1-2,9", {9, 1, 2, 9}},
        {"4294967294-4294967295", {4294967294u, 4294967295u}},
        {"007", {7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseSeedList(c.text), c.seeds);
    }
    // Exactly at the limit: 1 to 1000000 is a million seeds. The next test refuses 0-1000000,
    // which is one more.
    EXPECT_EQ(ParseSeedList("1-1000000").size(), MaxEnsembleClusters);
}

// Each text is paired with the reason its message must hold. A number past 32 bits, such as
// 4294967296, counts as bad form, not as too many. The limit holds for the whole list, so
// "1-1000000,5" is refused though its range alone would pass. "0-4294967295" asks for 4294967296
// seeds, a count that would wrap to 0 in 32 bits.
TEST(SeedList, RefusesABadTextWithOneLineNamingTheOptionAndTheText) {
    const char* const form = "A-B with A <= B, or a list";
    const char* const downwards = "a range runs upwards";
    const char* const tooMany = "at most 1000000 clusters";
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"", form},
        {"x", form},
        {"1-", form},
        {"-3", form},
        {"1,,2", form},
        {"1,", form},
        {",1", form},
        {"1-2-3", form},
        {"1--3", form},
        {"+1", form},
        {" 1", form},
        {"1 ", form},
        {"1.5", form},
        {"4294967296", form},
        {"0-4294967296", form},
        {"a-b", form},
        {"1-x", form},
        {"5-1", downwards},
        {"4294967295-0", downwards},
        {"0-1000000", tooMany},
        {"1-1000000,5", tooMany},
        {"0-4294967295", tooMany},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseSeedList(c.text);
            // Reached only when the parser returns without throwing; the failure is recorded and
            // the loop goes on to the next text.
            ADD_FAILURE() << "taken";
        } catch (const UsageError& e) {
            // Searching backwards from position 0 can match only at the start, so 0 means the
            // message begins with this text. The quoted value must be the whole list as typed, not
            // just the faulty part.
            EXPECT_EQ(
                e.message.rfind("invalid value for --seeds: '" + std::string(c.text) + "' (", 0),
                0u)
                << e.message;
            EXPECT_NE(e.message.find(c.why), std::string::npos) << e.message;
            EXPECT_EQ(e.message.find('\n'), std::string::npos);
        }
    }
}

TEST(SeedList, TakesJobsFromOne) {
    EXPECT_EQ(ParseJobs("1"), 1);
    EXPECT_EQ(ParseJobs("64"), 64);
    // "2x" checks that digits followed by other text are refused rather than read as 2, and
    // 99999999999 is too large for a 32-bit int.
    for (const char* text : {"0", "-1", "", "x", "2x", "1.5", "99999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ParseJobs(text), UsageError);
    }
}

// The first half takes an ensemble with its own options, the second checks that each bad
// combination is refused with its own message.
TEST(SeedList, AnEnsembleTakesNoSingleClustersOutputs) {
    const RenderOptions ensemble =
        ParseRenderOptions({"dla", "--seeds", "1-3", "--jobs", "2", "--csv", "e.csv"});
    EXPECT_EQ(ensemble.seeds, (Seeds{1, 2, 3}));
    EXPECT_EQ(ensemble.jobs, 2);
    EXPECT_EQ(ensemble.csvFile, "e.csv");
    // Zero stands for --jobs not given. Typing --jobs 0 is refused below, so the two cannot be
    // confused.
    EXPECT_EQ(ParseRenderOptions({"dla", "--seeds", "1"}).jobs, 0);  // a thread a core

    // The --seed and --seeds clash is tried in both orders, since the refusal must not depend on
    // which comes first. --jobs and --csv are also tried without --seeds, each with an -o that a
    // single cluster may have.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } refused[] = {
        {{"dla", "--seeds", "1-3", "--seed", "2"}, "--seed and --seeds cannot go together"},
        {{"dla", "--seed", "2", "--seeds", "1-3"}, "--seed and --seeds cannot go together"},
        {{"dla", "--seeds", "1-3", "-o", "o.png"}, "-o is for a single cluster"},
        {{"dla", "--seeds", "1-3", "--animate", "a.gif"}, "--animate is for a single cluster"},
        {{"dla", "--seeds", "1-3", "--coords", "c.txt"}, "--coords is for a single cluster"},
        {{"dla", "--seeds", "1-3", "--coords-csv", "c.csv"},
         "--coords-csv is for a single cluster"},
        {{"dla", "--seeds", "1-3", "--stats", "s.txt"}, "--stats is for a single cluster"},
        {{"dla", "--seeds", "1-3", "--plot", "p.svg"}, "--plot is for a single cluster"},
        {{"dla", "--jobs", "2", "-o", "o.png"}, "--jobs needs --seeds"},
        {{"dla", "--csv", "e.csv", "-o", "o.png"}, "--csv needs --seeds"},
        {{"dla", "--seeds", "1-3", "--jobs", "0"}, "invalid value for --jobs: '0'"},
        {{"dla", "--seeds", "1-3", "--jobs", "-2"}, "invalid value for --jobs: '-2'"},
        {{"dla", "--seeds", "1-3", "--jobs", "all"}, "invalid value for --jobs: 'all'"},
        {{"dla", "--seeds", "5-1"}, "invalid value for --seeds: '5-1'"},
        {{"xy", "f", "--seeds", "1-3", "-o", "o.png"}, "--seeds does not apply to the xy"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.message);
        try {
            ParseRenderOptions(c.args);
            ADD_FAILURE() << "taken";
        } catch (const UsageError& e) {
            // Only the start is compared, so a message may go on to explain, as the one for
            // --seeds does with its reason in brackets.
            EXPECT_EQ(e.message.rfind(c.message, 0), 0u) << e.message;
        }
    }
}

}  // namespace
}  // namespace kelvane::render
