// The upgrade window's pictures: the item box, the before-and-after table,
// costs and requirements, the buttons with the animation, the four tab views
// and the result and refusal panels. Nothing here changes the window.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/rgba_word.h"
#include "client/render/text/styled_text.h"
#include "client/ui/hud/currency_icon.h"
#include "client/ui/hud/currency_words.h"
#include "client/ui/skin/skin_controls.h"
#include "client/windows/items/custom_dye.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/upgrade/dialog_box_upgrade_menu.h"
#include "client/windows/upgrade/window_drawing.h"
#include "client/world/player/player_record.h"

namespace {

using qm::shared::render::IntRect;
using qm::shared::render::RgbaColor;
using qm::shared::render::rgba;
namespace wd = window_drawing;

// Colours are kept as packed words and turned into an RgbaColor by rgba() at the point of drawing.
// The text helpers below take the word itself and convert it, while the renderer's fill and
// outline calls need the converted value.
constexpr std::uint32_t kBoxFill = 0xEB0A0808u;
constexpr std::uint32_t kBoxHot = 0xFF4AA6D4u;
constexpr std::uint32_t kBoxCold = 0xE62E4654u;
constexpr std::uint32_t kBoxInner = 0x5A4AA6D4u;
constexpr std::uint32_t kGrey = 0xFF78868Cu;
constexpr std::uint32_t kLabel = 0xFFBAB2ACu;
constexpr std::uint32_t kValue = 0xFFE2DEDCu;
constexpr std::uint32_t kName = 0xFFE2ECF0u;
constexpr std::uint32_t kGoldText = 0xFF70CFFFu;
constexpr std::uint32_t kGreenText = 0xFF8EFF7Du;
constexpr std::uint32_t kOk = 0xFF58D53Au;
constexpr std::uint32_t kShort = 0xFF3C50E0u;
constexpr std::uint32_t kMiddle = 0xFF3AA8E8u;
constexpr std::uint32_t kTableFill = 0x06FFFFFFu;
constexpr std::uint32_t kTableLine = 0xD9344654u;
constexpr std::uint32_t kFailTitle = 0xFF5C7AFFu;
constexpr std::uint8_t kCentred = 5;
constexpr std::uint8_t kRight = 2;
// Indexed by upgrade::Tab, as are the hints below, so the order of both lists must follow the
// enum's values. The views pick their hint by enum name, but the tab strip takes the labels by
// position.
constexpr const char* kTabLabels[upgrade::kTabs] = {"ITEM", "HERO", "DK SET", "PENDANT"};
constexpr const char* kHints[upgrade::kTabs] = {"Drop an item to upgrade", "Drop a Hero item", "Drop a DK Set item",
                                                "Drop an Angelic Pendant"};
// Bounds the inventory index in draw_placed_item: slots 0 to 49 are accepted, and anything else,
// such as a negative slot, draws nothing.
constexpr int kCarriedSlots = 50;

void text_at(int x, int y, const std::string& text, std::uint32_t colour, int size = 0) {
  wd::draw_text_colored(x, y, text.c_str(), rgba(colour), size);
}

// Aligns text inside a rectangle. With kRight the text ends at x + w, which is how the tables
// below line up their columns: they keep one left edge and vary the width.
void text_in(int x, int y, int w, int h, const std::string& text, std::uint32_t colour, std::uint8_t flags,
             int size = 0, int font = 0) {
  qm::shared::text::TextStyle style;
  style.color = rgba(colour);
  style.size = size;
  qm::shared::text::draw_text_in_rect(font, x, y, w, h, text.c_str(), &style, flags);
}

// Keeps the low 32 bits of the measurement as the width, so that a caller can place an icon or
// another piece of text right after this one.
int text_width(const std::string& text, int size = 0) {
  return static_cast<int>(qm::shared::text::measure_text(0, text.c_str(), size, false) & 0xFFFFFFFFu);
}

// Negative amounts are raised to 0 first, because the cast to unsigned would otherwise turn -1
// into a huge number.
std::string grouped(std::int64_t v) { return format_number_grouped(static_cast<std::uint64_t>(std::max<std::int64_t>(0, v))); }

int big_size() { return std::clamp(ConfigManager::get().display.uiFontSize - 2, 9, 28) + 9; }

// The order of the tests matters. The pendant tab answers before the position is looked at, and
// wands share positions 8 and 9 with other weapons, so they must be caught before the switch. An
// unlisted position gives an empty string, not null, because the caller builds a std::string from
// the result.
const char* kind_text(const CItem& definition, int tab) {
  if (tab == upgrade::kPendantTab) return "Angelic pendant";
  if (definition.item_kind == 7 && (definition.equip_position == 8 || definition.equip_position == 9)) return "Wand";
  switch (definition.equip_position) {
    case 1: return "Helm";
    case 2: case 13: return "Body armor";
    case 3: return "Hauberk";
    case 4: return "Leggings";
    case 5: return "Boots";
    case 7: return "Shield";
    case 8: return "Weapon";
    case 9: return "Two-hand weapon";
    case 12: return "Cape";
    default: return "";
  }
}

}  // namespace

