// The Teleport tab: the server's map list searched, grouped and starred in
// two columns, the recent destinations, and the teleport it sends.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/field_number.h"
#include "client/gm/tester_menu/teleport_texts.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/gm/tester_menu/tester_menu_file.h"
#include "client/ui/title_text.h"
#include "client/windows/bounties/lower_copy.h"

using namespace tester_menu;

namespace {

// Turns the menu's teleport state into a clickable map picker that is rebuilt at each draw. The
// fields, group chips and wheel change that state; the list is then filtered, sorted, scrolled and
// drawn from it in that order. Rows and recent chips both lead to teleport_to_map, which reads the
// coordinate texts, sends one of two commands, updates the recent list and shows a line. Grouping
// rests on the map key's text alone, through map_group_of.
constexpr int kTeleportToMap = 9;
constexpr int kTeleportToTile = 11;
constexpr std::uint8_t kTeleportColour = 5;

constexpr int kFieldHeight = 17;
constexpr int kSearchWidth = 180;
constexpr int kSearchMax = 20;
constexpr int kCoordinateWidth = 40;
constexpr int kCoordinateMax = 4;
constexpr char kDigits[] = "0123456789";
// The tops are offsets from the content's top and leave gaps between rows: search covers 0 to 17,
// groups 23 to 38, recents 43 to 58, and the list starts at 65.
constexpr int kGroupTop = 23;
constexpr int kRecentTop = 43;
constexpr int kChipHeight = 15;
constexpr int kChipGap = 3;
constexpr int kListTop = 65;
constexpr int kRowHeight = 21;
// Three rows a notch.
constexpr int kWheelStep = 3 * kRowHeight;
// The star zone covers 2 to 18 pixels into a row, which ends before the name's start at 20.
constexpr int kStarZoneLeft = 2;
constexpr int kStarZoneWidth = 16;
constexpr std::uint32_t kStarIdle = rgba(92, 86, 75, 255);
constexpr int kNamedTitleFont = -3;
constexpr int kNamedBodyFont = -4;
constexpr std::uint8_t kAlignLeft = 4;
constexpr std::uint8_t kAlignRight = 6;

// A label's position is its group number, since the chip loop stores the index in map_group.
// Reordering the labels means renumbering the group constants below; a missing entry would leave a
// null label.
constexpr const char* kGroupLabels[kMapGroupCount] = {
    teleport_texts::kAll,     teleport_texts::kFavorites, teleport_texts::kCities,
    teleport_texts::kHunting, teleport_texts::kDungeons,  teleport_texts::kArenas,
    teleport_texts::kEvents,  teleport_texts::kBuildings};

constexpr int kCityGroup = 2;
constexpr int kHuntingGroup = 3;
constexpr int kDungeonGroup = 4;
constexpr int kArenaGroup = 5;
constexpr int kEventGroup = 6;
constexpr int kBuildingGroup = 7;

constexpr std::string_view kCities[] = {"vuzariv", "zazuvi", "druncncity", "default"};
constexpr std::string_view kArenaPrefix = "fightzone";
constexpr std::string_view kDungeonMarks[] = {"dglv", "dungeon", "d1",       "toh",    "maze",
                                              "inferni", "zuviruvo", "deathzone", "viderid"};
constexpr std::string_view kEventMarks[] = {"derozuraz", "btfield", "godh",
                                            "hrampart",  "ziraz",   "icebound"};
constexpr std::string_view kBuildingMarks[] = {"brk",    "wrhus",   "shop",    "bsmith",
                                               "cath",   "cityhall", "cmdhall", "gldhall",
                                               "wzdtwr", "resurr",  "jail"};

// The marks match as case-sensitive substrings at any position in the key. N comes from the array,
// so each list can grow without a separate count.
template <std::size_t N>
bool contains_any(std::string_view key, const std::string_view (&marks)[N]) {
  return std::any_of(std::begin(marks), std::end(marks),
                     [key](std::string_view m) { return key.find(m) != std::string_view::npos; });
}

}  // namespace

