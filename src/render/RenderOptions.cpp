/*
 * Turns the command line into a RenderOptions, or throws UsageError at the first thing wrong. The
 * first argument picks the command and with it the gains' defaults; one pass from left to right
 * then stores each option and checks its value alone. Rules that join several options wait until
 * the pass is over, so the order in which options are typed does not matter to them. The last part
 * splits: an ensemble returns without a picture, a single run needs an output, and the output's
 * ending picks the picture format.
 */
#include "RenderOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "FitWindow.h"
#include "SeedList.h"
#include "TextArguments.h"

namespace kelvane::render {

// The defaults and limits in this text are typed by hand: 810x683, 2000 particles, a half-size of
// 200 and 10000 steps repeat the initial values in RenderOptions, so a change there needs one
// here. The raw string starts right after its opening parenthesis, which keeps a blank line from
// being printed first.
const char* const RenderUsage =
    R"usage(kelvane-render: draws Kelvane's pictures without windows.

Usage:
  kelvane-render xy FILE [options] -o OUT [--animate OUT.gif]
      Plots an XY data file: numbers separated by white space, taken in pairs x y. FILE - is
      standard input. From a pipe, a FIFO or a terminal the points are read as they come, and
      the picture is written when the writer closes.
  kelvane-render dla [options] -o OUT [--animate OUT.gif] [--plot FILE.svg]
      Grows a diffusion-limited-aggregation cluster round a seed on a square lattice.

Options for both:
  -o, --output OUT     the picture: OUT ending in .png writes PNG (lossless), .bmp BMP,
                       .jpg or .jpeg JPEG
  --xgain N, --ygain N pixels per unit on each axis (xy: 100, dla: 1)
  --no-centre-lines    leave out the two centre lines
  --size WxH           the raster's size in pixels (810x683)
  --animate OUT.gif    also (or, without -o, only) writes the drawing as a looping animated
                       GIF: the picture growing frame by frame, the finished picture held
                       about 3 s at the end
  --frame-every N      points a frame (a frame each colour block: every 100 points)
  --fps N              frames a second, 1 to 50 (10)
Options for xy:
  --origin centre|lower-left   where the point (0, 0) lies (centre)
Options for dla:
  --seed N             the random seed (the clock); the seed used is printed
  --particles N        particles to attach (2000)
  --edge N             lattice half-size, 2 or more (200)
  --steps N            most steps of one walker (10000)
  --coords FILE        writes the stuck particles' lattice points, "x y" a line, in the
                       order they stuck: a file that the xy command can plot
  --stats FILE         writes the mass-radius relation, "ln r ln N(r)" a line, another file
                       the xy command can plot
  --fits               also prints the dimension line (see below)
  --fit-from R         the mass-radius fit's smallest radius in lattice units, 1 or more (2)
  --fit-to R           its largest, more than the smallest (half the largest distance of a
                       particle); both for the point seed only
  --plot FILE.svg      writes the plots behind the measures side by side as one SVG picture:
                       each relation's points, its least-squares line over the points fitted
                       and the value it gives (with or without -o)
  --coords-csv FILE    writes the stuck particles as CSV with a header: order (from 1), x, y
                       and the steps of the walker that stuck (0 for eden, which has none)
Ensembles (dla, no picture: -o, --animate, --coords, --coords-csv, --stats, --plot and --seed
are for one cluster):
  --seeds LIST         grows one cluster a seed with the same options: 1-64, 3,7,11 or 1-4,9,
                       in that order; prints the mean of each measure over the clusters with
                       its standard error on one line, then the time taken (on standard
                       output only: it is in no file)
  --jobs N             threads growing them, one cluster each at a time (one a core)
  --csv FILE           writes a row a seed (seed, particles stuck, walkers launched, steps
                       walked, radius of gyration, the fractal dimension by mass-radius with
                       its standard error, by box counting and by the growth of the radius of
                       gyration; 6 decimals, empty where not measured), then rows "mean" and
                       "sem". The same bytes whatever --jobs is, each row the figures dla
                       --seed prints for its seed. On a terminal a progress bar shows the
                       clusters done, their rate and the time left. Ctrl-C stops at once,
                       writes the rows finished with a last row "incomplete: K of N" and
                       exits with status 130
The growth lab's variants (the defaults grow the demonstration's clusters):
  --model dla|eden     dla: random walkers stick where they touch the cluster; eden: each
                       particle takes a site next to the cluster chosen uniformly at random (dla);
                       witten-sander: below
  --stick P            the chance, 0 < P <= 1, that a walker sticks when it touches the cluster;
                       one that does not walks on (1; dla only)
  --contact 4|8        touching means one of the 4 nearest cells, or of the 8 with the
                       diagonal ones (4)
  --seed-shape point|line
                       grow round a point at the centre, or up from the lattice's bottom row,
                       with periodic sides (point)