void DialogBox_UpgradeMenu::draw_item_frame(int fx, int fy, int fw, int fh, bool highlighted) {
  auto* r = qm::shared::render::get_renderer();
  const RgbaColor fill = rgba(kBoxFill);
  const RgbaColor edge = rgba(highlighted ? kBoxHot : kBoxCold);
  r->fill_rect(fx, fy, fw, fh, &fill);
  r->draw_rect(fx, fy, fw, fh, &edge, 1);
  // The highlight adds a second outline one pixel inside the first, hence the size reduced by 2 in
  // both directions.
  if (highlighted) {
    const RgbaColor inner = rgba(kBoxInner);
    r->draw_rect(fx + 1, fy + 1, fw - 2, fh - 2, &inner, 1);
  }
}

// Draws the carried item in an inventory slot, fitted and centred in the given box. A bad slot, an
// empty slot, an unknown item or a missing picture leaves the box as it was, so callers draw the
// frame first and needn't check.
void DialogBox_UpgradeMenu::draw_placed_item(int slot, int bx, int by, int bw, int bh, float glow) {
  if (game == nullptr || game->player == nullptr || slot < 0 || slot >= kCarriedSlots) return;
  const CItem* item = game->player->inventory[static_cast<std::size_t>(slot)].get();
  const CItem* definition = item != nullptr ? game->get_item_config(item->id) : nullptr;
  if (definition == nullptr) return;
  const ItemDraw picture = game->get_item_draw(definition->display_id, 2, definition->gender == 2 ? 1 : 0);
  if (picture.sprite == nullptr) return;
  const auto frame = picture.sprite->frame_rect(picture.frame);
  // An empty frame would make the scale below divide by zero.
  if (frame.width == 0 || frame.height == 0) return;
  // Shrinks to fit but does not enlarge, since the ratio is capped at 1. The box loses 8 pixels in
  // each direction, 4 per side: in the 84-pixel box a frame 152 wide is drawn at 76 / 152 = 0.5,
  // while one 40 wide keeps its size.
  const float scale = std::min({1.0f, static_cast<float>(bw - 8) / frame.width, static_cast<float>(bh - 8) / frame.height});
  qm::shared::sprite::SpriteDrawParams params;
  params.scale = scale;
  params.ignore_pivot = true;
  // Colour 0 means no tint. A custom dye is applied on top of the palette tint and is looked at
  // only when the colour is non-zero, so it must come after the tint fields are filled.
  if (item->colour != 0) {
    const auto& entry = game->palette[item->colour];
    params.tint = true;
    params.tint_r = entry[0];
    params.tint_g = entry[1];
    params.tint_b = entry[2];
    if (item->dye != 0) apply_custom_dye(params, item->dye);
  }
  // Centres by the scaled size, not the frame's own. This works out a top-left corner, which is
  // why ignore_pivot is set above.
  const int ix = bx + (bw - static_cast<int>(frame.width * scale)) / 2;
  const int iy = by + (bh - static_cast<int>(frame.height * scale)) / 2;
  picture.sprite->draw(ix, iy, picture.frame, &params);
  // The glow is the same picture drawn again over itself with the glow as its alpha, reusing the
  // scale, tint and position. It has to follow the solid draw, because it changes params.
  if (glow > 0.0f) {
    params.alpha = glow;
    picture.sprite->draw(ix, iy, picture.frame, &params);
  }
}

// Draws an item by id, for things the player may not be carrying, such as the stone needed or the
// godly result. With no carried item there is no colour or dye to apply, and the picture may fill
// the whole box because no margin is taken off.
void DialogBox_UpgradeMenu::draw_item_icon(int item_id, int ix, int iy, int iw, int ih) {
  const CItem* definition = game->get_item_config(item_id);
  if (definition == nullptr) return;
  const ItemDraw picture = game->get_item_draw(definition->display_id, 2, 0);
  if (picture.sprite == nullptr) return;
  const auto frame = picture.sprite->frame_rect(picture.frame);
  if (frame.width == 0 || frame.height == 0) return;
  const float scale = std::min({1.0f, static_cast<float>(iw) / frame.width, static_cast<float>(ih) / frame.height});
  qm::shared::sprite::SpriteDrawParams params;
  params.scale = scale;
  params.ignore_pivot = true;
  picture.sprite->draw(ix + (iw - static_cast<int>(frame.width * scale)) / 2,
                       iy + (ih - static_cast<int>(frame.height * scale)) / 2, picture.frame, &params);
}

