// The Map tab's Teleports panel: the teleports filtered by where they lead,
// the form of the selected or new one, and its save and two-click delete.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/gm/map_editor/map_editor_state.h"
#include "client/gm/map_editor/map_editor_texts.h"
#include "client/gm/map_editor/map_messages.h"
#include "client/gm/map_editor/map_sections.h"
#include "client/gm/map_editor/map_tools.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/map_editor/panel_style.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/world/player/player_record.h"

namespace map_editor {
namespace {

using namespace panel_style;

using tester_menu::format_text;
using tester_menu::rgba;
using tester_menu::ui_text;

constexpr int kPlainFont = 0;
constexpr std::uint32_t kCellPicked = rgba(255, 255, 255, 12);
constexpr std::uint32_t kCellFill = rgba(20, 23, 27, 255);
constexpr std::uint32_t kCellHover = rgba(93, 90, 82, 255);
constexpr std::uint32_t kCellOutline = rgba(58, 61, 64, 255);
constexpr std::uint32_t kCellText = rgba(183, 175, 162, 255);
constexpr std::uint8_t kHintColour = 5;

constexpr int kChipHeight = 15;
constexpr int kChipGap = 2;
// A chip's height and the gap, 15 + 2; the three values move together.
constexpr int kChipRowStep = 17;
constexpr int kChipRows = 2;
constexpr int kRowHeight = 17;
// Five rows of 17 pixels and the two margin pixels: 5 * 17 + 2 = 87.
constexpr int kListHeight = 87;
constexpr int kFieldsAt = 62;
// The server keeps arrival tiles within the client's grid.
constexpr std::int32_t kMaxDestination = kGridSide - 1;
// Differs from the key of the spots panel, so a click that armed one Delete button does not count
// as the first click on the other.
constexpr char kDeleteKey[] = "map_tp_del";

constexpr char kNothingPicked[] = "Pick a door in the list or on the map, or make a new one.";
constexpr char kDragHint[] = "Drag a door on the map to move it. Ctrl: only that tile.";

struct Tile {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// Where the game master stands; the whole frame works from one reading.
Tile player_tile(DialogBox_TesterMenu& menu) {
  // Without a player the tile is 0,0, and the callers use it like any other position.
  if (const CPlayer* me = menu.player()) return {me->tile_x, me->tile_y};
  return {};
}

// The value is what teleport_edit.facing stores: 1 is north and the numbers go on clockwise to 8,
// north-west. The centre's 0 picks no direction and is captioned "As the door says".
struct Facing {
  std::int32_t value;
  const char* label;
};
// Rows top to bottom, as a compass reads.
constexpr Facing kFacingGrid[3][3] = {
    {{8, "NW"}, {1, "N"}, {2, "NE"}},
    {{7, "W"}, {0, "\xC2\xB7"}, {3, "E"}},
    {{6, "SW"}, {5, "S"}, {4, "SE"}},
};

struct Destination {
  std::string key;
  std::size_t count = 0;
};

// One entry per destination map, the most used first.
std::vector<Destination> destinations(const MapEditorState& s) {
  std::vector<Destination> out;
  for (const MapTeleport& t : s.teleports) {
    auto it = std::find_if(out.begin(), out.end(),
                           [&](const Destination& d) { return d.key == t.dest_map; });
    if (it == out.end()) {
      out.push_back({t.dest_map, 1});
    } else {
      ++it->count;
    }
  }
  // A stable sort keeps maps with equal counts in the order they first appear, so their chips hold
  // their places. Teleports to A, B, B and C give B 2, A 1, C 1.
  std::stable_sort(out.begin(), out.end(),
                   [](const Destination& a, const Destination& b) { return a.count > b.count; });
  return out;
}

// "All" and a chip per destination on at most two rows; the y below them.
int draw_filter_chips(DialogBox_TesterMenu& menu, MapEditorState& s, int left, int top,
                      int width) {
  MapEditorState* st = &s;
  // Makes a click handler that owns its copy of the key, as the destinations list is gone by the
  // time of the click. The scroll goes back to the top because an offset from a long list could
  // lie past the end of a shorter one.
  const auto filter_to = [st](std::string key) {
    return [st, key = std::move(key)] {
      st->teleport_filter = key;
      st->teleport_list_scroll = 0;
    };
  };
  const std::string all = ui_text("All") + " " + std::to_string(s.teleports.size());
  // The empty key stands for no filter, which is why this chip is lit when teleport_filter is
  // empty.
  int x = left + menu.chip(left, top, all.c_str(), s.teleport_filter.empty(), filter_to({}),
                           kChipHeight) +
          kChipGap;
  int row = 0;
  for (const Destination& d : destinations(s)) {
    const std::string caption = d.key + " " + std::to_string(d.count);
    // The width is measured before drawing, so a chip that would cross the right edge starts the
    // next row instead. After a wrap it is drawn without a second test, so a single over-wide
    // caption cannot stop the loop.
    if (x + menu.chip_width(caption.c_str()) > left + width) {
      // When the second row is full the remaining chips are dropped. As the list is sorted by
      // count, those are the destinations used least; their doors are still found under "All".
      if (row + 1 >= kChipRows) break;
      ++row;
      x = left;
    }
    x += menu.chip(x, top + kChipRowStep * row, caption.c_str(), s.teleport_filter == d.key,
                   filter_to(d.key), kChipHeight) +
         kChipGap;
  }
  // Adds 19 for the last row, its step of 17 and 2 more pixels: the list starts at top + 19 after
  // one row and at top + 36 after two.
  return top + kChipRowStep * row + 19;
}

void draw_teleport_list(DialogBox_TesterMenu& menu, MapEditorState& s, int left, int y,
                        int width) {
  // Filters first, so the scroll height and the row positions below count the shown teleports and
  // not the whole map's.
  std::vector<MapTeleport> listed;
  for (const MapTeleport& t : s.teleports) {
    if (s.teleport_filter.empty() || t.dest_map == s.teleport_filter) listed.push_back(t);
  }
  const tester_menu::rect box{left, y, width, kListHeight};
  tester_menu::fill(box.x, box.y, box.w, box.h, kListFill);
  tester_menu::outline(box.x, box.y, box.w, box.h, kListOutline);
  menu.scroll_by_wheel(box, s.teleport_list_scroll,
                       static_cast<int>(listed.size()) * kRowHeight + 2, kRowHeight);
  menu.push_clip(box);
  MapEditorState* st = &s;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const MapTeleport& t = listed[i];
    const tester_menu::rect row{left + 1,
                                y - s.teleport_list_scroll + 1 + kRowHeight * static_cast<int>(i),
                                width - 2, kRowHeight};
    // A row outside the box gets neither drawing nor a click area; one cut by the edge is still
    // drawn and trimmed by the clip.
    if (row.y + row.h <= box.y || row.y >= box.y + box.h) continue;
    const bool picked = t.id == s.selected_teleport;
    const bool hovered = menu.is_hovered(row);
    if (picked) {
      tester_menu::fill(row.x, row.y, row.w, row.h, tester_menu::with_alpha(tester_menu::accent(), 50));
    } else if (hovered) {
      tester_menu::fill(row.x, row.y, row.w, row.h, kRowHover);
    }
    tester_menu::fill(row.x + 5, row.y + 5, 7, 7, kDoorColour);
    menu.draw_label(row.x + 17, row.y + 3, "#" + std::to_string(t.id), kDim, 8, kPlainFont);
    menu.draw_label(row.x + 42, row.y + 2,
                    std::to_string(t.x) + "," + std::to_string(t.y) + "  ->  " + t.dest_map,
                    picked || hovered ? kBright : kText, 9, kPlainFont);
    const std::string arrival = std::to_string(t.dest_x) + "," + std::to_string(t.dest_y);
    menu.draw_label(row.x + row.w - 5 - menu.text_width(arrival, 8, kPlainFont), row.y + 3, arrival,
                    kDim, 8, kPlainFont);
    // Captures the whole teleport by value. It lives in the local listed vector, which is
    // destroyed when this function returns, so a reference would dangle at the click.
    menu.add_hit(row, [st, t] { select_teleport(*st, t, true); });
  }
  menu.pop_clip();
}

// Replaces whatever is in teleport_edit with a new draft, saved or not. Nothing goes to the server
// until save_teleport runs.
void place_new_door(DialogBox_TesterMenu& menu, MapEditorState& s, Tile me) {
  MapTeleport t;
  // The same -2 is put in selected_teleport below; it marks a door without an id and makes the
  // form show "New teleport" and Cancel.
  t.id = -2;
  t.x = me.x;
  // The door goes two tiles below the game master and leads back to where they stand, so its
  // arrival tile is not the door itself. Standing at 50,60 gives a door at 50,62 that leads to
  // 50,60 on the same map.
  t.y = me.y + 2;
  t.dest_x = me.x;
  t.dest_y = me.y;
  t.facing = 0;
  t.dest_map = s.map_key;
  s.teleport_edit = std::move(t);
  s.selected_teleport = -2;
  // The origin is the door's last saved tile, as save_teleport sets it; -1 says that there is none
  // yet.
  s.teleport_origin_x = -1;
  s.teleport_origin_y = -1;
  s.teleport_dirty = true;
  // Turns on the same state as the "Pick on map" button, so the form opens with that button lit
  // and asking for a tile.
  s.picking_from_tile = true;
  menu.show_line(ui_text(texts::kNewDoor), kHintColour);
}

// Writes the chosen value into the draft; the highlight follows from comparing the draft with each
// cell, so exactly one cell can be lit.
void draw_facing_grid(DialogBox_TesterMenu& menu, MapEditorState& s, int left, int y) {
  MapEditorState* st = &s;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const Facing& f = kFacingGrid[r][c];
      // Cells of 30 by 14 at steps of 32 and 15. The three rows end at 2 * 15 + 14 = 44, within
      // the 49 pixels draw_form leaves for them.
      const tester_menu::rect cell{left + kFieldsAt + 32 * c, y + 15 * r, 30, 14};
      const bool current = s.teleport_edit.facing == f.value;
      if (current) {
        tester_menu::fill(cell.x, cell.y, cell.w, cell.h, kCellPicked);
        tester_menu::outline(cell.x, cell.y, cell.w, cell.h, tester_menu::accent());
      } else {
        tester_menu::fill(cell.x, cell.y, cell.w, cell.h, kCellFill);
        tester_menu::outline(cell.x, cell.y, cell.w, cell.h,
                             menu.is_hovered(cell) ? kCellHover : kCellOutline);
      }
      // The directions are translated, while the centre's dot is a plain sign and is shown as it
      // is.
      const std::string label = f.value == 0 ? std::string(f.label) : ui_text(f.label);
      menu.draw_label_in_rect(cell, label, current ? kBright : kCellText, 8, kPlainFont, 5);
      const std::int32_t value = f.value;
      menu.add_hit(cell, [st, value] {
        st->teleport_edit.facing = value;
        st->teleport_dirty = true;
      });
    }
  }
  menu.draw_label(left + 164, y + 16,
                  ui_text(s.teleport_edit.facing != 0 ? "Facing on arrival" : "As the door says"),
                  kDim, 8, kBodyFont);
}

