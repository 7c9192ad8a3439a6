// The small popup beside a clicked item of the selected player's grids, from
// which the game master shields the item or removes its shield; the server's
// answer closes it.
#include <algorithm>
#include <string>
#include <vector>

#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/gm/tester_menu/tester_texts.h"
#include "client/render/backend.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/options/ellipsize_text.h"

using namespace tester_menu;

namespace {

// Places a popup near the chosen cell, explains the shield in wrapped text and offers the one
// action that fits the item's present state. It looks the item up again from players.shield_target
// at each drawing, so changed lists or flags show at once. The button sends a packed reference to
// grid, cell and item through send_player_action, while the close box merely clears the target.
// drawing_popup is set for the time the popup's parts are drawn.
constexpr int kPopupWidth = 190;
constexpr int kPopupHeight = 104;
constexpr int kCellOffset = 40;
constexpr int kWrapWidth = 174;
constexpr int kNameWidth = 130;
constexpr std::uint8_t kShieldAction = 13;
constexpr std::uint8_t kUnshieldAction = 14;
constexpr std::uint32_t kNameColour = rgba(239, 230, 210, 255);
constexpr std::uint32_t kCloseHover = rgba(240, 232, 216, 255);
constexpr std::uint32_t kCloseIdle = rgba(143, 136, 124, 255);
constexpr std::uint32_t kExplanationColour = rgba(125, 119, 108, 255);

}  // namespace

// Breaks at spaces only, so a word wider than max_width gets a line of its own, uncut. An empty
// text gives no lines. For "a b" the search starts at 0, then 2, then 4, which is past the length
// 3 and ends the loop. Widths are measured at size 8, font 0, and callers must draw with the same.
std::vector<std::string> DialogBox_TesterMenu::wrap_text_by_width(const std::string& text,
                                                                  int max_width) const {
  std::vector<std::string> lines;
  std::string line;
  std::size_t from = 0;
  while (from <= text.size() && !text.empty()) {
    std::size_t end = text.find(' ', from);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(from, end - from);
    if (line.empty()) {
      line = word;
    } else if (text_width(line + " " + word, 8, 0) <= max_width) {
      line += " " + word;
    } else {
      lines.push_back(line);
      line = word;
    }
    from = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void DialogBox_TesterMenu::draw_shield_popup(const rect& grid_area) {
  const shield_target_state target = players.shield_target;
  if (!target.open()) return;
  const bool warehouse = target.grid == kGridWarehouse;
  const auto& items = warehouse ? players.warehouse_items : players.inventory_items;
  const auto& flags = warehouse ? players.warehouse_flags : players.inventory_flags;
  const auto index = static_cast<std::size_t>(target.index);
  // A negative index has become a huge one in the cast and is refused here too. The target stays
  // open; the popup is just not drawn.
  if (index >= items.size() || items[index] == nullptr) return;
  const CItem& item = *items[index];
  // The flag list may be shorter than the item list; an item without an entry counts as
  // unshielded.
  const bool shielded = index < flags.size() && (flags[index] & kItemShielded) != 0;

  const rect& g = grid_area;
  const int columns = grid_columns(g.w);
  const int px = std::min(g.x + (target.index % columns) * kGridCellPitch + kCellOffset,
                          g.x + g.w - kPopupWidth);
  const int cell_top = g.y + (target.index / columns) * kGridCellPitch - players.grid_scroll;
  const int bottom_most = g.y + g.h - kPopupHeight;
  // Level with the cell where possible. A cell scrolled above the grid puts the popup at the top
  // edge; one too low puts it 104 pixels above the bottom edge.
  const int py = cell_top > bottom_most ? bottom_most : std::max(cell_top, g.y);
  const rect popup{px, py, kPopupWidth, kPopupHeight};

  // Set after the early returns, so none of them can leave it on.
  drawing_popup = true;
  if (auto* r = qm::shared::render::get_renderer()) draw_window_body(r, px, py, kPopupWidth, kPopupHeight, true);
  // Swallows clicks so the grid below keeps its selection.
  add_hit(popup, [] {});

  draw_item_icon(item.id, px + 8, py + 7, 20, &item, 0, 0);
  const std::string name =
      ellipsize_text(ItemTextBuilder::instance().item_display_name(item).text, 0, 9, kNameWidth);
  draw_label_in_rect({px + 34, py + 6, 132, 22}, name, kNameColour, 9, 0, 4);

  const rect close_box{px + 170, py + 8, 14, 14};
  draw_label_in_rect(close_box, "x", is_hovered(close_box) ? kCloseHover : kCloseIdle, 9, 0, 5);
  add_hit(close_box, [this] { players.shield_target.clear(); });

  const std::string explanation =
      ui_text(shielded ? texts::kItemIsShielded : texts::kShieldExplained);
  const std::vector<std::string> lines = wrap_text_by_width(explanation, kWrapWidth);
  // Lines are 11 pixels apart from 32 down, so four fit above the button at 77; a longer text
  // would run into it.
  for (std::size_t k = 0; k < lines.size(); ++k) {
    draw_label(px + 8, py + 32 + 11 * static_cast<int>(k), lines[k], kExplanationColour, 8, 0);
  }

  // Bits 0 to 15 hold the item id, 16 to 29 the cell and 30 the low bit of the grid. Grid bit 1,
  // cell 5 and id 300 give (16384 + 5) * 65536 + 300 = 1074069804. The masks keep a negative id
  // out of the upper half, and bit 31 stays clear, so the result is not negative.
  const std::int32_t reference =
      static_cast<std::int32_t>(((static_cast<std::uint32_t>(target.grid & 1) << 14) |
                                 (static_cast<std::uint32_t>(target.index) & 0x3FFF))
                                    << 16 |
                                (static_cast<std::uint32_t>(item.id) & 0xFFFF));
  const std::uint8_t action = shielded ? kUnshieldAction : kShieldAction;
  button({px + 8, py + 77, 174, 20}, shielded ? texts::kRemoveShield : texts::kShieldItem,
         [this, action, reference] { send_player_action(action, reference, {}, {}, {}); },
         true, shielded ? 0 : 1);
  drawing_popup = false;
}
