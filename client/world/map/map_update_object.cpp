// update_object: every statement about a living object (a description, a
// motion event, the local player's own action, a removal) reaches the object
// window here, and so does the bookkeeping that the stale-object sweeps read.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/effects/character/object_mounts.h"
#include "client/world/map/map_data.h"
#include "client/world/map/map_game_links.h"

namespace links = qm::client::map_links;

namespace {

constexpr int kNetworkLog = 1;
constexpr int kDying = 10;
// Replaces an object's looks where it stands, leaving its running animation and slide alone.
constexpr int kRefresh = 100;
constexpr std::uint32_t kEvictPauseMs = 1000;
constexpr std::uint32_t kRequestPauseMs = 2000;
constexpr std::uint32_t kGateWindowMs = 10000;
constexpr int kGateLines = 20;
constexpr int kEquipmentWords = 8;
// Eight groups of four bytes, drawing bytes 28 to 59; has_equipment tests the first two bytes of
// each group.
constexpr std::size_t kEquipmentStart = 28;
constexpr std::size_t kStatusByte = 7;
constexpr std::size_t kMountByte = 26;
// Largest carried offset, per axis, that a new slide may start from; beyond it the object jumps to
// a plain one-tile step.
constexpr int kLocalSnapPx = 48;
constexpr int kOtherSnapPx = 160;

// The type must be tested as well, because remove_object zeroes object_type but leaves object_id
// in the cell.
bool holds_living(const MapCell& cell, std::uint16_t id) {
  return cell.object_type != 0 && cell.object_id == id;
}

bool holds_corpse(const MapCell& cell, std::uint16_t id) {
  return cell.corpse_type != 0 && cell.corpse_id == id;
}

// A fade of 255 is set when a dying occupant becomes a corpse; remove_object sets it to 0, after
// which the corpse is no longer followed or moved.
bool holds_fresh_corpse(const MapCell& cell, std::uint16_t id) {
  return holds_corpse(cell, id) && cell.corpse_fade == 255;
}

bool is_move_action(int action) { return action == 1 || action == 2 || action == 7 || action == 8; }

bool is_refresh_action(int action) { return action == kRefresh || action == 3860 || action == 3861; }

bool is_player_type(int type) { return type >= 1 && type <= 6; }

bool has_equipment(const std::uint8_t* drawing) {
  for (int i = 0; i < kEquipmentWords; ++i) {
    const std::size_t at = kEquipmentStart + static_cast<std::size_t>(i) * 4;
    if (drawing[at] != 0 || drawing[at + 1] != 0) return true;
  }
  return false;
}

// A missing block becomes all zeros, so the work never carries leftover bytes.
void copy_block(std::uint8_t* out, const std::uint8_t* in, std::size_t size) {
  if (in != nullptr) std::memcpy(out, in, size);
  else std::memset(out, 0, size);
}

void write_network_line(const char* text) {
  if (qm::logger::is_enabled(qm::logger::log)) qm::logger::write(kNetworkLog, qm::logger::log, text);
}

// Does not release the text: callers copy corpse_text_slot into the work first, and the text moves
// on with the object.
void remove_corpse(MapCell& cell) {
  cell.corpse_id = 0;
  cell.corpse_text_slot = 0;
  cell.corpse_type = 0;
}

}  // namespace

// One update in progress: the object's description (replaced by its own data
// where it moves on from a cell) and what it takes along from its old cell.
struct CMapData::PlacementWork {
  std::uint16_t id = 0;
  int x = -1;
  int y = -1;
  std::uint16_t type = 0;
  std::int16_t npc_type = -1;
  std::uint8_t direction = 0;
  std::array<std::uint8_t, kMapDrawingBytes> drawing{};
  std::array<std::uint8_t, kMapAppearanceBytes> appearance{};
  std::string name;
  std::int16_t action = 0;
  std::array<std::int16_t, 4> args{};
  // Non-zero places the object in the cell's corpse fields, beside any living occupant.
  std::int32_t as_corpse = 0;
  std::uint8_t start_frame = 0;
  bool keep_running = false;
  bool is_local = false;
  bool use_position = false;
  // Set when remembered_drawing holds the local player's looks from before this update.
  bool remembered = false;
  std::array<std::uint8_t, kMapDrawingBytes> remembered_drawing{};
  // Borrowed from the local player's data, not copied; may be null.
  const std::uint8_t* player_drawing = nullptr;

  std::int32_t text_slot = 0;
  std::int32_t status_kind = 0;
  std::int32_t status_frame = 0;
  std::int32_t status_frame_count = 0;
  // The part of an unfinished slide that start_motion adds to the next one.
  bool has_offset = false;
  float offset_x = 0.0f;
  float offset_y = 0.0f;

