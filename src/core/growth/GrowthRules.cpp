/*
 * Turns the text of each growth option into a field of GrowthRules, and the fields back into text.
 * SetGrowthOption handles one option at a time and changes the rules only once its text is
 * accepted; a refusal comes back as a value, which GrowthOptionErrorText can make into a message.
 * Conflicts between options are left to CheckGrowthRules, which has to run after the last option
 * is set, so the order in which options arrive doesn't matter.
 */
#include "growth/GrowthRules.h"

#include <cstdint>

#include "PageText.h"
#include "TextArguments.h"

namespace kelvane {

namespace {

// Unlike std::isdigit, this ignores the locale and is defined for negative char values.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// round(P x 32768), halves up, of decimal text: digits, an optional point and more digits, at
// least one digit in all. Exact for 30 fractional digits; a tie, P = (2k + 1) / 65536, has 16, so
// digits past the 30th cannot change the result. nullopt for text that is no such number, is 0
// or is more than 1; 0 for P below 1/65536.
std::optional<std::int32_t> StickThreshold(std::string_view text) {
    using Wide = unsigned __int128;  // 10^30 x 65536 < 2^128
    std::size_t i = 0;
    unsigned whole = 0;
    bool digits = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        digits = true;
        whole = whole * 10 + static_cast<unsigned>(text[i] - '0');
        // Tested after each digit, so whole never passes 19 and a long run of digits can't
        // overflow it; leading zeros still pass.
        if (whole > 1) return std::nullopt;
    }
    Wide fraction = 0, scale = 1;
    bool fractionNonzero = false;  // over every fractional digit, the ones past the 30th too
    int kept = 0;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && IsDigit(text[i]); ++i) {
            digits = true;
            fractionNonzero |= text[i] != '0';
            // Later digits are still read and checked, but scale stops at 10^30, which keeps the
            // arithmetic below within 128 bits.
            if (kept < 30) {
                fraction = fraction * 10 + static_cast<unsigned>(text[i] - '0');
                scale *= 10;
                ++kept;
            }
        }
    }
    // Refuses empty text, a lone point, and anything left over, such as a sign, a space or an
    // exponent.
    if (!digits || i != text.size()) return std::nullopt;
    // Tests the flag rather than fraction: a first nonzero digit past the 30th leaves fraction at
    // 0, yet the number is not 0 and must give threshold 0, not nullopt.
    if (whole == 0 && !fractionNonzero) return std::nullopt;  // 0
    if (whole == 1 && fractionNonzero) return std::nullopt;   // more than 1
    const Wide numerator = Wide{whole} * scale + fraction;    // P = numerator / scale
    // floor(P x 32768 + 1/2) in whole numbers. "0.25" has numerator 25 and scale 100: (1638400 +
    // 100) / 200 gives 8192.
    const Wide threshold = (numerator * 65536 + scale) / (2 * scale);
    return static_cast<std::int32_t>(threshold);
}

}  // namespace

std::string GrowthOptionErrorText(const GrowthOptionError& error) {
    return WithArguments(KELVANE_PAGE_TEXT("WebPage", "invalid value for %1: '%2' (%3)"),
                         {error.option, error.text, error.expected});
}

std::optional<GrowthOptionError> SetGrowthOption(GrowthRules& rules, std::string_view option,
                                                 std::string_view text) {
    // An owned copy, since both the error and StickingChance keep the text after the caller's view
    // may be gone.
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
        // A value just under 1 can round up to certainty: "0.99999" gives 32768, so IsCertain()
        // holds although Text() still says 0.99999.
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
        else if (text == "witten-sander")
            rules.model = ModelKind::WittenSander;
        else
            return GrowthOptionError{"--model", given,
                                     KELVANE_PAGE_TEXT("WebPage", "dla, eden or witten-sander")};
    } else if (option == "walk") {
        if (text == "jumps")
            rules.walk = WalkKind::Jumps;
        else if (text == "steps")
            rules.walk = WalkKind::Steps;
        else
            return GrowthOptionError{"--walk", given,
                                     KELVANE_PAGE_TEXT("WebPage", "jumps or steps")};
    } else {
        // The caller passes the name without dashes; they are added here as in the other errors.
        return GrowthOptionError{"--" + std::string(option), given, "no such option"};
    }
    return std::nullopt;
}

std::optional<GrowthOptionError> CheckGrowthRules(const GrowthRules& rules) {
    // Judged by the threshold, not the text, so "1.0" passes as well as the default "1".
    if (rules.model == ModelKind::Eden && !rules.stick.IsCertain())
        return GrowthOptionError{
            "--stick", rules.stick.Text(),
            KELVANE_PAGE_TEXT("WebPage", "the eden model has no walkers: leave it at 1")};
    if (rules.model == ModelKind::WittenSander && rules.seedShape == SeedShape::Line)
        return GrowthOptionError{
            "--seed-shape", SeedShapeText(rules.seedShape),
            KELVANE_PAGE_TEXT("WebPage",
                              "--model witten-sander grows round a point: leave it at point")};
    return std::nullopt;
}

// These spellings must stay the ones SetGrowthOption accepts, or text written from the rules could
// not be read back.
const char* ContactText(Contact contact) { return contact == Contact::Eight ? "8" : "4"; }
const char* SeedShapeText(SeedShape shape) { return shape == SeedShape::Line ? "line" : "point"; }
const char* ModelText(ModelKind model) {
    // Without a default case, compilers that check switches can report a new enumerator; left
    // without a case, it would come out as "dla".
    switch (model) {
        case ModelKind::Eden:
            return "eden";
        case ModelKind::WittenSander:
            return "witten-sander";
        case ModelKind::Dla:
            break;
    }
    return "dla";
}
const char* WalkText(WalkKind walk) { return walk == WalkKind::Steps ? "steps" : "jumps"; }

}  // namespace kelvane
