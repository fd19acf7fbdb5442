/*
 * Turns the two texts of a mass-radius window into radii, or into a refusal kept as a message
 * template with its arguments. Each text is parsed by itself first; then the ends are compared
 * with each other and with the seed's shape. The first refusal is the one reported, and it leaves
 * the window empty.
 */
#include "FitWindow.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "PageText.h"

namespace kelvane::render {

// No sign, no hexadecimal, no "inf". The browser's C++ library has no floating-point
// from_chars; on such text its C library's strtod, in the "C" locale the renderer and the page
// always have, gives the same.
std::optional<double> ReadFitRadius(const std::string& text) {
    double value = 0;
    // The filter keeps out what a parser would take, such as "-5", "inf" or a leading blank for
    // strtod. It still passes "1-2", which fails below because parsing ends before the text does.
    const bool decimal = !text.empty() &&
                         (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.') &&
                         text.find_first_not_of("0123456789.eE+-") == std::string::npos;
    bool parsed = false;
    if (decimal) {
#ifdef __EMSCRIPTEN__
        char* end = nullptr;
        value = std::strtod(text.c_str(), &end);
        parsed = end == text.c_str() + text.size();
#else
        const char* last = text.data() + text.size();
        const auto [end, error] = std::from_chars(text.data(), last, value);
        parsed = error == std::errc() && end == last;
#endif
    }
    // "1e999" overflows: from_chars reports an error, strtod returns infinity, and both end here
    // as no radius.
    if (!parsed || !std::isfinite(value) || value < 1) return std::nullopt;
    return value;
}

MeasureWords FitRadiusRefused(const std::string& option, const std::string& text) {
    return {KELVANE_PAGE_TEXT("WebPage",
                              "invalid value for %1: '%2' (a number of lattice units, 1 or more)"),
            {option, text}};
}

std::optional<MeasureWords> CheckFitWindow(const MassRadiusWindow& window,
                                           const std::string& fromText, const std::string& toText,
                                           SeedShape seedShape) {
    if ((window.from || window.to) && seedShape == SeedShape::Line)
        return MeasureWords{
            KELVANE_PAGE_TEXT("WebPage",
                              "%1 does not apply to the line seed, which has no mass-radius fit"),
            {window.from ? "--fit-from" : "--fit-to"}};
    if (window.to && *window.to <= window.from.value_or(SmallestRadius)) {
        if (window.from)
            return MeasureWords{
                KELVANE_PAGE_TEXT("WebPage", "%1 must be more than %2: '%3' is not more than '%4'"),
                {"--fit-to", "--fit-from", toText, fromText}};
        // Only --fit-to was given, so it was compared with SmallestRadius. The "2" is written by
        // hand and has to follow that constant.
        return MeasureWords{KELVANE_PAGE_TEXT("WebPage",
                                              "%1 must be more than %2: '%3' is not more than "
                                              "'%4' (%2's default)"),
                            {"--fit-to", "--fit-from", toText, "2"}};
    }
    return std::nullopt;
}

FitWindowReading ReadFitWindow(const std::string& fromText, const std::string& toText,
                               SeedShape seedShape) {
    FitWindowReading reading;
    // An empty text leaves its end unset, which stands for the default. Once one end is refused
    // the next is not read, so the first refusal is kept.
    const auto read = [&](const char* option, const std::string& text, std::optional<double>& end) {
        if (text.empty() || reading.refused) return;
        end = ReadFitRadius(text);
        if (!end) reading.refused = FitRadiusRefused(option, text);
    };
    read("--fit-from", fromText, reading.window.from);
    read("--fit-to", toText, reading.window.to);
    if (!reading.refused)
        reading.refused = CheckFitWindow(reading.window, fromText, toText, seedShape);
    // The first end may have been stored before the second was refused; a refused reading carries
    // neither.
    if (reading.refused) reading.window = {};
    return reading;
}

}  // namespace kelvane::render