  // The old and destination cells are offsets inside the window, not map coordinates; old_dx and
  // old_dy mean something only when had_old is set.
  bool had_old = false;
  int old_dx = 0;
  int old_dy = 0;
  int dest_dx = 0;
  int dest_dy = 0;

  void take_status(const MapCell& cell) {
    status_kind = cell.status_kind;
    status_frame = cell.status_frame;
    status_frame_count = cell.status_frame_count;
  }
  void left(int dx, int dy) {
    had_old = true;
    old_dx = dx;
    old_dy = dy;
  }
};

// Milliseconds for one tile. A run that is slowed, has the running bonus, is mounted and hasted
// goes 296, 370, 281, 216, 108; folding the factors into one product could round differently.
int CMapData::step_duration(std::int16_t action, bool slowed, bool running_bonus, bool haste,
                            bool mounted) {
  int d = 536;
  if (action == 2) d = 296;
  else if (action == 7) d = 120;
  else if (action == 8) d = 624;
  const bool walk_or_run = action == 1 || action == 2;
  // Each factor truncates on its own, in this order.
  if (slowed) d = static_cast<int>(d * 1.25);
  if (running_bonus && action == 2) d = static_cast<int>(d * 0.76);
  if (mounted && walk_or_run) d = static_cast<int>(d * 0.77);
  if (haste && walk_or_run) d = static_cast<int>(d * 0.5);
  return d;
}

// Empties the cell for another object and returns true only if it did. The local player is not
// evicted, and without a local player nobody is. The evicted object is asked for again, since it
// may well be alive on another tile.
bool CMapData::evict_occupant(int dx, int dy, std::int16_t action, bool near) {
  MapCell* occupant = cell_at_offset(dx, dy);
  if (occupant == nullptr) return false;
  const links::LocalPlayer local = links::local_player(game);
  if (!local.present || occupant->object_id == local.id) return false;
  const std::uint16_t occupant_id = occupant->object_id;
  const std::uint32_t now = frame_ms;
  // One eviction per id and second; 0 means no eviction yet. The unsigned difference stays right
  // when the clock wraps. Within the pause the caller gets false and must cope with an occupied
  // cell.
  if (occupant_id < kObjectIdTableSize) {
    std::int32_t& stamp = evict_stamp_ms[occupant_id];
    if (stamp != 0 && now - static_cast<std::uint32_t>(stamp) < kEvictPauseMs) return false;
    stamp = static_cast<std::int32_t>(now);
  }

  // Evictions come in bursts: at most 20 lines per 10 s, the rest counted.
  if (now - gate_window_start_ms >= kGateWindowMs) {
    if (gate_suppressed > 0) {
      char line[96];
      std::snprintf(line, sizeof line, "[MOVE-GATE] (%d mas sin anotar en 10 s)", gate_suppressed);
      write_network_line(line);
    }
    gate_window_start_ms = now;
    gate_lines = 0;
    gate_suppressed = 0;
  }
  if (gate_lines < kGateLines) {
    ++gate_lines;
    char line[192];
    std::snprintf(line, sizeof line,
                  "[MOVE-GATE] obj=%d action=%d near=%d dest=(%d,%d) occ=%d occ_type=%d -> saca al viejo",
                  int{moving_id}, int{action}, near ? 1 : 0, pivot_x + dx, pivot_y + dy,
                  int{occupant_id}, int{occupant->object_type});
    write_network_line(line);
  } else {
    ++gate_suppressed;
  }

  occupant->clear_living_occupant();
  // clear_living_occupant leaves the motion alone, so without this the next occupant would inherit
  // the slide.
  occupant->motion.clear();
  if (occupant_id != 0) {
    if (occupant_id < kObjectIdTableSize) {
      x_by_id[occupant_id] = 0;
      y_by_id[occupant_id] = 0;
    }
    links::request_object(game, occupant_id);
  }
  return true;
}

