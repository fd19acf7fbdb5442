/*
 * Caches a gain's conversion; a throw leaves it invalid, so Read retries.
 */
#include "runs/RunHost.h"

#include "FieldRules.h"

namespace kelvane {

void GainField::Convert(const std::string& text) {
    valid_ = false;
    value_ = StrToInt(text);
    text_ = text;
    valid_ = true;
}

}  // namespace kelvane