// Draws the item box at the top of a tab view. With an item placed it shows the picture, name,
// level and kind; otherwise it shows the drop prompt with the tab's hint.
void DialogBox_UpgradeMenu::draw_item_slot(const char* hint) {
  const bool upgrading = state == kUpgrading;
  draw_item_frame(x + 10, y + 88, 84, 84, upgrading);
  // A sine wave moved into 0..1, repeating about every 785 ms of game time. It drives both the
  // outline and the glow, so they pulse together.
  const float p = static_cast<float>(std::sin(game->game_time_ms * 0.008) * 0.5 + 0.5);
  if (upgrading) {
    // The alpha runs from 80 to 230, which keeps it inside a byte.
    const RgbaColor pulse{0xFF, 0xC8, 0x5A, static_cast<std::uint8_t>(std::floor(p * 150 + 80))};
    qm::shared::render::get_renderer()->draw_rect(x + 9, y + 87, 86, 86, &pulse, 1);
  }
  const CItem* item = placed_item();
  const CItem* definition = placed_definition();
  if (item != nullptr && definition != nullptr) {
    draw_placed_item(item_slot, x + 10, y + 88, 84, 84, upgrading ? 0.25f + 0.35f * p : 0.0f);
    std::string name = ItemTextBuilder::instance().item_display_name(*item).text;
    std::string level;
    // Splits a trailing level off the name so it can be drawn in gold: "Sword +7" becomes "Sword"
    // and "+7". The split is made at the first plus sign and only if nothing but digits follows.
    // The size test is needed because all_of is true for an empty range, so a name ending in a
    // bare plus would otherwise lose it.
    const std::size_t plus = name.find('+');
    if (plus != std::string::npos && plus + 1 < name.size() &&
        std::all_of(name.begin() + static_cast<std::ptrdiff_t>(plus + 1), name.end(), [](char c) {
          return c >= '0' && c <= '9';
        })) {
      // The level must be copied out before the erase, which removes everything from the plus
      // onwards.
      level = name.substr(plus);
      name.erase(plus);
      while (!name.empty() && name.back() == ' ') name.pop_back();
    }
    text_at(x + 104, y + 90, name, kName);
    if (!level.empty()) text_at(x + 104 + text_width(name) + 5, y + 90, level, kGoldText);
    text_at(x + 104, y + 106, kind_text(*definition, tab), kGrey, wd::small_size());
    return;
  }
  text_in(x + 10, y + 114, 84, 16, "Drop", kGrey, kCentred);
  text_in(x + 10, y + 130, 84, 16, "Item", kGrey, kCentred);
  text_at(x + 104, y + 106, hint, kLabel);
  text_at(x + 104, y + 124, "Drag it from your Inventory.", kGrey, wd::small_size());
}

// Writes a heading whose right edge is at `right`. With a level, "+N" takes the last 40 pixels in
// the given colour and the title sits 4 pixels to its left in grey. A negative level means there
// is none, and the title itself takes the colour; the hero view passes -1 for this.
void DialogBox_UpgradeMenu::draw_column_header(int right, int top, const char* title, int level, std::uint32_t colour) {
  const int small = wd::small_size();
  if (level >= 0) {
    const std::string plus = "+" + std::to_string(level);
    text_in(right - 40, top, 40, 16, plus, colour, kRight, small);
    text_in(right - 40 - 4 - 120, top, 120, 16, title, kGrey, kRight, small);
  } else {
    text_in(right - 120, top, 120, 16, title, colour, kRight, small);
  }
}

