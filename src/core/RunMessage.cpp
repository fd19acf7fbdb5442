#include "RunMessage.h"

namespace kelvane {

namespace {

const std::string& Argument(const std::vector<std::string>& arguments, std::size_t index) {
    static const std::string none;
    return index < arguments.size() ? arguments[index] : none;
}

}  // namespace

std::string RunMessageText(MessageId id, const std::vector<std::string>& arguments) {
    // Both end in a full stop of their own, which the error display leaves as it is.
    switch (id) {
        case MessageId::BadNumber:
            return "数据文件 " + Argument(arguments, 0) + " 第 " + Argument(arguments, 1) +
                   " 行的 '" + Argument(arguments, 2) + "' 不是数字.";
        case MessageId::EdgeTooSmall:
            return "边分割必须至少为 2, '" + Argument(arguments, 0) + "' 太小.";
    }
    return {};
}

}  // namespace kelvane