Big clusters, 10^6 to 10^8 particles and more (--model witten-sander):
  --model witten-sander
                       Witten and Sander's DLA on an unbounded lattice round a point seed:
                       each walker starts on a circle just outside the cluster and walks until
                       it sticks (--stick and --contact apply); one that strays far is brought
                       back to that circle as a free walker would come back. --particles up to
                       2147483647, memory allowing; --edge, --steps, --xgain, --ygain and
                       --seed-shape line do not apply. The picture is fitted to the cluster,
                       each pixel the colour of the first particle that reached its cells, in
                       seven bands of the particles by order of arrival, without centre lines;
                       --animate makes 50 frames at even steps of the particles (--frame-every N:
                       a frame every N particles). On a terminal a progress bar shows the
                       particles, their rate and the time left. Ctrl-C stops the growth and
                       writes the cluster so far, marked stopped, and exits with status 130.
                       --coords-csv's steps are the stuck walker's moves: its single steps and
                       its jumps, each jump one
  --walk jumps|steps   how its walkers cross empty space: in one exact jump across each square
                       that holds no part of the cluster, or a step at a time, slower, to check
                       the jumps against (jumps)
After its summary, dla prints the cluster's radius of gyration (root mean square distance of
the particles from the seed, in lattice units) and its fractal dimension: the least-squares
slope of ln N(r) against ln r, N(r) counting the seed and the particles within distance r of
it, at 20 radii evenly spaced in ln r from 2 lattice units to half the largest distance of a
particle (or the window --fit-from and --fit-to give). Below 50 particles, or with none
farther than 4 (twice --fit-from, or --fit-to), it is not measured. For a line seed it prints
the deposit's heights above the floor and the trees that reach its top tenth.
With --fits (or a window), a line more gives each fractal dimension with the standard error of
its least-squares fit (the scatter of its points about the line, not that of an ensemble of
clusters): by mass-radius; by box counting, the slope of ln N(eps) against ln(1/eps) for the boxes of side
eps = 2, 4, 8 ... cells up to a quarter of the cluster's extent (the longer side of the
bounding box of the seed and the particles; for a line seed the deposit's highest height) that
hold a particle; and round a point by the growth of the radius of gyration, 1 / slope of
ln R_g(N) against ln N sampled every 1 % of the particles (at most every 100) as the cluster
grew, fitted from a tenth of the particles on. A fit with fewer than 3 points is not made.

Exit status: 0 done, 1 the run or a file failed, 2 a bad command line, 130 an ensemble or a
witten-sander cluster stopped by Ctrl-C.
)usage";