// Runs in stages: bookkeeping, the local player's exception, finding and emptying the old cell,
// then place_object. Ids below kObjectIdTableSize are descriptions with a map position; ids from
// there on are motion events for id minus kObjectIdTableSize. Returns true only if the object was
// placed, so a refresh that merely changes the local player's looks can return false.
bool CMapData::update_object(std::uint16_t id, int x, int y, std::uint16_t type,
                             std::uint8_t direction, const std::uint8_t* drawing,
                             const std::uint8_t* appearance, const std::string& name,
                             std::int16_t action, std::int16_t arg_a, std::int16_t arg_b,
                             std::int16_t arg_c, std::int32_t as_corpse, std::uint8_t start_frame,
                             std::int16_t npc_type, std::int16_t arg_d, bool keep_running,
                             std::string* name_out) {
  if (is_player_type(type) && x != -1) {
    // Only 0 to 24 are taken as a mount; a larger byte counts as none.
    const int mount = drawing != nullptr && drawing[kMountByte] <= 24 ? drawing[kMountByte] : 0;
    note_object_mount(id, mount, action);
  }
  // Both kinds of id share one table entry. The stamp is set before any early return, so an object
  // the server keeps naming is not swept even if its updates are dropped.
  const int table_id = id >= kObjectIdTableSize ? id - kObjectIdTableSize : id;
  if (table_id >= 10000 && table_id <= 29999) {
    const auto seen = static_cast<std::int32_t>(static_cast<std::uint32_t>(qm::shared::get_time_ms()));
    last_seen_ms[static_cast<std::size_t>(table_id)] = seen;
    if (action == kDying) death_ms[static_cast<std::size_t>(table_id)] = seen;
  }

  const links::LocalPlayer local = links::local_player(game);
  if (local.present && id == local.id && x >= 0 && y >= 0 && (x != local.x || y != local.y)) {
    // The local player's position is the client's own business unless it dies.
    if (action != kDying) return false;
    // The player is moved first, so that the death is placed on the tile the server named.
    links::move_local_player(game, x, y);
  }

  PlacementWork work;
  // The index holds a living object's map position as positive numbers, a corpse's position
  // negated, and 0 when unknown. The drawing is copied now because placement may overwrite this
  // very cell.
  if (local.present && id == local.id && id < kObjectIdTableSize && x_by_id[id] > 0) {
    const MapCell* cell = cell_at(x_by_id[id], y_by_id[id]);
    if (cell != nullptr && holds_living(*cell, id)) {
      work.remembered_drawing = cell->drawing;
      work.remembered = true;
    }
  }
  // No window has been set yet, so no cell can be addressed; the seen stamps above are already
  // written.
  if (pivot_x == kNoView) return false;

  work.id = id;
  work.x = x;
  work.y = y;
  work.type = type;
  work.npc_type = npc_type;
  work.direction = direction;
  copy_block(work.drawing.data(), drawing, kMapDrawingBytes);
  copy_block(work.appearance.data(), appearance, kMapAppearanceBytes);
  work.name = name;
  work.action = action;
  work.args = {arg_a, arg_b, arg_c, arg_d};
  work.as_corpse = as_corpse;
  work.start_frame = start_frame;
  work.keep_running = keep_running;
  work.player_drawing = local.drawing;

  const bool position_in_window = x >= 0 && y >= 0 && cell_at(x, y) != nullptr;
  bool found = false;
  // Set where the object turned out to be nowhere to move, or was removed.
  bool name_emptied = false;
  // A local function, so that each early return still reaches the name_out handling below.
  const bool placed = [&] {
    if (id >= kObjectIdTableSize) {
      // Only these actions trust the given position; the others step from the old cell by
      // direction or stay in it.
      work.use_position =
          (action == 1 || action == 2 || action == 6 || action == 7 || action == kDying) &&
          position_in_window;
      work.id = static_cast<std::uint16_t>(id - kObjectIdTableSize);
      // The id now indexes the per-id tables, so one still too large must stop here.
      if (work.id >= kObjectIdTableSize) {
        name_emptied = true;
        return false;
      }
      work.is_local = local.present && work.id == local.id;
      moving_id = work.id;
      if (!find_moving_object(work, found)) {
        name_emptied = true;
        return false;
      }
    } else if (!position_in_window) {
      moving_id = id;
      // A description placed outside the window means the object has left it.
      remove_object(id);
      name_emptied = true;
      return false;
    } else {
      work.is_local = local.present && id == local.id;
      moving_id = id;
      // A refresh looks up where the object stands and stays there, even if the description names
      // another tile.
      if (action == kRefresh) {
        if (!find_moving_object(work, found)) {
          name_emptied = true;
          return false;
        }
      } else if (!find_described_object(work)) {
        return false;
      }
    }
    return place_object(work);
  }();
  if (name_out != nullptr) {
    if (name_emptied) name_out->clear();
    else *name_out = work.name;
  }
  return placed;
}

