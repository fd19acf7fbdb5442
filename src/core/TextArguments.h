#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// The text with %1 … %9 replaced by the arguments in one pass, so that an argument holding "%2"
// stays as it is. A mark with no argument (%0, %7 of six arguments, a lone %) stays as written,
// as Qt's QString::arg leaves the marks it has no argument for.
std::string WithArguments(std::string_view text, const std::vector<std::string>& arguments);

}  // namespace kelvane
