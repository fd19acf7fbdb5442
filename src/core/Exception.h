#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "RunMessage.h"

namespace kelvane {

// The one error type of the program: its message is exactly what the user is shown.
class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    // One of the runs' own messages: what() words it as RunMessageText does.
    Exception(MessageId id, std::vector<std::string> arguments)
        : std::runtime_error(RunMessageText(id, arguments)),
          id_(id),
          arguments_(std::move(arguments)) {}

    // Empty for the messages that read the same in every language.
    std::optional<MessageId> Id() const { return id_; }
    const std::vector<std::string>& Arguments() const { return arguments_; }

  private:
    std::optional<MessageId> id_;
    std::vector<std::string> arguments_;
};

// A silent abort: the error display drops it without a message box.
class EAbort : public Exception {
  public:
    EAbort() : Exception("Operation aborted") {}
};

}  // namespace kelvane