// Empties the object's old cell and points the index at the new position, trying the index first
// and then the tiles nearby. Returns true for an object found nowhere too: it is new, and had_old
// stays false. False means only that the index pointed outside the window.
bool CMapData::find_described_object(PlacementWork& work) {
  const std::uint16_t id = work.id;
  const int x = work.x;
  const int y = work.y;
  work.dest_dx = x - pivot_x;
  work.dest_dy = y - pivot_y;
  if (x_by_id[id] > 0) {
    MapCell* old = cell_at(x_by_id[id], y_by_id[id]);
    if (old == nullptr) {
      // A stale index: drop this update; the next one places the object afresh.
      x_by_id[id] = 0;
      y_by_id[id] = 0;
      return false;
    }
    if (holds_living(*old, id)) {
      // The unfinished slide is taken along, so the next step continues from where the object is
      // drawn.
      take_living(*old, work, true);
      work.left(x_by_id[id] - pivot_x, y_by_id[id] - pivot_y);
      x_by_id[id] = x;
      y_by_id[id] = y;
      return true;
    }
  } else if (x_by_id[id] < 0) {
    MapCell* old = cell_at(-x_by_id[id], -y_by_id[id]);
    if (old == nullptr) {
      x_by_id[id] = 0;
      y_by_id[id] = 0;
      return false;
    }
    if (holds_fresh_corpse(*old, id)) {
      work.text_slot = old->corpse_text_slot;
      work.take_status(*old);
      remove_corpse(*old);
      // Stays negated, since the object was last held as a corpse.
      x_by_id[id] = -x;
      y_by_id[id] = -y;
      return true;
    }
  }

  // The tiles around the destination. Each column is clipped to the window,
  // so an object near the window's top edge is found too.
  const int row_first = std::max(y - 7, static_cast<int>(pivot_y));
  const int row_last = std::min(y + 7, pivot_y + kObjectWindowSize - 1);
  // Reached when the index is 0 or its cell no longer holds the object. Covers up to 15 by 15
  // tiles, column by column; the first cell holding the id ends the search.
  for (int cx = x - 7; cx <= x + 7; ++cx) {
    if (cx < pivot_x || cx >= pivot_x + kObjectWindowSize) continue;
    for (int cy = row_first; cy <= row_last; ++cy) {
      MapCell& cell = *cell_at(cx, cy);
      if (holds_living(cell, id)) {
        // No slide offset is taken here, unlike through the index, so a following step starts from
        // a full tile.
        take_living(cell, work, false);
        work.left(cx - pivot_x, cy - pivot_y);
        x_by_id[id] = x;
        y_by_id[id] = y;
        return true;
      }
      // Accepts faded corpses as well, which the index path above does not.
      if (holds_corpse(cell, id)) {
        work.text_slot = cell.corpse_text_slot;
        work.take_status(cell);
        remove_corpse(cell);
        cell.corpse_name.clear();
        x_by_id[id] = -x;
        y_by_id[id] = -y;
        return true;
      }
    }
  }
  x_by_id[id] = x;
  y_by_id[id] = y;
  return true;
}

void CMapData::take_living(MapCell& cell, PlacementWork& work, bool with_offset) {
  work.text_slot = cell.text_slot;
  work.take_status(cell);
  if (with_offset && cell.motion.active != 0) {
    work.has_offset = true;
    work.offset_x = cell.motion.offset_x;
    work.offset_y = cell.motion.offset_y;
  }
  // The object moves: its floating texts go with it.
  cell.text_slot = 0;
  // Must come last: it zeroes status_kind and would remove the texts of a slot still held by the
  // cell.
  cell.clear_living_occupant();
}

// Works in window offsets. A usable position from the server wins; otherwise a move goes one tile
// along its direction, and a step that would leave the window stays put. The result is therefore
// inside the window whenever (ox, oy) is.
void CMapData::motion_destination(const PlacementWork& work, int ox, int oy, int& dx,
                                  int& dy) const {
  dx = ox;
  dy = oy;
  if (work.use_position) {
    dx = work.x - pivot_x;
    dy = work.y - pivot_y;
  } else if (is_move_action(work.action) && work.direction >= 1 && work.direction <= 8) {
    const PixelOffset step = direction_tile_step(work.direction);
    if (cell_at_offset(ox + step.x, oy + step.y) != nullptr) {
      dx = ox + step.x;
      dy = oy + step.y;
    }
  }
}

// Nothing is taken from the old cell until the destination is settled, so a refused move leaves
// the object as it was. The caller must have checked that (ox, oy) holds it alive.
bool CMapData::move_living_object(PlacementWork& work, int ox, int oy) {
  MapCell& old = *cell_at_offset(ox, oy);
  motion_destination(work, ox, oy, work.dest_dx, work.dest_dy);
  const bool changes_cell = work.dest_dx != ox || work.dest_dy != oy;
  const MapCell& dest = *cell_at_offset(work.dest_dx, work.dest_dy);
  if (!work.is_local && changes_cell && dest.object_type != 0) {
    // Even after a successful eviction the mover is asked for again, as two objects claiming one
    // tile means the window disagrees with the server about at least one.
    if (evict_occupant(work.dest_dx, work.dest_dy, work.action, true)) {
      links::request_object(game, work.id);
    } else if (work.action != kDying) {
      links::request_object(game, work.id);
      return false;
    } else {
      // A dying object stays in its old cell.
      work.dest_dx = ox;
      work.dest_dy = oy;
    }
  }
  // Compared afresh, because a dying object may just have been sent back to its own cell. An
  // object that stays keeps its slide in the cell itself.
  if (old.motion.active != 0 && (work.dest_dx != ox || work.dest_dy != oy)) {
    work.has_offset = true;
    work.offset_x = old.motion.offset_x;
    work.offset_y = old.motion.offset_y;
  }
  work.text_slot = old.text_slot;
  // A motion event brings no looks, so they come from the old cell; a refresh keeps the ones it
  // brought. The name is taken from the old cell in both cases.
  if (work.action != kRefresh) {
    work.type = static_cast<std::uint16_t>(old.object_type);
    work.npc_type = old.npc_type;
    work.drawing = old.drawing;
    work.appearance = old.appearance;
    work.take_status(old);
  }
  work.name = old.name;
  // Zeroed before the clearing, which would otherwise remove the texts that now travel with the
  // work.
  old.text_slot = 0;
  old.clear_living_occupant();
  work.left(ox, oy);
  x_by_id[work.id] = pivot_x + work.dest_dx;
  y_by_id[work.id] = pivot_y + work.dest_dy;
  return true;
}