// Edits s.teleport_edit in place: number fields write through the reference e, and buttons through
// st at click time. Each change sets teleport_dirty, which only switches the line at the bottom;
// Save can be clicked either way.
void draw_form(DialogBox_TesterMenu& menu, MapEditorState& s, int left, int y, int width,
               Tile me) {
  MapEditorState* st = &s;
  DialogBox_TesterMenu* m = &menu;
  MapTeleport& e = s.teleport_edit;
  const std::string title = s.selected_teleport == -2
                                ? ui_text("New teleport")
                                : format_text("Teleport #{}", {std::to_string(s.selected_teleport)});
  menu.section_title(left, y, width, title.c_str());
  y += 15;

  menu.draw_label(left, y + 3, ui_text("From"), kLabel, 9, kBodyFont);
  menu.draw_label(left + 62, y + 4, ui_text("X"), kDim, 8, kBodyFont);
  menu.draw_label(left + 116, y + 4, ui_text("Y"), kDim, 8, kBodyFont);
  // The door stands on the open map, so its tile is limited by that map's size. The arrival fields
  // further down use the grid's limit instead, because the door may lead to another map.
  if (number_field(menu, s, {left + 72, y, 38, 17}, kFirstNumberField + 5, e.x, 0,
                   s.map_width - 1)) {
    s.teleport_dirty = true;
  }
  if (number_field(menu, s, {left + 126, y, 38, 17}, kFirstNumberField + 6, e.y, 0,
                   s.map_height - 1)) {
    s.teleport_dirty = true;
  }
  menu.button({left + 170, y - 1, width - 170, 19},
              ui_text(s.picking_from_tile ? "Click a tile..." : "Pick on map").c_str(),
              [st] { st->picking_from_tile = !st->picking_from_tile; }, true,
              s.picking_from_tile ? kLitButton : kPlainButton);
  y += 21;

  menu.draw_label(left, y + 3, ui_text("To map"), kLabel, 9, kBodyFont);
  std::vector<std::string> options;
  std::vector<std::string> keys;
  int selected = -1;
  for (const MapListEntry& entry : s.maps) {
    // The index of the entry about to be pushed. If the destination is missing from s.maps it
    // stays -1, but the closed box still shows that map's name through the text passed separately.
    if (entry.key == e.dest_map) selected = static_cast<int>(keys.size());
    options.push_back(menu.map_display_name(entry.key) + "  (" + entry.key + ")");
    keys.push_back(entry.key);
  }
  const std::string shown = e.dest_map.empty() ? std::string("-") : menu.map_display_name(e.dest_map);
  menu.select_box({left + kFieldsAt, y, width - kFieldsAt, 17}, shown, options, selected,
                  [st, keys](int k) {
                    if (k < 0 || k >= static_cast<int>(keys.size())) return;
                    st->teleport_edit.dest_map = keys[static_cast<std::size_t>(k)];
                    st->teleport_dirty = true;
                  },
                  true);
  y += 21;

  menu.draw_label(left, y + 3, ui_text("To X \xC2\xB7 Y"), kLabel, 9, kBodyFont);
  if (number_field(menu, s, {left + 62, y, 38, 17}, kFirstNumberField + 7, e.dest_x, 0,
                   kMaxDestination)) {
    s.teleport_dirty = true;
  }
  if (number_field(menu, s, {left + 104, y, 38, 17}, kFirstNumberField + 8, e.dest_y, 0,
                   kMaxDestination)) {
    s.teleport_dirty = true;
  }
  menu.button({left + 148, y - 1, width - 148, 19}, ui_text("Use my position").c_str(),
              [st, me] {
                // Map and tile are set together, since the game master's tile means something only
                // on the map they are on. The tile is the one read at the start of the frame.
                st->teleport_edit.dest_map = st->map_key;
                st->teleport_edit.dest_x = me.x;
                st->teleport_edit.dest_y = me.y;
                st->teleport_dirty = true;
              },
              true, kPlainButton);
  y += 22;

  menu.draw_label(left, y + 3, ui_text("Facing"), kLabel, 9, kBodyFont);
  draw_facing_grid(menu, s, left, y);
  y += 49;

  menu.button({left, y, 80, 21}, ui_text("Save").c_str(), [m, st] { save_teleport(*m, *st); },
              true, kLitButton);
  // A new door has no id to delete, so it is offered Cancel; a listed one gets Delete with its
  // second-click caption.
  if (s.selected_teleport < 0) {
    menu.button({left + 84, y, 80, 21}, ui_text("Cancel").c_str(), [st] { cancel_teleport(*st); },
                true, kPlainButton);
  } else {
    menu.button({left + 84, y, 80, 21},
                ui_text(menu.armed_key == kDeleteKey ? "Sure?" : "Delete").c_str(),
                [m, st] { delete_teleport(*m, *st); }, true, kWarnButton);
  }
  // One tile below the door, so the jump does not land on the door itself: a door at 50,62 leads
  // to 50,63. The tile is worked out while drawing and copied into the handler.
  const Tile below{e.x, e.y + 1};
  menu.button({left + 168, y, 80, 21}, ui_text("Go there").c_str(),
              [m, st, below] { teleport_to_tile(*m, *st, below.x, below.y); }, true, kPlainButton);
  y += 26;

  menu.draw_label(left, y,
                  ui_text(s.teleport_dirty ? "Changes not saved yet."
                                           : "The door glows at once for everyone on the map."),
                  kDim, 8, kBodyFont);
  menu.draw_label(left, y + 11, ui_text(kDragHint), kDim, 8, kBodyFont);
}

