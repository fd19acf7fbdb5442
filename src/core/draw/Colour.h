/*
 * Packs a colour's three 8-bit channels into one integer, names the constants the drawing code
 * uses, and splits a packed value back into channels.
 */
#pragma once

#include <array>
#include <cstdint>

namespace kelvane {

// 0x00BBGGRR: red in the low byte.
using TColor = std::uint32_t;

inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clBlack = 0x000000;
// Reversed from the web's RRGGBB order: 0x0000FF is full red here, and 0xFF0000 is blue.
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clPurple = 0x800080;

// The points change colour every hundred, cycling through these seven.
inline constexpr std::array<TColor, 7> PointColourCycle = {clRed,        clOlive, clYellow, clGreen,
                                                           clMoneyGreen, clBlue,  clPurple};

constexpr std::uint8_t RedOf(TColor c) { return c & 0xFF; }
constexpr std::uint8_t GreenOf(TColor c) { return (c >> 8) & 0xFF; }
// The mask discards bits 24 to 31, so a nonzero top byte cannot change the result.
constexpr std::uint8_t BlueOf(TColor c) { return (c >> 16) & 0xFF; }

}  // namespace kelvane
