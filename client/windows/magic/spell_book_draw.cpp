// The spell book's drawing: frame, headline, spell rows, the view's bottom
// strip (circle tabs, element buttons or the search box) and the casting
// probability line.
#include <cstdio>
#include <string>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/render_types.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/items/item_texts.h"
#include "client/windows/items/spell_caster.h"
#include "client/windows/magic/dialog_box_magic.h"
#include "client/windows/magic/element_icons.h"
#include "client/windows/magic/spell_book_texts.h"
#include "client/windows/spells/spell_catalog.h"

namespace {

namespace b = spell_book;
using qm::shared::render::RgbaColor;

constexpr int kMagicTable = 1;
constexpr int kHeaderHeight = 27;
constexpr int kPanelAlpha = 204;
constexpr int kCentred = 5;
constexpr int kRowFont = 1;
constexpr int kTabSprite = 22;
constexpr int kCircles = 10;
constexpr int kSearchChars = 30;

// Red is the lowest byte and alpha the highest: 0x80FF0000 is blue at alpha 128.
constexpr RgbaColor colour(std::uint32_t abgr) {
  return RgbaColor{static_cast<std::uint8_t>(abgr & 0xFF), static_cast<std::uint8_t>((abgr >> 8) & 0xFF),
                   static_cast<std::uint8_t>((abgr >> 16) & 0xFF), static_cast<std::uint8_t>(abgr >> 24)};
}

qm::shared::text::TextStyle style(std::uint32_t abgr, int size) {
  qm::shared::text::TextStyle s;
  s.color = colour(abgr);
  s.size = size;
  return s;
}

}  // namespace

// Runs between the two list builds in on_draw, because it may change the circle and so the list.
// Only the topmost window reacts, and the wheel is reset only when it was used, so an ignored turn
// stays there for other readers.
void DialogBox_Magic::handle_wheel(std::size_t listed, int mx, int my) {
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  if (input == nullptr || manager == nullptr || manager->get_top_dialog_id() != kId) return;
  const int wheel = input->get_wheel();
  if (wheel == 0) return;
  const bool over_rows = mx >= x + kRowLeft && mx <= x + kRowRight && my >= y + kRowTop &&
                         my < y + kRowTop + kRowHeight * kMaxRows;
  if (over_rows && static_cast<int>(listed) > kMaxRows) {
    // More spells than rows: the wheel over them scrolls instead.
    first_row += wheel > 0 ? -1 : 1;
    // One row per call whatever the size of the turn; the clamp holds it at either end.
    clamp_first_row(listed);
  } else if (view_mode == kClassic) {
    // Going back adds 9 rather than subtracting 1, which keeps the remainder from turning
    // negative: 0 becomes 9, and forward from 9 becomes 0.
    selected_circle = static_cast<std::int16_t>((selected_circle + (wheel > 0 ? kCircles - 1 : 1)) % kCircles);
    first_row = 0;
    ConfigManager::get().set_selected_circle(selected_circle + 1);
  } else {
    return;
  }
  input->reset_wheel();
}

