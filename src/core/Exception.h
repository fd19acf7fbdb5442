#pragma once

#include <stdexcept>
#include <string>

namespace kelvane {

// The one error type of the program: its message is exactly what the user is shown.
class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// A silent abort: the error display drops it without a message box.
class EAbort : public Exception {
  public:
    EAbort() : Exception("Operation aborted") {}
};

}  // namespace kelvane
