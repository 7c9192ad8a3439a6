// The item creator's second page: the chosen item's stat boxes with their
// drop-down lists, the preview of the resulting name, and the one creation
// message that Create sends.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "client/gm/admin/admin_frame.h"
#include "client/gm/item_creator/dialog_box_item_creator.h"
#include "client/gm/tester_menu/item_stats.h"
#include "client/render/backend.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/world/player/player_record.h"

namespace {

using qm::shared::render::RgbaColor;

// Draws the configure page, takes its clicks and turns the choices into a preview name and a
// creation message. The window's own fields carry the state: a click sets open_list,
// open_list_view builds that list's place and entries anew for both drawing and clicking, and a
// click on a row writes an index or level back. Names, values and the message are then read from
// those fields through chosen, which treats index 0 as no choice. Drawing and clicking must keep
// the same offsets and the same conditions for showing a box, or clicks would land on boxes that
// are not drawn.
constexpr RgbaColor kWhite{255, 255, 255, 255};
constexpr RgbaColor kValueColour{200, 200, 120, 255};
constexpr RgbaColor kRowText{232, 232, 232, 255};
constexpr RgbaColor kBoxFill{40, 35, 28, 190};
constexpr RgbaColor kBoxOpenEdge{180, 160, 100, 255};
constexpr RgbaColor kBoxHoverEdge{140, 125, 90, 255};
constexpr RgbaColor kBoxEdge{80, 70, 50, 255};
constexpr RgbaColor kListFill{30, 25, 18, 235};
constexpr RgbaColor kListEdge{100, 90, 60, 255};
constexpr RgbaColor kRowHover{90, 75, 45, 180};
constexpr RgbaColor kThumb{130, 115, 75, 160};

constexpr int kBoxWidth = 100;
constexpr int kBoxHeight = 14;
constexpr int kRowHeight = 14;
constexpr int kShownListRows = 8;
constexpr int kWheelNotchPart = 60;
constexpr int kUpgradeEntries = 16;
constexpr int kCountEntries = 10;
// Entries a level list is taken to have when its kind is no longer valid.
constexpr int kLevelsWithoutKind = 13;

constexpr int kLeftColumn = 22;
constexpr int kRightColumn = 136;
constexpr int kKindRow = 78;
constexpr int kLevelRow = 116;
constexpr int kSlayingRow = 154;
constexpr int kLastRow = 192;
constexpr int kButtonRow = 272;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 18;
constexpr int kOkX = 154;
constexpr int kOkY = 292;
constexpr int kOkWidth = 74;
constexpr int kOkHeight = 20;

// Indexed by a slaying option's kind, so the order matters; entry 0 is empty because kind 0 is no
// slaying.
constexpr const char* kSlayingWords[] = {"", "Slime", "Demon", "Dragon", "Orc", "Golem",
                                         "Plant", "Giant", "Undead", "Mystic"};

// Both ends included, as the page's boxes and buttons count them.
constexpr bool within(int px, int py, int x, int y, int w, int h) {
  return px >= x && px <= x + w && py >= y && py <= y + h;
}

// Null for index 0, the None entry, and for an index outside the list, such as one left over from
// a longer list. The pointer refers into the vector and lasts only until that vector changes.
const creator_stat_option* chosen(const std::vector<creator_stat_option>& options, std::int32_t index) {
  if (index < 1 || index >= static_cast<std::int32_t>(options.size())) return nullptr;
  return &options[static_cast<std::size_t>(index)];
}

std::int32_t lowest_level(const creator_stat_option& option) { return std::max(option.min_level, 1); }

// The product is taken in 64 bits so that it cannot overflow: step 7 at level 3 shows as 21.
std::string shown_value(std::int32_t step, std::int32_t level) {
  return std::to_string(static_cast<std::int64_t>(step) * level);
}

struct list_view {
  int x = 0;
  int y = 0;
  std::vector<std::string> entries;
  std::int32_t marked = -1;
};

std::vector<std::string> option_names(const std::vector<creator_stat_option>& options) {
  std::vector<std::string> out;
  out.reserve(options.size());
  for (const creator_stat_option& option : options) out.emplace_back(option.name);
  return out;
}

// Entry 0 stands for the level given as from, so a row number turns back into a level by adding
// it: from 3 to a maximum of 13 there are 11 entries, and entry 2 is level 5. No option, or a
// maximum below the start, gives an empty list.
std::vector<std::string> level_values(const creator_stat_option* option, std::int32_t from) {
  std::vector<std::string> out;
  if (option == nullptr) return out;
  for (std::int32_t level = from; level <= option->max_level; ++level) {
    out.push_back(shown_value(option->step, level));
  }
  return out;
}

int rows_of(int entries) { return std::min(entries, kShownListRows); }

// With 16 entries and 8 shown, the scroll stays within 0 to 8; with 8 entries or fewer the upper
// end is 0 and the list cannot move.
std::int32_t limited_scroll(std::int32_t scroll, int entries) {
  return std::clamp(scroll, 0, std::max(entries - kShownListRows, 0));
}

// The open list's anchor box, its entries and the marked one.
list_view open_list_view(const DialogBox_ItemCreator& w) {
  list_view view;
  const int x = w.x;
  const int y = w.y;
  switch (w.open_list) {
    case 0:
      view = {x + kLeftColumn, y + kKindRow, option_names(w.primary_options), w.primary_index};
      break;
    case 1: {
      const creator_stat_option* option = chosen(w.primary_options, w.primary_index);
      const std::int32_t lo = option != nullptr ? lowest_level(*option) : 1;
      view = {x + kLeftColumn, y + kLevelRow, level_values(option, lo), w.primary_level - lo};
      break;
    }
    case 2:
      view = {x + kRightColumn, y + kKindRow, option_names(w.secondary_options), w.secondary_index};
      break;
    case 3: {
      const creator_stat_option* option = chosen(w.secondary_options, w.secondary_index);
      const std::int32_t lo = option != nullptr ? lowest_level(*option) : 1;
      view = {x + kRightColumn, y + kLevelRow, level_values(option, lo), w.secondary_level - lo};
      break;
    }
    case 4:
      view = {x + kLeftColumn, y + kSlayingRow, option_names(w.slaying_options), w.slaying_index};
      break;
    // This list starts at level 1 for each kind, so row i is level i + 1, and the click on list 5
    // adds the same 1.
    case 5:
      view = {x + kRightColumn, y + kSlayingRow, level_values(chosen(w.slaying_options, w.slaying_index), 1),
              w.slaying_level - 1};
      break;
    case 6:
      view = {x + kLeftColumn, y + kLastRow, {}, w.upgrade};
      for (int i = 0; i < kUpgradeEntries; ++i) view.entries.push_back("+" + std::to_string(i));
      break;
    case 7:
      view = {x + kRightColumn, y + kLastRow, {}, w.create_count - 1};
      for (int i = 1; i <= kCountEntries; ++i) view.entries.push_back(std::to_string(i));
      break;
    default: break;
  }
  return view;
}

}  // namespace

