// What the page calls: the fields as typed, the DLA task's growth options, the two runs, Stop,
// the saved pictures and the cluster's measure. Plain C functions, called through the module's
// ccall; a run is called asynchronously, since it pauses for the browser's frames.
#include <emscripten.h>

#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "BrowserHost.h"
#include "ClusterCoords.h"
#include "ClusterPlots.h"
#include "ClusterReport.h"
#include "Exception.h"
#include "FieldRules.h"
#include "FitWindow.h"
#include "TextArguments.h"
#include "encode/GifAnimation.h"
#include "encode/PictureEncoders.h"
#include "growth/GrowthRules.h"
#include "measure/ClusterMeasure.h"
#include "measure/GrowthMeasures.h"
#include "runs/DlaRun.h"
#include "runs/XYPlotRun.h"

using namespace kelvane;

namespace kelvane::web {
// WittenSanderBinding.cpp's.
std::span<const LatticePoint> BigRunParticles();
std::span<const std::int64_t> BigRunWalkerMoves();
const TiledCells* BigRunCells();
}  // namespace kelvane::web

namespace {

web::BrowserHost host;
PlotVariables variables;
// The growth options as the page set them, for the next DLA run; the last run's, its particles
// and its lattice's edge, for that run's measure.
GrowthRules rules;
GrowthRules lastRules;
std::vector<LatticePoint> stuck;        // in the order they stuck
std::vector<std::int64_t> walkerSteps;  // of the walker that stuck each, for the CSV
std::int32_t lastEdge = 0;
bool lastRunWasDla = false;
// The last DLA-task run was the Witten-Sander model's, whose particles its growth keeps
// (WittenSanderBinding.cpp).
bool lastRunWasBig = false;
// Why the last option set or the rules checked were refused, as the renderer words it and in
// its parts for the page to word in its language.
GrowthOptionError growthError;
std::string growthErrorText;

// The mass-radius fit's window for the next DLA run, from the page's fields, and the last run's.
MeasureOptions measureOptions;
MeasureOptions lastMeasureOptions;
// The last finished run's measures, made once for its measure and dimension lines.
std::optional<GrowthMeasures> finalMeasures;
// The plots' and the dimension line's texts in the page's language, by their English; none
// kept for English.
std::unordered_map<std::string, std::string> pageTexts;
// Words handed to the page with their arguments (the fit window's refusal, the dimension
// line), the arguments then asked for one at a time.
render::MeasureWords handedWords;
std::string plotsSvg;
std::string dataFile;

// The last run's failure, for the page to word: its message id (-1 for none, 0 for a message
// that reads the same in every language) and its arguments, or the core's text.
int errorId = -1;
std::vector<std::string> errorArguments;
// What the page is handed stays where it is until the same call is made again: each call that
// hands out a string has its own, so that one call cannot change what another handed out.
std::string errorArgument;
std::string displayText;
std::string measureLine;
render::MeasureWords measureWords;
std::vector<std::string> textArguments;  // gathered one at a time for kelvane_with_arguments
std::string withArguments;
Bytes saved;  // the last file handed to the page
// The GIF animation being saved a part at a time, while the page goes on answering; the page
// starts no run meanwhile, so the recording and the picture it reads stay as they are.
std::optional<GifAnimationEncoder> animation;

void Fail(int id, std::vector<std::string> arguments) {
    errorId = id;
    errorArguments = std::move(arguments);
}

// Runs a run, catching what it throws as the windows' error display does.
template <typename Body>
int Guarded(Body body) {
    errorId = -1;
    try {
        body();
    } catch (const EAbort&) {
    } catch (const std::bad_alloc&) {
        Fail(0, {"Out of memory"});
    } catch (const Exception& e) {
        if (e.Id())
            Fail(1 + static_cast<int>(*e.Id()), e.Arguments());
        else
            Fail(0, {e.what()});
    } catch (const std::exception& e) {
        Fail(0, {e.what()});
    }
    host.ShowChanges();
    return errorId;
}

// A refused growth option or rule, kept for the page: null when there is none, else the
// renderer's line for it.
const char* Refused(std::optional<GrowthOptionError> error) {
    if (!error) return nullptr;
    growthError = std::move(*error);
    growthErrorText = GrowthOptionErrorText(growthError);
    return growthErrorText.c_str();
}

std::span<const LatticePoint> LastParticles() {
    return lastRunWasBig ? web::BigRunParticles() : std::span<const LatticePoint>(stuck);
}
std::span<const std::int64_t> LastWalkerSteps() {
    return lastRunWasBig ? web::BigRunWalkerMoves() : std::span<const std::int64_t>(walkerSteps);
}

// The last run's cluster measured as kelvane-render dla measures it, with the run's fit window.
GrowthMeasures MeasureLastRun() {
    const TiledCells* cells = lastRunWasBig ? web::BigRunCells() : nullptr;
    if (cells) return MeasureGrowth(lastRules, LastParticles(), *cells, lastMeasureOptions);
    return MeasureGrowth(lastRules, LastParticles(), lastEdge, lastMeasureOptions);
}
const GrowthMeasures& FinalMeasures() {
    if (!finalMeasures) finalMeasures = MeasureLastRun();
    return *finalMeasures;
}

// The measure line's words for the last run's cluster, grown by its rules; none after an XY run.
render::MeasureWords LastRunsMeasure() {
    return lastRunWasDla ? render::GrowthMeasureWords(FinalMeasures()) : render::MeasureWords{};
}

const char* HandWords(render::MeasureWords words) {
    handedWords = std::move(words);
    return handedWords.text.c_str();
}

}  // namespace