bool CMapData::move_corpse_object(PlacementWork& work, int ox, int oy) {
  MapCell& old = *cell_at_offset(ox, oy);
  motion_destination(work, ox, oy, work.dest_dx, work.dest_dy);
  // Nobody is evicted for a corpse. The test covers its own cell as well: someone standing on the
  // corpse also blocks the update.
  if (!work.is_local && cell_at_offset(work.dest_dx, work.dest_dy)->object_type != 0) {
    links::request_object(game, work.id);
    return false;
  }
  work.text_slot = old.corpse_text_slot;
  if (work.action != kRefresh) {
    work.type = static_cast<std::uint16_t>(old.corpse_type);
    work.drawing = old.corpse_drawing;
    work.appearance = old.corpse_appearance;
  }
  work.name = old.corpse_name;
  remove_corpse(old);
  x_by_id[work.id] = -(pivot_x + work.dest_dx);
  y_by_id[work.id] = -(pivot_y + work.dest_dy);
  return true;
}

// Tries the index, then the whole window, and moves the object out of the first cell that holds
// it. False means it was not found or could not move; the server is then asked, except where a
// stale index just ended the search.
bool CMapData::find_moving_object(PlacementWork& work, bool& found) {
  const std::uint16_t id = work.id;
  found = false;
  bool scan = true;
  if (x_by_id[id] > 0) {
    const int ox = x_by_id[id] - pivot_x;
    const int oy = y_by_id[id] - pivot_y;
    const MapCell* cell = cell_at_offset(ox, oy);
    if (cell == nullptr) {
      x_by_id[id] = 0;
      y_by_id[id] = 0;
      // An update with a stale index is dropped, but a death still goes on to the full scan.
      if (work.action != kDying) return false;
    } else if (holds_living(*cell, id)) {
      found = true;
      scan = false;
      if (!move_living_object(work, ox, oy)) return false;
    }
  } else if (x_by_id[id] < 0) {
    const int ox = -x_by_id[id] - pivot_x;
    const int oy = -y_by_id[id] - pivot_y;
    const MapCell* cell = cell_at_offset(ox, oy);
    if (cell == nullptr) {
      x_by_id[id] = 0;
      y_by_id[id] = 0;
      if (work.action != kDying) return false;
    } else if (holds_fresh_corpse(*cell, id)) {
      found = true;
      scan = false;
      if (!move_corpse_object(work, ox, oy)) return false;
    }
  }
  // Clearing scan ends the outer loop, as break leaves only the inner one.
  for (int dx = 0; scan && dx < kObjectWindowSize; ++dx) {
    for (int dy = 0; dy < kObjectWindowSize; ++dy) {
      const MapCell& cell = *cell_at_offset(dx, dy);
      if (holds_living(cell, id)) {
        found = true;
        scan = false;
        if (!move_living_object(work, dx, dy)) return false;
        break;
      }
      if (holds_fresh_corpse(cell, id)) {
        found = true;
        scan = false;
        if (!move_corpse_object(work, dx, dy)) return false;
        break;
      }
    }
  }
  if (found) return true;

  // Nowhere in the window: ask the server rather than guess.
  const std::uint32_t now = frame_ms;
  std::int32_t& stamp = request_stamp_ms[id];
  // An update with a position asks each time; one without asks at most once in 2000 ms per id,
  // with 0 meaning not yet asked.
  if (work.x >= 0 && work.y >= 0) {
    links::request_object(game, id);
  } else if (stamp == 0 || now - static_cast<std::uint32_t>(stamp) >= kRequestPauseMs) {
    links::request_object(game, id);
    stamp = static_cast<std::int32_t>(now);
  }
  return false;
}

