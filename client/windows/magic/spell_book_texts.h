// The spell book's texts and colours (0xAABBGGRR values as the window
// drawing uses them).
#pragma once

#include <cstdint>

namespace spell_book {
// Holds the wording and packed colours for drawing a spell list, as compile-time constants with no
// logic. The headline texts carry {} slots to be filled in order, and the small arrays are read by
// position.
inline constexpr const char* kTitle = "MAGICS";
inline constexpr const char* kCircleHeadline = "Circle {} ({})";
inline constexpr const char* kElementHeadline = "{} ({})";
inline constexpr const char* kSearchHeadline = "\"{}\" ({})";
inline constexpr const char* kAllHeadline = "All Spells ({})";
inline constexpr const char* kNothingLearned = "You have not learned any magic.";
inline constexpr const char* kNoMatch = "No spells match your search.";
inline constexpr const char* kSearchHint = "type to search...";
inline constexpr const char* kProbability = "Casting Probability: {}%";
inline constexpr const char* kLowIntelligence = "Insufficient Intelligence to cast this spell.";
// Entry 0 is the first circle, so a circle counted from one is read at its number minus one:
// circle 4 is entry 3, "IV".
inline constexpr const char* kCircleNames[10] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
// The letters start at entry 1, while kElementFill and kElementLabel start with Earth at entry 0.
// Fire is therefore entry 3 here and entry 2 there.
inline constexpr const char* kElementInitials[7] = {"", "E", "A", "F", "W", "H", "U"};
inline constexpr const char* kIconFile = "sprites/interface/elements.png";
inline constexpr const char* kViewNames[3] = {"classic", "elements", "search"};

// Red sits in the lowest byte: 0xFFCCB844 is red 68, green 184, blue 204, fully opaque.
inline constexpr std::uint32_t kHeadlineColour = 0xFFCCB844;
inline constexpr std::uint32_t kUncastable = 0xFFAFAFAF;
inline constexpr std::uint32_t kCooledDown = 0xFF6EC85A;
inline constexpr std::uint32_t kSetSpell = 0xFF82C882;
// Equal to kHeadlineColour but set on its own, so recolouring one leaves the other as it is.
inline constexpr std::uint32_t kCastable = 0xFFCCB844;
inline constexpr std::uint32_t kHovered = 0xFFFFFFFF;
// The alpha of 0xC8 is 200 of 255, so a little of the background shows through.
inline constexpr std::uint32_t kGrey = 0xC88C8278;
inline constexpr std::uint32_t kTabSelected = 0xFF58DA3A;
inline constexpr std::uint32_t kTabIdle = 0xC8786E64;
inline constexpr std::uint32_t kSelectedOutline = 0xFF50C8DC;
inline constexpr std::uint32_t kIconTint = 0xC8B4B4B4;
inline constexpr std::uint32_t kBoxOutline = 0xFF000000;
inline constexpr std::uint32_t kInitialSelected = 0xFFC8C8C8;
inline constexpr std::uint32_t kSearchFill = 0xFF0F0F0F;
inline constexpr std::uint32_t kSearchOutline = 0xFF3C6E82;
// Earth, Air, Fire, Water, Holy, Unholy.
inline constexpr std::uint32_t kElementFill[6] = {0xFF46965A, 0xFFF0DCC8, 0xFF285ADC,
                                                  0xFFC8823C, 0xFF82D2E6, 0xFF6E4682};
inline constexpr std::uint32_t kElementLabel[6] = {0xFF78DCB4, 0xFFFFF0E6, 0xFF50AAFF,
                                                   0xFFF0BE78, 0xFFC8F0FF, 0xFFAA6EC8};
}  // namespace spell_book
