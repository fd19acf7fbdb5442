/*
 * Reads the texts of --seeds and --jobs, throwing UsageError for a bad one. A seed list is cut at
 * its commas, and each item is one seed or a range, appended in the order typed with repeats kept.
 */
#include "SeedList.h"

#include <charconv>

#include "PageText.h"
#include "RenderOptions.h"

namespace kelvane::render {

namespace {

[[noreturn]] void Fail(const std::string& option, const std::string& text, const char* why) {
    throw UsageError{"invalid value for " + option + ": '" + text + "' (" + why + ")"};
}

// Digits only: from_chars would take a sign in "-5" as half of a range.
bool ReadSeed(const std::string& item, std::size_t first, std::size_t last, std::uint32_t& seed) {
    // No digits at all, as in "1-" or between the commas of "1,,2".
    if (first == last) return false;
    for (std::size_t i = first; i < last; ++i)
        if (item[i] < '0' || item[i] > '9') return false;
    const auto [end, error] = std::from_chars(item.data() + first, item.data() + last, seed);
    return error == std::errc() && end == item.data() + last;
}

}  // namespace

std::vector<std::uint32_t> ParseSeedList(const std::string& text) {
    // The reasons, which the page words in its language.
    static const char* const form = KELVANE_PAGE_TEXT(
        "WebPage", "seeds 0 to 4294967295 as N, A-B with A <= B, or a list: 1-4,9");
    std::vector<std::uint32_t> seeds;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::size_t end = comma == std::string::npos ? text.size() : comma;
        // The search may run past this item's comma, hence the test against end: in "3,5-7" the
        // dash at 3 lies beyond the first item's end at 1, so 3 is a single seed. With no dash,
        // npos is beyond every end.
        const std::size_t dash = text.find('-', start);
        std::uint32_t first = 0, last = 0;
        if (dash < end) {
            if (!ReadSeed(text, start, dash, first) || !ReadSeed(text, dash + 1, end, last))
                Fail("--seeds", text, form);
            if (last < first)
                Fail("--seeds", text,
                     KELVANE_PAGE_TEXT("WebPage", "a range runs upwards, A-B with A <= B"));
        } else {
            if (!ReadSeed(text, start, end, first)) Fail("--seeds", text, form);
            last = first;
        }
        // Counted in 64 bits, since 0-4294967295 holds 4294967296 seeds, and before they are
        // added, so an oversized range takes no memory.
        if (std::uint64_t{last} - first + 1 > MaxEnsembleClusters - seeds.size())
            Fail("--seeds", text, KELVANE_PAGE_TEXT("WebPage", "at most 1000000 clusters"));
        // A 32-bit counter would wrap to 0 after 4294967295 and never end.
        for (std::uint64_t seed = first; seed <= last; ++seed)
            seeds.push_back(static_cast<std::uint32_t>(seed));
        if (comma == std::string::npos) return seeds;
        // After a trailing comma the next item is empty and is refused.
        start = comma + 1;
    }
}

int ParseJobs(const std::string& text) {
    int jobs = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || jobs < 1)
        Fail("--jobs", text, "a whole number of threads, 1 or more");
    return jobs;
}

}  // namespace kelvane::render