void DialogBox_ItemCreator::draw_option_box(int bx, int by, int width, const std::string& text, bool open,
                                            bool hovered) {
  gm_admin::fill_rect(bx, by, width, kBoxHeight, kBoxFill);
  gm_admin::outline_rect(bx, by, width, kBoxHeight, open ? kBoxOpenEdge : hovered ? kBoxHoverEdge : kBoxEdge);
  draw_text_at(bx + 4, by + 2, text.c_str(), kValueColour);
}

// Paints in layers: title, boxes and preview, then the buttons, then the open list, which has to
// come last because it hangs over whatever lies below its box. The wheel is handled here too, so
// drawing can change list_scroll.
void DialogBox_ItemCreator::draw_configure_page(int px, int py, int width, int mouse_x, int mouse_y,
                                                int wheel_delta) {
  const auto box = [&](int list, int bx, int by, const std::string& text) {
    // The helper counts both ends, so the height less one makes a box of 14 cover the pixel rows
    // by to by + 13 and no more.
    const bool hovered = open_list != list && within(mouse_x, mouse_y, bx, by, kBoxWidth, kBoxHeight - 1);
    draw_option_box(bx, by, kBoxWidth, text, open_list == list, hovered);
  };
  const auto name_of = [](const std::vector<creator_stat_option>& options, std::int32_t index) {
    const creator_stat_option* option = chosen(options, index);
    return std::string(option != nullptr ? option->name : "None");
  };

  if (has_selection()) {
    static const char* const kCategoryWords[] = {"Other", "Weapon", "Armor", "Magic Weapon"};
    const char* word = item_category >= 1 && item_category <= 3 ? kCategoryWords[item_category] : kCategoryWords[0];
    const std::string title = results[static_cast<std::size_t>(selected_result)].name + " (" + word + ")";
    qm::shared::text::TextStyle style;
    style.color = kValueColour;
    qm::shared::text::draw_text_in_rect(0, px, py + 38, width, 15, title.c_str(), &style, 5);
  }

  // Without a category the Count box is the only one drawn, and click_configure_page opens no
  // other list in that case.
  if (item_category == 0) {
    draw_text_centered(px + 22, px + 236, py + 72, "No attributes for this type.", kWhite);
    draw_text_centered(px + 22, px + 236, py + 92, "Item will be created plain.", kWhite);
    draw_text_at(px + 140, py + 176, "Count:", kWhite);
    box(7, px + kRightColumn, py + kLastRow, std::to_string(create_count));
  } else {
    draw_text_at(px + 26, py + 62, "First Stat", kWhite);
    draw_text_at(px + 140, py + 62, "Second Stat", kWhite);
    box(0, px + kLeftColumn, py + kKindRow, name_of(primary_options, primary_index));
    box(2, px + kRightColumn, py + kKindRow, name_of(secondary_options, secondary_index));
    // A level box appears only once a kind is chosen; the click code tests the same thing before
    // it opens the level list.
    if (const creator_stat_option* option = chosen(primary_options, primary_index)) {
      draw_text_at(px + 26, py + 100, "Value:", kWhite);
      box(1, px + kLeftColumn, py + kLevelRow, shown_value(option->step, primary_level));
    }
    if (const creator_stat_option* option = chosen(secondary_options, secondary_index)) {
      draw_text_at(px + 140, py + 100, "Value:", kWhite);
      box(3, px + kRightColumn, py + kLevelRow, shown_value(option->step, secondary_level));
    }
    if (!slaying_options.empty()) {
      draw_text_at(px + 26, py + 138, "Slaying", kWhite);
      box(4, px + kLeftColumn, py + kSlayingRow, name_of(slaying_options, slaying_index));
      if (const creator_stat_option* option = chosen(slaying_options, slaying_index)) {
        draw_text_at(px + 140, py + 138, "Value:", kWhite);
        box(5, px + kRightColumn, py + kSlayingRow, shown_value(option->step, slaying_level));
      }
    }
    draw_text_at(px + 26, py + 176, "Upgrade:", kWhite);
    box(6, px + kLeftColumn, py + kLastRow, "+" + std::to_string(upgrade));
    draw_text_at(px + 140, py + 176, "Count:", kWhite);
    box(7, px + kRightColumn, py + kLastRow, std::to_string(create_count));
    const std::string preview = creator_preview_name();
    if (!preview.empty()) {
      qm::shared::text::TextStyle style;
      style.color = kWhite;
      qm::shared::text::draw_text_in_rect(0, px, py + 218, width, 15, "Preview:", &style, 5);
      style.color = kValueColour;
      qm::shared::text::draw_text_in_rect(0, px, py + 236, width, 15, preview.c_str(), &style, 5);
    }
  }

  auto* renderer = qm::shared::render::get_renderer();
  const auto button = [&](int bx, int by, int bw, int bh, const std::string& label) {
    draw_skin_button(renderer, {bx, by, bw, bh}, label.c_str(), within(mouse_x, mouse_y, bx, by, bw, bh), true,
                     false);
  };
  button(px + kLeftColumn, py + kButtonRow, kButtonWidth, kButtonHeight,
         create_count < 2 ? std::string("Create") : "Create x" + std::to_string(create_count));
  button(px + kRightColumn, py + kButtonRow, kButtonWidth, kButtonHeight, "Back");
  button(px + kOkX, py + kOkY, kOkWidth, kOkHeight, "OK");

  if (open_list == -1) return;
  list_view view = open_list_view(*this);
  const int n = static_cast<int>(view.entries.size());
  // Only a list longer than 8 entries scrolls, and only while this window is on top, so a wheel
  // turn meant for another window leaves it alone. A delta of 120 moves two rows towards the
  // start; one smaller than 60 divides to 0 and moves nothing.
  if (wheel_delta != 0 && n > kShownListRows && manager != nullptr && manager->get_top_dialog_id() == kId) {
    list_scroll = std::clamp(list_scroll - wheel_delta / kWheelNotchPart, 0, n - kShownListRows);
  }
  if (n <= 0) return;
  const int rows = rows_of(n);
  list_scroll = limited_scroll(list_scroll, n);
  const int top = view.y + kBoxHeight;
  gm_admin::fill_rect(view.x, top, kBoxWidth, rows * kRowHeight, kListFill);
  gm_admin::outline_rect(view.x, top, kBoxWidth, rows * kRowHeight, kListEdge);
  for (int j = 0; j < rows && list_scroll + j < n; ++j) {
    const int entry = list_scroll + j;
    const int row_y = top + kRowHeight * j;
    const bool hovered = within(mouse_x, mouse_y, view.x, row_y, kBoxWidth, kRowHeight - 1);
    if (hovered) gm_admin::fill_rect(view.x + 1, row_y, kBoxWidth - 2, kRowHeight, kRowHover);
    const RgbaColor colour = entry == view.marked ? kValueColour : hovered ? kWhite : kRowText;
    draw_text_at(view.x + 4, row_y + 1, view.entries[static_cast<std::size_t>(entry)].c_str(), colour);
  }
  if (n > kShownListRows) {
    const int track = rows * kRowHeight;
    // The thumb is to the track as the shown rows are to the entries: 16 entries give a track of
    // 112 and a thumb of 56. At the last scroll, 8, the thumb starts 56 down and ends with the
    // track. The minimum of 8 keeps it visible in a long list.
    const int thumb_h = std::max(8, track * rows / n);
    const int thumb_y = top + (track - thumb_h) * list_scroll / (n - kShownListRows);
    gm_admin::fill_rect(view.x + 96, thumb_y, 3, thumb_h, kThumb);
  }
}