// Uses the index first and scans the window only when the indexed cell no longer holds the object.
// The id must be below kObjectIdTableSize, which update_object has checked before calling.
void CMapData::remove_object(std::uint16_t id) {
  const std::uint32_t now = frame_ms;
  // Setting the type to 0 is what marks the cell as empty of the living; id and looks stay behind
  // unread by holds_living.
  auto take_out = [&](MapCell& cell) {
    cell.object_type = 0;
    cell.npc_type = -1;
    cell.name.clear();
    links::release_text_slot(cell.text_slot);
    cell.text_slot = 0;
    cell.status_kind = 0;
  };
  auto release_corpse = [&](MapCell& cell) {
    // The corpse stays in the cell but no longer counts as fresh, and its time starts again from
    // this frame.
    cell.corpse_fade = 0;
    cell.corpse_time_ms = now;
    links::release_text_slot(cell.corpse_text_slot);
    cell.corpse_text_slot = 0;
  };
  const std::int32_t index_x = x_by_id[id];
  const std::int32_t index_y = y_by_id[id];
  if (index_x > 0) {
    MapCell* cell = cell_at(index_x, index_y);
    if (cell == nullptr) {
      x_by_id[id] = 0;
      y_by_id[id] = 0;
      return;
    }
    if (holds_living(*cell, id)) {
      take_out(*cell);
      x_by_id[id] = 0;
      y_by_id[id] = 0;
      return;
    }
  } else if (index_x < 0) {
    MapCell* cell = cell_at(-index_x, -index_y);
    if (cell == nullptr) {
      x_by_id[id] = 0;
      y_by_id[id] = 0;
      return;
    }
    if (holds_fresh_corpse(*cell, id)) {
      release_corpse(*cell);
      x_by_id[id] = 0;
      y_by_id[id] = 0;
      return;
    }
  }
  for (MapCell& cell : cells) {
    if (holds_living(cell, id)) {
      take_out(cell);
    } else if (holds_fresh_corpse(cell, id)) {
      release_corpse(cell);
    } else {
      continue;
    }
    x_by_id[id] = 0;
    y_by_id[id] = 0;
    return;
  }
}

