#pragma once

#include <string>
#include <vector>

namespace kelvane {

// The runs' own messages. The core words them as the program always has (kelvane-render prints
// that wording); the windows word them again in their language from the id and the arguments.
enum class MessageId {
    BadNumber,     // arguments: path, line, the text that is no number
    EdgeTooSmall,  // argument: the edge field's text
};

std::string RunMessageText(MessageId id, const std::vector<std::string>& arguments);

}  // namespace kelvane
