#pragma once

#include <optional>
#include <string>

#include "ClusterReport.h"
#include "growth/GrowthRules.h"
#include "measure/ClusterMeasure.h"

// The mass-radius fit's window as kelvane-render dla reads it (--fit-from, --fit-to) and as the
// page reads its two fields, refused in the same words: the renderer prints them, the page words
// them in its language from these (the options' names among the arguments, for the page to name
// its fields instead).
namespace kelvane::render {

// A radius of the window: a finite decimal number, 1 or more ("2.5", "1e2"), else none.
std::optional<double> ReadFitRadius(const std::string& text);

// Why an option's radius was refused: "invalid value for --fit-from: 'x' (…)".
MeasureWords FitRadiusRefused(const std::string& option, const std::string& text);

// Whether the window's ends go together and with the seed: none when they do, else why not.
// fromText and toText are the ends as given, for the words.
std::optional<MeasureWords> CheckFitWindow(const MassRadiusWindow& window,
                                           const std::string& fromText, const std::string& toText,
                                           SeedShape seedShape);

// The page's fields read whole, an empty field the default: the window, or why it was refused.
struct FitWindowReading {
    MassRadiusWindow window;
    std::optional<MeasureWords> refused;
};
FitWindowReading ReadFitWindow(const std::string& fromText, const std::string& toText,
                               SeedShape seedShape);

}  // namespace kelvane::render