namespace {

// Being noreturn, it lets ParseRadius end on a call to it without a return, and the code after a
// failed test can count on a good value.
[[noreturn]] void Fail(const std::string& message) { throw UsageError{message}; }

// A radius of the mass-radius window, refused in the words the page uses too.
double ParseRadius(const std::string& option, const std::string& text) {
    if (const std::optional<double> value = ReadFitRadius(text)) return *value;
    // The refusal comes as a template and its arguments, because the page words it in its own
    // language; here the two are joined into the one string that UsageError holds.
    const MeasureWords refused = FitRadiusRefused(option, text);
    Fail(WithArguments(refused.text, refused.arguments));
}

// Reads the whole text as one decimal integer. "12x" stops before the end, "" has no digits and
// 4294967296 does not fit a 32-bit seed, so each is refused, as is a leading blank or plus sign. A
// minus sign passes when Int is signed: a lower bound is for the caller to check, as --edge does.
template <typename Int>
Int ParseNumber(const std::string& option, const std::string& text) {
    Int value{};
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (text.empty() || error != std::errc() || end != last)
        Fail("invalid value for " + option + ": '" + text + "'");
    return value;
}

// Works on its own copy, so a file name compared in lower case is still stored as it was typed.
std::string Lower(std::string text) {
    // The character goes through unsigned char because tolower is undefined for negative values,
    // which bytes above 127 can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

// args begins with the command itself, not with the program's name; the options start at index 1.
RenderOptions ParseRenderOptions(const std::vector<std::string>& args) {
    RenderOptions options;
    if (args.empty()) Fail("missing command: xy or dla (see --help)");
    // The command of a fresh RenderOptions is Help, so returning it untouched asks for the help.
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") return options;
    if (args[0] == "xy")
        options.command = Command::Xy;
    else if (args[0] == "dla")
        options.command = Command::Dla;
    else
        Fail("unknown command '" + args[0] + "': use xy or dla (see --help)");
    const bool xy = options.command == Command::Xy;
    // Set before the options are read, so that --xgain and --ygain overwrite the command's
    // default.
    options.xGain = options.yGain = xy ? 100 : 1;

    // Arguments that are no option, gathered for both commands and judged after the loop: xy wants
    // exactly one, dla none.
    std::vector<std::string> positional;
    std::string frameOptionGiven;  // --frame-every or --fps, which mean nothing without --animate
    std::string fromText, toText;  // --fit-from and --fit-to as given, for messages
    bool seedsGiven = false, jobsGiven = false;
    // Options that only some models read, as given, so that one given to another model is
    // refused rather than ignored.
    std::vector<std::string> latticeOptions;  // --edge, --steps and the picture's gains
    bool walkGiven = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the value, whatever it looks like: "-o --fits" names the
        // output "--fits". It moves i forward, so a branch must call it once for an option and
        // keep the result. arg still names the option afterwards, since it is bound to that
        // element and not to i.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) Fail("missing value after " + arg);
            return args[++i];
        };
        // Called before value() in the branches that use both, so that "xy --seed" is told that
        // the option does not apply rather than that its value is missing.
        auto onlyFor = [&](bool allowed) {
            if (!allowed) Fail(arg + " does not apply to the " + args[0] + " command");
        };
        // Help ends the parsing at once and skips the checks after the loop. An error further left
        // has already been thrown by then: "xy --size 5 --help" fails on the size.
        if (arg == "--help" || arg == "-h") {
            options.command = Command::Help;
            return options;
        } else if (arg == "-o" || arg == "--output") {
            options.output = value();
        } else if (arg == "--xgain") {
            options.xGain = ParseNumber<std::int32_t>(arg, value());
            // Both commands take the gains, but a witten-sander cluster does not; noting the
            // option as typed lets the check after the loop name it.
            latticeOptions.push_back(arg);
        } else if (arg == "--ygain") {
            options.yGain = ParseNumber<std::int32_t>(arg, value());
            latticeOptions.push_back(arg);
        } else if (arg == "--no-centre-lines") {
            options.noCentreLines = true;
        } else if (arg == "--size") {
            const std::string& size = value();
            // Splits at the first x: "810x683" gives 810 and 683. In "1x2x3" the second part is
            // "2x3", which ParseNumber refuses, as it does the empty part of "x683".
            const auto x = size.find_first_of("xX");
            if (x == std::string::npos) Fail("invalid value for --size: '" + size + "' (use WxH)");
            options.width = ParseNumber<int>(arg, size.substr(0, x));
            options.height = ParseNumber<int>(arg, size.substr(x + 1));
            // Checked once both sides are read, so the message can quote the whole size; "0x683"
            // and "16385x10" are refused.
            if (options.width < 1 || options.height < 1 || options.width > 16384 ||
                options.height > 16384)
                Fail("invalid value for --size: '" + size + "' (1 to 16384 pixels a side)");
        } else if (arg == "--animate") {
            options.animationFile = value();
            // The ending is tested in lower case, so "OUT.GIF" passes and keeps its capitals as
            // the file's name.
            if (!Lower(options.animationFile).ends_with(".gif"))
                Fail("--animate needs a name ending in .gif: '" + options.animationFile + "'");
        } else if (arg == "--frame-every") {
            options.animation.FrameEvery = ParseNumber<std::int32_t>(arg, value());
            if (options.animation.FrameEvery < 1)
                Fail("invalid value for --frame-every: must be 1 or more");
            // With both --frame-every and --fps given, the later one is kept and is the one named
            // if --animate is missing.
            frameOptionGiven = arg;
        } else if (arg == "--fps") {
            options.animation.FramesPerSecond = ParseNumber<std::int32_t>(arg, value());
            // The test and the message use the same constants and so agree; the usage text gives
            // the range by hand.
            if (options.animation.FramesPerSecond < MinFramesPerSecond ||
                options.animation.FramesPerSecond > MaxFramesPerSecond)
                Fail("invalid value for --fps: " + std::to_string(MinFramesPerSecond) + " to " +
                     std::to_string(MaxFramesPerSecond) + " frames a second");
            frameOptionGiven = arg;
        } else if (arg == "--origin") {
            onlyFor(xy);
            const std::string& origin = value();
            if (origin == "centre" || origin == "center")
                options.origin = OriginKind::Centre;
            else if (origin == "lower-left")
                options.origin = OriginKind::LowerLeft;
            else
                Fail("invalid value for --origin: '" + origin + "' (centre or lower-left)");
        } else if (arg == "--seed") {
            onlyFor(!xy);
            // 0 is a seed like the others: the optional, not the value, tells whether one was
            // given.
            options.seed = ParseNumber<std::uint32_t>(arg, value());
        } else if (arg == "--particles") {
            onlyFor(!xy);
            options.particles = ParseNumber<std::int32_t>(arg, value());
        } else if (arg == "--edge") {
            onlyFor(!xy);
            options.edgeCells = ParseNumber<std::int32_t>(arg, value());
            if (options.edgeCells < 2) Fail("invalid value for --edge: must be 2 or more");
            latticeOptions.push_back(arg);
        } else if (arg == "--steps") {
            onlyFor(!xy);
            options.maxSteps = ParseNumber<std::int32_t>(arg, value());
            latticeOptions.push_back(arg);
        } else if (arg == "--stick" || arg == "--contact" || arg == "--seed-shape" ||
                   arg == "--model" || arg == "--walk") {
            onlyFor(!xy);
            // Or-ed in, not assigned, because five options share this branch: a --stick after
            // --walk would otherwise clear the flag.
            walkGiven |= arg == "--walk";
            const std::string& text = value();
            // The growth rules know an option by its name without the two dashes, so
            // "--seed-shape" is passed on as "seed-shape". A returned error means that the name or
            // value was refused.
            if (auto error = SetGrowthOption(options.growth, arg.substr(2), text))
                Fail(GrowthOptionErrorText(*error));
        } else if (arg == "--fits") {
            onlyFor(!xy);
            options.fits = true;
        } else if (arg == "--fit-from" || arg == "--fit-to") {
            options.fits = true;
            onlyFor(!xy);
            // The text is kept beside the number so that a later refusal can quote it as typed,
            // "1e1" and not 10. The ends are not compared here, since either may come first.
            const std::string& text = value();
            (arg == "--fit-from" ? options.measure.massRadius.from
                                 : options.measure.massRadius.to) = ParseRadius(arg, text);
            (arg == "--fit-from" ? fromText : toText) = text;
        } else if (arg == "--coords") {
            onlyFor(!xy);
            options.coordsFile = value();
        } else if (arg == "--stats") {
            onlyFor(!xy);
            options.statsFile = value();
        } else if (arg == "--plot") {
            onlyFor(!xy);
            options.plotFile = value();
            if (!Lower(options.plotFile).ends_with(".svg"))
                Fail("--plot needs a name ending in .svg: '" + options.plotFile + "'");
        } else if (arg == "--coords-csv") {
            onlyFor(!xy);
            options.coordsCsvFile = value();
        } else if (arg == "--seeds") {
            onlyFor(!xy);
            // Throws its own UsageError for a bad list. A second --seeds replaces the first list
            // instead of adding to it.
            options.seeds = ParseSeedList(value());
            seedsGiven = true;
        } else if (arg == "--jobs") {
            onlyFor(!xy);
            options.jobs = ParseJobs(value());
            jobsGiven = true;
        } else if (arg == "--csv") {
            onlyFor(!xy);
            options.csvFile = value();
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" does not come here: it counts as a positional argument, with which xy
            // names standard input.
            Fail("unknown option '" + arg + "' (see --help)");
        } else {
            positional.push_back(arg);
        }
    }

