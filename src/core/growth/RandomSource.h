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
        state_ = Advance(state_);
        return static_cast<std::int32_t>((state_ >> 16) & 0x7FFF);
    }

    // lo..hi inclusive from exactly one output; the product is formed in 64 bits so that no
    // range overflows (within 65538 values the results are those of 32-bit arithmetic).
    std::int32_t RandomInRange(std::int32_t lo, std::int32_t hi) {
        const std::int64_t span = std::int64_t{hi} - lo + 1;
        return static_cast<std::int32_t>(lo + span * NextRandom() / 32768);
    }

    std::uint32_t State() const { return state_; }
    // For a loop that keeps the state in a register and hands it back when it is done.
    void SetState(std::uint32_t state) { state_ = state; }

    // The state after one output and after two. The second is formed from the same state as
    // the first, not from it, so a loop that needs both need not wait for one multiplication
    // after the other.
    static constexpr std::uint32_t Advance(std::uint32_t state) { return state * Multiplier + 1u; }
    static constexpr std::uint32_t AdvanceTwice(std::uint32_t state) {
        return state * (Multiplier * Multiplier) + (Multiplier + 1u);
    }
    // RandomInRange(0, 3) of the output that ends in this state: 4v / 32768 = v >> 13 for the
    // output v, bits 16 to 30 of the state, so these are its bits 29 and 30.
    static constexpr std::int32_t Quarter(std::uint32_t state) {
        return static_cast<std::int32_t>((state >> 29) & 3);
    }

  private:
    static constexpr std::uint32_t Multiplier = 22695477u;  // 0x15A4E35
    std::uint32_t state_ = 0;
};

}  // namespace kelvane
