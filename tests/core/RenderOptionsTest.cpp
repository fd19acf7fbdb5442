/*
 * Feeds argument lists to ParseRenderOptions and compares what comes back, with no picture
 * rendered. The lists start at the command, without the program's name in front. Accepted lines
 * are checked field by field in the returned RenderOptions, first with the options left out to pin
 * the defaults, then with them given. Refused lines must throw a UsageError whose message matches
 * the expected text in full, so rewording a message in the parser means changing the table here
 * too. The tests share no state, and the limits accepted in the early tests often have their
 * refused neighbours in the last one.
 */
#include <gtest/gtest.h>

#include "RenderOptions.h"

namespace kelvane::render {
namespace {

using Args = std::vector<std::string>;

// Parses a shortest line for each command to read the defaults, then one dla line that moves many
// options off them, so a parser that ignored an option would be caught by a value differing from
// its default.
TEST(RenderOptions, TakesTheMainWindowsDefaults) {
    const RenderOptions xy = ParseRenderOptions({"xy", "data.txt", "-o", "out.bmp"});
    EXPECT_EQ(xy.command, Command::Xy);
    EXPECT_EQ(xy.dataFile, "data.txt");
    // The default gain depends on the command: 100 here for xy, 1 below for dla. The parser
    // therefore has to know the command before it can settle a gain that was not given.
    EXPECT_EQ(xy.xGain, 100);
    EXPECT_EQ(xy.yGain, 100);
    EXPECT_EQ(xy.origin, OriginKind::Centre);
    // No option names the format; it comes from the ending of the -o name.
    EXPECT_EQ(xy.format, PictureFormat::Bmp);
    EXPECT_EQ(xy.width, 810);
    EXPECT_EQ(xy.height, 683);

    // The ending is matched whatever its case: "out.JPEG" gives Jpeg here and "out.Png" gives Png
    // below.
    const RenderOptions dla = ParseRenderOptions({"dla", "-o", "out.JPEG"});
    EXPECT_EQ(dla.xGain, 1);
    EXPECT_EQ(dla.particles, 2000);
    EXPECT_EQ(dla.edgeCells, 200);
    EXPECT_EQ(dla.maxSteps, 10000);
    // The seed is an optional rather than a number with a special value, because a seed may be as
    // large as 4294967295, as the next command line shows, and "not given" must stay distinct from
    // a given seed.
    EXPECT_FALSE(dla.seed.has_value());
    EXPECT_EQ(dla.format, PictureFormat::Jpeg);
    EXPECT_EQ(ParseRenderOptions({"dla", "-o", "out.Png"}).format, PictureFormat::Png);

    // Several values sit at the edge of what is accepted: --edge 2 is the least, since 1 is
    // refused in the last test, and --steps 0 is allowed.
    const RenderOptions set = ParseRenderOptions(
        {"dla", "--seed", "4294967295", "--particles", "5", "--edge", "2", "--steps", "0", "--size",
         "100x50", "--no-centre-lines", "--xgain", "-3", "-o", "o.jpg", "--stats", "s.txt"});
    // This is 2^32 - 1, which a signed 32-bit field could not hold, hence the unsigned literal.
    EXPECT_EQ(set.seed, 4294967295u);
    EXPECT_EQ(set.particles, 5);
    EXPECT_EQ(set.edgeCells, 2);
    EXPECT_EQ(set.maxSteps, 0);
    // In WxH the width comes first: "100x50" is 100 wide and 50 high.
    EXPECT_EQ(set.width, 100);
    EXPECT_EQ(set.height, 50);
    EXPECT_TRUE(set.noCentreLines);
    // The argument after --xgain is taken as its value even though "-3" starts with a dash, so a
    // negative gain is not mistaken for an unknown option.
    EXPECT_EQ(set.xGain, -3);
    EXPECT_EQ(set.statsFile, "s.txt");
    EXPECT_EQ(ParseRenderOptions({"xy", "f", "--origin", "lower-left", "-o", "o.jpg"}).origin,
              OriginKind::LowerLeft);
    // --help stands where the command would and is accepted without -o, while a bare dla is
    // refused with "missing -o OUT".
    EXPECT_EQ(ParseRenderOptions({"--help"}).command, Command::Help);
    // A lone dash is standard input, not an option.
    EXPECT_EQ(ParseRenderOptions({"xy", "-", "-o", "o.png"}).dataFile, "-");
}

// The growth options are checked first by their absence, then all on one line with seed,
// coordinates, picture and animation, to show that none of them shuts another out.
TEST(RenderOptions, TakesTheGrowthVariantsTogetherWithTheOtherOptions) {
    // With no growth option given, the variant must count as the demonstration.
    EXPECT_TRUE(ParseRenderOptions({"dla", "-o", "o.png"}).growth.IsDemonstration());
    EXPECT_FALSE(ParseRenderOptions({"dla", "-o", "o.png"}).fits);
    EXPECT_TRUE(ParseRenderOptions({"dla", "--fits", "-o", "o.png"}).fits);
    EXPECT_TRUE(ParseRenderOptions({"dla", "--fit-to", "30", "-o", "o.png"}).fits)
        << "a window asks for the line it changes";
    // ".25" has no digit before the point and must still be read as a quarter.
    const RenderOptions lab = ParseRenderOptions(
        {"dla", "--model", "dla", "--stick", ".25", "--contact", "8", "--seed-shape", "line",
         "--seed", "3", "--coords", "c.txt", "-o", "o.png", "--animate", "g.gif"});
    EXPECT_EQ(lab.growth.model, ModelKind::Dla);
    // The probability is held as an integer threshold on a scale of 32768: 0.25 * 32768 = 8192,
    // and 0.5 in the next test gives 16384.
    EXPECT_EQ(lab.growth.stick.Threshold(), 8192);
    EXPECT_EQ(lab.growth.contact, Contact::Eight);
    EXPECT_EQ(lab.growth.seedShape, SeedShape::Line);
    EXPECT_EQ(lab.seed, 3u);
    EXPECT_EQ(lab.coordsFile, "c.txt");
    // Eden accepts --stick only at 1, the value that changes nothing; 0.5 with the same model is
    // refused in the last test.
    EXPECT_EQ(
        ParseRenderOptions({"dla", "--model", "eden", "--stick", "1", "-o", "o.png"}).growth.model,
        ModelKind::Eden);
}

// The big-cluster model with the options that apply to it, and --particles far past the
// demonstration's sizes.
TEST(RenderOptions, TakesTheBigClusterModel) {
    // --seed-shape point is accepted because it names the shape this model grows from anyway; line
    // is refused in the last test.
    const RenderOptions big = ParseRenderOptions(
        {"dla", "--model", "witten-sander", "--particles", "100000000", "--stick", "0.5",
         "--contact", "8", "--seed-shape", "point", "--no-centre-lines", "-o", "o.png"});
    EXPECT_EQ(big.growth.model, ModelKind::WittenSander);
    // --walk was not given, so Jumps is this model's default.
    EXPECT_EQ(big.growth.walk, WalkKind::Jumps);
    EXPECT_EQ(big.particles, 100000000);
    EXPECT_EQ(big.growth.stick.Threshold(), 16384);
    EXPECT_EQ(big.growth.contact, Contact::Eight);
    // 2147483647 is 2^31 - 1, the largest count accepted: one more is refused in the last test.
    EXPECT_EQ(ParseRenderOptions({"dla", "--model", "witten-sander", "--walk", "steps",
                                  "--particles", "2147483647", "-o", "o.png"})
                  .growth.walk,
              WalkKind::Steps);
    // --walk comes before the --model that permits it, so whether the two fit together can be
    // judged only after the whole line is read. No -o is needed when --seeds is given.
    const RenderOptions seeds = ParseRenderOptions(
        {"dla", "--walk", "jumps", "--model", "witten-sander", "--seeds", "1-4", "--jobs", "2"});
    EXPECT_EQ(seeds.growth.model, ModelKind::WittenSander);
    // The range includes both ends: 1-4 means seeds 1, 2, 3 and 4.
    EXPECT_EQ(seeds.seeds.size(), 4u);
}

// The mass-radius window's ends, each alone or both, in any decimal form; none by default.
TEST(RenderOptions, TakesTheMassRadiusWindow) {
    // Neither end is filled in by the parser. The default start of 2 shows only in the refusal of
    // "--fit-to 2" in the last test, so an end left out must stay empty in the result.
    EXPECT_EQ(ParseRenderOptions({"dla", "-o", "o.png"}).measure.massRadius, MassRadiusWindow{});
    struct Case {
        Args args;
        MassRadiusWindow window;
    };
    // An empty {} in a window is an end that was not given. The rows cover the least value
    // accepted, 1, an exponent form, 1e2 read as 100, and the two ends given in reverse order. The
    // last window is only half a unit wide, as the end need only be greater than the start.
    const Case cases[] = {
        {{"dla", "--fit-from", "1", "-o", "o.png"}, {1.0, {}}},
        {{"dla", "--fit-to", "2.5", "-o", "o.png"}, {{}, 2.5}},
        {{"dla", "--fit-from", "4.25", "--fit-to", "1e2", "-o", "o.png"}, {4.25, 100.0}},
        {{"dla", "--fit-to", "50", "--fit-from", "49.5", "--seed", "3", "-o", "o.png"},
         {49.5, 50.0}},
    };
    for (const Case& c : cases) {
        // Index 2 is the value of the first option, which differs in every row and so identifies
        // the failing one.
        SCOPED_TRACE(c.args[2]);
        EXPECT_EQ(ParseRenderOptions(c.args).measure.massRadius, c.window);
    }
}

// Three lines: a picture alone, a picture with an animation, and an animation alone, which is
// enough output to make -o unnecessary.
TEST(RenderOptions, AnimationWithOrWithoutAStillPicture) {
    const RenderOptions plain = ParseRenderOptions({"dla", "-o", "o.png"});
    // An empty name means that no animation was asked for.
    EXPECT_EQ(plain.animationFile, "");
    // A user cannot type this 0, since --frame-every refuses values below 1, so it can stand for
    // "not given" without confusion.
    EXPECT_EQ(plain.animation.FrameEvery, 0) << "a frame each colour block";
    EXPECT_EQ(plain.animation.FramesPerSecond, 10);

    // 50 is the highest --fps accepted and 1, further down, the lowest; 51 and 0 are refused in
    // the last test. The .GIF ending shows that case does not matter here either.
    const RenderOptions both = ParseRenderOptions(
        {"xy", "f", "-o", "o.png", "--animate", "g.GIF", "--frame-every", "7", "--fps", "50"});
    EXPECT_EQ(both.output, "o.png");
    EXPECT_EQ(both.animationFile, "g.GIF");
    EXPECT_EQ(both.animation.FrameEvery, 7);
    EXPECT_EQ(both.animation.FramesPerSecond, 50);

    const RenderOptions only = ParseRenderOptions({"dla", "--animate", "g.gif", "--fps", "1"});
    EXPECT_EQ(only.output, "");
    EXPECT_EQ(only.animationFile, "g.gif");
}

// As with --animate, a plot may accompany the picture or replace it, and an empty plotFile means
// none was asked for.
TEST(RenderOptions, PlotsWithOrWithoutAPicture) {
    EXPECT_EQ(ParseRenderOptions({"dla", "-o", "o.png"}).plotFile, "");
    const RenderOptions both = ParseRenderOptions({"dla", "-o", "o.png", "--plot", "p.SVG"});
    EXPECT_EQ(both.output, "o.png");
    EXPECT_EQ(both.plotFile, "p.SVG");
    const RenderOptions only = ParseRenderOptions({"dla", "--plot", "p.svg"});
    EXPECT_EQ(only.output, "");
    EXPECT_EQ(only.plotFile, "p.svg");
}

// Each row pairs an argument list with its whole message. Text that cannot be read as the number
// wanted, or is too large, is quoted back ('1.5', '2147483648'), while for --edge, --particles,
// --frame-every and --fps a readable number out of range gets the rule instead ("must be 1 or
// more"). Conflicting options appear in both orders to show that order does not matter, and where
// --model is repeated the last one counts: witten-sander then dla is refused as dla.
TEST(RenderOptions, RefusesABadCommandLineWithOneLine) {
    const std::pair<Args, const char*> cases[] = {
        {{}, "missing command: xy or dla (see --help)"},
        {{"plot"}, "unknown command 'plot': use xy or dla (see --help)"},
        {{"xy", "-o", "o.jpg"}, "the xy command takes one data FILE"},
        {{"xy", "a", "b", "-o", "o.jpg"}, "the xy command takes one data FILE"},
        {{"dla"}, "missing -o OUT"},
        {{"dla", "-o"}, "missing value after -o"},
        {{"dla", "-o", "out.gif"}, "OUT must end in .png, .bmp, .jpg or .jpeg: 'out.gif'"},
        {{"dla", "-o", "png"}, "OUT must end in .png, .bmp, .jpg or .jpeg: 'png'"},
        {{"dla", "--seed", "-1", "-o", "o.jpg"}, "invalid value for --seed: '-1'"},
        {{"dla", "--particles", "1.5", "-o", "o.jpg"}, "invalid value for --particles: '1.5'"},
        {{"dla", "--edge", "1", "-o", "o.jpg"}, "invalid value for --edge: must be 2 or more"},
        {{"dla", "--steps", "99999999999", "-o", "o.jpg"},
         "invalid value for --steps: '99999999999'"},
        {{"dla", "--size", "100", "-o", "o.jpg"}, "invalid value for --size: '100' (use WxH)"},
        {{"dla", "--size", "0x5", "-o", "o.jpg"},
         "invalid value for --size: '0x5' (1 to 16384 pixels a side)"},
        {{"dla", "--origin", "centre", "-o", "o.jpg"},
         "--origin does not apply to the dla command"},
        {{"xy", "f", "--seed", "1", "-o", "o.jpg"}, "--seed does not apply to the xy command"},
        {{"xy", "f", "--stats", "s.txt", "-o", "o.jpg"},
         "--stats does not apply to the xy command"},
        {{"dla", "-o", "o.jpg", "--stats"}, "missing value after --stats"},
        {{"xy", "f", "--origin", "top", "-o", "o.jpg"},
         "invalid value for --origin: 'top' (centre or lower-left)"},
        {{"dla", "--fast", "-o", "o.jpg"}, "unknown option '--fast' (see --help)"},
        {{"dla", "extra", "-o", "o.jpg"}, "unexpected argument 'extra'"},
        {{"dla", "--animate", "g.png"}, "--animate needs a name ending in .gif: 'g.png'"},
        {{"dla", "--animate", "gif"}, "--animate needs a name ending in .gif: 'gif'"},
        {{"dla", "--animate"}, "missing value after --animate"},
        {{"dla", "--animate", "g.gif", "--frame-every", "0"},
         "invalid value for --frame-every: must be 1 or more"},
        {{"dla", "--animate", "g.gif", "--frame-every", "-5"},
         "invalid value for --frame-every: must be 1 or more"},
        {{"dla", "--animate", "g.gif", "--frame-every", "ten"},
         "invalid value for --frame-every: 'ten'"},
        {{"dla", "--animate", "g.gif", "--fps", "0"},
         "invalid value for --fps: 1 to 50 frames a second"},
        {{"dla", "--animate", "g.gif", "--fps", "51"},
         "invalid value for --fps: 1 to 50 frames a second"},
        {{"dla", "--animate", "g.gif", "--fps", "2.5"}, "invalid value for --fps: '2.5'"},
        {{"dla", "-o", "o.png", "--fps", "5"}, "--fps needs --animate OUT.gif"},
        {{"xy", "f", "--frame-every", "5", "-o", "o.png"}, "--frame-every needs --animate OUT.gif"},
        {{"dla", "--stick", "0", "-o", "o.png"},
         "invalid value for --stick: '0' (a decimal number more than 0 and at most 1)"},
        {{"dla", "--stick", "1.5", "-o", "o.png"},
         "invalid value for --stick: '1.5' (a decimal number more than 0 and at most 1)"},
        {{"dla", "--stick", "abc", "-o", "o.png"},
         "invalid value for --stick: 'abc' (a decimal number more than 0 and at most 1)"},
        {{"dla", "--contact", "6", "-o", "o.png"}, "invalid value for --contact: '6' (4 or 8)"},
        {{"dla", "--seed-shape", "ring", "-o", "o.png"},
         "invalid value for --seed-shape: 'ring' (point or line)"},
        {{"dla", "--model", "x", "-o", "o.png"},
         "invalid value for --model: 'x' (dla, eden or witten-sander)"},
        {{"dla", "--model", "witten-sander", "--walk", "leaps", "-o", "o.png"},
         "invalid value for --walk: 'leaps' (jumps or steps)"},
        {{"dla", "--walk", "steps", "-o", "o.png"},
         "--walk is for --model witten-sander only: the dla model's walkers step every step"},
        {{"dla", "--model", "eden", "--walk", "jumps", "-o", "o.png"},
         "--walk is for --model witten-sander only: the eden model's walkers step every step"},
        {{"dla", "--model", "witten-sander", "--model", "dla", "--walk", "jumps", "-o", "o.png"},
         "--walk is for --model witten-sander only: the dla model's walkers step every step"},
        {{"xy", "f", "--walk", "steps", "-o", "o.png"}, "--walk does not apply to the xy command"},
        {{"dla", "--model", "witten-sander", "--seed-shape", "line", "-o", "o.png"},
         "invalid value for --seed-shape: 'line' (--model witten-sander grows round a point: "
         "leave it at point)"},
        {{"dla", "--seed-shape", "line", "--model", "witten-sander", "--seeds", "1-2"},
         "invalid value for --seed-shape: 'line' (--model witten-sander grows round a point: "
         "leave it at point)"},
        {{"dla", "--model", "witten-sander", "--edge", "200", "-o", "o.png"},
         "--edge does not apply to --model witten-sander: its lattice is unbounded, its walkers "
         "walk until they stick and its picture is fitted to the cluster"},
        {{"dla", "--steps", "10", "--model", "witten-sander", "--seeds", "1-2"},
         "--steps does not apply to --model witten-sander: its lattice is unbounded, its walkers "
         "walk until they stick and its picture is fitted to the cluster"},
        {{"dla", "--model", "witten-sander", "--xgain", "2", "-o", "o.png"},
         "--xgain does not apply to --model witten-sander: its lattice is unbounded, its walkers "
         "walk until they stick and its picture is fitted to the cluster"},
        {{"dla", "--ygain", "2", "--model", "witten-sander", "-o", "o.png"},
         "--ygain does not apply to --model witten-sander: its lattice is unbounded, its walkers "
         "walk until they stick and its picture is fitted to the cluster"},
        {{"dla", "--model", "witten-sander", "--particles", "0", "-o", "o.png"},
         "invalid value for --particles: must be 1 or more"},
        {{"dla", "--model", "witten-sander", "--particles", "-5", "-o", "o.png"},
         "invalid value for --particles: must be 1 or more"},
        {{"dla", "--model", "witten-sander", "--particles", "2147483648", "-o", "o.png"},
         "invalid value for --particles: '2147483648'"},
        {{"dla", "--stick", "0.5", "--model", "eden", "-o", "o.png"},
         "invalid value for --stick: '0.5' (the eden model has no walkers: leave it at 1)"},
        {{"xy", "f", "--model", "eden", "-o", "o.png"}, "--model does not apply to the xy command"},
        {{"dla", "--plot", "p.png"}, "--plot needs a name ending in .svg: 'p.png'"},
        {{"dla", "--plot", "svg"}, "--plot needs a name ending in .svg: 'svg'"},
        {{"dla", "--plot"}, "missing value after --plot"},
        {{"xy", "f", "--plot", "p.svg", "-o", "o.png"}, "--plot does not apply to the xy command"},
        {{"dla", "--fit-from", "0.5", "-o", "o.png"},
         "invalid value for --fit-from: '0.5' (a number of lattice units, 1 or more)"},
        {{"dla", "--fit-to", "abc", "-o", "o.png"},
         "invalid value for --fit-to: 'abc' (a number of lattice units, 1 or more)"},
        {{"dla", "--fit-to", "inf", "-o", "o.png"},
         "invalid value for --fit-to: 'inf' (a number of lattice units, 1 or more)"},
        {{"dla", "--fit-to", "1e999", "-o", "o.png"},
         "invalid value for --fit-to: '1e999' (a number of lattice units, 1 or more)"},
        {{"dla", "--fit-from", "", "-o", "o.png"},
         "invalid value for --fit-from: '' (a number of lattice units, 1 or more)"},
        {{"dla", "--fit-from", "3x", "-o", "o.png"},
         "invalid value for --fit-from: '3x' (a number of lattice units, 1 or more)"},
        {{"dla", "--fit-from", "+5", "-o", "o.png"},
         "invalid value for --fit-from: '+5' (a number of lattice units, 1 or more)"},
        {{"dla", "--fit-from", "0x10", "-o", "o.png"},
         "invalid value for --fit-from: '0x10' (a number of lattice units, 1 or more)"},
        {{"dla", "--fit-from", " 5", "-o", "o.png"},
         "invalid value for --fit-from: ' 5' (a number of lattice units, 1 or more)"},
        {{"dla", "--fit-from", "10", "--fit-to", "5", "-o", "o.png"},
         "--fit-to must be more than --fit-from: '5' is not more than '10'"},
        {{"dla", "--fit-to", "10", "--fit-from", "10", "-o", "o.png"},
         "--fit-to must be more than --fit-from: '10' is not more than '10'"},
        {{"dla", "--fit-to", "2", "-o", "o.png"},
         "--fit-to must be more than --fit-from: '2' is not more than '2' (--fit-from's "
         "default)"},
        {{"dla", "--seed-shape", "line", "--fit-from", "3", "-o", "o.png"},
         "--fit-from does not apply to the line seed, which has no mass-radius fit"},
        {{"dla", "--fit-to", "30", "--seed-shape", "line", "-o", "o.png"},
         "--fit-to does not apply to the line seed, which has no mass-radius fit"},
        {{"xy", "f", "--fit-from", "3", "-o", "o.png"},
         "--fit-from does not apply to the xy command"},
        {{"dla", "-o", "o.png", "--fit-to"}, "missing value after --fit-to"},
    };
    for (const auto& [args, message] : cases) {
        try {
            // The result is dropped on purpose: here only the exception matters.
            ParseRenderOptions(args);
            // Reached only when nothing was thrown. ADD_FAILURE records the failure without ending
            // the test, so the remaining rows still run, and the expected message tells which row
            // was accepted.
            ADD_FAILURE() << "accepted: " << message;
        } catch (const UsageError& e) {
            // Only UsageError is caught; an exception of an unrelated type would leave the loop
            // and fail the test with the later rows unchecked.
            EXPECT_EQ(e.message, message);
        }
    }
}

}  // namespace
}  // namespace kelvane::render
