#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The seeds of an ensemble (kelvane-render dla --seeds) and the threads that grow it (--jobs).
namespace kelvane::render {

// More clusters than this in one ensemble is taken for a typing slip (0-4294967295): the rows
// are kept until the file is written.
inline constexpr std::size_t MaxEnsembleClusters = 1000000;

// Parses "1-64", "3,7,11" or "1-4,9": items joined by commas, each a seed or a range A-B with
// A <= B (both ends included), in the order given; a seed given twice grows twice. Throws
// UsageError naming --seeds and the text for an empty item, a range running downwards or open
// at one end, a text that is no seed (0 to 4294967295) or more than MaxEnsembleClusters seeds.
std::vector<std::uint32_t> ParseSeedList(const std::string& text);

// Parses --jobs: a whole number from 1. Throws UsageError naming --jobs and the text.
int ParseJobs(const std::string& text);

}  // namespace kelvane::render