namespace tester_menu {

// The first matching rule wins, so the order of the tests decides keys that fit several:
// "toh_shop" holds a dungeon mark and a building mark and lands in dungeons. A key that fits none,
// the empty one included, counts as hunting.
int map_group_of(std::string_view key) {
  // Cities need the whole key to match: "zazuvi" is a city, while "zazuvi2" goes on through the
  // other tests and ends as hunting.
  if (std::find(std::begin(kCities), std::end(kCities), key) != std::end(kCities)) {
    return kCityGroup;
  }
  // The prefix has nine letters, so the size test admits just the keys long enough to hold it,
  // "fightzone" itself included.
  if (key.size() > 8 && key.substr(0, kArenaPrefix.size()) == kArenaPrefix) return kArenaGroup;
  if (key.find("arena") != std::string_view::npos) return kArenaGroup;
  if (contains_any(key, kDungeonMarks)) return kDungeonGroup;
  if (contains_any(key, kEventMarks)) return kEventGroup;
  if (contains_any(key, kBuildingMarks)) return kBuildingGroup;
  return kHuntingGroup;
}

}  // namespace tester_menu

void DialogBox_TesterMenu::draw_teleport(const rect& content) {
  const int X = content.x;
  const int Y = content.y;
  const int W = content.w;
  teleport_tab_state& t = teleport;

  field({X, Y, kSearchWidth, kFieldHeight}, kMapSearchFieldId, t.map_search,
        teleport_texts::kSearchMap, kSearchMax, {});
  draw_label_in_rect({X + 190, Y, 14, kFieldHeight}, ui_text(teleport_texts::kX), kDimLabel, 9,
                     kNamedTitleFont, kAlignLeft);
  field({X + 204, Y, kCoordinateWidth, kFieldHeight}, kTeleportXFieldId, t.teleport_x_text,
        nullptr, kCoordinateMax, kDigits);
  draw_label_in_rect({X + 252, Y, 14, kFieldHeight}, ui_text(teleport_texts::kY), kDimLabel, 9,
                     kNamedTitleFont, kAlignLeft);
  field({X + 266, Y, kCoordinateWidth, kFieldHeight}, kTeleportYFieldId, t.teleport_y_text,
        nullptr, kCoordinateMax, kDigits);
  draw_label_in_rect({X + 314, Y, 120, kFieldHeight}, ui_text(teleport_texts::kOptional),
                     kMutedText, 8, kNamedBodyFont, kAlignLeft);

  int cx = X;
  for (int group = 0; group < kMapGroupCount; ++group) {
    // The handler captures this and group by value, so it needs none of this draw's locals. It
    // also resets the scroll, because the old offset belonged to another group's list.
    cx += chip(cx, Y + kGroupTop, kGroupLabels[group], t.map_group == group,
               [this, group] {
                 teleport.map_group = group;
                 teleport.map_scroll = 0;
               },
               kChipHeight) +
          kChipGap;
  }

  const std::string recent_label = to_upper_title(teleport_texts::kRecent);
  draw_label_in_rect({X, Y + kRecentTop, 60, kChipHeight}, recent_label, kDimLabel, 8,
                     kNamedTitleFont, kAlignLeft);
  // The label is measured with the size and font it was drawn in, so the first chip starts 8
  // pixels after its text.
  cx = X + text_width(recent_label, 8, kNamedTitleFont) + 8;
  for (const std::string& key : t.recent_maps) {
    const std::string name = map_display_name(key);
    // Measured before chip() is called, because the fit has to be known before the chip is drawn
    // and made clickable.
    const int width = chip_width(name.c_str());
    // The row ends at the first chip that does not fit.
    if (cx + width > X + W) break;
    // The key is captured as a copy: the click ends in remember_recent_map, which is handed the
    // very list this loop's reference points into.
    chip(cx, Y + kRecentTop, name.c_str(), false, [this, key] { teleport_to_map(key); },
         kChipHeight);
    cx += width + kChipGap;
  }

  const rect list{X, Y + kListTop, W, content.h - kListTop};
  // With no maps known, each draw asks for the list again and stops here, so the code below can
  // count on at least one slot.
  if (map_count == 0) {
    draw_label(X, Y + kListTop + 4, ui_text(teleport_texts::kLoadingMaps), kMutedText, 10,
               kNamedBodyFont);
    request_map_list();
    return;
  }

  struct shown_map {
    std::string key;
    std::string name;
  };
  const std::string search = to_lower_copy(t.map_search);
  std::vector<shown_map> shown;
  for (int slot = 0; slot < map_count; ++slot) {
    std::string key = map_key_at(slot);
    // Favorites are looked up in the starred set, and groups from kCityGroup up are compared with
    // map_group_of. Group 0 meets neither test and lets each map through to the search.
    if (t.map_group == kMapGroupFavorites) {
      if (t.favorite_maps.count(key) == 0) continue;
    } else if (t.map_group >= kCityGroup && map_group_of(key) != t.map_group) {
      continue;
    }
    std::string name = map_display_name(key);
    // The search is lowered; the key is searched as the server spells it.
    if (!search.empty() && to_lower_copy(name).find(search) == std::string::npos &&
        key.find(search) == std::string::npos) {
      continue;
    }
    shown.push_back({std::move(key), std::move(name)});
  }
  // The sort is stable, so maps sharing a display name keep their slot order from one draw to the
  // next.
  std::stable_sort(shown.begin(), shown.end(),
                   [](const shown_map& a, const shown_map& b) { return a.name < b.name; });

  const int count = static_cast<int>(shown.size());
  // Rounded up to whole rows of two: 5 maps make 3 rows, 63 pixels.
  const int content_height = (count + 1) / 2 * kRowHeight;
  // Needs the filtered count for its height, and runs before the rows are placed so that they use
  // the updated offset.
  scroll_by_wheel(list, t.map_scroll, content_height, kWheelStep);

  fill(list.x, list.y, list.w, list.h, kListFill);
  push_clip(list);
  // With W at 400 a column is 195 wide: the second starts at 199 and ends at 394, clear of the
  // scrollbar at 397.
  const int column = (W - 10) / 2;
  for (int j = 0; j < count; ++j) {
    const int x = X + (column + 4) * (j % 2);
    const int y = list.y + kRowHeight * (j / 2) - t.map_scroll;
    // Rows wholly outside the list are neither drawn nor given a hit area. A partly visible row
    // stays and is cut by the clip.
    if (y + kRowHeight < list.y || y > list.y + list.h) continue;
    const shown_map& m = shown[static_cast<std::size_t>(j)];
    const rect row{x, y, column, kRowHeight};
    const rect star{x + kStarZoneLeft, y, kStarZoneWidth, kRowHeight};
    const bool hovered = is_hovered(row);
    if (hovered) fill(row.x, row.y, row.w, row.h, kRowHover);
    fill(x, y + kRowHeight - 1, column, 1, kRowRule);
    const bool favorite = t.favorite_maps.count(m.key) != 0;
    const std::uint32_t star_colour =
        favorite ? kHighlight : (is_hovered(star) ? kDimLabel : kStarIdle);
    // Seven one-pixel bars form a diamond: 7 wide at d = 0, 1 wide at d = -3 and 3. Its centre is
    // 10 pixels down, the middle of a 21-pixel row.
    for (int d = -3; d <= 3; ++d) {
      const int a = d < 0 ? -d : d;
      fill(x + 7 + a, y + 10 + d, 7 - 2 * a, 1, star_colour);
    }
    draw_label_in_rect({x + 20, y, column - 90, kRowHeight}, m.name,
                       hovered ? kBrightText : kListText, 10, kNamedBodyFont, kAlignLeft);
    draw_label_in_rect({x + column - 76, y, 72, kRowHeight}, m.key, kMutedText, 8, 0,
                       kAlignRight);
    // Both handlers own a copy of the key, since shown is destroyed when this draw returns.
    add_hit(row, [this, key = m.key] { teleport_to_map(key); });
    // Registered last, so the star toggles instead of teleporting.
    add_hit(star, [this, key = m.key] { toggle_favorite(key); });
  }
  pop_clip();
  draw_scrollbar(X + W - 3, list.y, list.h, list.h, content_height, t.map_scroll);

  // Maps are known by this point, so an empty list means the group or the search left none over.
  if (count == 0) {
    draw_label(X + 6, list.y + 6, ui_text(teleport_texts::kNoMapsHere), kMutedText, 9,
               kNamedBodyFont);
  }
}

// Ends any open edit before the coordinate texts are read. The line at the end is shown right
// after sending, without waiting for an answer.
void DialogBox_TesterMenu::teleport_to_map(const std::string& key) {
  end_edit();
  const std::int32_t x = tester_menu::leading_number(teleport.teleport_x_text);
  const std::int32_t y = tester_menu::leading_number(teleport.teleport_y_text);
  // Both coordinates must be above zero: 120 with 85 sends the tile command, while 120 with 0
  // sends the plain one and drops the 120.
  const bool at_tile = x > 0 && y > 0;
  if (at_tile) {
    send_tester_command(kTeleportToTile, x, y, key);
  } else {
    send_tester_command(kTeleportToMap, 0, 0, key);
  }
  // A key the file could not hold is sent, but not remembered.
  if (storable_map_key(key)) {
    // The recent list changes before the file is saved, so the save can include the new entry.
    remember_recent_map(teleport.recent_maps, key);
    save_tester_menu_file();
  }
  std::string place = map_display_name(key);
  if (at_tile) place += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
  show_line(format_text(teleport_texts::kTeleportedTo, {place}), kTeleportColour);
}
