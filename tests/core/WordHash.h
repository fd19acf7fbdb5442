#pragma once

#include <cstdint>

namespace kelvane {

// FNV-1a over 64-bit words, byte by byte from the lowest: one number that stands for a long
// sequence of results.
class WordHash {
  public:
    void Add(std::uint64_t word) {
        for (int i = 0; i < 8; ++i, word >>= 8) {
            hash_ ^= word & 0xFF;
            hash_ *= 0x100000001b3u;
        }
    }
    std::uint64_t Value() const { return hash_; }

  private:
    std::uint64_t hash_ = 0xcbf29ce484222325u;
};

}  // namespace kelvane
