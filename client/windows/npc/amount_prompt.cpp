/*
 * Supplies the stack prompt's face and the typing, placement and button helpers around it. The
 * typed text lives in the game's input text: start_typing binds the input box to it,
 * draw_input_field shows it or moves the box over it, and read_typed_amount turns such text into a
 * number. Drawing and hit tests go through the same rectangles relative to the window's corner, so
 * a button is lit where cancel_clicked finds it. Hit tests use the scaled mouse position.
 */
#include "client/windows/npc/amount_prompt.h"

#include <algorithm>
#include <limits>
#include <string>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_box.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/npc/service_window_draw.h"
#include "client/windows/npc/service_window_texts.h"
#include "client/world/player/player_record.h"

namespace amount_prompt {

namespace {

using qm::shared::render::IntRect;
using qm::shared::render::RgbaColor;

constexpr RgbaColor kLabel{172, 178, 186, 255};
constexpr RgbaColor kValue{200, 168, 55, 255};
constexpr RgbaColor kBoxFill{20, 20, 20, 220};
constexpr RgbaColor kBoxEdge{80, 60, 30, 200};
constexpr RgbaColor kTyped{255, 255, 255, 255};

constexpr int kFieldW = 200;
constexpr int kFieldH = 18;
constexpr int kFieldTextDy = 3;
constexpr int kFieldTextInset = 4;
// Text lines run from 80 to 326, between the picture box ending at 62 and a margin of 14 at the
// right edge of the 340-wide prompt.
constexpr int kLineLeft = 80;
constexpr int kLineWidth = 246;

using service_draw::text_width;

void boxed(int x, int y, int w, int h) {
  service_draw::fill(x, y, w, h, kBoxFill);
  service_draw::frame(x, y, w, h, kBoxEdge);
}

struct Piece {
  std::string text;
  RgbaColor colour;
};

// The pieces as one line centred in `width` from `left`; a line wider than
// that starts at `left` rather than before it.
void draw_centred_line(int left, int width, int y, std::initializer_list<Piece> pieces) {
  // The full width has to be known before the first piece is drawn, hence two passes: 100 pixels
  // of text in 246 start 73 from `left`.
  int total = 0;
  for (const Piece& p : pieces) total += text_width(p.text);
  int pen = left + std::max(0, (width - total) / 2);
  for (const Piece& p : pieces) {
    draw_text_at(pen, y, p.text.c_str(), p.colour);
    pen += text_width(p.text);
  }
}

}  // namespace

std::int32_t read_typed_amount(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  // The negative limit is one larger, 2147483648, which only fits because the arithmetic is
  // 64-bit.
  const std::int64_t limit = negative ? -std::int64_t{std::numeric_limits<std::int32_t>::min()}
                                      : std::int64_t{std::numeric_limits<std::int32_t>::max()};
  std::int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // Clamping at every digit keeps the product small enough for 64 bits however long the text is;
    // "99999999999" ends at 2147483647, "-12ab" gives -12 and text without digits gives 0.
    value = std::min(limit, value * 10 + (text[at] - '0'));
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

void centre(IDialogBox& window, int width, int height) {
  const auto& screen = qm::shared::render::get_screen_layout();
  window.set_rect(static_cast<std::int16_t>((screen.logical_width - width) / 2),
                  static_cast<std::int16_t>((screen.logical_height - height) / 2),
                  static_cast<std::int16_t>(width), static_cast<std::int16_t>(height));
}

void start_typing(CGame& game, int x, int y) {
  text_input_manager::instance().start_input(x, y, kMaxDigits, game.input_text(), false, kDigits);
}

bool hovered(const IDialogBox& window, const IntRect& rect) {
  return service_draw::hit(window, rect, scaled_mouse_x(), scaled_mouse_y());
}

void draw_button(const IDialogBox& window, const IntRect& rect, const char* label, bool enabled) {
  service_draw::button(window, rect, label, scaled_mouse_x(), scaled_mouse_y(), enabled);
}

bool cancel_clicked(IDialogBox& window) {
  if (!hovered(window, kStackCancel)) return false;
  // Typing is ended first, so the input box does not outlive the prompt it stands on.
  text_input_manager::end_input();
  window.close();
  return true;
}

void draw_input_field(const CGame& game, int fx, int fy, bool box_here) {
  boxed(fx, fy, kFieldW, kFieldH);
  const std::string& typed = game.input_text();
  // Short text is centred, but never starts closer than 4 pixels to the edge: a width of 100
  // starts at 50, a width of 198 at 4 rather than 1.
  const int tx = fx + std::max(kFieldTextInset, (kFieldW - text_width(typed)) / 2);
  if (box_here) {
    text_input_manager::instance().set_position(tx, fy + kFieldTextDy);
  } else {
    draw_text_at(tx, fy + kFieldTextDy, typed.c_str(), kTyped);
  }
}

void draw_stack_prompt(const IDialogBox& window, int slot, const char* tail, bool box_here) {
  const int x = window.x;
  const int y = window.y;
  draw_window_body(qm::shared::render::get_renderer(), x, y, kStackW, kStackH, true);
  boxed(x + 14, y + 15, 48, 48);
  const CGame* game = window.game;
  // The slot is looked up at each draw and range-checked before indexing; a missing game, player
  // or item leaves just the body and the empty picture box.
  const CItem* item = game != nullptr && game->player != nullptr && slot >= 0 && slot < InventoryManager::kSlots
                          ? game->player->inventory[static_cast<std::size_t>(slot)].get()
                          : nullptr;
  if (item == nullptr) return;
  // The picture comes from the item's definition, while the name and count come from the carried
  // item; without a definition or sprite the rest is still drawn.
  if (const CItem* definition = game->get_item_config(item->id)) {
    const ItemDraw picture = game->get_item_draw(definition->display_id, 2, definition->gender == 2 ? 1 : 0);
    if (picture.sprite != nullptr) {
      const qm::shared::sprite::SpriteDrawParams params;
      picture.sprite->draw(x + 38, y + 47, picture.frame, &params);
    }
  }
  const std::string name = ItemTextBuilder::instance().item_display_name(*item).text;
  draw_centred_line(x + kLineLeft, kLineWidth, y + 18,
                    {{service_text::kHowMany, kLabel}, {name, kValue}, {tail, kLabel}});
  draw_centred_line(x + kLineLeft, kLineWidth, y + 36,
                    {{service_text::kAvailable, kLabel}, {format_number_grouped(item->count), kValue}});
  draw_input_field(*game, x + 103, y + 54, box_here);
  draw_button(window, kStackOk, service_text::kOk);
  draw_button(window, kStackCancel, service_text::kCancel);
}

}  // namespace amount_prompt
