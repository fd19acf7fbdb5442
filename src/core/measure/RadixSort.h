#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

// Sorts the values ascending, as std::sort would, in a few linear passes: the measures sort
// one key a particle (a squared distance, a box code) whose few significant bits make a
// least-significant-digit radix sort several times faster than comparisons on a run's tens of
// thousands of particles. Passes of 11 bits, only as many as the largest value needs.
void RadixSort(std::vector<std::uint64_t>& values);

}  // namespace kelvane
