/*
 * Checks how option texts become the rules of a growth run, and how a sticking probability uses
 * the random source. SetGrowthOption parses one named text into a GrowthRules and returns an error
 * or nothing; CheckGrowthRules then judges the options together, so it has to run after they have
 * been set. GrowthOptionErrorText turns an error from either into the message the user reads. The
 * last test leaves option texts aside and watches the generator's state around a sticking
 * decision.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "growth/GrowthRules.h"

namespace kelvane {
namespace {

// The threshold is the probability times 32768, rounded to the nearest whole number: 0.1 gives
// 3276.8 and so 3277. The limits apply to the text's value before rounding, so 1.00000000000001 is
// refused although it would round to 32768.
TEST(GrowthRules, TheStickingProbabilityIsDecimalTextRoundedToOneDrawsThreshold) {
    struct Case {
        const char* text;
        std::int32_t threshold;  // 0: refused
    };
    // A text above 0 is still refused when its threshold rounds to 0: 0.00001 times 32768 is about
    // 0.33, while 0.0000153 gives about 0.501 and rounds up to 1.
    const Case cases[] = {
        {"1", 32768},
        {"1.0", 32768},
        {"1.", 32768},
        {"01", 32768},
        {".5", 16384},
        {"0.5", 16384},
        {"0.25", 8192},
        {"0.1", 3277},  // 3276.8
        {"0.75", 24576},
        // The smallest that sticks at all: 1/65536 rounds up to 1 draw value in 32768.
        {"0.0000152587890625", 1},
        {"0.0000153", 1},
        {"0.9999999999999", 32768},  // rounds to certain
        {"0", 0},
        {"0.0", 0},
        {"0.00001", 0},
        {"1.5", 0},
        {"1.0001", 0},
        {"2", 0},
        {"10", 0},
        {"-0.5", 0},
        {"+0.5", 0},
        {"abc", 0},
        {"", 0},
        {".", 0},
        {"0.5.", 0},
        {"1e-1", 0},
        {" 0.5", 0},
        {"0,5", 0},
        {"1.00000000000001", 0},
        {"1.0000000000000000000000000000000001", 0},  // past the 30th digit, still more than 1
        {"0.0000000000000000000000000000000001", 0},  // and still more than 0, but too small
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GrowthRules rules;
        const std::optional<GrowthOptionError> error = SetGrowthOption(rules, "stick", c.text);
        // Zero can stand for a refusal because an accepted text has a threshold of at least 1.
        if (c.threshold == 0) {
            ASSERT_TRUE(error.has_value());
            // The error names the option with its leading dashes, though it was set without them.
            EXPECT_EQ(error->option, "--stick");
            EXPECT_EQ(error->text, c.text);
            EXPECT_TRUE(rules.stick.IsCertain()) << "a refused text changes nothing";
        } else {
            ASSERT_FALSE(error.has_value()) << GrowthOptionErrorText(*error);
            EXPECT_EQ(rules.stick.Threshold(), c.threshold);
            // The text is kept as typed, not normalised: 01 stays 01 beside a threshold of 32768.
            EXPECT_EQ(rules.stick.Text(), c.text);
        }
    }
}

TEST(GrowthRules, NamesTheOptionTheTextAndWhatItTakes) {
    struct Case {
        const char *option, *text, *message;  // message empty: accepted
    };
    // Words and numbers must match exactly: a capital, an underscore for a hyphen or a trailing
    // space is enough for a refusal. The quotes in the message make such a space visible.
    const Case cases[] = {
        {"contact", "4", ""},
        {"contact", "8", ""},
        {"contact", "6", "invalid value for --contact: '6' (4 or 8)"},
        {"contact", "8 ", "invalid value for --contact: '8 ' (4 or 8)"},
        {"seed-shape", "point", ""},
        {"seed-shape", "line", ""},
        {"seed-shape", "Line", "invalid value for --seed-shape: 'Line' (point or line)"},
        {"model", "dla", ""},
        {"model", "eden", ""},
        {"model", "witten-sander", ""},
        {"model", "", "invalid value for --model: '' (dla, eden or witten-sander)"},
        {"model", "witten_sander",
         "invalid value for --model: 'witten_sander' (dla, eden or witten-sander)"},
        {"walk", "jumps", ""},
        {"walk", "steps", ""},
        {"walk", "Steps", "invalid value for --walk: 'Steps' (jumps or steps)"},
        {"stick", "0.00001",
         "invalid value for --stick: '0.00001' (at least 1/65536: a smaller chance rounds to "
         "never sticking)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.text);
        GrowthRules rules;
        const auto error = SetGrowthOption(rules, c.option, c.text);
        EXPECT_EQ(error ? GrowthOptionErrorText(*error) : "", c.message);
    }
}

TEST(GrowthRules, EdenTakesNoStickingProbability) {
    GrowthRules rules;
    ASSERT_FALSE(SetGrowthOption(rules, "model", "eden"));
    EXPECT_FALSE(CheckGrowthRules(rules)) << "1 is the default and means nothing to refuse";
    // Setting the option succeeds even under eden, since a text is parsed without regard to the
    // other options. The clash appears in CheckGrowthRules, so options may be given in either
    // order.
    ASSERT_FALSE(SetGrowthOption(rules, "stick", "0.5"));
    const auto error = CheckGrowthRules(rules);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(GrowthOptionErrorText(*error),
              "invalid value for --stick: '0.5' (the eden model has no walkers: leave it at 1)");
    // The 0.5 set above is still in place; changing the model alone makes the combination valid.
    ASSERT_FALSE(SetGrowthOption(rules, "model", "dla"));
    EXPECT_FALSE(CheckGrowthRules(rules));
}

// Each kind's text is the one the option takes for it, so that a run's options written out (the
// page's link, a message) read back as the same run.
TEST(GrowthRules, TheTextsReadBackAsTheirKinds) {
    for (const ModelKind kind : {ModelKind::Dla, ModelKind::Eden, ModelKind::WittenSander}) {
        GrowthRules rules;
        // Start from a different kind, so that a call which accepted the text but changed nothing
        // would fail the comparison below.
        rules.model = kind == ModelKind::Dla ? ModelKind::Eden : ModelKind::Dla;
        ASSERT_FALSE(SetGrowthOption(rules, "model", ModelText(kind))) << ModelText(kind);
        EXPECT_EQ(rules.model, kind) << ModelText(kind);
    }
    for (const WalkKind walk : {WalkKind::Jumps, WalkKind::Steps}) {
        GrowthRules rules;
        rules.walk = walk == WalkKind::Jumps ? WalkKind::Steps : WalkKind::Jumps;
        ASSERT_FALSE(SetGrowthOption(rules, "walk", WalkText(walk))) << WalkText(walk);
        EXPECT_EQ(rules.walk, walk) << WalkText(walk);
    }
}

// The Witten-Sander model grows round a point; its walk option and every other model's rules
// are checked by who reads them.
TEST(GrowthRules, WittenSanderGrowsRoundAPointOnly) {
    struct Case {
        const char* shape;
        const char* stick;
        const char* message;  // empty: accepted
    };
    // Unlike eden, this model accepts a sticking probability below 1.
    const Case cases[] = {
        {"point", "1", ""},
        {"point", "0.25", ""},
        {"line", "1",
         "invalid value for --seed-shape: 'line' (--model witten-sander grows round a point: "
         "leave it at point)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " " + c.stick);
        GrowthRules rules;
        ASSERT_FALSE(SetGrowthOption(rules, "model", "witten-sander"));
        ASSERT_FALSE(SetGrowthOption(rules, "seed-shape", c.shape));
        ASSERT_FALSE(SetGrowthOption(rules, "stick", c.stick));
        const auto error = CheckGrowthRules(rules);
        EXPECT_EQ(error ? GrowthOptionErrorText(*error) : "", c.message);
        // This holds even for the point and 1 case, where the model is the one option that differs
        // from the defaults.
        EXPECT_FALSE(rules.IsDemonstration());
    }
}

TEST(GrowthRules, OnlyTheDefaultsAreTheDemonstration) {
    EXPECT_TRUE(GrowthRules{}.IsDemonstration());
    // Each pair moves a single option off its default, so each is shown to be enough by itself.
    const char* const variants[][2] = {
        {"stick", "0.5"}, {"contact", "8"}, {"seed-shape", "line"}, {"model", "eden"}};
    for (const auto& [option, text] : variants) {
        GrowthRules rules;
        ASSERT_FALSE(SetGrowthOption(rules, option, text));
        EXPECT_FALSE(rules.IsDemonstration()) << option;
    }
    // Giving the default values explicitly must count the same as giving none: the values decide,
    // not whether an option was set.
    GrowthRules spelledOut;
    // The first element names std::pair so that the list's type can be deduced; the bare braces
    // after it then convert to that type.
    for (const auto& [option, text] :
         {std::pair{"stick", "1"}, {"contact", "4"}, {"seed-shape", "point"}, {"model", "dla"}})
        ASSERT_FALSE(SetGrowthOption(spelledOut, option, text));
    EXPECT_TRUE(spelledOut.IsDemonstration());
}

TEST(GrowthRules, OneDrawDecidesAContactBelowCertaintyAndNoneAtIt) {
    RandomSource random;
    random.SeedRandom(7);
    // Equal states before and after show that no output was consumed. A draw here would shift
    // every later one and so change the walks of a run at P = 1.
    const std::uint32_t before = random.State();
    EXPECT_TRUE(StickingChance().Sticks(random));
    EXPECT_EQ(random.State(), before) << "nothing is drawn at P = 1";

    // Below it, one output against the threshold: seen on both sides over a few seeds.
    const StickingChance half(16384, "0.5");
    bool stuck = false, walkedOn = false;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        random.SeedRandom(seed);
        // The copy is taken before the draw, so it yields the same output that Sticks is about to
        // use.
        RandomSource copy = random;
        // The comparison is strict: 16383 sticks and 16384 walks on, which makes the threshold the
        // number of draw values that stick.
        const bool below = copy.NextRandom() < 16384;
        EXPECT_EQ(half.Sticks(random), below);
        EXPECT_EQ(random.State(), copy.State()) << "exactly one output is drawn";
        (below ? stuck : walkedOn) = true;
    }
    // Both outcomes must have occurred, or the loop would have checked just one side of the
    // threshold.
    EXPECT_TRUE(stuck && walkedOn);
}

}  // namespace
}  // namespace kelvane
