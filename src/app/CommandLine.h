#pragma once

#include <cstdint>
#include <optional>

#include "Language.h"

namespace kelvane::gui {

// What the program's command line asks for.
struct StartOptions {
    // Grow every DLA cluster of this session from this seed instead of the clock.
    std::optional<std::uint32_t> dlaSeed;
    // The windows' language: Chinese unless --lang en, whatever the system's locale.
    Language language = Language::Chinese;
};

// Reads the command line. --help and --version print and end the program with 0, as Qt
// programs do; a bad command line prints one line on standard error and ends it with 2. Call it
// before the application object is made: it needs no display, so --help works without one.
StartOptions readCommandLine(int argc, char** argv);

}  // namespace kelvane::gui