    if (xy) {
        if (positional.size() != 1) Fail("the xy command takes one data FILE");
        options.dataFile = positional[0];
    } else if (!positional.empty()) {
        Fail("unexpected argument '" + positional[0] + "'");
    }
    // Waits for the end of the loop because the rules concern options together: --stick may be
    // typed before the --model it has to suit.
    if (auto error = CheckGrowthRules(options.growth)) Fail(GrowthOptionErrorText(*error));
    const bool big = options.growth.model == ModelKind::WittenSander;
    // Tests that the option was typed, not its value: "--walk jumps" only asks for the default,
    // yet is refused for another model too.
    if (walkGiven && !big)
        Fail("--walk is for --model witten-sander only: the " +
             std::string(ModelText(options.growth.model)) + " model's walkers step every step");
    if (big) {
        // An unbounded lattice, walkers that walk until they stick and a picture fitted to the
        // cluster: a lattice's size, a step limit and a scale would mean nothing.
        if (!latticeOptions.empty())
            Fail(latticeOptions.front() +
                 " does not apply to --model witten-sander: its lattice is unbounded, its "
                 "walkers walk until they stick and its picture is fitted to the cluster");
        // Only this model's particle count gets a lower bound here; for the others the number
        // passes as read.
        if (options.particles < 1) Fail("invalid value for --particles: must be 1 or more");
    }
    // Needs both ends and the seed's shape, so it cannot run inside the loop. For xy the window is
    // empty, because onlyFor refused both options, and an empty window passes.
    if (const auto refused =
            CheckFitWindow(options.measure.massRadius, fromText, toText, options.growth.seedShape))
        Fail(WithArguments(refused->text, refused->arguments));
    if (!frameOptionGiven.empty() && options.animationFile.empty())
        Fail(frameOptionGiven + " needs --animate OUT.gif");
    if (seedsGiven) {
        // An ensemble draws no picture: its output is the rows and their summary.
        if (options.seed)
            Fail("--seed and --seeds cannot go together: --seeds S grows seed S alone");
        // Pairs whether an option was given with its name. The loop below stops at the first one
        // given, so with several the table's order decides which is named. A new option that
        // writes a file for one cluster needs a row here, or an ensemble would accept it without a
        // word.
        const std::pair<bool, const char*> single[] = {
            {!options.output.empty(), "-o"},
            {!options.animationFile.empty(), "--animate"},
            {!options.coordsFile.empty(), "--coords"},
            {!options.coordsCsvFile.empty(), "--coords-csv"},
            {!options.statsFile.empty(), "--stats"},
            {!options.plotFile.empty(), "--plot"},
        };
        for (const auto& [given, name] : single)
            if (given)
                Fail(std::string(name) +
                     " is for a single cluster, not --seeds: grow that one with --seed S");
        // Returns before the output checks, which would ask for -o; the format keeps its initial
        // value, as there is no picture to write.
        return options;
    }
    // Past the ensemble's return no --seeds was given, so --jobs and --csv have nothing to act on
    // and are refused rather than ignored.
    if (jobsGiven) Fail("--jobs needs --seeds");
    if (!options.csvFile.empty()) Fail("--csv needs --seeds (for one cluster, --seeds S)");
    if (options.output.empty()) {
        // An animation or a plot is output enough without -o. The data files are not: "dla
        // --coords points.txt" alone still fails with the missing output.
        if (!options.animationFile.empty() || !options.plotFile.empty()) return options;
        Fail("missing -o OUT");
    }
    // The ending alone picks the encoder, whatever its case: "A.PNG" is written as PNG. A name
    // with another ending, or none, is refused here, before anything is grown or plotted.
    const std::string lower = Lower(options.output);
    if (lower.ends_with(".png"))
        options.format = PictureFormat::Png;
    else if (lower.ends_with(".bmp"))
        options.format = PictureFormat::Bmp;
    else if (lower.ends_with(".jpg") || lower.ends_with(".jpeg"))
        options.format = PictureFormat::Jpeg;
    else
        Fail("OUT must end in .png, .bmp, .jpg or .jpeg: '" + options.output + "'");
    return options;
}

}  // namespace kelvane::render