// The object's old cell is already emptied here. In order: a dying occupant gives way, a corpse is
// stored apart, a remaining occupant is evicted or blocks, and then the cell is filled and its
// animation, slide and status are started.
bool CMapData::place_object(PlacementWork& work) {
  const std::uint32_t now = frame_ms;
  MapCell* cell = cell_at_offset(work.dest_dx, work.dest_dy);
  if (cell == nullptr) return false;

  if (work.as_corpse == 0 && cell->object_type != 0) {
    if (work.action == kDying) {
      // A death whose computed cell is taken falls back on the position the server gave; without
      // one in the window it is not placed.
      cell = work.x >= 0 && work.y >= 0 ? cell_at(work.x, work.y) : nullptr;
      if (cell == nullptr) return false;
      work.dest_dx = work.x - pivot_x;
      work.dest_dy = work.y - pivot_y;
    }
    if (cell->object_type != 0 && cell->animation.action == kDying) {
      // A dying occupant becomes the cell's corpse.
      const std::uint16_t occupant = cell->object_id;
      cell->corpse_id = occupant;
      cell->corpse_type = cell->object_type;
      cell->corpse_npc_type = cell->npc_type;
      cell->corpse_direction = cell->animation.direction;
      cell->corpse_drawing = cell->drawing;
      cell->corpse_appearance = cell->appearance;
      cell->corpse_name = cell->name;
      // The text passes to the corpse. Its living slot is then zeroed so that
      // clear_living_occupant does not remove the text.
      cell->corpse_text_slot = cell->text_slot;
      cell->corpse_fade = 255;
      cell->corpse_time_ms = now;
      cell->text_slot = 0;
      cell->clear_living_occupant();
      if (occupant < kObjectIdTableSize && x_by_id[occupant] > 0) {
        // Negating marks the entry as a corpse. Only a positive one is turned, since negating
        // twice would make it read as living again.
        x_by_id[occupant] = -x_by_id[occupant];
        y_by_id[occupant] = -y_by_id[occupant];
      }
      cell->status_frame = 0;
      cell->status_frame_count = 0;
      cell->status_start_ms = 0;
      cell->animation.clear();
    }
  }

  if (work.as_corpse != 0) {
    cell->corpse_id = work.id;
    cell->corpse_type = static_cast<std::int16_t>(work.type);
    cell->corpse_npc_type = work.npc_type;
    cell->corpse_direction = work.direction;
    cell->corpse_drawing = work.drawing;
    cell->corpse_appearance = work.appearance;
    cell->corpse_name = work.name;
    cell->corpse_time_ms = now;
    cell->corpse_text_slot = work.text_slot;
    // Living and corpse share one set of status fields, and a living occupant's claim goes first.
    if (cell->object_type == 0) apply_status(*cell, work, work.drawing.data());
    return finish_placement(work);
  }

  const links::LocalPlayer local = links::local_player(game);
  // A successful eviction zeroes object_type, which ends the loop; each other path returns or
  // breaks.
  while (cell->object_type != 0) {
    if (!work.is_local) {
      // The local player is never replaced by another object.
      if (local.present && cell->object_id == local.id) {
        links::request_object(game, work.id);
        return false;
      }
      if (!evict_occupant(work.dest_dx, work.dest_dy, work.action, false)) return false;
      continue;
    }
    // The local player does not evict anyone: a cell held by another id refuses it.
    if (cell->object_id != work.id) return false;
    if (work.action == kRefresh) {
      cell->drawing = work.drawing;
      cell->appearance = work.appearance;
      return false;
    }
    // Only a death may overwrite the player's own occupied cell; any other action leaves it as it
    // is.
    if (work.action != kDying) return false;
    break;
  }

  const bool player = is_player_type(work.type);
  cell->object_id = work.id;
  cell->object_type = static_cast<std::int16_t>(work.type);
  cell->npc_type = work.npc_type;
  cell->animation.direction = work.direction;
  cell->drawing = work.drawing;
  cell->appearance = work.appearance;
  cell->action_args = work.args;
  cell->status_kind = work.status_kind;
  cell->status_frame = work.status_frame;
  cell->status_frame_count = work.status_frame_count;
  cell->name = work.name;

  // A description without equipment never undresses the local player.
  if (work.is_local && work.action != kRefresh && !has_equipment(cell->drawing.data())) {
    // The looks held before this update come first, then the player's own drawing; if neither has
    // equipment, the bare one stands.
    if (work.remembered && has_equipment(work.remembered_drawing.data())) {
      cell->drawing = work.remembered_drawing;
    } else if (work.player_drawing != nullptr && has_equipment(work.player_drawing)) {
      std::memcpy(cell->drawing.data(), work.player_drawing, kMapDrawingBytes);
    }
  }

  if (is_refresh_action(work.action)) {
    // A running animation is kept; only a cell with none gets a standing one. Returning here also
    // skips start_motion, so a slide in progress goes on.
    if (cell->animation.max_frame == 0) {
      const ActionTiming stand = player ? ActionTiming{14, 60} : timing_of(work.type, 0);
      cell->animation.set(0, work.direction, stand.max_frame, stand.frame_ms, 0, 0);
    }
    cell->text_slot = work.text_slot;
    apply_status(*cell, work, cell->drawing.data());
    return finish_placement(work);
  }

  const ActionTiming timing =
      player ? player_action_timing(work.action) : timing_of(work.type, work.action);
  const bool same_cell = work.had_old && work.old_dx == work.dest_dx && work.old_dy == work.dest_dy;
  const AnimationState& running = cell->animation;
  // A repeated idle description must not restart an idle loop on each arrival. The animation
  // carries on only if it is valid, unfinished and in the same cell; the local player is excluded.
  const bool keep = work.keep_running && work.action == 0 && !work.is_local &&
                    running.max_frame >= 1 && running.frame_ms >= 1 && running.finished == 0 &&
                    same_cell;
  if (!keep) {
    cell->animation.set(static_cast<std::uint8_t>(work.action), work.direction, timing.max_frame,
                        timing.frame_ms, 0, work.start_frame);
  }
  // Needs the final drawing in the cell, as the mount byte is read from there.
  start_motion(*cell, work, same_cell);
  cell->text_slot = work.text_slot;
  apply_status(*cell, work, cell->drawing.data());
  return finish_placement(work);
}

ActionTiming CMapData::timing_of(std::uint16_t type, int action) const {
  // An unknown type or action yields zero frames and zero time instead of reading past the table.
  if (type >= kTimingTypes || action < 0 || action >= kTimingActions) return ActionTiming{0, 0};
  return action_timing[type][static_cast<std::size_t>(action)];
}