// Draws one line per row under a heading, in a box 19 * n + 28 pixels high. Three rows from offset
// 184 end at 269, which clears the section the item and DK set views place at the fixed offset
// 283; a fourth would end at 288 and run into it. The hero and pendant views move what follows by
// the row count instead.
void DialogBox_UpgradeMenu::draw_comparison_table(int y_offset, const char* left_title, int left_level,
                                                  const char* right_title, int right_level,
                                                  const std::vector<upgrade::StatRow>& rows) {
  auto* r = qm::shared::render::get_renderer();
  const int t = y + y_offset;
  const int n = static_cast<int>(rows.size());
  const RgbaColor fill = rgba(kTableFill);
  const RgbaColor line = rgba(kTableLine);
  r->fill_rect(x + 8, t, 344, 19 * n + 28, &fill);
  r->draw_rect(x + 8, t, 344, 19 * n + 28, &line, 1);
  text_at(x + 18, t + 4, "Stat", kGrey, wd::small_size());
  draw_column_header(x + 188, t + 4, left_title, left_level, kGoldText);
  draw_column_header(x + 286, t + 4, right_title, right_level, kGreenText);
  r->fill_rect(x + 14, t + 21, 332, 1, &line);
  for (int i = 0; i < n; ++i) {
    const upgrade::StatRow& row = rows[static_cast<std::size_t>(i)];
    const int ty = t + 26 + 19 * i;
    // A value that the upgrade leaves alone has its arrow and new value in grey, so that the real
    // changes stand out. The comparison is on the formatted text.
    const bool same = row.next == row.current;
    text_at(x + 18, ty, row.label, kLabel);
    text_in(x + 78, ty, 110, 16, row.current, kValue, kRight);
    text_in(x + 192, ty, 20, 16, "->", same ? kGrey : kBoxHot, kCentred);
    text_in(x + 196, ty, 90, 16, row.next, same ? kGrey : kGreenText, kRight);
  }
}

// Shows one price against what the player holds. Having exactly the cost counts as enough.
void DialogBox_UpgradeMenu::draw_cost_row(int y_offset, const char* label, std::int64_t cost, std::int64_t have) {
  auto* r = qm::shared::render::get_renderer();
  wd::draw_section_header(r, x + 8, y + y_offset, 344, "Cost", "You have");
  const int row = y + y_offset + 22;
  // A cost in stones has no currency icon.
  const int type = currency_type_from_label(label, std::strlen(label));
  const int icon = draw_currency_icon(game, type, x + 10, row + 8, 14, 1.0f);
  text_at(x + 10 + icon, row, label, kLabel);
  const std::uint32_t state_colour = have < cost ? kShort : kOk;
  // The three columns share a left edge and differ in width, so their right edges fall at x + 188,
  // x + 326 and x + 350.
  text_in(x + 8, row, 180, 16, grouped(cost), kValue, kRight);
  text_in(x + 8, row, 318, 16, grouped(have), state_colour, kRight);
  text_in(x + 8, row, 342, 16, have < cost ? "!" : "OK", state_colour, kRight);
}

// Draws the buttons and, while an upgrade runs, the progress bar. `upgrade_enabled` has no effect
// in that state, as both buttons are then drawn disabled whatever the caller passes.
void DialogBox_UpgradeMenu::draw_action_buttons(int mx, int my, bool upgrade_enabled) {
  auto* r = qm::shared::render::get_renderer();
  const bool skip = ConfigManager::get().interface.skipUpgradeDelay;
  const IntRect upgrade_box{x + 8, y + 463, 130, 22};
  const IntRect cancel_box{x + 222, y + 463, 130, 22};
  // The right and bottom edges are excluded, so the box covers exactly width by height pixels.
  const auto on = [&](const IntRect& b) {
    return mx >= b.x && mx < b.x + b.width && my >= b.y && my < b.y + b.height;
  };
  if (state == kUpgrading) {
    // With the animation skipped, the caption and bar are left out, but the buttons still show as
    // disabled until the state changes.
    if (!skip) {
      text_in(x + 8, y + 415, 344, 16, "Upgrading...", kGoldText, kCentred);
      // The elapsed share of kAnimationMs, capped at 1 so that the bar stays full if the state
      // outlasts the animation. A start time of 0 means no start was recorded and gives a full
      // bar.
      const float f = started_at == 0 ? 1.0f
                                      : std::min(1.0f, static_cast<float>(game->game_time_ms - started_at) / kAnimationMs);
      wd::draw_progress_bar(r, x + 68, y + 433, 224, 6, f, rgba(kGoldText));
    }
    draw_skin_button(r, upgrade_box, "UPGRADE", false, false, false);
    draw_skin_button(r, cancel_box, "CANCEL", false, false, false);
    return;
  }
  const int skip_w = text_width("Skip Animation");
  // The hover area takes in the box and its label as one target, ending 4 pixels past the text,
  // which starts at x + 28.
  const bool skip_hovered = mx >= x + 10 && mx < x + 32 + skip_w && my >= y + 437 && my < y + 453;
  const auto* input = qm::shared::render::get_input();
  const bool down = input != nullptr && input->is_mouse_down(0);
  draw_skin_checkbox(r, x + 10, y + 439, 12, skip, skip_hovered, skip_hovered && down);
  text_at(x + 28, y + 437, "Skip Animation", skip_hovered ? 0xFFD2E4ECu : 0xFFCCC8C8u);
  draw_skin_button(r, upgrade_box, "UPGRADE", on(upgrade_box), upgrade_enabled, upgrade_enabled);
  draw_skin_button(r, cancel_box, "CANCEL", on(cancel_box), true, false);
}