// An open list gets the click first. A hit on its rows or anchor box is used up there; a click
// elsewhere closes the list and goes on to the boxes and buttons, so one click can close one list
// and open another. A click that merely closes a list returns false.
bool DialogBox_ItemCreator::click_configure_page(int mouse_x, int mouse_y) {
  const int px = x;
  const int py = y;
  if (open_list != -1) {
    const list_view view = open_list_view(*this);
    int n = static_cast<int>(view.entries.size());
    const bool level_list = open_list == 1 || open_list == 3 || open_list == 5;
    if (level_list && n == 0) n = kLevelsWithoutKind;
    const int list = open_list;
    // Closed for any click, whatever it hits. The view and the list number are taken before this,
    // as open_list_view would give an empty view once open_list is -1.
    open_list = -1;
    const int rows = rows_of(n);
    const std::int32_t scroll = limited_scroll(list_scroll, n);
    if (mouse_x >= view.x && mouse_x <= view.x + kBoxWidth) {
      const int top = view.y + kBoxHeight;
      const bool on_anchor = mouse_y >= view.y && mouse_y < top;
      const bool on_rows = mouse_y >= top && mouse_y < top + rows * kRowHeight;
      if (on_rows) {
        // The scroll turns a visible row into an entry: 30 pixels below the top with a scroll of 2
        // gives 30 / 14 = 2, plus 2, entry 4.
        const int i = (mouse_y - top) / kRowHeight + scroll;
        if (i >= 0 && i < n) {
          const auto level_from = [&](const std::vector<creator_stat_option>& options, std::int32_t index) {
            const creator_stat_option* option = chosen(options, index);
            return option != nullptr ? lowest_level(*option) : 1;
          };
          // A chosen kind starts at its lowest level, so a kind whose levels
          // begin above 1 never goes out with a level it cannot have.
          switch (list) {
            case 0:
              primary_index = i;
              primary_level = level_from(primary_options, i);
              break;
            // Reverses the subtraction that open_list_view makes for the marked row: row 0 of a
            // kind whose lowest level is 3 sets level 3.
            case 1: primary_level = i + level_from(primary_options, primary_index); break;
            case 2:
              secondary_index = i;
              secondary_level = level_from(secondary_options, i);
              break;
            case 3: secondary_level = i + level_from(secondary_options, secondary_index); break;
            case 4:
              slaying_index = i;
              slaying_level = level_from(slaying_options, i);
              break;
            case 5: slaying_level = i + 1; break;
            case 6: upgrade = i; break;
            case 7: create_count = i + 1; break;
            default: break;
          }
        }
      }
      // The anchor box is one of the boxes tested below, so without this return the click that
      // closes a list would open it again at once.
      if (on_anchor || on_rows) {
        play_click_sound();
        return true;
      }
    }
  }

  // The lists share one list_scroll, so each opening starts it at 0; otherwise a list would open
  // at the place where the last one was left.
  const auto open = [&](int list) {
    open_list = list;
    list_scroll = 0;
    play_click_sound();
    return true;
  };
  const auto on_box = [&](int bx, int by) { return within(mouse_x, mouse_y, bx, by, kBoxWidth, kBoxHeight - 1); };
  if (item_category == 0) {
    if (on_box(px + kRightColumn, py + kLastRow)) return open(7);
  } else {
    if (on_box(px + kLeftColumn, py + kKindRow)) return open(0);
    if (on_box(px + kRightColumn, py + kKindRow)) return open(2);
    if (on_box(px + kLeftColumn, py + kLevelRow) && chosen(primary_options, primary_index) != nullptr) {
      return open(1);
    }
    if (on_box(px + kRightColumn, py + kLevelRow) && chosen(secondary_options, secondary_index) != nullptr) {
      return open(3);
    }
    if (!slaying_options.empty()) {
      if (on_box(px + kLeftColumn, py + kSlayingRow)) return open(4);
      if (on_box(px + kRightColumn, py + kSlayingRow) && chosen(slaying_options, slaying_index) != nullptr) {
        return open(5);
      }
    }
    if (on_box(px + kLeftColumn, py + kLastRow)) return open(6);
    if (on_box(px + kRightColumn, py + kLastRow)) return open(7);
  }

  // The page stays open after a creation, so the same choices can be sent again. The click counts
  // as handled even when create_item finds no selected result and sends nothing.
  if (within(mouse_x, mouse_y, px + kLeftColumn, py + kButtonRow, kButtonWidth, kButtonHeight)) {
    create_item();
    play_click_sound();
    return true;
  }
  if (within(mouse_x, mouse_y, px + kRightColumn, py + kButtonRow, kButtonWidth, kButtonHeight)) {
    page = 0;
    open_list = -1;
    start_search_input();
    play_click_sound();
    return true;
  }
  if (within(mouse_x, mouse_y, px + kOkX, py + kOkY, kOkWidth, kOkHeight)) {
    play_click_sound();
    close();
    return true;
  }
  return false;
}