// For the ensemble's calls (EnsembleBinding.cpp): the fields and options the page set, and a
// cluster's failure kept as a run's.
namespace kelvane::web {
const BrowserHost& PageHost() { return host; }
BrowserHost& PageRunHost() { return host; }
const GrowthRules& PageGrowthRules() { return rules; }
// A DLA-task run of the options set starts: the last run's cluster and measures go, and the
// options and the fit window are the new run's. A big run has no lattice edge.
const GrowthRules& BeginGrowthRun(bool big) {
    stuck.clear();
    walkerSteps.clear();
    finalMeasures.reset();
    lastRunWasDla = true;
    lastRunWasBig = big;
    lastRules = rules;
    lastMeasureOptions = measureOptions;
    lastEdge = 0;
    return lastRules;
}
int KeepFailure(const std::exception_ptr& thrown) {
    return Guarded([&thrown] { std::rethrow_exception(thrown); });
}
}  // namespace kelvane::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void kelvane_set_field(int field, const char* value) {
    host.SetField(static_cast<Field>(field), value);
}

EMSCRIPTEN_KEEPALIVE void kelvane_set_options(int lowerLeft, int plain) {
    host.SetOrigin(lowerLeft ? OriginKind::LowerLeft : OriginKind::Centre);
    host.SetNoCentreLines(plain != 0);
}

EMSCRIPTEN_KEEPALIVE void kelvane_stop() { host.RequestStop(); }

// One growth option for the next DLA run, by the renderer's name without its dashes ("model",
// "walk", "stick", "contact", "seed-shape") and as text: null when taken, else the renderer's line
// for the refusal, whose parts kelvane_growth_error_part then gives.
EMSCRIPTEN_KEEPALIVE const char* kelvane_set_growth_option(const char* name, const char* text) {
    return Refused(SetGrowthOption(rules, name, text));
}
// The options set, taken together: null when they go together, else as above.
EMSCRIPTEN_KEEPALIVE const char* kelvane_check_growth_rules() {
    return Refused(CheckGrowthRules(rules));
}
// The last refusal's parts: 0 the option as the renderer names it ("--stick"), 1 the text given,
// 2 what the option takes, in English.
EMSCRIPTEN_KEEPALIVE const char* kelvane_growth_error_part(int part) {
    switch (part) {
        case 0:
            return growthError.option.c_str();
        case 1:
            return growthError.text.c_str();
        default:
            return growthError.expected.c_str();
    }
}

// A DLA run by the options set; rules that do not go together fail it, as the renderer's
// message, with nothing drawn.
EMSCRIPTEN_KEEPALIVE int kelvane_run_dla(std::uint32_t seed) {
    host.SetSeed(seed);
    web::BeginGrowthRun(false);
    return Guarded([] {
        if (const std::optional<GrowthOptionError> error = CheckGrowthRules(lastRules))
            throw Exception(GrowthOptionErrorText(*error));
        // The edge as the run reads it at its start: typed during the run, it does not change
        // the lattice the run grows on.
        const std::string edgeText = host.FieldText(Field::EdgeCells);
        // For the plots drawn while it grows; text the run refuses grows nothing to plot.
        try {
            lastEdge = StrToInt(edgeText);
        } catch (const Exception&) {
            lastEdge = 0;
        }
        DlaRun run(host, variables);
        run.SetRules(lastRules);
        run.OnParticleDrawn([&run](std::int32_t x, std::int32_t y) {
            stuck.push_back({x, y});
            walkerSteps.push_back(run.Stats().StuckWalkerSteps);
        });
        run.Run();
        lastEdge = StrToInt(edgeText);  // the run has read the same text
    });
}

