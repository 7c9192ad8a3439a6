// The large announcement across the top middle of an arena match: safe zone,
// round and countdown, "FIGHT!", and the result with the return countdown.
// One frame from the values the match overlay works out; it keeps nothing
// but the title strips.
#pragma once

#include <cstdint>

class CGame;

enum ArenaBannerKind : int {
  kBannerNone = 0,
  kBannerSafeZone = 1,
  kBannerRound = 2,
  kBannerFight = 3,
  kBannerVictory = 4,
  kBannerDefeat = 5,
  kBannerDraw = 6,
};

inline constexpr const char* kBannerGlowPath = "sprites/effects/hrui_banner_glow.png";
inline constexpr const char* kBannerGradPath = "sprites/effects/hrui_banner_grad.png";
inline constexpr const char* kBannerLineTopPath = "sprites/effects/hrui_banner_line_top.png";
inline constexpr const char* kBannerLineBottomPath = "sprites/effects/hrui_banner_line_bottom.png";
inline constexpr const char* kBannerArrowPath = "sprites/effects/hrui_banner_arrow.png";

// The banner's colour (0xAARRGGBB) by kind.
std::uint32_t banner_colour(int kind);

// One frame of the banner on the current target; nothing for kind 0 or an
// alpha of 0.01 or less.
void draw_match_banner(CGame& game, int kind, float elapsed_ms, float alpha, int number, float pulse,
                       const char* title, const char* subtitle, const char* label, float screen_width);

// The title from its cached strip, letter by letter with a shaded fill and
// a shadow; plain text when there is no strip or the text needs the default
// font. Nothing without a current target or at alpha 0.01 or less.
void draw_banner_title(CGame& game, const char* text, float cx, float cy, float size, float spacing,
                       std::uint32_t colour, float glow, float alpha);

// One centred line in a 600-wide box; nothing for an empty text or an
// alpha of 0.01 or less.
void draw_banner_line(int font, float cx, float cy, const char* text, float size, std::uint32_t colour,
                      float alpha);
