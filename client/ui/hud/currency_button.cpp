// Buttons and window titles that name a currency: the icon goes with the
// label, both centred together.
#include <algorithm>
#include <cstring>
#include <string>

#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/ui/hud/currency_text.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/skin_state.h"
#include "client/ui/skin/window_skin.h"
#include "client/ui/title_text.h"

namespace {

constexpr int kSmallestButtonSize = 7;
constexpr int kButtonMargin = 6;
constexpr int kTitleSize = 15;
constexpr int kSmallestTitleSize = 9;
constexpr int kTitleMargin = 80;
constexpr std::uint8_t kLeftCentredVertically = 4;

// Only the low 32 bits of the measurement are taken as the width, and a negative one counts as 0.
int label_width(const std::string& label, int size) {
  return std::max(
      static_cast<int>(qm::shared::text::measure_text(kSkinFont, label.c_str(), size, false) & 0xFFFFFFFFu), 0);
}

}  // namespace

// Tries the label as a whole first, then looks for a currency inside its text; with neither, the
// ordinary skin button draws everything. Otherwise the background goes first, because its call
// returns the colour the label is then drawn in.
void draw_currency_button(const CGame* game, int x, int y, int w, int h, const char* label, bool hovered,
                          bool enabled, bool active) {
  auto* renderer = qm::shared::render::get_renderer();
  int type = label != nullptr ? currency_type_from_label(label, std::strlen(label)) : 0;
  if (type == 0) type = currency_type_in_text(label);
  if (type == 0) {
    draw_skin_button(renderer, {x, y, w, h}, label, hovered, enabled, active);
    return;
  }
  const qm::shared::render::RgbaColor colour =
      draw_skin_button_bg(renderer, x, y, w, h, hovered, ui_left_mouse_down(), enabled, active);
  const std::string shown = to_upper_title(label);
  int size = std::clamp(ConfigManager::get().display.uiFontSize - 2, 9, 28);
  // Icon size and width are settled before the label shrinks and then stay fixed, so the loop
  // narrows the text alone. It stops at the smallest size even when the label is still too wide.
  const int icon_size = currency_icon_size(size);
  const int icon_w = currency_icon_width(game, type, icon_size);
  while (size > kSmallestButtonSize && label_width(shown, size) + icon_w > w - kButtonMargin) --size;
  const int text_w = label_width(shown, size);
  // In a button 100 wide, a label of 50 and an icon advance of 20 start (100 - 70) / 2 = 15 pixels
  // in, with the text at 35.
  const int ix = x + (w - text_w - icon_w) / 2;
  draw_currency_icon(game, type, ix, y + h / 2, icon_size, 1.0f);
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.opacity = 1.0f;
  style.effect = 0;
  style.size = size;
  qm::shared::text::draw_text_in_rect(kSkinFont, ix + icon_w, y, text_w + 4, h, shown.c_str(), &style,
                                      kLeftCentredVertically);
}

// Draws the icon alone and leaves the title's own position unshifted: in a box 300 wide a title of
// 100 starts at 100, so an advance of 20 puts the icon at 80. Unlike on the button, the icon is
// sized after the shrinking.
void draw_currency_icon_beside_title(const CGame* game, int x, int y, int box_w, int box_h, const char* label) {
  const int type = currency_type_in_text(label);
  if (type == 0) return;
  const std::string shown = to_upper_title(label);
  int size = kTitleSize;
  while (size > kSmallestTitleSize && label_width(shown, size) > box_w - kTitleMargin) --size;
  const int icon_size = currency_icon_size(size);
  const int advance = currency_icon_width(game, type, icon_size);
  draw_currency_icon(game, type, x + (box_w - label_width(shown, size)) / 2 - advance, y + box_h / 2, icon_size, 1.0f);
}
