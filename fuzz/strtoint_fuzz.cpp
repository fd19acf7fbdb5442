// The string-to-integer conversion against a plain model of its rules: leading spaces, one sign
// and decimal digits within 32 bits, or unsigned $/x/0x hexadecimal of at most 8 significant
// digits taken as a 32-bit pattern; anything else is an error quoting the text.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "Exception.h"
#include "FieldRules.h"

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::int32_t> Model(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const std::string rest = text.substr(i);
    std::size_t hexStart = 0;
    if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X'))
        hexStart = 1;
    else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
        hexStart = 2;
    if (hexStart > 0) {
        if (rest.size() == hexStart) return std::nullopt;
        std::uint64_t value = 0;
        for (std::size_t k = hexStart; k < rest.size(); ++k) {
            const int digit = HexValue(rest[k]);
            if (digit < 0) return std::nullopt;
            value = value * 16 + static_cast<unsigned>(digit);
            if (value > 0xFFFFFFFFull) return std::nullopt;
        }
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    std::size_t k = 0;
    bool negative = false;
    if (k < rest.size() && (rest[k] == '+' || rest[k] == '-')) negative = rest[k++] == '-';
    if (k == rest.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; k < rest.size(); ++k) {
        if (rest[k] < '0' || rest[k] > '9') return std::nullopt;
        value = value * 10 + (rest[k] - '0');
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > 2147483647LL) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = Model(text);
    try {
        const std::int32_t value = kelvane::StrToInt(text);
        if (!expected || *expected != value) std::abort();
    } catch (const kelvane::Exception& e) {
        // what() is a C string: a NUL in the text ends the message there.
        const std::string message = "'" + text + "' is not a valid integer value";
        if (expected || e.what() != message.substr(0, message.find('\0'))) std::abort();
    }
    return 0;
}