// Built in a fixed order: primary name, item, primary value, slaying, secondary, upgrade. With a
// primary A of step 7 at level 2, an item B and upgrade 3, the text is A B 14 +3. Parts without a
// choice are left out, and without a selected result the whole text is empty, which the drawing
// takes as no preview.
std::string DialogBox_ItemCreator::creator_preview_name() const {
  if (!has_selection()) return {};
  const creator_stat_option* primary = chosen(primary_options, primary_index);
  const creator_stat_option* secondary = chosen(secondary_options, secondary_index);
  const creator_stat_option* slaying = chosen(slaying_options, slaying_index);
  std::string out;
  if (primary != nullptr) out += std::string(primary->name) + " ";
  out += results[static_cast<std::size_t>(selected_result)].name;
  if (primary != nullptr) out += " " + shown_value(primary->step, primary_level);
  if (slaying != nullptr) {
    // The kind is unsigned, so one upper test covers the table's ten words; a kind past 9 gives an
    // empty word.
    const char* word = slaying->kind < std::size(kSlayingWords) ? kSlayingWords[slaying->kind] : "";
    out += std::string(" of ") + word + " Slaying +" + shown_value(slaying->step, slaying_level);
  }
  if (secondary != nullptr) out += " " + std::string(secondary->name) + " " + shown_value(secondary->step, secondary_level);
  if (upgrade > 0) out += " +" + std::to_string(upgrade);
  return out;
}

