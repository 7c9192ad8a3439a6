// The Bots tab's list of the server's bots: search and filters, marks and
// the marked bots' equipment, and per row a move to the bot, the act
// request and a despawn that needs a second click.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "client/gm/tester_menu/bots_messages.h"
#include "client/gm/tester_menu/bots_texts.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/ui/title_text.h"
#include "client/windows/bounties/lower_copy.h"

using namespace tester_menu;

namespace {

// The pixel offsets below count from the left and top of the rectangle given to draw_bots_list.
constexpr int kSearchWidth = 130;
constexpr int kFieldHeight = 17;
constexpr int kSearchMax = 20;
constexpr int kTownChipsLeft = 136;
constexpr int kFilterChipTop = 1;
constexpr int kChipHeight = 15;
constexpr int kChipGap = 3;
constexpr int kGroupGap = 11;
constexpr int kCountTop = 23;
constexpr int kMarkChipsLeft = 120;
constexpr int kMarkChipsTop = 21;
constexpr int kListTop = 41;
constexpr int kRowHeight = 20;
// One wheel notch moves the list 60 pixels, three rows of 20.
constexpr int kWheelStep = 60;
constexpr int kScrollbarRoom = 6;
// The row's toggle region stops this far from its right edge. The first small button starts 60
// pixels from that edge, so a click on a button cannot also land on the toggle.
constexpr int kToggleRoom = 64;
constexpr int kSmallButtonW = 18;
constexpr int kSmallButtonH = 14;
constexpr int kTeleportToTile = 11;
constexpr std::uint8_t kHintColour = 16;
constexpr char kDespawnKeyPrefix[] = "bkick:";

constexpr std::uint32_t kVuzarivName = rgba(230, 96, 79, 255);
constexpr std::uint32_t kZazuviName = rgba(120, 178, 255, 255);
constexpr std::uint32_t kNoCityName = rgba(200, 200, 200, 255);
constexpr std::uint32_t kAlertRed = rgba(255, 138, 120, 255);

struct FilterChip {
  const char* label;
  std::int32_t value;
};
// The value is compared with a bot's town in shown_bots. Zero or above is a real filter, so "all"
// has to be negative here, while the class chips use 0 for it.
constexpr FilterChip kTownChips[] = {{bots_texts::kAllTowns, -1},
                                     {bots_texts::kVuzariv, 1},
                                     {bots_texts::kZazuvi, 2},
                                     {bots_texts::kNoCity, 3}};
constexpr FilterChip kClassChips[] = {{bots_texts::kAnyClass, 0},
                                      {bots_texts::kWarrior, 1},
                                      {bots_texts::kMage, 2},
                                      {bots_texts::kArcher, 3},
                                      {bots_texts::kBattleMageChip, 4}};
// Indexed by class minus one. The rows take the last name from kBattleMage, while the filter chip
// uses the separate text kBattleMageChip.
constexpr const char* kClassNames[] = {bots_texts::kWarrior, bots_texts::kMage,
                                       bots_texts::kArcher, bots_texts::kBattleMage};

// Death is tested first, so a dead bot is muted whatever its town. Towns other than 1 and 2 share
// the last colour.
std::uint32_t name_colour(const BotEntry& b) {
  if (b.dead) return kMutedText;
  if (b.town == 1) return kVuzarivName;
  if (b.town == 2) return kZazuviName;
  return kNoCityName;
}

std::string details_of(const BotEntry& b) {
  std::string out = format_text(bots_texts::kLevel, {std::to_string(b.level)});
  // Classes past the known four are the last one; none below 1 is named.
  if (b.bot_class >= 1) {
    // The cap comes before the subtraction: class 2 gives index 1, and class 9 is cut to 4 and
    // gives index 3.
    const int index = std::min(b.bot_class, static_cast<std::int32_t>(std::size(kClassNames))) - 1;
    out += bots_texts::kDot + ui_text(kClassNames[index]);
  }
  if (!b.personality.empty()) out += bots_texts::kDot + bot_personality_name(b.personality);
  return out;
}

}  // namespace