// A move starts a slide towards the new cell, joined to what was left of the last one; other
// actions let a slide end or settle the object on its tile.
void CMapData::start_motion(MapCell& cell, const PlacementWork& work, bool same_cell) {
  const std::uint32_t now = frame_ms;
  MotionOffset& motion = cell.motion;
  if (is_move_action(work.action)) {
    const bool player = is_player_type(work.type);
    // Read from the cell rather than the work, because place_object may have put the local
    // player's equipment back there.
    const std::uint8_t mount = cell.drawing[kMountByte];
    const bool mounted = player && mount >= 1 && mount <= 24;
    int d = step_duration(work.action, work.appearance[4] != 0, work.appearance[26] != 0,
                          work.appearance[27] != 0, mounted);
    // A fixed time for this type's walk, replacing the result of all the factors above.
    if (work.type == 129 && work.action == 1 && !mounted) d = 1100;
    if (motion.active != 0) motion.clear();
    const auto duration = static_cast<std::uint32_t>(d);
    if (!work.has_offset) {
      motion.start_step(work.direction, now, duration);
      return;
    }
    // The new slide starts where the object is drawn now: its full start offset plus the
    // remainder. With a 32 px start and 10 px left it begins 42 px away, within both limits; with
    // 20 px left, 52 px makes the local player snap while others still slide.
    const PixelOffset start = direction_pixel_offset(work.direction);
    const float ax = static_cast<float>(start.x) + work.offset_x;
    const float ay = static_cast<float>(start.y) + work.offset_y;
    const float limit = static_cast<float>(work.is_local ? kLocalSnapPx : kOtherSnapPx);
    if (std::fabs(ax) > limit || std::fabs(ay) > limit) {
      log_motion_event("[MOVE-SNAP] obj=%d dir=%d accumOffset=(%.0f,%.0f) > 1 tile -> hard snap (jump)",
                       work.id, work.direction, ax, ay);
      motion.start_step(work.direction, now, duration);
      return;
    }
    motion.start_slide(work.direction, now, duration, ax, ay);
    if (!work.is_local) {
      const float m = std::max(std::fabs(ax), std::fabs(ay));
      // A long way gets more time, so that others do not visibly race: 96 px stretches 536 ms by
      // 1.5 to 804 ms. Up to 64 px the time is unchanged.
      motion.duration_ms = static_cast<std::uint32_t>(static_cast<float>(d) * std::max(1.0f, m / 64.0f));
    }
    // In this recovery mode the slide may not outlast a plain step, so the stretching just above
    // is taken back.
    if (links::applying_reject(game) && links::reject_recovery_mode() == 1 &&
        motion.duration_ms > duration) {
      motion.duration_ms = duration;
    }
    return;
  }

  // An object newly put on this cell must not inherit the slide its last occupant left there.
  if (!work.is_local && !same_cell) motion.clear();
  // An action in place lets a running slide finish; others settle the object.
  if (work.action == 0 && motion.active != 0) return;
  // More than 2 px from the centre would show as a jump, so the rest of the way is slid from the
  // current offset.
  if (motion.active != 0 && (std::fabs(motion.offset_x) > 2.0f || std::fabs(motion.offset_y) > 2.0f)) {
    motion.restart_from_current(now);
    return;
  }
  // An active slide beyond 2 px has already returned above, so this logs only an offset left over
  // without a slide.
  if (std::fabs(motion.offset_x) > 6.0f || std::fabs(motion.offset_y) > 6.0f) {
    log_motion_event("[MOVE-BUMP] obj=%d action=%d discardOffset=(%.0f,%.0f) -> snap to center",
                     work.id, work.action, motion.offset_x, motion.offset_y);
  }
  motion.snap_to_center();
}

// The status kind comes from the drawing, not from the work. A refresh starts its frames anew,
// while other actions continue the ones carried over; kinds other than 1 and 2 keep the carried
// frame count.
void CMapData::apply_status(MapCell& cell, const PlacementWork& work,
                            const std::uint8_t* drawing) const {
  const std::uint8_t s = drawing[kStatusByte];
  if (s == 0) {
    cell.status_kind = 0;
    return;
  }
  cell.status_kind = s;
  if (work.action == kRefresh) {
    cell.status_frame = 0;
    cell.status_start_ms = frame_ms;
  }
  if (s == 1) cell.status_frame_count = 13;
  else if (s == 2) cell.status_frame_count = 11;
}

// Keeps the rule that an id lives in one cell: living copies outside the destination are cleared
// along with their texts. Corpses are left alone, and id 0 is skipped because it names no object.
bool CMapData::finish_placement(const PlacementWork& work) {
  if (work.id == 0) return true;
  int cleaned = 0;
  for (int dx = 0; dx < kObjectWindowSize; ++dx) {
    for (int dy = 0; dy < kObjectWindowSize; ++dy) {
      if (dx == work.dest_dx && dy == work.dest_dy) continue;
      MapCell& cell = *cell_at_offset(dx, dy);
      if (!holds_living(cell, work.id)) continue;
      cell.clear_living_occupant();
      ++cleaned;
    }
  }
  if (cleaned > 0 && qm::logger::is_enabled(qm::logger::log)) {
    char line[160];
    std::snprintf(line, sizeof line, "[GHOST-FIX] obj=%d action=%d placed=(%d,%d) cleaned=%d stale tile(s)",
                  int{work.id}, int{work.action}, pivot_x + work.dest_dx, pivot_y + work.dest_dy,
                  cleaned);
    write_network_line(line);
  }
  return true;
}

// The format must take two ints and then two floating-point values, in that order; a mismatch is
// undefined behaviour. Text beyond the buffer is cut off.
void CMapData::log_motion_event(const char* format, int object_id, int value, float a, float b) {
  if (!qm::logger::is_enabled(qm::logger::log)) return;
  char line[192];
  std::snprintf(line, sizeof line, format, object_id, value, static_cast<double>(a),
                static_cast<double>(b));
  write_network_line(line);
}
