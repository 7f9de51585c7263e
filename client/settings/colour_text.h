// Colours as the settings file stores them: a colour name ("clRed", "clBtnFace"...) or an integer
// text ("$00003399", "255", "0xFF"). A colour is 0x00BBGGRR, or 0xFF000000 + a system colour index.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace colour {

using Colour = std::uint32_t;

inline constexpr Colour clBlack = 0x00000000;
inline constexpr Colour clWindowText = 0xFF000008;
inline constexpr Colour clBtnFace = 0xFF00000F;
inline constexpr Colour clMenu = 0xFF000004;
inline constexpr Colour clWindow = 0xFF000005;
inline constexpr Colour clNone = 0x1FFFFFFF;
inline constexpr Colour clDefault = 0x20000000;

// nullopt for anything that is neither a name (ASCII case ignored) nor an integer text.
std::optional<Colour> ColourFromText(std::string_view text);

// The name whose value is `c`, else "$" and eight upper-case hex digits.
std::string ColourToText(Colour c);

// The 0x00RRGGBB value to paint with: system colours resolve to this platform's choice of RGB.
std::uint32_t ToRgb(Colour c);

// The colour edit's drop-down: 40 colours, 8 columns by 5 rows, row by row; each with a hint text
// (UTF-8, for display).
struct PaletteCell {
  Colour colour;
  const char* hint;
};
const std::array<PaletteCell, 40>& Palette();

}  // namespace colour
