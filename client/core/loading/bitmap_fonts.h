// The six bitmap fonts drawn from the interface font sheets; a font whose
// sheet is missing stays unregistered and text falls back to the default.
#pragma once

#include <array>
#include <cstdint>

class SpriteTable;

namespace qm::loading {

// Widths of "!" (33) to "z" (122) for font 1; the sheet's frames are wider
// than the letters they hold, so these are used instead.
inline constexpr std::array<std::int32_t, 90> kFont1Widths{
    8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,   // ! .. 0
    6,  8,  7,  8,  8,  9,  10, 9,  7,                               // 1 .. 9
    8,  8,  8,  8,  8,  8,  8,                                       // : .. @
    15, 16, 12, 17, 14, 15, 14, 16, 10, 13, 19, 10, 17, 17, 15, 14,  // A .. P
    15, 16, 13, 17, 16, 16, 20, 17, 16, 14,                          // Q .. Z
    8,  8,  8,  8,  8,  8,                                           // [ .. `
    8,  6,  7,  8,  7,  7,  7,  7,  4,  7,  7,  4,  11, 7,  8,  8,   // a .. p
    7,  8,  6,  5,  8,  9,  14, 8,  9,  8};                          // q .. z
inline constexpr std::int32_t kFont1SpaceWidth = 5;

// Sheets "interface/sprite_fonts" leaves under these keys.
inline constexpr std::int32_t kFont1Key = 30;
inline constexpr std::int32_t kFont2Key = 31;
inline constexpr std::int32_t kDigitFontKey = 22;
inline constexpr std::int32_t kFixedFontsKey = 34;

// Registers fonts 1..6 from the sheets present in `sprites`.
void register_sprite_fonts(const SpriteTable& sprites);

}  // namespace qm::loading
