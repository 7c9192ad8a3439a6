// Prices, rewards and balances: text whose currency words get their icon in
// front of them ("500 Gold" draws "500 ", the gold icon, then "Gold"), the
// same text measured without drawing, one icon placed at a marker, and
// buttons and titles whose label names a currency. Callers pick only the
// place, font, colour and size.
#pragma once

#include <string>
#include <string_view>

#include "client/render/render_types.h"
#include "client/render/text/styled_text.h"
#include "client/ui/hud/currency_icon.h"
#include "client/ui/hud/currency_words.h"

class CGame;

// Where the text of a currency text goes.
struct CurrencyTextPlacement {
  int font = 0;
  int x = 0;
  int y = 0;
  qm::shared::text::TextStyle style;
};

// Where its icons go: the left end they count from and the line their centre
// sits on.
struct CurrencyIconPlacement {
  int x = 0;
  int centre_y = 0;
  float opacity = 1.0f;
};

// Text is measured in `font` at `size` (0: the renderer's default); icons are
// sized from `size`, or the interface font size setting when it is 0 or less.
// Each returns the width drawn.
int draw_currency_text(const CGame* game, int font, const char* text, int size, const CurrencyTextPlacement& at,
                       const CurrencyIconPlacement& icons);
int measure_currency_text(const CGame* game, int font, const char* text, int size);
int currency_text_width(const CGame* game, int font, const char* text, int size);

// The icons on the line and at the opacity the style gives.
int draw_currency_text_at(const CGame* game, int font, int x, int y, const char* text,
                          const qm::shared::text::TextStyle& style);
// Centred in the `width` pixels from x.
int draw_currency_text_centered(const CGame* game, int font, int x, int y, int width, const char* text,
                                const qm::shared::text::TextStyle& style);
// Ending at x.
int draw_currency_text_right(const CGame* game, int font, int x, int y, const char* text,
                             const qm::shared::text::TextStyle& style);
// Font 0 at its default size, plain.
int draw_currency_text_colored(const CGame* game, int x, int y, const char* text,
                               const qm::shared::render::RgbaColor& colour);
// Font 0 at its default size, centred between x1 and x2.
int draw_currency_text_between(const CGame* game, int x1, int x2, int y, const char* text,
                               const qm::shared::render::RgbaColor& colour);
// Font 0 ending at x, in `size` (0 or less: the default size).
int draw_currency_text_right_aligned(const CGame* game, int x, int y, const char* text,
                                     const qm::shared::render::RgbaColor& colour, int size);

// One icon of `type` just before the first `marker` in the translated text
// (at the very start when the marker is empty or absent), whatever words the
// text holds: a price line "{} gold" with the formatted amount as marker.
int draw_marked_currency_text(const CGame* game, int type, int font, const char* text, std::string_view marker,
                              int size, const CurrencyTextPlacement& at, const CurrencyIconPlacement& icon);
int measure_marked_currency_text(const CGame* game, int type, int font, const char* text, std::string_view marker,
                                 int size);
int marked_currency_text_width(const CGame* game, int type, int font, const char* text, std::string marker,
                               int size);
int draw_marked_currency_text_at(const CGame* game, int type, int font, int x, int y, const char* text,
                                 std::string_view marker, const qm::shared::text::TextStyle& style);

// A skinned button; when its label names a currency, the icon and the label
// are centred together and the label shrinks (not below 7) to fit.
void draw_currency_button(const CGame* game, int x, int y, int w, int h, const char* label, bool hovered,
                          bool enabled, bool active);
// The icon of the currency a title names, just left of where the title
// stands centred in the box (upper-cased, 15 down to 9 to fit box width - 80).
void draw_currency_icon_beside_title(const CGame* game, int x, int y, int box_w, int box_h, const char* label);
