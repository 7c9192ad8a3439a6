// Teleports on the canvas: picking the one near a click, giving a new or
// edited one its tile, and dragging a whole door (or one tile) to a new place.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/gm/map_editor/map_editor_texts.h"
#include "client/gm/map_editor/map_tools.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/tester_kit.h"

namespace map_editor {

namespace {

constexpr std::uint8_t kDoneColour = 5;
constexpr std::uint8_t kRefusedColour = 40;
// Horizontal and vertical distances are added and must stay below this. A door one tile across and
// one down (2) is picked; two across and one down (3) is not.
constexpr std::int64_t kTeleportReach = 3;

bool holds(const std::vector<std::int32_t>& ids, std::int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The index points into the snapshot's teleports, which must keep their order until the move is
// applied. The copy holds the old place, and the 64-bit targets can be range checked before they
// are narrowed.
struct MovedTile {
  std::size_t index = 0;
  MapTeleport teleport;
  std::int64_t to_x = 0;
  std::int64_t to_y = 0;
};

// Every tile must land in the map and on a tile that is free or that one of
// the moved tiles leaves; otherwise the line saying why, and nothing moves.
const char* refusal(const MapEditorState& s, const std::vector<MovedTile>& moved) {
  for (const MovedTile& m : moved) {
    if (m.to_x < 0 || m.to_x >= s.map_width || m.to_y < 0 || m.to_y >= s.map_height) {
      return texts::kDoorOutside;
    }
    for (std::size_t k = 0; k < s.teleports.size(); ++k) {
      const MapTeleport& q = s.teleports[k];
      if (q.x != m.to_x || q.y != m.to_y) continue;
      // With doors on x = 5 and 6 moved one tile right, 6 is occupied but about to be left, so
      // just 7 has to be free. The moved tiles share one offset, so tiles that were apart stay
      // apart.
      const bool leaves = std::any_of(moved.begin(), moved.end(),
                                      [k](const MovedTile& o) { return o.index == k; });
      if (!leaves) return texts::kDoorTaken;
    }
  }
  return nullptr;
}

}  // namespace

// Returns true when the press was used, either to place the edited door or to grab one. False
// tells canvas_press to start a pan instead.
bool teleport_press(DialogBox_TesterMenu& menu, MapEditorState& s, bool ctrl) {
  const std::int32_t hx = s.hover_tile_x;
  const std::int32_t hy = s.hover_tile_y;
  if (s.picking_from_tile && s.selected_teleport != -1) {
    s.teleport_edit.x = hx;
    s.teleport_edit.y = hy;
    s.teleport_dirty = true;
    s.picking_from_tile = false;
    menu.show_line(
        tester_menu::format_text(texts::kDoorPicked, {std::to_string(hx), std::to_string(hy)}),
        kDoneColour);
    return true;
  }
  const MapTeleport* nearest = nullptr;
  std::int64_t best = kTeleportReach;
  for (const MapTeleport& t : s.teleports) {
    const std::int64_t d = std::abs(static_cast<std::int64_t>(t.x) - hx) +
                           std::abs(static_cast<std::int64_t>(t.y) - hy);
    // The strict comparison lets the first door in the list win when two are equally near.
    if (d < best) {
      best = d;
      nearest = &t;
    }
  }
  if (nearest == nullptr) return false;
  const MapTeleport grabbed = *nearest;
  select_teleport(s, grabbed, false);
  // Ctrl drags the clicked tile alone; otherwise the connected door moves as one.
  s.drag_set = ctrl ? std::vector<std::int32_t>{grabbed.id} : door_group(s, grabbed);
  s.drag_start_tile_x = hx;
  s.drag_start_tile_y = hy;
  s.drag_offset_x = 0;
  s.drag_offset_y = 0;
  s.drag_mode = kTeleportDrag;
  return true;
}

// Flood fill from `t` over the eight neighbouring tiles, joining teleports with the same
// destination map; their destination tiles may differ. Doors at x = 5, 6 and 8 in one row give the
// group 5 and 6. The group doubles as the visited set, which is what ends the loop.
std::vector<std::int32_t> door_group(const MapEditorState& s, const MapTeleport& t) {
  std::vector<std::int32_t> group{t.id};
  std::vector<const MapTeleport*> stack{&t};
  while (!stack.empty()) {
    const MapTeleport* p = stack.back();
    stack.pop_back();
    for (const MapTeleport& q : s.teleports) {
      if (q.dest_map != t.dest_map || holds(group, q.id)) continue;
      if (std::abs(static_cast<std::int64_t>(q.x) - p->x) > 1 ||
          std::abs(static_cast<std::int64_t>(q.y) - p->y) > 1) {
        continue;
      }
      group.push_back(q.id);
      stack.push_back(&q);
    }
  }
  return group;
}

void step_teleport_drag(DialogBox_TesterMenu& menu, MapEditorState& s, bool left_down) {
  if (left_down) {
    if (s.hovering) {
      // With the pointer off the canvas the last offset stays, so a release out there drops the
      // door at the last tile hovered.
      s.drag_offset_x = s.hover_tile_x - s.drag_start_tile_x;
      s.drag_offset_y = s.hover_tile_y - s.drag_start_tile_y;
    }
    return;
  }
  // The drag ends before the move is tried, so a refused move does not leave the tool active.
  s.drag_mode = kNoDrag;
  move_doors(menu, s);
}

void move_doors(DialogBox_TesterMenu& menu, MapEditorState& s) {
  const std::int64_t dx = s.drag_offset_x;
  const std::int64_t dy = s.drag_offset_y;
  std::vector<MovedTile> moved;
  for (std::size_t k = 0; k < s.teleports.size(); ++k) {
    const MapTeleport& t = s.teleports[k];
    if (holds(s.drag_set, t.id)) moved.push_back({k, t, t.x + dx, t.y + dy});
  }
  // Cleared ahead of the early returns, so a plain click or a refusal leaves no stale set behind.
  // A click without movement has merely selected the door.
  s.drag_set.clear();
  if (moved.empty() || (dx == 0 && dy == 0)) return;
  if (const char* why = refusal(s, moved)) {
    menu.show_line(tester_menu::ui_text(why), kRefusedColour);
    return;
  }

  // The tile furthest along the move goes first, so none lands on a tile
  // of its own door the server still has in place.
  std::stable_sort(moved.begin(), moved.end(), [dx, dy](const MovedTile& a, const MovedTile& b) {
    // The key is the tile's position projected on the move. For dx = 1, dy = 0 and tiles at x = 5
    // and 6 the keys are 5 and 6, so the tile at 6 is sent first and clears the way for the other.
    return dx * a.teleport.x + dy * a.teleport.y > dx * b.teleport.x + dy * b.teleport.y;
  });
  for (const MovedTile& m : moved) {
    MapTeleport there = m.teleport;
    there.x = static_cast<std::int32_t>(m.to_x);
    there.y = static_cast<std::int32_t>(m.to_y);
    const Bytes message = door_move_request(there, m.teleport.x, m.teleport.y);
    menu.send_message(message.data(), message.size(), true);
  }

  // The furthest tile stands for the whole move unless the loop below meets the selected door,
  // whose new tile then replaces it.
  s.door_move_x = static_cast<std::int32_t>(moved.front().to_x);
  s.door_move_y = static_cast<std::int32_t>(moved.front().to_y);
  for (const MovedTile& m : moved) {
    // The snapshot changes at once, without waiting for a reply. The sort reordered `moved` alone,
    // so the stored indices still fit.
    MapTeleport& t = s.teleports[m.index];
    t.x = static_cast<std::int32_t>(m.to_x);
    t.y = static_cast<std::int32_t>(m.to_y);
    if (t.id != s.selected_teleport) continue;
    s.teleport_edit.x = t.x;
    s.teleport_edit.y = t.y;
    s.teleport_origin_x = t.x;
    s.teleport_origin_y = t.y;
    s.teleport_dirty = false;
    s.door_move_x = t.x;
    s.door_move_y = t.y;
  }
  // One request was sent for each moved tile, so the pending number and the total start out equal.
  s.door_move_pending = static_cast<std::int32_t>(moved.size());
  s.door_move_count = s.door_move_pending;
  s.door_move_failed = false;
}

// Overwrites the form's copy, so unsaved edits to the door selected before are lost. The origin
// keeps the door's stored tile, while picking may later change the one in the form.
void select_teleport(MapEditorState& s, const MapTeleport& t, bool centre) {
  s.selected_teleport = t.id;
  s.teleport_edit = t;
  s.teleport_origin_x = t.x;
  s.teleport_origin_y = t.y;
  s.teleport_dirty = false;
  s.picking_from_tile = false;
  if (centre) {
    s.view_center_x = static_cast<float>(t.x) + 0.5f;
    s.view_center_y = static_cast<float>(t.y) + 0.5f;
  }
}

}  // namespace map_editor
