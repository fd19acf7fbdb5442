/*
 * Builds a message by copying its text and putting arguments in place of numbered marks.
 */
#include "TextArguments.h"

namespace kelvane {

std::string WithArguments(std::string_view text, const std::vector<std::string>& arguments) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        // "%2" gives 1, the second argument; characters below '1' wrap to a huge index.
        const auto n = static_cast<std::size_t>(next - '1');
        if (text[i] == '%' && next >= '1' && next <= '9' && n < arguments.size()) {
            result += arguments[n];
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

}  // namespace kelvane
