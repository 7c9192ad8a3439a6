// The Spots panel beside the Map tab's canvas: the map's spawn spots as a
// list with their monsters' portraits, and the form of the selected or new
// spot with its monster, count, zone and shape tools.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/gm/map_editor/map_sections.h"
#include "client/gm/map_editor/map_tools.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/map_editor/panel_style.h"
#include "client/gm/map_editor/panel_texts.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/render/text/font_table.h"
#include "client/render/text/prepared_text.h"

namespace map_editor {

namespace {

using namespace panel_style;

using tester_menu::format_text;
using tester_menu::rgba;
using tester_menu::ui_text;
using rect = tester_menu::rect;

constexpr std::uint32_t kSelectedAlpha = 50;
// Six rows of 17 pixels plus a margin of one pixel above and below: 6 * 17 + 2 = 104.
// draw_spots_panel steps down by 108 after the list, which is this height and a gap of 4, so the
// two numbers have to change together.
constexpr int kListHeight = 104;
constexpr int kRowHeight = 17;
constexpr int kFieldsFrom = 62;
// These values are compared with and stored in MapSpot::shape. A rectangle is described by x, y, w
// and h, a path by its waypoints and a polygon by its corners.
constexpr std::int32_t kShapeRectangle = 1;
constexpr std::int32_t kShapePath = 2;
constexpr std::int32_t kShapePolygon = 3;
// Limits for the typed count in alive_row; the quick chips there, 5 to 30, have to stay inside
// them because they write the draft without going through number_field.
constexpr std::int32_t kMinAlive = 1;
constexpr std::int32_t kMaxAlive = 200;
constexpr int kAliveField = kFirstNumberField;
// Four ids in a row, one per bound in area_row, so this form uses kFirstNumberField + 0 to + 4.
// The teleport form takes + 5 to + 8; a field added here must not run into those.
constexpr int kAreaFields = kFirstNumberField + 1;
constexpr char kDeleteKey[] = "map_spot_del";

// Falls back to the map's key when there is no game or the lookup yields an empty name, so the
// panel title never ends in a blank. The buffer starts zeroed, which keeps the test on its first
// character valid even if the call writes nothing.
std::string map_name(DialogBox_TesterMenu& menu, const std::string& key) {
  char display[64] = {};
  if (menu.game != nullptr) menu.game->get_map_display_name(key.c_str(), display);
  return display[0] != '\0' ? std::string(display) : key;
}

// Creates the kept texts on first use and leaves them in the editor state, so later frames reuse
// the same object instead of building the labels anew.
PanelTexts& texts(MapEditorState& s) {
  if (!s.spot_form_texts) s.spot_form_texts = std::make_shared<PanelTexts>();
  return *s.spot_form_texts;
}

// Returns a pointer into s.monster_types, so it must not be held across a change to that list. The
// first entry with the id wins, and an id that is not listed gives nullptr, which row_texts treats
// as a state of its own.
const MapMonsterType* listed_monster(const MapEditorState& s, std::int32_t id) {
  for (const MapMonsterType& t : s.monster_types) {
    if (t.monster == id) return &t;
  }
  return nullptr;
}

// The row's texts for this spot, from what is kept when nothing they show
// has changed.
const SpotRowTexts& row_texts(DialogBox_TesterMenu& menu, MapEditorState& s, std::size_t index,
                              SpotRowTexts& scratch) {
  const MapSpot& spot = s.spots[index];
  // Resizing may move the elements, so it has to come before a reference into spot_rows is taken.
  // The cache stops at kMaxSpots entries; a row past that is built in the caller's scratch, which
  // outlives the reference returned from here.
  if (s.spot_rows.size() < s.spots.size()) {
    s.spot_rows.resize(std::min<std::size_t>(s.spots.size(), kMaxSpots));
  }
  SpotRowTexts& t = index < s.spot_rows.size() ? s.spot_rows[index] : scratch;
  const MapMonsterType* listed = listed_monster(s, spot.monster);
  const std::uint64_t generation = qm::shared::text::font_generation();
  // Entries are kept by row position, not by spot, so the id is part of the test. If #4 and #7
  // fill rows 0 and 1 and #4 goes away, #7 moves to row 0, the ids differ and the texts are
  // rebuilt. The listed flag catches a monster type appearing in or leaving the list, and the font
  // generation catches widths and font choices made with earlier fonts. A new field shown in the
  // row must be compared here as well, or the row keeps its old text.
  if (t.made && t.id == spot.id && t.shape == spot.shape && t.max_alive == spot.max_alive &&
      t.monster == spot.monster && t.alive == spot.alive && t.listed == (listed != nullptr) &&
      (listed == nullptr || t.name == listed->name) && t.font_generation == generation) {
    return t;
  }
  t.made = true;
  t.id = spot.id;
  t.shape = spot.shape;
  t.max_alive = spot.max_alive;
  t.monster = spot.monster;
  t.alive = spot.alive;
  t.listed = listed != nullptr;
  t.name = monster_name(s, spot.monster);
  t.font_generation = generation;
  t.id_text = "#" + std::to_string(spot.id);
  // With 3 alive of at most 10 this reads "3/10", a middle dot and the translated name of the
  // shape.
  t.counts = std::to_string(spot.alive) + "/" + std::to_string(spot.max_alive) + " \xC2\xB7 " +
             ui_text(shape_name(spot.shape));
  // Measured with font 0 at size 8, the same pair draw_row uses for this text. If one changes
  // without the other, the right edge of the counts drifts.
  t.counts_width = menu.text_width(t.counts, 8, 0);
  t.name_font = tester_menu::font_for_text(kBodyFont, t.name.c_str());
  return t;
}

// Paints from back to front: tint, colour strip, portrait, then texts. Selection wins over hover,
// so a selected row keeps its accent tint under the mouse.
void draw_row(DialogBox_TesterMenu& menu, MapEditorState& s, std::size_t index, const rect& row,
              const rect& box) {
  const MapSpot& spot = s.spots[index];
  const bool selected = spot.id == s.selected_spot;
  const bool hovered = menu.is_hovered(row);
  if (selected) {
    tester_menu::fill(row.x, row.y, row.w, row.h,
                      tester_menu::with_alpha(tester_menu::accent(), kSelectedAlpha));
  } else if (hovered) {
    tester_menu::fill(row.x, row.y, row.w, row.h, kRowHover);
  }
  tester_menu::fill(row.x, row.y, 2, row.h, spot_colour(spot.id));
  // A portrait cut by the list's edge would spill over its neighbours.
  if (row.y >= box.y && row.y + row.h <= box.y + box.h) {
    menu.draw_npc_icon(monster_appearance(s, spot.monster), {row.x + 5, row.y + 1, 18, 15});
  }
  // Declared here rather than inside row_texts because the returned reference may point at it, and
  // it is read until the last text is drawn.
  SpotRowTexts scratch;
  const SpotRowTexts& t = row_texts(menu, s, index, scratch);
  // The labels as draw_label draws them, their fonts chosen when kept.
  using qm::shared::text::draw_prepared_text;
  using qm::shared::text::prepare_font;
  const qm::shared::text::PreparedFont plain = prepare_font(0);
  draw_prepared_text(plain, row.x + 27, row.y + 3, t.id_text.c_str(), tester_menu::unpack(kDim), 8);
  draw_prepared_text(prepare_font(t.name_font), row.x + 48, row.y + 2, t.name.c_str(),
                     tester_menu::unpack(selected || hovered ? kBright : kText), 9);
  draw_prepared_text(plain, row.x + row.w - 5 - t.counts_width, row.y + 3, t.counts.c_str(),
                     tester_menu::unpack(kDim), 8);
  MapEditorState* st = &s;
  // The id is copied into the handler. A reference to the spot would break if the list were
  // replaced or resized before the click is handled.
  menu.add_hit(row, [st, id = spot.id] { select_spot(*st, id, true); });
}

void draw_list(DialogBox_TesterMenu& menu, MapEditorState& s, int left, int y, int width) {
  const rect box{left, y, width, kListHeight};
  tester_menu::fill(box.x, box.y, box.w, box.h, kListFill);
  tester_menu::outline(box.x, box.y, box.w, box.h, kListOutline);
  const int count = static_cast<int>(s.spots.size());
  // The content height counts the rows and the two margin pixels: 10 spots give 172 pixels in a
  // box of 104. One wheel step is one row.
  menu.scroll_by_wheel(box, s.spot_list_scroll, count * kRowHeight + 2, kRowHeight);
  menu.push_clip(box);
  for (int i = 0; i < count; ++i) {
    const rect row{left + 1, y - s.spot_list_scroll + 1 + kRowHeight * i, width - 2, kRowHeight};
    // Rows wholly outside the box are skipped, which also keeps them from registering a click area
    // over the controls around the list. At scroll 17 the first row runs from y - 16 to y + 1 and
    // is still drawn for its last pixel; at scroll 34 it ends above the box and is left out.
    if (row.y + row.h <= box.y || row.y >= box.y + box.h) continue;
    draw_row(menu, s, static_cast<std::size_t>(i), row, box);
  }
  menu.pop_clip();
}

// Builds the options and their monster ids side by side, so the index handed back by the select
// box leads straight to an id. Both lists must be pushed to together.
void monster_choice(DialogBox_TesterMenu& menu, MapEditorState& s, int left, int y, int width) {
  draw_kept_label(texts(s).label("Monster", kBodyFont), left, y + 6, kLabel, 9);
  menu.draw_npc_icon(monster_appearance(s, s.spot_edit.monster), {left + 62, y, 26, 23});
  std::vector<std::string> options;
  std::vector<std::int32_t> ids;
  int selected = -1;
  for (const MapMonsterType& t : s.monster_types) {
    const bool own = t.monster == s.spot_edit.monster;
    // Service monsters are left out of the choice, except the one this spot already has; without
    // that exception the current monster would be missing from its own list.
    if (!own && is_service_monster(t.name)) continue;
    // The size before the push is the index this entry is about to get. It stays -1 when the
    // draft's monster is not among the types, and the closed box still shows monster_name for it.
    if (own && selected < 0) selected = static_cast<int>(ids.size());
    options.push_back(t.name + "  (" + std::to_string(t.monster) + ")");
    ids.push_back(t.monster);
  }
  MapEditorState* st = &s;
  menu.select_box({left + 92, y + 3, width - 92, 17}, monster_name(s, s.spot_edit.monster), options,
                  selected,
                  [st, ids](int k) {
                    if (k < 0 || k >= static_cast<int>(ids.size())) return;
                    st->spot_edit.monster = ids[static_cast<std::size_t>(k)];
                    st->spot_dirty = true;
                  },
                  true);
}

void alive_row(DialogBox_TesterMenu& menu, MapEditorState& s, int left, int y) {
  draw_kept_label(texts(s).label("Max alive", kBodyFont), left, y + 3, kLabel, 9);
  if (number_field(menu, s, {left + kFieldsFrom, y, 34, 17}, kAliveField, s.spot_edit.max_alive,
                   kMinAlive, kMaxAlive)) {
    s.spot_dirty = true;
  }
  int cx = left + 100;
  MapEditorState* st = &s;
  // Each chip returns its width, so the next one starts 2 pixels after it. A chip is lit when it
  // equals the draft's count: a typed 12 lights none, a typed 15 lights the third.
  for (const std::int32_t n : {5, 10, 15, 20, 30}) {
    const std::string label = std::to_string(n);
    cx += menu.chip(cx, y + 1, label.c_str(), s.spot_edit.max_alive == n,
                    [st, n] {
                      st->spot_edit.max_alive = n;
                      st->spot_dirty = true;
                    },
                    15) +
          2;
  }
}

void shape_row(DialogBox_TesterMenu& menu, MapEditorState& s, int left, int y) {
  const MapSpot& e = s.spot_edit;
  draw_kept_label(texts(s).label("Shape", kBodyFont), left, y + 3, kLabel, 9);
  std::string shape;
  // The number of corners or waypoints is shown when the draft really holds them. A polygon or
  // path without its points falls through to the bare shape name, and the note below explains that
  // case.
  if (e.shape == kShapePolygon && !e.corners.empty()) {
    shape = format_text("Polygon \xC2\xB7 {} corners", {std::to_string(e.corners.size())});
  } else if (e.shape == kShapePath && !e.waypoints.empty()) {
    shape = format_text("Path \xC2\xB7 {} waypoints", {std::to_string(e.waypoints.size())});
  } else {
    shape = ui_text(shape_name(e.shape));
  }
  menu.draw_label(left + kFieldsFrom, y + 3, shape, kText, 9, kBodyFont);
  // The snapshot carried no outline: only the server knows this zone.
  if (e.shape != kShapeRectangle && e.corners.empty() && e.waypoints.empty()) {
    // Placed 8 pixels after the shape text, measured with the font and size that text was drawn
    // in.
    draw_kept_label(texts(s).label("kept if you only change the monster", kBodyFont),
                    left + kFieldsFrom + menu.text_width(shape, 9, kBodyFont) + 8, y + 4, kDim, 8);
  }
}

void area_row(DialogBox_TesterMenu& menu, MapEditorState& s, int left, int y) {
  draw_kept_label(texts(s).label("Area", kBodyFont), left, y + 3, kLabel, 9);
  MapSpot& e = s.spot_edit;
  struct Bound {
    const char* name;
    // Points into the draft, so number_field changes the spot's own value and nothing has to be
    // copied back.
    std::int32_t* value;
    std::int32_t lo;
    std::int32_t hi;
  };
  // Positions count from zero while sizes count tiles, hence the different limits: on a map 200
  // tiles wide, X takes 0 to 199 and W takes 1 to 200.
  const Bound bounds[] = {{"X", &e.x, 0, s.map_width - 1},
                          {"Y", &e.y, 0, s.map_height - 1},
                          {"W", &e.w, 1, s.map_width},
                          {"H", &e.h, 1, s.map_height}};
  bool changed = false;
  for (int i = 0; i < 4; ++i) {
    const Bound& b = bounds[i];
    draw_kept_label(texts(s).label(b.name, kBodyFont), left + 62 + 54 * i, y + 4, kDim, 8);
    // Uses |= so that all four fields are drawn and handled in the frame. A short-circuiting ||
    // would drop the fields after the one that changed.
    changed |= number_field(menu, s, {left + 72 + 54 * i, y, 38, 17}, kAreaFields + i, *b.value,
                            b.lo, b.hi);
  }
  // Frames without an edit leave here, so merely showing the numbers of a polygon or path does not
  // turn it into a rectangle.
  if (!changed) return;
  // Typed numbers describe a box, so whatever outline the spot had is gone.
  e.shape = kShapeRectangle;
  e.corners.clear();
  e.waypoints.clear();
  s.spot_dirty = true;
  // Set beside spot_dirty because the two say different things: a new monster or count marks the
  // draft dirty but leaves its zone as it was.
  s.spot_shape_changed = true;
}

// The buttons hold no state of their own. Each click calls a toggle function, and the lit look is
// read from the tool flags in the editor state on the next draw.
void tool_row(DialogBox_TesterMenu& menu, MapEditorState& s, int left, int y, int width) {
  MapEditorState* st = &s;
  DialogBox_TesterMenu* m = &menu;
  PanelTexts& t = texts(s);
  menu.button({left, y, 70, 18}, t.button(menu, "Draw Rect", 70), [st] { toggle_rect_tool(*st); },
              true, s.rect_tool ? kLitButton : kPlainButton);
  menu.button({left + 73, y, 70, 18}, t.button(menu, "Draw Poly", 70),
              [st] { toggle_poly_tool(*st); }, true, s.poly_tool ? kLitButton : kPlainButton);
  menu.button({left + 146, y, 70, 18}, t.button(menu, "Waypoint", 70),
              [st] { toggle_path_tool(*st); }, true, s.path_tool ? kLitButton : kPlainButton);
  menu.button({left + 219, y, width - 219, 18}, t.button(menu, "Go there", width - 219),
              [m, st] {
                // Reads the draft when clicked, so the target follows edits made since the button
                // was drawn. It is the middle of the box in whole tiles: x 40 with w 5 gives 40 +
                // 2 = 42.
                const MapSpot& e = st->spot_edit;
                teleport_to_tile(*m, *st, e.x + e.w / 2, e.y + e.h / 2);
              },
              true, kPlainButton);
}

// Shows one hint at most, testing the rectangle tool first, then the polygon, then the path. With
// no tool on, nothing is drawn.
void tool_hint(DialogBox_TesterMenu& menu, MapEditorState& s, int left, int y, int width) {
  std::string hint;
  if (s.rect_tool) {
    hint = ui_text("Drag the zone on the map.");
  } else if (s.poly_tool) {
    hint = format_text("Click each corner on the map; click the first one to close ({}/16).",
                       {std::to_string(s.poly_corners.size())});
    MapEditorState* st = &s;
    // Enabled from the third corner on, as fewer corners enclose no area. It calls close_polygon,
    // an alternative to clicking the first corner again.
    menu.button({left + width - 60, y - 2, 60, 14}, ui_text("Close").c_str(),
                [st] { close_polygon(*st); }, s.poly_corners.size() >= 3, kPlainButton);
  } else if (s.path_tool) {
    // Two different lists: s.waypoints are the ones the map offers, while spot_edit.waypoints are
    // those picked for this spot and counted in the hint.
    hint = s.waypoints.empty()
               ? ui_text("This map has no waypoints.")
               : format_text("Click the map's waypoints to add or remove them ({}/10).",
                             {std::to_string(s.spot_edit.waypoints.size())});
  }
  if (!hint.empty()) menu.draw_label(left, y, hint, kDim, 8, kBodyFont);
}

void save_row(DialogBox_TesterMenu& menu, MapEditorState& s, int left, int y) {
  MapEditorState* st = &s;
  DialogBox_TesterMenu* m = &menu;
  PanelTexts& t = texts(s);
  menu.button({left, y, 136, 21}, t.button(menu, "Save \xC2\xB7 respawn", 136),
              [m, st] { save_spot(*m, *st); }, true, kLitButton);
  // Here a negative selection means a new spot that has no id yet, since draw_spots_panel returns
  // before this row when nothing is selected. There is nothing to delete, so Cancel takes that
  // place.
  if (s.selected_spot < 0) {
    menu.button({left + 140, y, 80, 21}, t.button(menu, "Cancel", 80), [st] { cancel_spot(*st); },
                true, kPlainButton);
    return;
  }
  // The caption asks for confirmation while the menu's armed key is this button's key, and goes
  // back to "Delete" when it is not.
  const char* caption = menu.armed_key == kDeleteKey ? "Sure?" : "Delete";
  menu.button({left + 140, y, 80, 21}, t.button(menu, caption, 80),
              [m, st] { delete_spot(*m, *st); }, true, kWarnButton);
}

void alive_line(DialogBox_TesterMenu& menu, MapEditorState& s, int left, int y) {
  std::int32_t alive = 0;
  // The living count comes from the listed spot and the maximum from the draft. With 7 alive and
  // the maximum raised from 10 to 20, the line reads 7/20 before anything is saved. A new spot
  // matches no entry and shows 0.
  for (const MapSpot& spot : s.spots) {
    if (spot.id == s.selected_spot) {
      alive = spot.alive;
      break;
    }
  }
  menu.draw_label(left, y,
                  format_text("Alive now: {}/{}. Saving respawns only this spot's monsters.",
                              {std::to_string(alive), std::to_string(s.spot_edit.max_alive)}),
                  kDim, 8, kBodyFont);
  if (s.spot_dirty) {
    draw_kept_label(texts(s).label("Changes not saved yet.", kBodyFont), left, y + 12, kDim, 8);
  }
}

}  // namespace

// Draws from top to bottom with a running y, each step being the height of the part just drawn and
// its gap. The list and the two creation buttons show in every case; the form below needs a
// selection and works on s.spot_edit, not on the listed spot.
void draw_spots_panel(DialogBox_TesterMenu& menu, MapEditorState& s, int left, int top, int width) {
  menu.section_title(left, top, width,
                     format_text("Spots in {}", {map_name(menu, s.map_key)}).c_str());
  int y = top + 15;
  draw_list(menu, s, left, y, width);
  y += 108;

  MapEditorState* st = &s;
  DialogBox_TesterMenu* m = &menu;
  menu.button({left, y, 92, 18}, ui_text("+ New spot").c_str(), [m, st] { new_spot(*m, *st); },
              true, kPlainButton);
  // The test is against -1 and not for a negative id, so a new spot that is still unsaved can be
  // duplicated too.
  menu.button({left + 96, y, 82, 18}, ui_text("Duplicate").c_str(),
              [m, st] { duplicate_spot(*m, *st); }, s.selected_spot != -1, kPlainButton);
  y += 24;

  // selected_spot has three meanings: -1 is no selection, -2 is a new spot being filled in, and
  // other values are the id of a listed spot.
  if (s.selected_spot == -1) {
    menu.draw_label(left, y + 2, ui_text("Pick a spot in the list or on the map, or make a new one."),
                    kDim, 8, kBodyFont);
    return;
  }
  menu.section_title(left, y, width,
                     s.selected_spot == -2
                         ? ui_text("New spot").c_str()
                         : format_text("Spot #{}", {std::to_string(s.selected_spot)}).c_str());
  y += 15;
  monster_choice(menu, s, left, y, width);
  y += 27;
  alive_row(menu, s, left, y);
  y += 21;
  shape_row(menu, s, left, y);
  y += 18;
  area_row(menu, s, left, y);
  y += 22;
  tool_row(menu, s, left, y, width);
  y += 21;
  tool_hint(menu, s, left, y, width);
  // The hint's line is reserved even when no tool is on, so the save buttons do not jump when a
  // tool is switched.
  y += 13;
  save_row(menu, s, left, y);
  y += 26;
  alive_line(menu, s, left, y);
}

}  // namespace map_editor
