#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "growth/RandomSource.h"

// The rules a growth run follows: the model and its variants. Their defaults are the
// demonstration's, which grows every cluster exactly as it always has.
namespace kelvane {

enum class ModelKind {
    Dla,   // random walkers stick where they touch the cluster
    Eden,  // each particle takes a perimeter site chosen uniformly at random (Eden's version A)
    // Witten and Sander's DLA: walkers from far away on an unbounded lattice, for big clusters
    WittenSander,
};

// How the Witten-Sander model's walkers cross empty space.
enum class WalkKind {
    Jumps,  // by exact first-passage jumps across squares with no occupied cell
    Steps,  // a step at a time, the reference the jumps are checked against
};

enum class Contact {
    Four,   // the four nearest neighbours of a cell touch it
    Eight,  // the diagonal ones too
};

enum class SeedShape {
    Point,  // one occupied cell at the lattice's centre
    Line,   // the lattice's bottom row on the screen, occupied from the start, sides periodic
};

// The chance that a DLA walker sticks at a contact, as a threshold on one output of the run's
// generator: it sticks when NextRandom() < threshold, threshold = round(P x 32768). At P = 1
// (32768) every contact sticks and nothing is drawn, so the demonstration's clusters stay as
// they are, seed for seed.
class StickingChance {
  public:
    static constexpr std::int32_t Always = 32768;
    StickingChance() = default;
    // text: the probability as it was given, for messages.
    StickingChance(std::int32_t threshold, std::string text)
        : threshold_(threshold), text_(std::move(text)) {}

    std::int32_t Threshold() const { return threshold_; }
    const std::string& Text() const { return text_; }
    bool IsCertain() const { return threshold_ >= Always; }
    // Decides one contact.
    bool Sticks(RandomSource& random) const {
        return IsCertain() || random.NextRandom() < threshold_;
    }

  private:
    std::int32_t threshold_ = Always;
    std::string text_ = "1";
};

struct GrowthRules {
    ModelKind model = ModelKind::Dla;
    StickingChance stick;
    Contact contact = Contact::Four;
    SeedShape seedShape = SeedShape::Point;
    WalkKind walk = WalkKind::Jumps;  // for the Witten-Sander model only

    bool IsDemonstration() const {
        return model == ModelKind::Dla && stick.IsCertain() && contact == Contact::Four &&
               seedShape == SeedShape::Point;
    }
};

// Why an option's text was refused: the option as the command line names it ("--stick"), the
// text, and what it takes, in English (a text the page translates).
struct GrowthOptionError {
    std::string option;
    std::string text;
    std::string expected;
};

// "invalid value for --stick: 'abc' (a decimal number more than 0 and at most 1)"
std::string GrowthOptionErrorText(const GrowthOptionError& error);

// Sets one option from its text: option is "stick", "contact", "seed-shape", "model" or "walk" (any
// other name is a fault of the caller). The sticking probability is decimal text ("0.25",
// ".5", "1"): more than 0, at most 1, and at least 1/65536, below which round(P x 32768) would
// be 0 and no walker could ever stick.
std::optional<GrowthOptionError> SetGrowthOption(GrowthRules& rules, std::string_view option,
                                                 std::string_view text);

// The options that do not go together, checked once all are set: a sticking probability
// means nothing to the Eden model, which has no walkers, and the Witten-Sander model grows
// round a point only.
std::optional<GrowthOptionError> CheckGrowthRules(const GrowthRules& rules);

// The texts the options take, as the command line and the page's link spell them.
const char* ContactText(Contact contact);    // "4", "8"
const char* SeedShapeText(SeedShape shape);  // "point", "line"
const char* ModelText(ModelKind model);      // "dla", "eden", "witten-sander"
const char* WalkText(WalkKind walk);         // "jumps", "steps"

}  // namespace kelvane