EMSCRIPTEN_KEEPALIVE int kelvane_run_xy() {
    lastRunWasDla = false;
    return Guarded([] { RunXYPlot(host, variables); });
}

// The failure's arguments one at a time, and the text the error display shows for a message.
EMSCRIPTEN_KEEPALIVE int kelvane_error_argument_count() {
    return static_cast<int>(errorArguments.size());
}
EMSCRIPTEN_KEEPALIVE const char* kelvane_error_argument(int index) {
    errorArgument = errorArguments.at(static_cast<std::size_t>(index));
    return errorArgument.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* kelvane_display_text(const char* message) {
    displayText = ErrorDisplayText(message);
    return displayText.c_str();
}

// A text with its %1 … %9 replaced by the arguments given since the last replacement, as the
// renderer's lines are: kelvane_add_argument once for each, then kelvane_with_arguments.
EMSCRIPTEN_KEEPALIVE void kelvane_add_argument(const char* argument) {
    textArguments.emplace_back(argument);
}
EMSCRIPTEN_KEEPALIVE const char* kelvane_with_arguments(const char* text) {
    withArguments = WithArguments(text, textArguments);
    textArguments.clear();
    return withArguments.c_str();
}

// The measure line of kelvane-render dla for the last run's cluster; empty after an XY run.
EMSCRIPTEN_KEEPALIVE const char* kelvane_measure_line() {
    const render::MeasureWords words = LastRunsMeasure();
    measureLine = WithArguments(words.text, words.arguments);
    return measureLine.c_str();
}

// The same line as words to translate and their numbers, for the page to show in its language:
// kelvane_measure_words measures the last run's cluster and gives the English words (empty
// after an XY run); the arguments are then asked for one at a time.
EMSCRIPTEN_KEEPALIVE const char* kelvane_measure_words() {
    measureWords = LastRunsMeasure();
    return measureWords.text.c_str();
}
EMSCRIPTEN_KEEPALIVE int kelvane_measure_argument_count() {
    return static_cast<int>(measureWords.arguments.size());
}
EMSCRIPTEN_KEEPALIVE const char* kelvane_measure_argument(int index) {
    return measureWords.arguments.at(static_cast<std::size_t>(index)).c_str();
}

// The mass-radius fit's window for the next DLA run, from the page's two fields (empty for the
// default), checked with the seed shape set: null when taken, else the English words of the
// renderer's refusal (its --fit-from or --fit-to message), its arguments then asked for with
// kelvane_words_argument. A refused window leaves the default.
EMSCRIPTEN_KEEPALIVE const char* kelvane_set_fit_window(const char* from, const char* to) {
    render::FitWindowReading reading = render::ReadFitWindow(from, to, rules.seedShape);
    measureOptions.massRadius = reading.window;
    return reading.refused ? HandWords(std::move(*reading.refused)) : nullptr;
}

// The dimension line of kelvane-render dla --fits for the last run's cluster, as English words
// with their arguments as above; empty after an XY run.
EMSCRIPTEN_KEEPALIVE const char* kelvane_dimension_words() {
    return HandWords(lastRunWasDla ? render::DimensionWords(FinalMeasures())
                                   : render::MeasureWords{});
}
EMSCRIPTEN_KEEPALIVE int kelvane_words_argument_count() {
    return static_cast<int>(handedWords.arguments.size());
}
EMSCRIPTEN_KEEPALIVE const char* kelvane_words_argument(int index) {
    return handedWords.arguments.at(static_cast<std::size_t>(index)).c_str();
}

// The plots' texts in the page's language: kelvane_clear_page_texts, then each translation by
// its English. None given, the plots are in English.
EMSCRIPTEN_KEEPALIVE void kelvane_clear_page_texts() { pageTexts.clear(); }
EMSCRIPTEN_KEEPALIVE void kelvane_add_page_text(const char* english, const char* translated) {
    pageTexts[english] = translated;
}

// The particles stuck so far in the DLA run, during it and after it.
EMSCRIPTEN_KEEPALIVE double kelvane_particles_stuck() {
    return lastRunWasDla ? static_cast<double>(LastParticles().size()) : 0;
}

// The run's delay between particles in milliseconds, as the speed field set it: 0 at no delay,
// as a Witten-Sander run always grows.
EMSCRIPTEN_KEEPALIVE int kelvane_point_delay() {
    return lastRunWasDla && lastRunWasBig ? 0 : variables.PointDelayMs;
}

// kelvane-render dla --plot's SVG document of the DLA run's cluster as it stands, called during
// the run as well as after it, worded in the page's language; empty after an XY run.
EMSCRIPTEN_KEEPALIVE const char* kelvane_plots_svg() {
    plotsSvg.clear();
    if (!lastRunWasDla) return plotsSvg.c_str();
    const render::Translate translate = [](const std::string& english) {
        const auto found = pageTexts.find(english);
        return found == pageTexts.end() ? english : found->second;
    };
    const render::ClusterPlots plots = finalMeasures ? render::MeasurePlots(*finalMeasures)
                                                     : render::MeasurePlots(MeasureLastRun());
    plotsSvg = render::PlotsSvg(plots, translate);
    return plotsSvg.c_str();
}

// The DLA run's particles as kelvane-render dla writes them: 0 --coords (x y a line), 1
// --coords-csv. Empty after an XY run.
EMSCRIPTEN_KEEPALIVE const char* kelvane_coords_file(int csv) {
    dataFile.clear();
    if (lastRunWasDla)
        dataFile = csv ? render::CoordsCsv(LastParticles(), LastWalkerSteps())
                       : render::CoordsText(LastParticles());
    return dataFile.c_str();
}

// The picture on the canvas as a file: 0 JPEG, 1 BMP, 2 PNG, 3 the run as a GIF animation.
// Returns its bytes' address, kelvane_saved_size their count; null on a failure.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* kelvane_save(int format) {
    const int failure = Guarded([format] {
        const Raster& picture = host.Picture();
        switch (format) {
            case 0:
                saved = EncodeJpeg(picture);
                break;
            case 1:
                saved = EncodeBmp(picture);
                break;
            case 2:
                saved = EncodePng(picture);
                break;
            default:
                saved = EncodeGifAnimation(host.Recording(), picture, {});
                break;
        }
    });
    return failure == -1 ? saved.data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE int kelvane_saved_size() { return static_cast<int>(saved.size()); }

// The animation a part at a time: kelvane_animation_start begins it (0 done, or -1 on a failure
// with the failure as a run's), kelvane_animation_encode encodes frames of at least `points` more
// points and tells how many of the recording's are done, kelvane_animation_total how many there
// are; once all are, kelvane_animation_finish gives the file as kelvane_save does.
// kelvane_animation_cancel gives up.
EMSCRIPTEN_KEEPALIVE int kelvane_animation_start() {
    animation.reset();
    return Guarded([] { animation.emplace(host.Recording(), host.Picture(), AnimationOptions{}); });
}
EMSCRIPTEN_KEEPALIVE double kelvane_animation_encode(double points) {
    if (!animation) return -1;
    const int failure = Guarded([points] { animation->Encode(static_cast<std::size_t>(points)); });
    if (failure != -1) {
        animation.reset();
        return -1;
    }
    return static_cast<double>(animation->PointsDone());
}
EMSCRIPTEN_KEEPALIVE double kelvane_animation_total() {
    return animation ? static_cast<double>(animation->PointCount()) : 0;
}
EMSCRIPTEN_KEEPALIVE const std::uint8_t* kelvane_animation_finish() {
    if (!animation) return nullptr;
    const int failure = Guarded([] { saved = animation->Finish(); });
    animation.reset();
    return failure == -1 ? saved.data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE void kelvane_animation_cancel() { animation.reset(); }

// The windows' key filters: whether a typed character (its code point) may go into a count field
// (the particles, the edge, the steps) or a signed one (the speed and the gains). The windows
// refuse every character outside ASCII before their filter, which sees one byte.
EMSCRIPTEN_KEEPALIVE int kelvane_key_passes(int countField, std::uint32_t codePoint) {
    if (codePoint > 0x7F) return 0;
    const char typed = static_cast<char>(codePoint);
    return (countField ? CountKeyFilter(typed) : SignedNumberKeyFilter(typed)) != '\0';
}

}  // extern "C"