// Builds the rows at `level` and at the level above, then puts the second set's current values
// into the first set's `next`. Rows are paired by index, so build_stat_rows must give the same
// stats in the same order at both levels. Without a placed item the result is empty and the table
// shows just its heading.
std::vector<upgrade::StatRow> DialogBox_UpgradeMenu::compared_rows(int level) const {
  const CItem* item = placed_item();
  const CItem* definition = placed_definition();
  if (item == nullptr || definition == nullptr) return {};
  const auto t = static_cast<upgrade::Tab>(tab);
  std::vector<upgrade::StatRow> rows = upgrade::build_stat_rows(*item, *definition, level, t);
  const std::vector<upgrade::StatRow> after = upgrade::build_stat_rows(*item, *definition, level + 1, t);
  for (std::size_t i = 0; i < rows.size() && i < after.size(); ++i) rows[i].next = after[i].current;
  return rows;
}

// Replaces the lower part of a view once an upgrade has ended. The stats are those of the item as
// it now stands, so only the `current` column is used. If the item can't be found, the title and
// the OK button are still drawn.
void DialogBox_UpgradeMenu::draw_result_panel(int mx, int my) {
  auto* r = qm::shared::render::get_renderer();
  const bool ok = state == kSucceeded;
  const RgbaColor fill = rgba(ok ? 0x105AC83Cu : 0x103C50E0u);
  const RgbaColor edge = rgba(ok ? 0xB45AC83Cu : 0xB43C50E0u);
  r->fill_rect(x + 8, y + 184, 344, 150, &fill);
  r->draw_rect(x + 8, y + 184, 344, 150, &edge, 1);
  const std::uint32_t title = ok ? kGreenText : kFailTitle;
  text_in(x + 8, y + 196, 344, 28, ok ? "SUCCESS!" : "FAILED", title, kCentred, big_size(), -3);
  const CItem* item = placed_item();
  const CItem* definition = placed_definition();
  if (item != nullptr && definition != nullptr) {
    const int level = item_level();
    // The hero tab shows the item's name, because there the outcome is a different item and not a
    // step in level.
    if (tab == upgrade::kHeroTab) {
      text_in(x + 8, y + 236, 344, 16, ItemTextBuilder::instance().item_display_name(*item).text, kGoldText, kCentred);
    } else {
      // level_before holds the level from before the attempt, and the other is read from the item
      // now. A failure from +7 reads "+7 -> +6 (Downgraded)"; one at +0 reads "+0 -> +0" without
      // the suffix, since nothing was lost.
      std::string change = "+" + std::to_string(level_before) + " -> +" + std::to_string(level);
      if (level < level_before) change += " (Downgraded)";
      text_in(x + 8, y + 236, 344, 16, change, title, kCentred);
    }
    const auto rows = upgrade::build_stat_rows(*item, *definition, level, static_cast<upgrade::Tab>(tab));
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // Rows are 18 pixels apart from offset 262, and the panel ends at 334, so four fit inside
      // it.
      const int ry = y + 262 + 18 * static_cast<int>(i);
      text_at(x + 48, ry, rows[i].label, kLabel);
      text_in(x + 8, ry, 304, 16, rows[i].current, kValue, kRight);
    }
  }
  const IntRect ok_box{x + 120, y + 463, 120, 22};
  const bool hovered = mx >= ok_box.x && mx < ok_box.x + ok_box.width && my >= ok_box.y && my < ok_box.y + ok_box.height;
  draw_skin_button(r, ok_box, "OK", hovered, true, true);
}

// Shows `message` in place of the tab's view. Its OK button has the same rectangle as the result
// panel's.
void DialogBox_UpgradeMenu::draw_refusal_panel(int mx, int my) {
  auto* r = qm::shared::render::get_renderer();
  const RgbaColor fill = rgba(0x103C50E0u);
  const RgbaColor edge = rgba(0xB43C50E0u);
  r->fill_rect(x + 8, y + 184, 344, 80, &fill);
  r->draw_rect(x + 8, y + 184, 344, 80, &edge, 1);
  text_in(x + 8, y + 216, 344, 16, message, kFailTitle, kCentred);
  const IntRect ok_box{x + 120, y + 463, 120, 22};
  const bool hovered = mx >= ok_box.x && mx < ok_box.x + ok_box.width && my >= ok_box.y && my < ok_box.y + ok_box.height;
  draw_skin_button(r, ok_box, "OK", hovered, true, true);
}

