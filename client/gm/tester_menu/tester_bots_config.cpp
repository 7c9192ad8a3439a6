// The Bots tab's settings page: the global switch, the next group of bots
// (counts, mode, role, map, equipment, items, drops, aggression), the create
// button and the removal of all bots or of those on one map.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/gm/tester_menu/bots_config_texts.h"
#include "client/gm/tester_menu/bots_messages.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/item_category.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_state.h"
#include "client/ui/title_text.h"
#include "client/windows/bounties/lower_copy.h"

using namespace tester_menu;
namespace texts = tester_menu::bots_config_texts;

namespace {

constexpr int kTitleFont = -3;
constexpr int kBodyFont = -4;
constexpr std::uint8_t kLeft = 4;
constexpr std::uint8_t kRight = 6;
constexpr int kChipGap = 3;
constexpr int kChipHeight = 15;
// Where the left column's labels end and the controls begin.
constexpr int kControlsLeft = 86;

constexpr int kCountMaxLength = 3;
constexpr char kDigits[] = "0123456789";
constexpr int kItemSearchMaxLength = 30;
constexpr int kMostPlus = 15;
constexpr int kMostItemResults = 8;
constexpr int kItemChipHeight = 18;
// Chips that do not fit on the items row wrap onto rows this far apart;
// everything under the items moves down by the rows added.
constexpr int kItemRowStep = 20;

// These 150 pixels stand for 0 to 100, so one pixel is two thirds of a point and some neighbouring
// pixels give the same value.
constexpr int kTrackWidth = 150;
// 30 is still calm and 70 is already aggressive; 31 to 69 read as normal.
constexpr int kCalmUpTo = 30;
constexpr int kAggressiveFrom = 70;

// Names the button in the two-click check only; what goes to the server is kRemoveAllTarget.
constexpr char kRemoveAllKey[] = "brall";
constexpr char kRemoveAllTarget[] = "all";
// Put before a map key to make the target for one map, which sets it apart from the plain "all".
constexpr char kRemoveMapPrefix[] = "map:";

constexpr std::uint32_t kPopupFill = rgba(16, 18, 22, 245);
constexpr std::uint32_t kChipFill = rgba(0, 0, 0, 82);
constexpr std::uint32_t kChipOutline = rgba(44, 46, 49, 255);
constexpr std::uint32_t kRemoveRed = rgba(255, 138, 120, 255);
constexpr std::uint32_t kTrackFill = rgba(30, 30, 34, 255);
constexpr std::uint32_t kKnobFill = rgba(230, 220, 203, 255);
constexpr std::uint32_t kCalmColour = rgba(159, 232, 154, 255);
constexpr std::uint32_t kNormalColour = rgba(241, 217, 142, 255);
constexpr std::uint32_t kAggressiveColour = rgba(255, 138, 106, 255);

// Multiplies before dividing, as the integer division would otherwise lose nearly everything: 60
// pixels into the track give 60 * 100 / 150 = 40. A pointer left of the track gives 0, one past
// its end 100.
int aggression_at(int pointer_x, int track_x) {
  return std::clamp((pointer_x - track_x) * 100 / kTrackWidth, 0, 100);
}

}  // namespace

// Counts in the client's mirror, so the result is as old as the last reply. Both sides are
// lowered, so the case of a map key makes no difference.
std::int32_t DialogBox_TesterMenu::count_bots_on_map(const std::string& key) const {
  const std::string wanted = to_lower_copy(key);
  return static_cast<std::int32_t>(std::count_if(
      bots.bots.begin(), bots.bots.end(),
      [&wanted](const BotEntry& b) { return to_lower_copy(b.map) == wanted; }));
}

void DialogBox_TesterMenu::draw_row_label(int lx, int ly, const char* text) {
  draw_label(lx, ly + 4, to_upper_title(text), kDimLabel, 8, kTitleFont);
}

