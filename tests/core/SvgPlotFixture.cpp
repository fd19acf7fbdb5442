// Writes one plot of a fixed relation to standard output as SVG, with the texts given on the
// command line, for tests/core/plot-svg-test to parse: the points run over x from 0.693 to 4.468
// (ln 2 to ln 87.2, the mass-radius relation's range) on the line y = 1.8 x + 0.4, fitted over
// all of them.
#include <cstdio>
#include <string>
#include <vector>

#include "plot/SvgPlot.h"

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fprintf(stderr,
                     "usage: svg_plot_fixture DOC-TITLE DOC-DESC TITLE DESC XLABEL "
                     "YLABEL CAPTION\n");
        return 2;
    }
    kelvane::plot::Plot plot;
    plot.texts = {argv[3], argv[4], argv[5], argv[6], argv[7]};
    constexpr int points = 20;
    for (int i = 0; i < points; ++i) {
        const double x = 0.693 + (4.468 - 0.693) * i / (points - 1);
        plot.points.push_back({x, 1.8 * x + 0.4});
    }
    plot.fit = kelvane::plot::FittedLine{1.8, 0.4, 0.693, 4.468};
    const std::vector<kelvane::plot::Plot> plots = {plot};
    std::fputs(kelvane::plot::SvgDocument(plots, argv[1], argv[2]).c_str(), stdout);
    return 0;
}
