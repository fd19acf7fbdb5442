#include "growth/GrowthRules.h"

#include <cstdint>

#include "PageText.h"
#include "TextArguments.h"

namespace kelvane {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// round(P x 32768) of decimal text: digits, an optional point and more digits, at least one
// digit in all. Exact: P = N / 10^k with at most 12 fractional digits taken (later ones cannot
// move the threshold but at an exact tie, which no shorter text reaches). nullopt for text that
// is no such number or is more than 1; 0 for P below 1/65536.
std::optional<std::int32_t> StickThreshold(std::string_view text) {
    std::size_t i = 0;
    std::uint64_t whole = 0;
    bool digits = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        digits = true;
        whole = whole * 10 + static_cast<std::uint64_t>(text[i] - '0');
        if (whole > 1) return std::nullopt;
    }
    std::uint64_t fraction = 0, scale = 1;
    bool fractionBeyond = false;  // a nonzero digit past the twelfth
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && IsDigit(text[i]); ++i) {
            digits = true;
            if (scale < 1'000'000'000'000u) {
                fraction = fraction * 10 + static_cast<std::uint64_t>(text[i] - '0');
                scale *= 10;
            } else if (text[i] != '0') {
                fractionBeyond = true;
            }
        }
    }
    if (!digits || i != text.size()) return std::nullopt;
    if (whole == 1 && (fraction != 0 || fractionBeyond)) return std::nullopt;
    const std::uint64_t numerator = whole * scale + fraction;  // P = numerator / scale
    // round half up of numerator x 32768 / scale; below 10^12 x 32768 < 2^64.
    const std::uint64_t threshold = (numerator * 32768 * 2 + scale) / (2 * scale);
    if (threshold == 0 && numerator == 0 && !fractionBeyond) return std::nullopt;  // P = 0
    return static_cast<std::int32_t>(threshold);
}

}  // namespace

std::string GrowthOptionErrorText(const GrowthOptionError& error) {
    return WithArguments(KELVANE_PAGE_TEXT("WebPage", "invalid value for %1: '%2' (%3)"),
                         {error.option, error.text, error.expected});
}

std::optional<GrowthOptionError> SetGrowthOption(GrowthRules& rules, std::string_view option,
                                                 std::string_view text) {
    const std::string given(text);
    if (option == "stick") {
        const std::optional<std::int32_t> threshold = StickThreshold(text);
        if (!threshold)
            return GrowthOptionError{
                "--stick", given,
                KELVANE_PAGE_TEXT("WebPage", "a decimal number more than 0 and at most 1")};
        if (*threshold == 0)
            return GrowthOptionError{
                "--stick", given,
                KELVANE_PAGE_TEXT("WebPage",
                                  "at least 1/65536: a smaller chance rounds to never sticking")};
        rules.stick = StickingChance(*threshold, given);
    } else if (option == "contact") {
        if (text == "4")
            rules.contact = Contact::Four;
        else if (text == "8")
            rules.contact = Contact::Eight;
        else
            return GrowthOptionError{"--contact", given, KELVANE_PAGE_TEXT("WebPage", "4 or 8")};
    } else if (option == "seed-shape") {
        if (text == "point")
            rules.seedShape = SeedShape::Point;
        else if (text == "line")
            rules.seedShape = SeedShape::Line;
        else
            return GrowthOptionError{"--seed-shape", given,
                                     KELVANE_PAGE_TEXT("WebPage", "point or line")};
    } else if (option == "model") {
        if (text == "dla")
            rules.model = ModelKind::Dla;
        else if (text == "eden")
            rules.model = ModelKind::Eden;
        else
            return GrowthOptionError{"--model", given, KELVANE_PAGE_TEXT("WebPage", "dla or eden")};
    } else {
        return GrowthOptionError{"--" + std::string(option), given, "no such option"};
    }
    return std::nullopt;
}

std::optional<GrowthOptionError> CheckGrowthRules(const GrowthRules& rules) {
    if (rules.model == ModelKind::Eden && !rules.stick.IsCertain())
        return GrowthOptionError{
            "--stick", rules.stick.Text(),
            KELVANE_PAGE_TEXT("WebPage", "the eden model has no walkers: leave it at 1")};
    return std::nullopt;
}

const char* ContactText(Contact contact) { return contact == Contact::Eight ? "8" : "4"; }
const char* SeedShapeText(SeedShape shape) { return shape == SeedShape::Line ? "line" : "point"; }
const char* ModelText(ModelKind model) { return model == ModelKind::Eden ? "eden" : "dla"; }

}  // namespace kelvane
