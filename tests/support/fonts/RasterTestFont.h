#pragma once

#include <array>
#include <cstdint>

// A bitmap font of our own drawing, written as a BDF file and added to the process with
// AddFontResourceExA(FR_PRIVATE): a raster face, which the window layer must tell apart from a
// scalable one, as Windows tells its .fon fonts apart. One 10-pixel strike (ascent 8, descent 2)
// with a space and an "A" six pixels wide.
namespace raster_test_font {

inline constexpr const char* Family = "Kv Raster Test";
inline constexpr int Ascent = 8;
inline constexpr int CellHeight = 10;
inline constexpr int GlyphWidth = 6;
// The rows of "A" from its top (at the ascent line), the leftmost pixel in bit 7.
inline constexpr std::array<std::uint8_t, 8> LetterA{0x30, 0x48, 0x84, 0x84, 0xFC, 0x84, 0x84, 0x00};

// Writes the font once per process and adds it; its family name.
const char* Install();

} // namespace raster_test_font