void send(DialogBox_TesterMenu& menu, const Bytes& message) {
  menu.send_message(message.data(), message.size(), true);
}

}  // namespace

// Reads the player's tile once and hands it to the new-door button and the form. The list's
// position depends on how many chip rows were drawn, so the chips must come first. The form needs
// a selection; with -1 the panel ends in two hint lines.
void draw_teleports_panel(DialogBox_TesterMenu& menu, MapEditorState& s, int left, int top,
                          int width) {
  const Tile me = player_tile(menu);
  int y = draw_filter_chips(menu, s, left, top, width);
  draw_teleport_list(menu, s, left, y, width);
  y += kListHeight + 4;

  MapEditorState* st = &s;
  DialogBox_TesterMenu* m = &menu;
  menu.button({left, y, 110, 18}, ui_text("+ New teleport").c_str(),
              [m, st, me] { place_new_door(*m, *st, me); }, true, kPlainButton);
  y += 24;

  if (s.selected_teleport == -1) {
    menu.draw_label(left, y + 2, ui_text(kNothingPicked), kDim, 8, kBodyFont);
    menu.draw_label(left, y + 13, ui_text(kDragHint), kDim, 8, kBodyFont);
    return;
  }
  draw_form(menu, s, left, y, width, me);
}

// Starts a new door from outside the panel's own button, with a fresh reading of the player's tile
// as there is no frame to share one with.
void new_door(DialogBox_TesterMenu& menu, MapEditorState& s) {
  place_new_door(menu, s, player_tile(menu));
}