void DialogBox_UpgradeMenu::draw_item_view(int mx, int my) {
  auto* r = qm::shared::render::get_renderer();
  draw_item_slot(kHints[upgrade::kItemTab]);
  const CItem* definition = placed_definition();
  // required_stone takes a reference to the definition, so the empty view has to be dealt with
  // before the stone is looked up.
  if (definition == nullptr) {
    text_in(x + 8, y + 294, 344, 16, "Stone of Ziruzi: weapons and wands", kGrey, kCentred, wd::small_size());
    text_in(x + 8, y + 310, 344, 16, "Stone of Vizori: armor and shields", kGrey, kCentred, wd::small_size());
    draw_action_buttons(mx, my, false);
    return;
  }
  const std::int16_t stone = upgrade::required_stone(*definition);
  draw_item_icon(stone, x + 104, y + 128, 18, 18);
  const CItem* stone_definition = game->get_item_config(stone);
  const std::string stone_name = stone_definition != nullptr ? stone_definition->name : "Stone";
  text_at(x + 126, y + 129, stone_name, kLabel);
  text_at(x + 126 + text_width(stone_name) + 4, y + 129, "x1", kLabel);
  const int have = count_carried(stone);
  text_in(x + 104, y + 129, 246, 16, "You have: " + std::to_string(have), have > 0 ? kOk : kShort, kRight);
  // Tested before the maximum level, so that an item which has just reached +15 shows its success
  // and not the notice that it can go no further.
  if (state == kSucceeded || state == kFailed) {
    draw_result_panel(mx, my);
    return;
  }
  const int level = item_level();
  if (level >= upgrade::kMaxItemLevel) {
    text_at(x + 104, y + 152, "Already at the maximum (+15).", kMiddle);
    draw_action_buttons(mx, my, false);
    return;
  }
  draw_comparison_table(184, "CURRENT", level, "NEW", level + 1, compared_rows(level));
  wd::draw_section_header(r, x + 8, y + 283, 344, "Extra stones", "+5% each - up to 3");
  // Three boxes, 36 wide and 42 apart. The first stone_count of them are filled, so stone_slots is
  // read only below that count, and an empty box doesn't light up under the mouse.
  for (int k = 0; k < 3; ++k) {
    const int bx = x + 10 + 42 * k;
    const bool filled = k < stone_count;
    const bool hot = filled && mx >= bx && mx < bx + 36 && my >= y + 305 && my < y + 341;
    const RgbaColor fill = rgba(kBoxFill);
    const RgbaColor edge = rgba(hot ? kBoxHot : kBoxCold);
    r->fill_rect(bx, y + 305, 36, 36, &fill);
    r->draw_rect(bx, y + 305, 36, 36, &edge, 1);
    if (hot) {
      const RgbaColor inner = rgba(kBoxInner);
      r->draw_rect(x + 11 + 42 * k, y + 306, 34, 34, &inner, 1);
    }
    if (filled) {
      draw_placed_item(stone_slots[static_cast<std::size_t>(k)], bx, y + 305, 36, 36, 0.0f);
    } else {
      text_in(bx, y + 315, 36, 16, "+", kGrey, kCentred);
    }
  }
  if (stone_count == 0) {
    text_at(x + 144, y + 307, "Drop extra stones here", kGrey, wd::small_size());
  } else {
    text_at(x + 144, y + 307, "+" + std::to_string(5 * stone_count) + "% from extra stones", kOk, wd::small_size());
  }
  text_at(x + 144, y + 323, "Click a stone to remove it", kGrey, wd::small_size());
  const int rate = success_rate();
  // Green from 50 percent, the middle colour from 20 to 49, and the shortage colour below 20. The
  // figure and its bar use the same colour.
  const std::uint32_t colour = rate >= 50 ? kOk : rate >= 20 ? kMiddle : kShort;
  text_at(x + 10, y + 353, "Success Rate", kLabel);
  text_in(x + 8, y + 349, 342, 20, std::to_string(rate) + "%", colour, kRight, big_size());
  wd::draw_progress_bar(r, x + 10, y + 373, 340, 7, rate / 100.0f, rgba(colour));
  if (rate >= 100) {
    text_at(x + 10, y + 385, "It cannot fail at this level.", kOk, wd::small_size());
  } else {
    // A failure costs one level, but +0 has none below it, so the text there reads "drops to +0".
    text_at(x + 10, y + 385, "If it fails: drops to +" + std::to_string(std::max(level - 1, 0)), kLabel,
            wd::small_size());
  }
  draw_action_buttons(mx, my, can_upgrade());
}

