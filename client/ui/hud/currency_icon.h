// The small icon drawn in front of an amount of one of the five currencies:
// gold and coins show their item's pack icon, the points currencies an image.
#pragma once

#include <cstddef>

class CGame;

namespace qm::shared::sprite {
class ISprite;
}

namespace currency {
inline constexpr int kGold = 1;
inline constexpr int kMajestic = 2;
inline constexpr int kEnemyKills = 3;
inline constexpr int kContribution = 4;
inline constexpr int kCoins = 5;
}  // namespace currency

// The pack picture of gold or coins at an icon size: no sprite when the item,
// its picture or a non-empty frame is missing.
struct CurrencyItemIcon {
  qm::shared::sprite::ISprite* sprite = nullptr;
  int frame = 0;
  float scale = 0.0f;
  int width = 0;  // drawn width, without the gap after it
};

// The icon size that goes with a text size (0 or less: the interface font
// size setting): 14/12 of it, at most 17.
int currency_icon_size(int font_size);
// The line an icon's centre sits on beside a text drawn with its top at `y`.
int currency_icon_baseline(int y, int font_size);
CurrencyItemIcon currency_item_icon(const CGame* game, int type, int size);
// The width draw_currency_icon would return for these arguments.
int currency_icon_width(const CGame* game, int type, int size);
// Draws the icon of `type` `size` pixels high with its vertical centre on
// `centre_y`; returns its width plus the 3-pixel gap after it, 0 when nothing
// was drawn.
int draw_currency_icon(const CGame* game, int type, int x, int centre_y, int size, float opacity);
// The icon of the currency a label names, on the line of a text drawn at y
// in `font_size`; returns its advance, 0 when the label names none.
int draw_currency_icon_for_label(const CGame* game, const char* label, int x, int y, int font_size);
int draw_currency_icon_in_line(const CGame* game, int type, int x, int y, int font_size);
