/*
 * Moves a series' fit window and refits its line, dropping the earlier fit first.
 */
#include "measure/FitSeries.h"

namespace kelvane {

void FitWindow(FitSeries& series, std::size_t first, std::size_t count) {
    series.fitFirst = first;
    series.fitCount = count;
    series.fit.reset();
    if (count >= MinFitPoints) series.fit = FitLine(series.Fitted());
}

}  // namespace kelvane