// Compares a hero item with its godly form and lists what the change needs.
void DialogBox_UpgradeMenu::draw_hero_view(int mx, int my) {
  auto* r = qm::shared::render::get_renderer();
  draw_item_slot(kHints[upgrade::kHeroTab]);
  const CItem* item = placed_item();
  const CItem* definition = placed_definition();
  // Tested before the requirements are looked up, so the result is shown whether or not the item's
  // present id still has a hero entry.
  if (item != nullptr && (state == kSucceeded || state == kFailed)) {
    draw_result_panel(mx, my);
    return;
  }
  // Empty both when no item is placed and when the item has no godly form, so the two cases share
  // the same hint and a disabled button.
  const auto needs = item != nullptr ? upgrade::hero_to_godly(item->id) : std::nullopt;
  if (!needs) {
    text_in(x + 8, y + 294, 344, 16, "Hero -> Godly: it always succeeds; the +N goes back to +0.", kGrey, kCentred,
            wd::small_size());
    draw_action_buttons(mx, my, false);
    return;
  }
  const CItem* godly = game->get_item_config(needs->godly_id);
  // Without a definition for the godly item, its name, picture and comparison rows are left out,
  // but the requirements are still listed.
  if (godly != nullptr) {
    text_at(x + 104, y + 128, "->", kGoldText);
    text_at(x + 104 + text_width("->") + 4, y + 128, godly->name, kGoldText);
    draw_item_frame(x + 312, y + 132, 38, 38, false);
    draw_item_icon(needs->godly_id, x + 315, y + 135, 32, 32);
  }
  std::vector<upgrade::StatRow> rows;
  if (godly != nullptr && definition != nullptr) {
    // These rows carry their new values from the start. compared_rows doesn't fit here, because it
    // compares two levels of one item and this compares two items.
    const auto pct = [](int v) { return "+" + std::to_string(v) + "%"; };
    rows.push_back({"Defense Ratio", pct(definition->effect_value[0]), pct(godly->effect_value[0])});
    rows.push_back({"Phys. Absorption", pct(definition->effect_value[1]), pct(godly->effect_value[1])});
    rows.push_back({"Endurance", grouped(definition->max_durability), grouped(godly->max_durability)});
  }
  draw_comparison_table(184, "HERO", -1, "GODLY", -1, rows);
  const int n = static_cast<int>(rows.size());
  wd::draw_section_header(r, x + 8, y + 224 + 19 * n, 344, "Requirements", "You have");
  const CPlayer& player = *game->player;
  // A type of 0 marks a requirement with no currency icon, as for the stone, whose label then
  // starts at the left edge. Amounts are widened to 64 bits so that every line can be compared and
  // formatted the same way.
  struct Need {
    const char* label;
    int type;
    std::int64_t need;
    std::int64_t have;
  } lines[] = {{"Enemy Kills", currency::kEnemyKills, needs->enemy_kills, player.enemy_kills},
               {"Gold", currency::kGold, needs->gold, gold_carried()},
               {"Majestic", currency::kMajestic, needs->majestic, majestic_points()},
               {"Contribution", currency::kContribution, needs->contribution, player.contribution},
               {"Godly Stone", 0, 1, count_carried(upgrade::kGodlyStone)}};
  // Follows the table's height. With three rows the list starts at 246 + 57 = 303 and its fifth
  // line is at 367.
  int row = y + 246 + 19 * n;
  for (const Need& need : lines) {
    const int icon = need.type != 0 ? draw_currency_icon(game, need.type, x + 10, row + 8, 14, 1.0f) : 0;
    text_at(x + 10 + icon, row, need.label, kLabel);
    const std::uint32_t c = need.have < need.need ? kShort : kOk;
    text_in(x + 8, row, 180, 16, grouped(need.need), kValue, kRight);
    text_in(x + 8, row, 318, 16, grouped(need.have), c, kRight);
    text_in(x + 8, row, 342, 16, need.have < need.need ? "!" : "OK", c, kRight);
    row += 16;
  }
  // The loop has already stepped past the last line, so 16 is taken back and the note sits 20
  // pixels below that line's top, at 387 when the table has three rows.
  text_at(x + 10, row - 16 + 20, "It always succeeds. The +N goes back to +0; prefix, suffix and custom stay.", kGrey,
          wd::small_size());
  draw_action_buttons(mx, my, can_upgrade());
}

