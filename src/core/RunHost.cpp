#include "RunHost.h"

#include "ClassLibraryRules.h"

namespace kelvane {

namespace {

// Equal texts; for the few characters of a field a plain loop beats a call of memcmp.
bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

std::int32_t GainField::Read(const RunHost& host) {
    const std::string& text = host.FieldText(field_);
    if (!valid_ || !SameText(text, text_)) {
        valid_ = false;
        value_ = StrToInt(text);
        text_ = text;
        valid_ = true;
    }
    return value_;
}

}  // namespace kelvane
