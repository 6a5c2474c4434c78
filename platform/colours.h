// Colours are 32-bit values: with the top bit set, the low byte names a
// system colour of the desktop's colour scheme; otherwise the value is an RGB
// colour stored as 0x00BBGGRR (so 0 is black).
#pragma once

#include <QColor>
#include <cstdint>

namespace plometa::platform {

constexpr std::uint32_t Black = 0x00000000;
constexpr std::uint32_t SysScrollBar = 0x80000000;   // system colour 0
constexpr std::uint32_t SysDesktop = 0x80000001;     // system colour 1
constexpr std::uint32_t SysWindow = 0x80000005;      // system colour 5
constexpr std::uint32_t SysWindowText = 0x80000008;  // system colour 8
constexpr std::uint32_t SysButtonFace = 0x8000000F;  // system colour 15

constexpr std::uint32_t Rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
           (static_cast<std::uint32_t>(b) << 16);
}

// The colour a value stands for on this desktop, from the application palette
// for the system colours (see the mapping in colours.cpp).
QColor ToQColor(std::uint32_t value);

}  // namespace plometa::platform
