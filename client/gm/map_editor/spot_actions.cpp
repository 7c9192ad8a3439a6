// What the Spots panel's buttons do to the form and send, and the lookups
// the panel and the canvas share: monster names and looks, spot colours,
// shape names and which monsters are town or service characters.
#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "client/gm/map_editor/map_editor_texts.h"
#include "client/gm/map_editor/map_messages.h"
#include "client/gm/map_editor/map_sections.h"
#include "client/gm/tester_menu/tester_kit.h"

namespace map_editor {

namespace {

constexpr std::uint8_t kHintColour = 5;
constexpr std::int32_t kTeleportToTile = 11;
constexpr std::int32_t kShapeRectangle = 1;
constexpr std::int32_t kShapePath = 2;
constexpr std::int32_t kShapePolygon = 3;
constexpr std::int32_t kNewSpot = -2;
constexpr std::int32_t kNoSpot = -1;
constexpr std::int32_t kDefaultAlive = 10;
constexpr std::int32_t kNewWidth = 12;
constexpr std::int32_t kNewHeight = 8;
// A copy lands this far right and down of its original, so both stay visible.
constexpr std::int32_t kCopyOffset = 3;
// Appearances below this have no portrait or figure to show.
constexpr std::int32_t kFirstDrawnAppearance = 10;
constexpr char kDeleteKey[] = "map_spot_del";

constexpr std::array<std::uint32_t, 10> kSpotPalette = {
    tester_menu::rgba(232, 194, 90, 255),  tester_menu::rgba(94, 194, 255, 255),
    tester_menu::rgba(255, 122, 92, 255),  tester_menu::rgba(139, 224, 107, 255),
    tester_menu::rgba(211, 139, 255, 255), tester_menu::rgba(255, 169, 77, 255),
    tester_menu::rgba(79, 209, 197, 255),  tester_menu::rgba(240, 98, 146, 255),
    tester_menu::rgba(192, 202, 51, 255),  tester_menu::rgba(144, 164, 174, 255)};

// Town and service characters the server also lists as monsters.
constexpr std::string_view kServicePrefixes[] = {
    "guard",   "shop",     "bank",     "ware",  "ziri",   "gandlf",  "dididu",
    "vivovav", "tom",      "dizudur",  "princess", "cityhall", "guild", "crusade"};

void send(DialogBox_TesterMenu& menu, const Bytes& m) { menu.send_message(m.data(), m.size(), true); }

// The first monster a new spot offers: a real monster with a look of its own.
std::int32_t first_plain_monster(const MapEditorState& s) {
  for (const MapMonsterType& t : s.monster_types) {
    if (!is_service_monster(t.name) && t.appearance >= kFirstDrawnAppearance) return t.monster;
  }
  return 0;
}

}  // namespace

void new_spot(DialogBox_TesterMenu& menu, MapEditorState& s) {
  std::int32_t monster = s.selected_spot != kNoSpot ? s.spot_edit.monster : 0;
  if (monster == 0) monster = first_plain_monster(s);
  MapSpot spot;
  spot.id = kNoSpot;
  spot.shape = kShapeRectangle;
  spot.max_alive = kDefaultAlive;
  spot.x = std::max(static_cast<std::int32_t>(s.view_center_x) - kNewWidth / 2, 0);
  spot.y = std::max(static_cast<std::int32_t>(s.view_center_y) - kNewHeight / 2, 0);
  spot.w = kNewWidth;
  spot.h = kNewHeight;
  spot.monster = monster;
  s.spot_edit = std::move(spot);
  s.selected_spot = kNewSpot;
  s.spot_dirty = true;
  s.spot_shape_changed = true;
  disarm_spot_tools(s);
  s.rect_tool = true;
  menu.show_line(tester_menu::ui_text(texts::kNewSpotHint), kHintColour);
}

void duplicate_spot(DialogBox_TesterMenu& menu, MapEditorState& s) {
  if (s.selected_spot == kNoSpot) return;
  MapSpot copy = s.spot_edit;
  copy.id = kNoSpot;
  copy.x += kCopyOffset;
  copy.y += kCopyOffset;
  for (SpotCorner& c : copy.corners) {
    c.x += kCopyOffset;
    c.y += kCopyOffset;
  }
  s.spot_edit = std::move(copy);
  s.selected_spot = kNewSpot;
  s.spot_dirty = true;
  s.spot_shape_changed = true;
  disarm_spot_tools(s);
  menu.show_line(tester_menu::ui_text(texts::kSpotCopied), kHintColour);
}

void save_spot(DialogBox_TesterMenu& menu, MapEditorState& s) {
  send(menu, spot_edit_request(s, 0));
  if (s.selected_spot == kNewSpot) {
    // The server gives the spot its id; the next snapshot holding this zone
    // and monster is taken to be it.
    s.new_spot_key = s.spot_edit;
    s.awaiting_new_spot = true;
  }
  s.spot_dirty = false;
  s.spot_shape_changed = false;
  disarm_spot_tools(s);
}

void delete_spot(DialogBox_TesterMenu& menu, MapEditorState& s) {
  if (menu.previous_key != kDeleteKey) {
    menu.armed_key = kDeleteKey;
    return;
  }
  send(menu, spot_edit_request(s, 1));
  s.selected_spot = kNoSpot;
  s.spot_dirty = false;
  s.spot_shape_changed = false;
  disarm_spot_tools(s);
}

void cancel_spot(MapEditorState& s) {
  s.selected_spot = kNoSpot;
  disarm_spot_tools(s);
}

std::string monster_name(const MapEditorState& s, std::int32_t id) {
  for (const MapMonsterType& t : s.monster_types) {
    if (t.monster == id) return t.name;
  }
  return "NPC " + std::to_string(id);
}

std::int32_t monster_appearance(const MapEditorState& s, std::int32_t id) {
  if (id < 0 || id >= static_cast<std::int32_t>(s.appearance_by_monster.size())) return 0;
  return s.appearance_by_monster[static_cast<std::size_t>(id)];
}

std::uint32_t spot_colour(std::int32_t id) {
  const std::size_t n = id < 1 ? 0 : static_cast<std::size_t>(id);
  return kSpotPalette[n % kSpotPalette.size()];
}

const char* shape_name(std::int32_t shape) {
  switch (shape) {
    case kShapePath:
      return "Path";
    case kShapePolygon:
      return "Polygon";
    default:
      return "Rectangle";
  }
}

bool is_service_monster(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  const std::string_view shown(lower);
  return std::any_of(std::begin(kServicePrefixes), std::end(kServicePrefixes),
                     [shown](std::string_view p) { return shown.substr(0, p.size()) == p; });
}

void teleport_to_tile(DialogBox_TesterMenu& menu, const MapEditorState& s, std::int32_t x,
                      std::int32_t y) {
  menu.send_tester_command(kTeleportToTile, x, y, s.map_key);
}

}  // namespace map_editor