// Sends levels, not the multiplied values the page shows: a primary stat of step 7 at level 3
// reads 21 on the page and goes into the stats as 3. A stat without a choice keeps the default of
// the stats struct.
void DialogBox_ItemCreator::create_item() {
  if (!has_selection()) return;
  const creator_stat_option* primary = chosen(primary_options, primary_index);
  const creator_stat_option* secondary = chosen(secondary_options, secondary_index);
  const creator_stat_option* slaying = chosen(slaying_options, slaying_index);
  tester_menu::stats s;
  // Index 0 is already ruled out by chosen; this also skips an entry elsewhere in the list whose
  // kind is 0.
  if (primary != nullptr && primary->kind != 0) {
    s.primary_kind = static_cast<std::int32_t>(primary->kind);
    s.primary_value = primary_level;
  }
  if (secondary != nullptr && secondary->kind != 0) {
    s.secondary_kind = static_cast<std::int32_t>(secondary->kind);
    s.secondary_value = secondary_level;
  }
  // The encoding multiplies the level by the slaying step and keeps it
  // within the word's 16 bits.
  if (slaying != nullptr && slaying->kind != 0) {
    s.slaying_kind = static_cast<std::int32_t>(slaying->kind);
    s.slaying_value = slaying_level;
  }
  s.upgrade = upgrade;
  const CPlayer* p = player();
  // Without a player the tile is 0, 0 and the message is still sent.
  const std::int16_t tile_x = p != nullptr ? static_cast<std::int16_t>(p->x) : 0;
  const std::int16_t tile_y = p != nullptr ? static_cast<std::int16_t>(p->y) : 0;
  const auto message = tester_menu::item_creation_message(
      tile_x, tile_y, results[static_cast<std::size_t>(selected_result)].item_id, s, create_count);
  send_message(message.data(), message.size(), true);
}
