#pragma once

#include <cstdint>

namespace kelvane {

// The DLA run's linear congruential generator with 15-bit outputs. Its sequence for a seed is
// part of the program's behaviour: the same seed grows the same cluster.
class RandomSource {
public:
    // Sets the state to seed and discards one output.
    void SeedRandom(std::uint32_t seed) {
        state_ = seed;
        NextRandom();
    }

    // 0..32767: bits 16 to 30 of the next state.
    std::int32_t NextRandom() {
        state_ = state_ * 22695477u + 1u;
        return static_cast<std::int32_t>((state_ >> 16) & 0x7FFF);
    }

    // lo..hi inclusive from exactly one output; the product is formed in 64 bits so that no
    // range overflows (within 65538 values the results are those of 32-bit arithmetic).
    std::int32_t RandomInRange(std::int32_t lo, std::int32_t hi) {
        const std::int64_t span = std::int64_t{hi} - lo + 1;
        return static_cast<std::int32_t>(lo + span * NextRandom() / 32768);
    }

    std::uint32_t State() const { return state_; }

private:
    std::uint32_t state_ = 0;
};

}  // namespace kelvane