void save_teleport(DialogBox_TesterMenu& menu, MapEditorState& s) {
  // The request is built before the origin moves on, so it still sees the tile the door had at the
  // last save. Setting the origin first would lose the old tile of a door that was moved.
  send(menu, teleport_edit_request(s, 0));
  s.teleport_origin_x = s.teleport_edit.x;
  s.teleport_origin_y = s.teleport_edit.y;
  // Cleared as soon as the message is sent, without waiting for an answer. The selection stays, so
  // the form remains open.
  s.teleport_dirty = false;
  s.picking_from_tile = false;
}

void delete_teleport(DialogBox_TesterMenu& menu, MapEditorState& s) {
  // The first click only arms the button and returns. The deletion goes out when the key carried
  // in previous_key shows that this same button was armed before.
  if (menu.previous_key != kDeleteKey) {
    menu.armed_key = kDeleteKey;
    return;
  }
  // Must come before the resets below, as the request is made from the state they clear. The
  // second argument, 1 here and 0 when saving, is what tells the two requests apart.
  send(menu, teleport_edit_request(s, 1));
  s.selected_teleport = -1;
  s.teleport_origin_x = -1;
  s.teleport_origin_y = -1;
  s.teleport_dirty = false;
  s.picking_from_tile = false;
}

// Closes the form by dropping the selection and ends tile picking, so a later click on the map is
// not taken for the abandoned door. The draft's values stay in teleport_edit until place_new_door
// or another selection replaces them.
void cancel_teleport(MapEditorState& s) {
  s.selected_teleport = -1;
  s.picking_from_tile = false;
}

}  // namespace map_editor