// Applies the town, class and search filters together and keeps the server list's order. The
// pointers lead into bots.bots, so they hold only until that vector changes; use them within one
// draw or one click and keep names for anything longer.
std::vector<const BotEntry*> DialogBox_TesterMenu::shown_bots() const {
  const std::string q = to_lower_copy(bots.bot_search);
  std::vector<const BotEntry*> out;
  for (const BotEntry& b : bots.bots) {
    if (bots.bot_town_filter >= 0 && bots.bot_town_filter != b.town) continue;
    if (bots.bot_class_filter > 0 && bots.bot_class_filter != b.bot_class) continue;
    // A bot stays when the search matches either its name or the displayed name of its map. Both
    // sides are compared in lower case, and an empty search lets every bot through.
    if (!q.empty() && b.name_lower.find(q) == std::string::npos &&
        to_lower_copy(map_display_name(b.map)).find(q) == std::string::npos) {
      continue;
    }
    out.push_back(&b);
  }
  return out;
}

// Runs the filters again at the click and adds to the marks already there. Bots marked under an
// earlier filter stay marked, and a name already in the set is not added twice.
void DialogBox_TesterMenu::mark_shown() {
  for (const BotEntry* b : shown_bots()) bots.marked_bots.insert(b->name);
}

// Draws the tab from top to bottom and registers the click actions on the way. The actions run
// after this method's locals are gone, so they capture copies of names, keys and positions, not
// references to a row's entry.
void DialogBox_TesterMenu::draw_bots_list(const rect& r) {
  bots_tab_state& s = bots;
  field({r.x, r.y, kSearchWidth, kFieldHeight}, kBotSearchFieldId, s.bot_search,
        bots_texts::kSearchBot, kSearchMax, {});

  int cx = r.x + kTownChipsLeft;
  for (const FilterChip& c : kTownChips) {
    const bool active = c.value < 0 ? s.bot_town_filter < 0 : s.bot_town_filter == c.value;
    cx += chip(cx, r.y + kFilterChipTop, c.label, active,
               [this, v = c.value] { bots.bot_town_filter = v; }, kChipHeight) +
          kChipGap;
  }
  // The last town chip has already added the 3 pixel chip gap, so only the remaining 8 are added
  // to make a group gap of 11.
  cx += kGroupGap - kChipGap;
  for (const FilterChip& c : kClassChips) {
    cx += chip(cx, r.y + kFilterChipTop, c.label, s.bot_class_filter == c.value,
               [this, v = c.value] { bots.bot_class_filter = v; }, kChipHeight) +
          kChipGap;
  }

  const std::vector<const BotEntry*> shown = shown_bots();
  const int count = static_cast<int>(shown.size());
  // The second number counts all marks, including those on bots the filters hide now, so it can be
  // larger than the first.
  draw_label(r.x, r.y + kCountTop,
             format_text(bots_texts::kShownMarked,
                         {std::to_string(count), std::to_string(s.marked_bots.size())}),
             kMutedText, 8, 0);

  cx = r.x + kMarkChipsLeft;
  cx += chip(cx, r.y + kMarkChipsTop, bots_texts::kMarkShown, false, [this] { mark_shown(); },
             kChipHeight) +
        kChipGap;
  cx += chip(cx, r.y + kMarkChipsTop, bots_texts::kUnmark, false,
             [this] { bots.marked_bots.clear(); }, kChipHeight) +
        kChipGap;
  if (!s.marked_bots.empty()) {
    const std::string equip = ui_text(bots_texts::kEquipMarked) + bots_texts::kEquipArrow;
    chip(cx, r.y + kMarkChipsTop, equip.c_str(), false,
         [this] {
           // The target and the step must be set before the call: send_bots_equip returns at once
           // unless the step is kEquipStepSend, and it clears the step itself.
           bots.equip_target = kEquipMarkedTarget;
           bots.equip_step = kEquipStepSend;
           send_bots_equip();
         },
         kChipHeight);
  }

  const rect list{r.x, r.y + kListTop, r.w, r.h - kListTop};
  const int content = kRowHeight * count;
  // This also clamps the scroll offset, so it must run before the rows are placed. Without it a
  // filter that shortens the list could leave the offset past the last row and show nothing.
  scroll_by_wheel(list, s.bot_list_scroll, content, kWheelStep);
  fill(list.x, list.y, list.w, list.h, kListFill);
  push_clip(list);
  for (int k = 0; k < count; ++k) {
    const rect row{r.x, list.y + kRowHeight * k - s.bot_list_scroll, r.w - kScrollbarRoom,
                   kRowHeight};
    // Rows wholly above or below the list are skipped and register no clicks. Rows cut by an edge
    // are still drawn and rely on the clip.
    if (row.y + row.h <= list.y || row.y >= list.y + list.h) continue;
    const BotEntry& b = *shown[static_cast<std::size_t>(k)];
    // Marks are kept by name, so they do not depend on a bot's position or on the entry's address.
    const bool marked = s.marked_bots.count(b.name) != 0;
    if (marked) {
      fill(row.x, row.y, row.w, row.h, kPickedRow);
    } else if (is_hovered(row)) {
      fill(row.x, row.y, row.w, row.h, kRowHover);
    }
    fill(row.x, row.y + kRowHeight - 1, row.w, 1, kRowRule);
    // The checkbox is drawn only when it fits whole. With the row 6 pixels above the list's top
    // the box would start 1 pixel above it, so it is left out.
    if (is_inside_clip(row.x + 4, row.y + 5, 10, 10)) draw_checkbox(row.x + 4, row.y + 5, marked);

    draw_label_in_rect({row.x + 20, row.y, 110, kRowHeight}, to_upper_title(b.name.c_str()),
                       name_colour(b), 9, -3, 4);
    draw_label_in_rect({row.x + 132, row.y, 170, kRowHeight}, details_of(b), kMutedText, 8, 0, 4);
    const std::string place = map_display_name(b.map) + " (" + std::to_string(b.x) + "," +
                              std::to_string(b.y) + ")";
    draw_label_in_rect({row.x + 304, row.y, 150, kRowHeight}, place, kListText, 8, 0, 4);
    const std::string activity =
        b.dead ? ui_text(bots_texts::kDead) : bot_activity_name(b.activity);
    draw_label_in_rect({row.x + 456, row.y, 90, kRowHeight}, activity,
                       b.activity == "pvp" ? kAlertRed : kMutedText, 8, 0, 4);

    // Erasing reports 0 when the name was not marked, which makes this one action a toggle: the
    // name is then inserted instead.
    add_hit({row.x, row.y, row.w - kToggleRoom, kRowHeight}, [this, name = b.name] {
      if (bots.marked_bots.erase(name) == 0) bots.marked_bots.insert(name);
    });

    const int by = row.y + 3;
    // The three buttons are 18 wide and start 60, 40 and 20 pixels from the row's right end, which
    // leaves 2 pixels between them.
    const rect move{row.x + row.w - 60, by, kSmallButtonW, kSmallButtonH};
    const rect act{row.x + row.w - 40, by, kSmallButtonW, kSmallButtonH};
    const rect despawn{row.x + row.w - 20, by, kSmallButtonW, kSmallButtonH};
    // The key holds the bot's name and not its row number, so a confirmation stays with the same
    // bot when the rows move between the two clicks.
    const std::string key = kDespawnKeyPrefix + b.name;
    draw_label_in_rect(move, bots_texts::kMoveTo, is_hovered(move) ? kBrightText : kDimLabel, 9, 0,
                       5);
    draw_label_in_rect(act, bots_texts::kAct, is_hovered(act) ? kBrightText : kDimLabel, 9, 0, 5);
    std::uint32_t x_colour = is_hovered(despawn) ? kBrightText : kDimLabel;
    // Only the armed key confirms at the next click: the spent one no longer looks armed.
    if (armed_key == key) x_colour = kAlertRed;
    draw_label_in_rect(despawn, bots_texts::kDespawn, x_colour, 9, 0, 5);
    // The bot's tile and map are copied as they were at this draw, so the move goes to the place
    // the row showed.
    add_hit(move, [this, tx = b.x, ty = b.y, map = b.map] {
      send_tester_command(kTeleportToTile, tx, ty, map);
    });
    add_hit(act, [this, name = b.name] { send_bots_target(kBotsActOp, name); });
    add_hit(despawn, [this, key, name = b.name] {
      // A click whose key is not in previous_key only arms: it stores the key in armed_key and
      // asks for another click. The remove request goes out only when previous_key holds this same
      // bot's key, so clicking the x of two different bots in turn despawns neither.
      if (previous_key == key) {
        send_bots_target(kBotsRemoveOp, name);
      } else {
        armed_key = key;
        show_line(bots_texts::kClickXAgain, kHintColour);
      }
    });
  }
  pop_clip();
  // Visible and total are both in pixels here, to match the scroll offset.
  draw_scrollbar(r.x + r.w - 3, list.y, list.h, list.h, content, s.bot_list_scroll);
  if (count == 0) {
    draw_label(list.x + 6, list.y + 6, ui_text(bots_texts::kNoBotsHere), kMutedText, 9, -4);
  }
}