// Shows the next level and its price for a placed item, or the price of every level when the slot
// is empty.
void DialogBox_UpgradeMenu::draw_dk_set_view(int mx, int my) {
  auto* r = qm::shared::render::get_renderer();
  draw_item_slot(kHints[upgrade::kDkSetTab]);
  if (placed_item() != nullptr && placed_definition() != nullptr) {
    if (state == kSucceeded || state == kFailed) {
      draw_result_panel(mx, my);
      return;
    }
    const int level = item_level();
    // dk_cost is asked for levels 0 to 14 only, here and in the loop below, because each price is
    // for the step up from that level.
    if (level >= upgrade::kMaxItemLevel) {
      text_at(x + 104, y + 128, "Already at the maximum (+15).", kMiddle);
      draw_action_buttons(mx, my, false);
      return;
    }
    draw_comparison_table(184, "CURRENT", level, "NEW", level + 1, compared_rows(level));
    draw_cost_row(283, "Majestic Points", upgrade::dk_cost(level), majestic_points());
    text_at(x + 10, y + 329, "It always succeeds.", kOk, wd::small_size());
    draw_action_buttons(mx, my, can_upgrade());
    return;
  }
  wd::draw_section_header(r, x + 8, y + 184, 344, "Cost per level", "Majestic");
  const int small = wd::small_size();
  const int label_w = text_width("Majestic", small);
  // The header text ends at x + 350, so the icon is placed one icon width to the left of where
  // "Majestic" begins.
  draw_currency_icon(game, currency::kMajestic, x + 350 - label_w - small, y + 185 + small / 2, small, 1.0f);
  // Fifteen steps in three columns of five, filled across and then down. Step 7 falls in column 1
  // of row 2, at x + 122 and y + 240, and reads "+7 -> +8".
  for (int w = 0; w < upgrade::kMaxItemLevel; ++w) {
    const int column = x + 8 + 114 * (w % 3);
    const int row = y + 208 + 16 * (w / 3);
    text_at(column + 4, row, "+" + std::to_string(w) + " -> +" + std::to_string(w + 1), kLabel, small);
    text_in(column, row, 104, 16, std::to_string(upgrade::dk_cost(w)), kValue, kRight, small);
  }
  text_at(x + 10, y + 296, "It always succeeds.", kOk);
  draw_action_buttons(mx, my, false);
}

// Works like the DK set view, but with its own price list and a cap of +10.
void DialogBox_UpgradeMenu::draw_pendant_view(int mx, int my) {
  draw_item_slot(kHints[upgrade::kPendantTab]);
  if (placed_item() != nullptr && placed_definition() != nullptr) {
    if (state == kSucceeded || state == kFailed) {
      draw_result_panel(mx, my);
      return;
    }
    const int level = item_level();
    if (level >= upgrade::kMaxPendantLevel) {
      text_at(x + 104, y + 128, "Already at the maximum (+10).", kMiddle);
      draw_action_buttons(mx, my, false);
      return;
    }
    const auto rows = compared_rows(level);
    draw_comparison_table(184, "CURRENT", level, "NEW", level + 1, rows);
    const int n = static_cast<int>(rows.size());
    // The offset grows with the table and leaves 14 pixels below it. With three rows it comes to
    // 57 + 226 = 283, the same place as in the DK set view.
    draw_cost_row(19 * n + 226, "Majestic Points", upgrade::pendant_cost(level), majestic_points());
    text_at(x + 10, y + 19 * n + 272, "It always succeeds.", kOk, wd::small_size());
    draw_action_buttons(mx, my, can_upgrade());
    return;
  }
  text_in(x + 8, y + 294, 344, 16, "Paid with Majestic Points - it always succeeds - up to +10", kGrey, kCentred,
          wd::small_size());
  draw_action_buttons(mx, my, false);
}

// Entry point for drawing the window's contents. The views fetch the renderer again without
// testing it, so the null check here covers them.
void DialogBox_UpgradeMenu::draw_view(int mx, int my) {
  auto* r = qm::shared::render::get_renderer();
  if (r == nullptr) return;
  wd::draw_tab_strip(r, x, y, kTabLabels, upgrade::kTabs, tab, mx, my, 62, true);
  // A refusal takes the place of whichever view is open, so the views themselves don't handle
  // kRefused. The tab strip is drawn first and stays visible.
  if (state == kRefused) {
    draw_refusal_panel(mx, my);
    return;
  }
  switch (tab) {
    case upgrade::kHeroTab: draw_hero_view(mx, my); break;
    case upgrade::kDkSetTab: draw_dk_set_view(mx, my); break;
    case upgrade::kPendantTab: draw_pendant_view(mx, my); break;
    // Any value other than the three above falls back to the item view.
    default: draw_item_view(mx, my); break;
  }
}