// Draws nothing until renderer, game, player and config table 1 are all there; draw_strip,
// draw_search_box and row_colour count on that and do not check again.
void DialogBox_Magic::on_draw() {
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr || game == nullptr || game->player == nullptr || !game->ensure_config_table(kMagicTable)) {
    return;
  }
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  std::vector<const SpellEntry*> list = build_spell_list();
  handle_wheel(list.size(), mx, my);
  // Built again since the wheel may have picked another circle; the clamp then covers a list that
  // shrank, as when typing narrows a search.
  list = build_spell_list();
  clamp_first_row(list.size());

  const qm::shared::render::IntRect button = window_close_button_rect(static_cast<float>(w), kHeaderHeight);
  const bool close_hovered = is_mouse_in(button.x, button.y, button.width, button.height);
  draw_window_body(renderer, x, y, kWidth, kHeight, false);
  draw_skin_panel(renderer, x + 3, y + 27, 274, 270, kPanelAlpha);
  draw_window_header(renderer, x, y, kWidth, b::kTitle, close_hovered, kHeaderHeight, true, nullptr);

  const std::string count = std::to_string(list.size());
  std::string headline;
  if (view_mode == kClassic) {
    const char* name = selected_circle >= 0 && selected_circle < kCircles ? b::kCircleNames[selected_circle] : "?";
    headline = item_text::fill(b::kCircleHeadline, {name, count});
  } else if (view_mode == kElements) {
    headline = item_text::fill(b::kElementHeadline, {spell_element_name(selected_element), count});
  } else if (search_text.empty()) {
    headline = item_text::fill(b::kAllHeadline, {count});
  } else {
    headline = item_text::fill(b::kSearchHeadline, {search_text, count});
  }
  const auto headline_style = style(b::kHeadlineColour, 11);
  qm::shared::text::draw_text_in_rect(0, x + 4, y + 31, 272, 12, headline.c_str(), &headline_style, kCentred);

  const int rows = shown_count(list.size());
  for (int k = 0; k < rows; ++k) {
    // In range because shown_count stops at the list's end: 13 spells from first_row 2 give 11
    // rows, entries 2..12.
    const SpellEntry& entry = *list[static_cast<std::size_t>(first_row + k)];
    const int row_y = y + kRowTop + kRowHeight * k;
    // The hover reaches over the cost column up to 274, farther than the 260 at which clicks and
    // presses stop.
    const bool hovered = mx >= x + kRowLeft && mx <= x + kRowRight && my >= row_y && my < row_y + kRowHeight;
    const auto row_style = style(row_colour(entry.id, hovered), 10);
    qm::shared::text::draw_text(kRowFont, x + 12, row_y + 2, entry.name.c_str(), &row_style);
    char cost[16];
    // At least three characters wide, so shorter costs are padded on the left; the longest int
    // needs 12 bytes with its end mark.
    std::snprintf(cost, sizeof cost, "%3d", SpellCaster::instance().mana_cost(entry.id));
    qm::shared::text::draw_text(kRowFont, x + 230, row_y + 2, cost, &row_style);
  }
  if (list.empty()) {
    const char* text = view_mode == kSearch && !search_text.empty() ? b::kNoMatch : b::kNothingLearned;
    const auto empty_style = style(b::kGrey, 11);
    qm::shared::text::draw_text_in_rect(0, x + 4, y + 67, 272, 12, text, &empty_style, kCentred);
  }

  draw_strip(mx, my);

  // 0 means there is no circle to speak for, which happens outside the classic view with an empty
  // list.
  const int circle = probability_circle(list);
  if (circle > 0) {
    const std::string line = item_text::fill(b::kProbability, {std::to_string(casting_probability(circle))});
    const auto line_style = style(b::kGrey, 10);
    qm::shared::text::draw_text_in_rect(0, x + 4, y + 285, 272, 14, line.c_str(), &line_style, kCentred);
  }
}

