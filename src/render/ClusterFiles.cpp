/*
 * Writes a cluster's optional text files, each only when the options name a path for it, and
 * prints its measures as sentences with their numbers filled in.
 */
#include "ClusterFiles.h"

#include <cstdio>

#include "ClusterCoords.h"
#include "ClusterPlots.h"
#include "ClusterReport.h"
#include "TextArguments.h"
#include "encode/SafeFileWriter.h"

namespace kelvane::render {

namespace {

void WriteText(const std::string& path, const std::string& text) {
    WriteFileReplacing(path, Bytes(text.begin(), text.end()));
}

}  // namespace

void SaveClusterFiles(const RenderOptions& options, std::span<const LatticePoint> stuck,
                      std::span<const std::int64_t> walkerSteps, const GrowthMeasures& measures,
                      std::vector<std::string>& written) {
    if (!options.coordsFile.empty()) SaveCoordsText(options.coordsFile, stuck);
    // walkerSteps may be empty when no CSV is asked for; otherwise it needs an entry for each
    // particle.
    if (!options.coordsCsvFile.empty()) SaveCoordsCsv(options.coordsCsvFile, stuck, walkerSteps);
    // The mass-radius relation is about the seed point; a line seed has none to write.
    if (!options.statsFile.empty())
        WriteText(options.statsFile, options.growth.seedShape == SeedShape::Point
                                         ? MassRadiusText(measures.cluster)
                                         : std::string());
    if (!options.plotFile.empty()) {
        WriteText(options.plotFile, PlotsSvg(MeasurePlots(measures)));
        // Named after the write, so a plot whose writing threw is not listed.
        written.push_back(options.plotFile);
    }
}

void PrintMeasureLines(const RenderOptions& options, const GrowthMeasures& measures) {
    const MeasureWords words = GrowthMeasureWords(measures);
    // WithArguments puts the numbers in the places marked %1, %2 and so on. The result is printed
    // through %s, so that a per cent sign in it is not taken for a format.
    std::printf("%s\n", WithArguments(words.text, words.arguments).c_str());
    if (options.fits) {
        const MeasureWords dimensions = DimensionWords(measures);
        std::printf("%s\n", WithArguments(dimensions.text, dimensions.arguments).c_str());
    }
}

}  // namespace kelvane::render
