/*
 * Spends the caller's budget in one-unit slices until the model stops reporting Working or the
 * budget runs out.
 */
#include "runs/WalkerTrace.h"

namespace kelvane {

GrowthModel::Progress WalkerTrace::FindNext(std::int64_t& budget, LatticePoint& where) {
    for (;;) {
        const std::int64_t launched = counts_.Launched, steps = counts_.Steps;
        std::int64_t slice = 1;
        const Progress progress = model_.FindNext(slice, where);
        // slice now holds the unspent part: 0 left costs the budget 1, 1 left costs nothing.
        budget -= 1 - slice;
        if (counts_.Launched != launched) walkerSteps_ = 0;
        walkerSteps_ += counts_.Steps - steps;
        if (progress == Progress::Found) stuckWalkerSteps_ = walkerSteps_;
        if (progress != Progress::Working || budget <= 0) return progress;
    }
}

}  // namespace kelvane