// Draws the page from top to bottom and registers each control's click handler on the way.
// Handlers reach the state through this and copy the loop values they need, since the locals are
// gone once this returns. Offsets from y are fixed down to the items row; everything below also
// adds dy.
void DialogBox_TesterMenu::draw_bots_config(const rect& r) {
  const int x = r.x;
  const int y = r.y;
  const int w = r.w;
  auto& b = bots;
  // Runs once, on the first draw. draw_bots comes here only after a reply has filled
  // bot_aggression_default, so the slider starts from the server's value; later replies do not
  // move it.
  if (!b.bot_settings_initialised) {
    b.bot_aggression = b.bot_aggression_default;
    b.bot_map_key = game != nullptr ? game->map_key : std::string();
    b.bot_map_text.clear();
    b.bot_settings_initialised = true;
  }

  // The switch, the count and, on the right, the way to the list.
  button({x, y, 104, 22}, b.bots_enabled ? texts::kBotsOn : texts::kBotsOff,
         [this] { send_bots_switch(); }, true, b.bots_enabled ? 1 : 2);
  const std::string in_game = std::to_string(b.bots_in_game);
  draw_label(x + 116, y, in_game, kBrightText, 16, kTitleFont);
  draw_label(x + 116 + text_width(in_game, 16, kTitleFont) + 6, y + 6,
             to_upper_title(texts::kBotsInGame), kSectionGold, 9, kTitleFont);
  const std::string list_label =
      format_text(texts::kBotList, {std::to_string(b.bots.size())});
  // Measured on the upper-case title with 18 pixels of room, so the button grows to the left with
  // the count and its right edge stays at x + w.
  const int list_width = text_width(to_upper_title(list_label.c_str()), 9, kTitleFont) + 18;
  button({x + w - list_width, y, list_width, 22}, list_label.c_str(),
         [this] {
           end_edit();
           bots.bots_view = 1;
         },
         true, 0);
  draw_label(x, y + 26, ui_text(b.bots_enabled ? texts::kOnHint : texts::kOffHint), kMutedText, 8,
             kBodyFont);

  section_title(x, y + 42, w, texts::kBotSettings);
  draw_row_label(x, y + 60, texts::kHowMany);
  // Summed over both towns before the fields are drawn; the create button further down needs it
  // for its label and to know whether it may be pressed.
  int total = 0;
  for (int t = 0; t < 2; ++t) {
    const int cx = x + kControlsLeft + 92 * t;
    int town_total = 0;
    // The counts lie interleaved, class by class with the two towns side by side: class row 2 of
    // town 1 is at 2 * 2 + 1 = 5.
    for (int row = 0; row < 4; ++row) town_total += bot_count_of(b.bot_counts[2 * row + t]);
    total += town_total;
    draw_label(cx, y + 64, to_upper_title(texts::kTowns[t].name), texts::kTowns[t].colour, 8,
               kTitleFont);
    draw_label(cx + 50, y + 64, std::to_string(town_total), kMutedText, 8, kTitleFont);
  }
  for (int row = 0; row < 4; ++row) {
    const int ry = y + 77 + 20 * row;
    draw_label(x + 8, ry + 2, ui_text(texts::kClasses[row]), kListText, 9, kBodyFont);
    for (int t = 0; t < 2; ++t) {
      // The field id uses the same index as the count, so the eight ids from kBotCountFieldId on
      // must stay free for these inputs.
      field({x + kControlsLeft + 92 * t, ry, 44, 17}, kBotCountFieldId + 2 * row + t,
            b.bot_counts[static_cast<std::size_t>(2 * row + t)], texts::kCountPlaceholder,
            kCountMaxLength, kDigits);
    }
  }

  draw_row_label(x, y + 160, texts::kMode);
  int cx = x + kControlsLeft;
  // chip returns the width it took, which places the next one; a longer label moves its neighbours
  // instead of covering them.
  cx += chip(cx, y + 162, texts::kActive, b.bot_afk_mode == 0, [this] { bots.bot_afk_mode = 0; },
             kChipHeight) + kChipGap;
  chip(cx, y + 162, texts::kAfk, b.bot_afk_mode == 1, [this] { bots.bot_afk_mode = 1; },
       kChipHeight);

  draw_row_label(x, y + 182, texts::kRole);
  cx = x + kControlsLeft;
  for (int i = 0; i < 4; ++i) {
    cx += chip(cx, y + 184, texts::kRoles[i], b.bot_role == i, [this, i] { bots.bot_role = i; },
               kChipHeight) + kChipGap;
  }

  draw_row_label(x, y + 204, texts::kMap);
  const rect map_rect{x + kControlsLeft, y + 205, std::min(w - 110, 220), 17};
  map_combo(map_rect, kBotMapFieldId, b.bot_map_text, b.bot_map_key, nullptr);

  draw_row_label(x, y + 226, texts::kEquipment);
  cx = x + kControlsLeft;
  for (const auto& set : texts::kEquipmentSets) {
    const std::int32_t bit = set.bit;
    // Flips this set's bit alone, so several sets can be chosen together, or none.
    cx += chip(cx, y + 228, set.label, (b.bot_equipment & bit) != 0,
               [this, bit] { bots.bot_equipment ^= bit; }, kChipHeight) + kChipGap;
  }

  // Comes before the chips and the search popup, which both read the catalogue.
  build_item_catalog();
  draw_row_label(x, y + 248, texts::kItems);
  field({x + kControlsLeft, y + 249, 170, 17}, kBotItemSearchFieldId, b.bot_item_search,
        texts::kSearchItem, kItemSearchMaxLength, {});
  // Option p stands at position p, from "+0" to "+15", so the position picked serves directly as
  // the plus value.
  std::vector<std::string> plus_options;
  for (int p = 0; p <= kMostPlus; ++p) plus_options.push_back("+" + std::to_string(p));
  select_box({x + 262, y + 249, 44, 17}, "+" + std::to_string(b.bot_item_plus), plus_options,
             b.bot_item_plus, [this](int p) { bots.bot_item_plus = std::clamp(p, 0, kMostPlus); },
             true);
  if (b.bot_items.empty()) {
    draw_label(x + kControlsLeft, y + 273, ui_text(texts::kItemsHint), kMutedText, 8, kBodyFont);
  }

  cx = x + kControlsLeft;
  int chip_y = y + 271;
  for (std::size_t j = 0; j < b.bot_items.size(); ++j) {
    const BotItemPick& pick = b.bot_items[j];
    const catalog_item* known = find_catalog_item(pick.item_id);
    // An item the catalogue does not know shows its number, so it can still be seen and removed.
    std::string label = known != nullptr ? known->name : std::to_string(pick.item_id);
    if (pick.plus > 0) label += " +" + std::to_string(pick.plus);
    // The 34 pixels beside the text hold the 16-pixel icon on the left and the remove mark on the
    // right.
    const int cw = text_width(label, 9, 0) + 34;
    // A chip alone on its row stays there however wide it is.
    if (cx + cw > x + w && cx > x + kControlsLeft) {
      cx = x + kControlsLeft;
      // Three rows of chips end 2 * 20 = 40 pixels lower than one, and that difference becomes dy
      // for the controls below.
      chip_y += kItemRowStep;
    }
    const rect c{cx, chip_y, cw, kItemChipHeight};
    const bool hovered = is_hovered(c);
    fill(c.x, c.y, c.w, c.h, kChipFill);
    outline(c.x, c.y, c.w, c.h, hovered ? kRemoveRed : kChipOutline);
    draw_item_icon(pick.item_id, cx + 1, chip_y + 1, 16, nullptr, 0, 0);
    draw_label_in_rect({cx + 19, chip_y, cw - 32, kItemChipHeight}, label, kListText, 9, 0, kLeft);
    draw_label_in_rect({cx, chip_y, cw - 5, kItemChipHeight}, texts::kRemoveItem,
                       hovered ? kRemoveRed : kMutedText, 9, 0, kRight);
    // The handler knows its chip by position, so it checks that the position still exists before
    // erasing. The whole chip is the target, not just the mark.
    add_hit(c, [this, j] {
      if (j < bots.bot_items.size()) {
        bots.bot_items.erase(bots.bot_items.begin() + static_cast<std::ptrdiff_t>(j));
      }
    });
    cx += cw + 4;
  }
  // Rows of chips past the first push the rest of the page down.
  const int dy = chip_y - (y + 271);

  draw_label(x, y + dy + 296, to_upper_title(texts::kDrop), kDimLabel, 8, kTitleFont);
  // A negative choice means none was made here: the chips then show the server's flag and follow
  // it from reply to reply. A click stores 0 or 1, which wins from then on.
  const bool drop = b.bot_drop_choice >= 0 ? b.bot_drop_choice == 1
                                           : (b.bot_server_flags & kServerFlagDrop) != 0;
  cx = x + kControlsLeft;
  cx += chip(cx, y + dy + 294, texts::kTheyDrop, drop, [this] { bots.bot_drop_choice = 1; },
             kChipHeight) + kChipGap;
  chip(cx, y + dy + 294, texts::kTheyDontDrop, !drop, [this] { bots.bot_drop_choice = 0; },
       kChipHeight);

  draw_label(x, y + dy + 318, to_upper_title(texts::kAggression), kDimLabel, 8, kTitleFont);
  const int sx = x + kControlsLeft;
  // A drag started by the press handler below follows the pointer on each draw, even off the
  // track, until the button is up. The value of the last draw with the button down stays.
  if (b.bot_aggression_dragging) {
    if (ui_left_mouse_down()) {
      b.bot_aggression = aggression_at(mouse_x, sx);
    } else {
      b.bot_aggression_dragging = false;
    }
  }
  // Clamped for drawing only, so that the bar and the knob stay on the track whatever value is
  // stored; the number beside it shows the stored one.
  const int level = std::clamp(b.bot_aggression, 0, 100);
  // A level of 40 fills 40 * 150 / 100 = 60 pixels, the inverse of aggression_at. The knob, 8
  // pixels wide, is centred on that point.
  const int filled = level * kTrackWidth / 100;
  fill(sx, y + dy + 320, kTrackWidth, 6, kTrackFill);
  fill(sx, y + dy + 320, filled, 6, accent());
  outline(sx, y + dy + 320, kTrackWidth, 6, kFieldOutline);
  fill(sx + filled - 4, y + dy + 316, 8, 14, kKnobFill);
  // Reaches 6 pixels past each end of the track, which makes 0 and 100 easy to hit; aggression_at
  // clamps the overhang.
  add_press_hit({x + 80, y + dy + 314, 162, 20}, [this, sx] {
    bots.bot_aggression = aggression_at(scaled_mouse_x(), sx);
    bots.bot_aggression_dragging = true;
  });
  const std::string value = std::to_string(b.bot_aggression);
  const bool calm = b.bot_aggression <= kCalmUpTo;
  const bool aggressive = b.bot_aggression >= kAggressiveFrom;
  draw_label(x + 244, y + dy + 315, value,
             calm ? kCalmColour : (aggressive ? kAggressiveColour : kNormalColour), 10, kTitleFont);
  draw_label(x + 250 + text_width(value, 10, kTitleFont), y + dy + 317,
             ui_text(calm ? texts::kCalm : (aggressive ? texts::kAggressive : texts::kNormal)),
             kMutedText, 9, kBodyFont);

  // Empty when the text and the key give no map; the label then asks for one and the button is
  // off.
  const std::string m = resolve_map(b.bot_map_text, b.bot_map_key);
  // The number shown is cut to kMostBotsCreated, so typed counts that add up to more do not
  // promise more bots than that.
  const std::string create_label =
      m.empty() ? ui_text(texts::kChooseAMap)
                : format_text(b.bot_afk_mode == 1 ? texts::kCreateAfkBots : texts::kCreateBots,
                              {std::to_string(std::min(total, kMostBotsCreated)),
                               map_display_name(m)});
  // The map is settled again at the click, after the edit has ended, and nothing is sent if that
  // leaves no key. At least one bot must be asked for as well.
  button({x, y + dy + 338, w, 24}, create_label.c_str(),
         [this] {
           end_edit();
           const std::string key = commit_map(bots.bot_map_text, bots.bot_map_key);
           if (!key.empty()) send_bots_create(key);
         },
         !m.empty() && total > 0, 1);

  section_title(x, y + dy + 370, w, texts::kRemoveBots);
  // Only the armed key confirms at the next click; a spent key (the one
  // just confirmed or disarmed) no longer asks for one.
  const bool armed = armed_key == kRemoveAllKey;
  const std::string all_label = armed ? ui_text(texts::kRemoveAllArmed)
                                      : format_text(texts::kRemoveAll,
                                                    {std::to_string(b.bots_in_game)});
  // Taken from the label in use, so arming the button or a change in the count also shifts the map
  // box to its right.
  const int lw = text_width(to_upper_title(all_label.c_str()), 9, kTitleFont);
  button({x, y + dy + 388, lw + 18, 20}, all_label.c_str(),
         [this] {
           // The first click finds another key here and only arms the button; a click that finds
           // this key sends the removal.
           if (previous_key == kRemoveAllKey) {
             send_bots_target(kBotsRemoveOp, kRemoveAllTarget);
           } else {
             armed_key = kRemoveAllKey;
           }
         },
         b.bots_in_game > 0, armed ? 2 : 0);

  const int combo_x = x + lw + 28;
  // Keeps 110 pixels free at the right: 24 of gap and 86 for the button. When the box stops at its
  // 160 pixels, the button takes the rest.
  const rect remove_rect{combo_x, y + dy + 389, std::min(x + w - combo_x - 110, 160), 17};
  map_combo(remove_rect, kRemoveMapFieldId, b.remove_map_text, b.remove_map_key, nullptr);
  const std::string removed = resolve_map(b.remove_map_text, b.remove_map_key);
  // No map counts as 0 bots, which also turns the button off. The count comes from the listed
  // bots, unlike the one for all, which is the server's in-game number.
  const int on_map = removed.empty() ? 0 : count_bots_on_map(removed);
  const int button_x = remove_rect.x + remove_rect.w + 24;
  button({button_x, y + dy + 388, x + w - button_x, 20},
         format_text(texts::kRemoveOnMap, {std::to_string(on_map)}).c_str(),
         [this] {
           end_edit();
           const std::string key = commit_map(bots.remove_map_text, bots.remove_map_key);
           if (!key.empty()) send_bots_target(kBotsRemoveOp, kRemoveMapPrefix + key);
         },
         on_map > 0, 0);

  // The lists go last so that they lie over the controls under them.
  map_combo_suggestions(map_rect, kBotMapFieldId, b.bot_map_text, b.bot_map_key, nullptr);
  // Needs the same rectangle, field id and state as the map_combo call above, so that the list
  // belongs to that box.
  map_combo_suggestions(remove_rect, kRemoveMapFieldId, b.remove_map_text, b.remove_map_key,
                        nullptr);

  // The results show only while the search field is being edited and has text. As this leaves the
  // function, anything drawn on each frame has to come before it.
  if (edit_field_id != kBotItemSearchFieldId || b.bot_item_search.empty()) return;
  const std::string q = to_lower_copy(b.bot_item_search);
  std::vector<const catalog_item*> matches;
  for (const catalog_item& item : catalog.item_catalog) {
    // Compares lower case with lower case and finds the text anywhere in the name. Items in the
    // kOthers category are not offered.
    if (item.category == kOthers || item.lower_name.find(q) == std::string::npos) continue;
    matches.push_back(&item);
    // Ends the scan at eight hits, so these are the first in catalogue order and not the closest
    // matches.
    if (static_cast<int>(matches.size()) == kMostItemResults) break;
  }
  const int n = static_cast<int>(matches.size());
  // Starts one pixel under the search field, which ends at y + 266, and stays one row high without
  // matches to hold the text that says so.
  const rect popup{x + kControlsLeft, y + 267, 220, std::max(n, 1) * 18};
  overflow_rect = popup;
  fill(popup.x, popup.y, popup.w, popup.h, kPopupFill);
  outline(popup.x, popup.y, popup.w, popup.h, accent());
  if (n == 0) {
    draw_label_in_rect({popup.x + 6, popup.y, 212, popup.h}, ui_text(texts::kNoItems), kMutedText,
                       9, kBodyFont, kLeft);
    return;
  }
  for (int k = 0; k < n; ++k) {
    const catalog_item& item = *matches[static_cast<std::size_t>(k)];
    const rect row{popup.x + 1, popup.y + 18 * k, 218, 18};
    const bool hovered = is_hovered(row);
    if (hovered) fill(row.x, row.y, row.w, row.h, with_alpha(accent(), 60));
    draw_item_icon(item.id, row.x + 1, row.y + 1, 16, nullptr, 0, 0);
    draw_label_in_rect({row.x + 20, row.y, 196, 18}, item.name, hovered ? kBrightText : kListText,
                       9, 0, kLeft);
    // Copied so that the handler keeps no pointer into the catalogue.
    const std::int16_t id = item.id;
    add_hit(row, [this, id] {
      // With the list full nothing is added, yet the search is still cleared and the edit ended.
      // The same item may be picked more than once, each time with the plus value set at the
      // click.
      if (static_cast<int>(bots.bot_items.size()) < kMostBotItems) {
        bots.bot_items.push_back(
            {id, static_cast<std::uint8_t>(std::clamp(bots.bot_item_plus, 0, kMostPlus))});
      }
      bots.bot_item_search.clear();
      end_edit();
    });
  }
}
