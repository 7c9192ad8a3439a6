// The small icon drawn in front of an amount of one of the five currencies:
// gold and coins show their item's pack icon, the points currencies an image.
#pragma once

class CGame;

namespace currency {
inline constexpr int kGold = 1;
inline constexpr int kMajestic = 2;
inline constexpr int kEnemyKills = 3;
inline constexpr int kContribution = 4;
inline constexpr int kCoins = 5;
}  // namespace currency

// The icon size that goes with a text size (0 or less: the interface font
// size setting): 14/12 of it, at most 17.
int currency_icon_size(int font_size);
// The width draw_currency_icon would return for these arguments.
int currency_icon_width(const CGame* game, int type, int size);
// Draws the icon of `type` `size` pixels high with its vertical centre on
// `centre_y`; returns its width plus the 3-pixel gap after it, 0 when nothing
// was drawn.
int draw_currency_icon(const CGame* game, int type, int x, int centre_y, int size, float opacity);
