#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// How the numeric fields are typed and read, how the speed divides, and how an error message is
// worded for display: small rules that users and their habits rely on, kept exactly.
namespace kelvane {

// Text to 32-bit integer: leading spaces, one sign, decimal or $/x/0x hexadecimal (a 32-bit
// pattern). Throws Exception("'<text>' is not a valid integer value") on anything else.
std::int32_t StrToInt(std::string_view text);

// Integer division truncating toward zero; a zero divisor throws Exception("Division by zero").
std::int32_t IntDivide(std::int32_t dividend, std::int32_t divisor);

// The text the error display shows: a full stop is appended when the last byte's code is above
// 46 ('.'), so letters, digits and the last byte of a multi-byte character get one.
std::string ErrorDisplayText(std::string_view message);

// Key filters of the numeric fields. The typed character is taken as a signed 8-bit code; a
// suppressed character comes back as '\0'.
// Speed and gains: digits, '-', '+', '.' and backspace pass.
char SignedNumberKeyFilter(char typed);
// Particle count, edge cells and step limit: digits, '+' and backspace pass.
char CountKeyFilter(char typed);

}  // namespace kelvane
