/*
 * Converts field text to integers, divides them, words error messages and filters typed
 * characters, all without shared state. StrToInt strips spaces, then picks the hexadecimal or the
 * decimal path by prefix. The key filters judge one character at a time, so text they let through,
 * such as "1+2", can still be refused by StrToInt.
 */
#include "FieldRules.h"

#include <charconv>
#include <limits>

#include "Exception.h"

namespace kelvane {

namespace {

[[noreturn]] void ThrowNotAnInteger(std::string_view text) {
    throw Exception("'" + std::string(text) + "' is not a valid integer value");
}

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// Hexadecimal digits after the prefix: at most 8 significant ones, read as a 32-bit pattern.
std::int32_t ParseHexPattern(std::string_view digits, std::string_view text) {
    if (digits.empty()) ThrowNotAnInteger(text);
    std::uint32_t value = 0;
    // Overflow of the 32-bit value is the digit limit, so leading zeros are free: "FFFFFFFF" gives
    // -1, "100000000" is refused. A sign after the prefix is refused too.
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc() || end != digits.data() + digits.size()) ThrowNotAnInteger(text);
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::int32_t StrToInt(std::string_view text) {
    // rest shrinks as parts are consumed; text stays whole, because the error quotes it with its
    // leading spaces.
    std::string_view rest = text;
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    if (rest.empty()) ThrowNotAnInteger(text);

    // Prefixes are tested before the sign, so "-$10" takes the decimal path and fails at the '$'.
    if (rest.front() == '$') return ParseHexPattern(rest.substr(1), text);
    if (rest.front() == 'x' || rest.front() == 'X') return ParseHexPattern(rest.substr(1), text);
    if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
        return ParseHexPattern(rest.substr(2), text);

    bool negative = false;
    if (rest.front() == '+' || rest.front() == '-') {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty()) ThrowNotAnInteger(text);
    for (char c : rest)
        if (!IsDecimalDigit(c)) ThrowNotAnInteger(text);

    // Digits only from here: from_chars rejects values beyond 64 bits, the range check the rest.
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude);
    if (error != std::errc() || end != rest.data() + rest.size()) ThrowNotAnInteger(text);
    // The negative side reaches one further: "-2147483648" passes, "2147483648" does not. That
    // magnitude does not fit in 32 signed bits, so the negation below is done in 64.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    if (magnitude > limit) ThrowNotAnInteger(text);
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                    : static_cast<std::int32_t>(magnitude);
}

std::int32_t IntDivide(std::int32_t dividend, std::int32_t divisor) {
    if (divisor == 0) throw Exception("Division by zero");
    // The one quotient that does not fit wraps, as the hardware division did not trap there.
    if (dividend == std::numeric_limits<std::int32_t>::min() && divisor == -1) return dividend;
    return dividend / divisor;
}

std::string ErrorDisplayText(std::string_view message) {
    std::string text(message);
    // Compared unsigned, since bytes of multi-byte characters would be negative in a signed char.
    // A final 'e' (101) gains a stop; '!' (33), '.' and an empty text stay as they are.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

char SignedNumberKeyFilter(char typed) {
    // Codes from 128 up turn negative here and match nothing below, so they are suppressed.
    const auto code = static_cast<signed char>(typed);
    if (code >= '0' && code <= '9') return typed;
    if (code == '-' || code == '+' || code == '.' || code == '\b') return typed;
    return '\0';
}

// Unlike SignedNumberKeyFilter, '-' and '.' are suppressed here.
char CountKeyFilter(char typed) {
    const auto code = static_cast<signed char>(typed);
    if ((code >= '0' && code <= '9') || code == '+' || code == '\b') return typed;
    return '\0';
}

}  // namespace kelvane