void DialogBox_Magic::draw_strip(int mx, int my) {
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  if (view_mode == kClassic) {
    static constexpr int kTabX[kCircles] = {16, 39, 57, 82, 102, 117, 138, 166, 198, 218};
    static constexpr int kTabW[kCircles] = {23, 18, 25, 20, 15, 21, 28, 32, 20, 22};
    // Only places the pictures; hovering uses kTabX and kTabW, the areas on_click tests.
    static constexpr int kSpriteX[kCircles] = {0, 13, 31, 56, 76, 91, 112, 139, 172, 192};
    qm::shared::sprite::ISprite* tabs = game->sprites.get(kTabSprite);
    for (int i = 0; i < kCircles; ++i) {
      const int tx = x + 12 + kTabX[i];
      const bool hovered = mx >= tx && mx < tx + kTabW[i] && my >= y + kStripTop && my < y + kStripBottom;
      if (tabs != nullptr) {
        qm::shared::sprite::SpriteDrawParams params;
        params.alpha = i == selected_circle ? 1.0f : (hovered ? 0.75f : 0.45f);
        tabs->draw(x + 38 + kSpriteX[i], y + 267, 20 + i, &params);
      } else {
        // Without the sprite the names are written into the same areas, so clicks still land on
        // them.
        draw_text_centered(tx, tx + kTabW[i], y + 266, b::kCircleNames[i],
                           colour(i == selected_circle ? b::kTabSelected : b::kTabIdle));
      }
    }
    return;
  }
  if (view_mode == kElements) {
    // Left edges in the sheet, listed from element 1 on. The pictures do not lie in that order:
    // element 1 is cut at 192 and element 5 at 0.
    static constexpr int kIconU[6] = {192, 48, 144, 96, 0, 240};
    // draw_element_icon would draw nothing without a back buffer, so the test here sends that case
    // to the plain boxes.
    const bool icons = spell_book::element_icons_available() && renderer->get_back_buffer() != nullptr;
    for (int e = 1; e <= 6; ++e) {
      const int bx = x + 9 + 45 * (e - 1);
      const int by = y + 251;
      const bool selected = e == selected_element;
      if (icons) {
        // Selected pictures come from the top row, the others from 56 pixels below. At 0.75 the 48
        // by 56 cut becomes 36 by 42, the size of the plain box, so both forms fill the same
        // space.
        spell_book::draw_element_icon(*renderer, kIconU[e - 1], selected ? 0 : 56, 48, 56, static_cast<float>(bx),
                                      static_cast<float>(by), 0.75f, selected ? 0xFFFFFFFFu : b::kIconTint);
        if (selected) {
          const RgbaColor outline = colour(b::kSelectedOutline);
          renderer->draw_rect(bx - 1, by - 1, 38, 44, &outline, 1);
        }
        continue;
      }
      const RgbaColor fill = colour(b::kElementFill[e - 1]);
      renderer->fill_rect(bx, by, 36, 42, &fill);
      const RgbaColor outline = colour(selected ? b::kSelectedOutline : b::kBoxOutline);
      renderer->draw_rect(bx, by, 36, 42, &outline, selected ? 2 : 1);
      const auto initial = style(selected ? b::kInitialSelected : b::kElementLabel[e - 1], 11);
      // kElementInitials is indexed by the element number itself, while the fill and label tables
      // start at element 1 and take e - 1.
      qm::shared::text::draw_text_in_rect(kRowFont, bx, by, 36, 42, b::kElementInitials[e], &initial, kCentred);
    }
    return;
  }
  draw_search_box();
}

void DialogBox_Magic::draw_search_box() {
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  const RgbaColor fill = colour(b::kSearchFill);
  const RgbaColor outline = colour(b::kSearchOutline);
  renderer->fill_rect(x + 8, y + 260, 264, 24, &fill);
  renderer->draw_rect(x + 8, y + 260, 264, 24, &outline, 1);
  // Typing starts only while the book is on top. The flag alone is not enough: if the input has
  // since been bound to another text, is_bound_to fails and the input is started again for this
  // one. While bound, the position is set on each draw so that it follows a moved window.
  if (manager != nullptr && manager->get_top_dialog_id() == kId) {
    text_input_manager& box = text_input_manager::instance();
    if (search_input_active != 0 && box.is_bound_to(search_text)) {
      box.set_position(x + 12, y + 262);
    } else {
      box.start_input(x + 12, y + 262, kSearchChars, search_text);
      search_input_active = 1;
    }
  }
  if (search_text.empty()) {
    const auto hint = style(b::kGrey, 10);
    qm::shared::text::draw_text(0, x + 14, y + 264, b::kSearchHint, &hint);
  }
}
