#pragma once

#include <cstdint>

namespace kelvane {

// The generator of the big-cluster model: xoshiro256++, its state filled from the run's seed by
// splitmix64. A cluster of 10^8 particles draws some 10^11 numbers, far past the period of the
// demonstration's 32-bit generator; this one has 2^256 - 1 and 64 good bits an output, and only
// integer operations, so that every platform draws the same sequence for a seed.
class WideRandom {
  public:
    explicit WideRandom(std::uint64_t seed = 0) { Seed(seed); }

    void Seed(std::uint64_t seed) {
        for (std::uint64_t& word : s_) {
            seed += 0x9E3779B97F4A7C15u;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
            word = z ^ (z >> 31);
        }
    }

    std::uint64_t Next() {
        const std::uint64_t result = Rotl(s_[0] + s_[3], 23) + s_[0];
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = Rotl(s_[3], 45);
        return result;
    }

    // 0 <= value < bound from the high 32 bits of one output (Lemire's multiply; the bias is
    // below bound / 2^32, far under anything a cluster could show).
    static std::uint32_t Below(std::uint64_t output, std::uint32_t bound) {
        return static_cast<std::uint32_t>(((output >> 32) * bound) >> 32);
    }
    // [0, 1) with 53 bits.
    static double Unit(std::uint64_t output) {
        return static_cast<double>(output >> 11) * (1.0 / 9007199254740992.0);
    }

  private:
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t s_[4];
};

}  // namespace kelvane
