// The Map tab's state: the server's snapshot of the edited map as records,
// the safe zone's grid, what the game master is editing and the canvas view.
// Made on the tab's first frame; kept across tab switches.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "client/gm/map_editor/tile_area.h"

namespace map_editor {

struct CanvasMarks;
class PanelTexts;

inline constexpr int kMapTab = 7;
// The client's tile grid is this square; nothing past it is ever read.
inline constexpr int kGridSide = 752;
inline constexpr int kMaxSpots = 100;
inline constexpr int kMaxTeleports = 200;
inline constexpr int kMaxMapList = 120;
inline constexpr int kMaxMonsters = 200;
inline constexpr int kMaxCorners = 16;
inline constexpr int kMaxSpotWaypoints = 10;
inline constexpr int kMaxMapWaypoints = 200;
inline constexpr int kMaxInvited = 16;

enum Section : std::int32_t {
  kSpotsSection = 0,
  kTilesSection = 1,
  kTeleportsSection = 2,
  kAccessSection = 3,
  kSafeZoneSection = 4,
};

enum DragMode : std::int32_t {
  kNoDrag = 0,
  kRightPan = 1,
  kBrushStroke = 2,
  kRectangleDrag = 3,
  kLeftPan = 4,
  kTeleportDrag = 5,
};

// Canvas layers, in the order of the "Show" chips.
enum Layer : int {
  kSpotsLayer = 0,
  kMonstersLayer = 1,
  kTeleportsLayer = 2,
  kBlockedLayer = 3,
  kMeLayer = 4,
  kSafeLayer = 5,
  kLayerCount = 6,
};

struct SpotCorner {
  std::int32_t x = 0;
  std::int32_t y = 0;

  bool operator==(const SpotCorner&) const = default;
};

struct MapSpot {
  // -1 no spot, -2 a new spot not yet saved.
  std::int32_t id = -1;
  // 1 rectangle, 2 path, 3 polygon.
  std::int32_t shape = 1;
  std::int32_t max_alive = 10;
  // In tiles; a polygon's or path's bounding box.
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 12;
  std::int32_t h = 8;
  std::int32_t monster = 0;
  std::int32_t alive = 0;
  std::vector<SpotCorner> corners;
  std::vector<std::int32_t> waypoints;

  bool operator==(const MapSpot&) const = default;
};

struct MapTeleport {
  // -2 for a new one.
  std::int32_t id = -1;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t dest_x = 0;
  std::int32_t dest_y = 0;
  // 0 as the door says, 1 N, 2 NE ... 8 NW.
  std::int32_t facing = 0;
  std::string dest_map;

  bool operator==(const MapTeleport&) const = default;
};

struct MapWaypoint {
  std::int32_t id = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;

  bool operator==(const MapWaypoint&) const = default;
};

struct MapMonsterType {
  std::int32_t monster = 0;
  std::int32_t appearance = 0;
  std::string name;
};

// A spots list row's texts as last drawn and what they were made from: made
// again only when the spot's numbers, its monster's name or the fonts and
// translations change.
struct SpotRowTexts {
  bool made = false;
  std::int32_t id = -1;
  std::int32_t shape = 0;
  std::int32_t max_alive = 0;
  std::int32_t monster = 0;
  std::int32_t alive = 0;
  // The monster's name from the list; unlisted, it follows from its id.
  bool listed = false;
  std::string name;
  std::uint64_t font_generation = 0;
  std::string id_text;
  std::string counts;
  std::int32_t counts_width = 0;
  std::int32_t name_font = 0;
};

struct MapListEntry {
  std::string key;
  bool closed = false;
};

// One changed tile; a value is 1 for blocked (blocked layer) or safe (safe layer).
struct PaintChange {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint8_t old_value = 0;
  std::uint8_t new_value = 0;
};

// Changes not sent yet, oldest first. Batches leave from the front by moving
// an index, so draining a large stroke never shifts what is left behind it.
class PaintQueue {
 public:
  PaintQueue() = default;
  PaintQueue(std::initializer_list<PaintChange> changes) : items_(changes) {}
  void push_back(const PaintChange& change) { items_.push_back(change); }
  bool empty() const { return front_ == items_.size(); }
  std::size_t size() const { return items_.size() - front_; }
  const PaintChange& front() const { return items_[front_]; }
  const PaintChange& operator[](std::size_t i) const { return items_[front_ + i]; }
  // The first of size() changes in a row.
  const PaintChange* data() const { return items_.data() + front_; }
  // Drops the first n (at most all of them).
  void pop_front(std::size_t n) {
    front_ += n < size() ? n : size();
    if (front_ == items_.size()) {
      clear();
    } else if (front_ >= kCompactAt && front_ * 2 >= items_.size()) {
      // Painting while the queue drains: what was sent is let go once it
      // outweighs what is left, which keeps the copy rare.
      items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(front_));
      front_ = 0;
    }
  }
  void clear() {
    items_.clear();
    front_ = 0;
  }

 private:
  static constexpr std::size_t kCompactAt = 4096;
  std::vector<PaintChange> items_;
  std::size_t front_ = 0;
};

// Changes the undo log keeps at most (a whole-map rectangle can hold half
// a million); past it the oldest strokes can no longer be undone.
inline constexpr std::size_t kMaxUndoChanges = 1u << 20;

struct PaintLayer {
  std::vector<PaintChange> change_log;
  // The change log's size when each undoable stroke started.
  std::vector<std::uint64_t> stroke_marks;
  PaintQueue pending;
  // Changes of the session that left the log with their strokes, and how
  // many of them made the layer's value.
  std::size_t dropped_changes = 0;
  std::size_t dropped_made = 0;
};

// The settings an access edit carries, as the server was believed to hold them.
struct AccessSettings {
  std::int32_t mode = 0;
  bool send_to_city = true;
  std::string reason;
  std::vector<std::string> invited;
};

// What an edit request asked for, kept until its result words it.
struct PendingEdit {
  std::int32_t op = 0;
  bool was_new = false;
  std::string subject;
  std::string target;
  // An access edit: the server's copies from before it was sent, put back
  // when it is refused so the form shows its changes as unsaved again.
  AccessSettings access_before{};
};
// Results answer requests in order; more unanswered than this are forgotten
// oldest first, so a silent server cannot grow the queue.
inline constexpr std::size_t kMaxPendingEdits = 32;

struct MapEditorState {
  // The snapshot.
  bool loaded = false;
  bool monsters_received = false;
  std::uint32_t last_request_ms = 0;
  std::string map_key;
  std::string player_map_key;
  std::int32_t map_width = 0;
  std::int32_t map_height = 0;
  std::vector<MapSpot> spots;
  std::vector<MapTeleport> teleports;
  std::vector<MapMonsterType> monster_types;
  std::array<std::int32_t, kMaxMonsters> appearance_by_monster{};
  std::vector<MapListEntry> maps;
  std::vector<MapWaypoint> waypoints;
  // Empty: the game master's own map.
  std::string requested_map;

  std::int32_t section = kSpotsSection;

  // The safe zone: one byte per tile, index y * width + x, 1 = safe.
  std::vector<std::uint8_t> safe_grid;
  std::string safe_map_key;
  std::vector<std::uint8_t> safe_rows_buffer;
  std::uint32_t safe_runs_received = 0;
  std::uint32_t safe_last_request_ms = 0;
  std::uint32_t safe_retry_at_ms = 0;
  bool safe_sent_unconfirmed = false;

  // Spots.
  std::int32_t selected_spot = -1;
  MapSpot spot_edit;
  bool spot_dirty = false;
  bool spot_shape_changed = false;
  std::int32_t spot_list_scroll = 0;
  // One a listed spot, in list order, for the first kMaxSpots.
  std::vector<SpotRowTexts> spot_rows;
  // The spot form's fixed labels and buttons.
  std::shared_ptr<PanelTexts> spot_form_texts;
  bool awaiting_new_spot = false;
  MapSpot new_spot_key;

  // Teleports.
  std::int32_t selected_teleport = -1;
  MapTeleport teleport_edit;
  std::int32_t teleport_origin_x = -1;
  std::int32_t teleport_origin_y = -1;
  bool teleport_dirty = false;
  bool picking_from_tile = false;
  std::string teleport_filter;
  std::int32_t teleport_list_scroll = 0;
  std::int32_t door_move_pending = 0;
  std::int32_t door_move_count = 0;
  std::int32_t door_move_x = 0;
  std::int32_t door_move_y = 0;
  // A tile of the last door move was refused: its line is shown, the rest of
  // its replies are counted without a word.
  bool door_move_failed = false;
  // The snapshot is to be asked for again at once (set by a reply).
  bool snapshot_wanted = false;

  // Access: the local choices and the server's copy.
  std::string access_map_key;
  bool access_closed = false;
  std::int32_t players_on_map = 0;
  std::int32_t access_mode = 0;
  std::int32_t server_access_mode = 0;
  std::int32_t reason_preset = 0;
  std::int32_t invited_scroll = 0;
  bool send_to_city = true;
  bool server_send_to_city = true;
  std::string reason;
  std::string server_reason;
  std::vector<std::string> invited;
  std::vector<std::string> server_invited;
  std::string invite_name;
  // The local access choices differ from what was last sent.
  bool access_dirty = false;

  // Unanswered edits per sub-command (52 spots, 54 teleports, 55 access).
  std::deque<PendingEdit> spot_edits;
  std::deque<PendingEdit> teleport_edits;
  std::deque<PendingEdit> access_edits;

  // The number fields' texts (ids 200 to 208), kept between frames.
  std::array<std::string, 9> field_texts{};

  // The canvas.
  std::int32_t canvas_x = 0;
  std::int32_t canvas_y = 0;
  std::int32_t canvas_side = 0;
  std::int32_t zoom = 2;
  float view_center_x = -1.0f;
  float view_center_y = -1.0f;
  bool hovering = false;
  std::int32_t hover_tile_x = 0;
  std::int32_t hover_tile_y = 0;
  std::int32_t drag_mode = kNoDrag;
  std::int32_t drag_start_mouse_x = 0;
  std::int32_t drag_start_mouse_y = 0;
  float drag_start_center_x = 0.0f;
  float drag_start_center_y = 0.0f;
  std::int32_t rect_start_x = 0;
  std::int32_t rect_start_y = 0;
  std::int32_t rect_end_x = 0;
  std::int32_t rect_end_y = 0;
  std::array<bool, kLayerCount> show_layers{true, true, true, false, true, false};
  bool blocked_dirty = true;
  std::uint32_t textures_built_at = 0;
  std::int32_t textures_width = 0;
  std::int32_t textures_height = 0;
  std::vector<std::uint8_t> tile_base_pixels;
  std::vector<std::uint8_t> blocked_overlay_pixels;
  std::vector<std::uint8_t> safe_overlay_pixels;
  // The flags the blocked buffers show, in texture order: a refresh compares
  // the map with them and rewrites only the tiles that differ.
  std::vector<std::uint8_t> walkable_rows;
  std::vector<std::uint8_t> walkable_scratch;
  // Where the painting changed each layer since the last rebuild.
  TileArea blocked_area;
  TileArea safe_area;
  bool safe_dirty = true;
  // The marker layers' draws, kept while what they show stays the same.
  std::shared_ptr<CanvasMarks> canvas_marks;

  // The painting tools.
  PaintLayer blocked_layer;
  PaintLayer safe_layer;
  std::int32_t tile_action = 0;
  std::int32_t safe_action = 0;
  std::int32_t paint_tool = 0;
  std::int32_t brush_size = 1;
  bool show_blocked = true;
  std::int32_t toggle_value = -1;
  bool first_stamp = false;

  // The spot shape tools (armed flags) and the polygon being drawn.
  bool rect_tool = false;
  bool poly_tool = false;
  bool path_tool = false;
  std::vector<SpotCorner> poly_corners;
  // The door being dragged: the ids of its teleports, and the drag offset.
  std::vector<std::int32_t> drag_set;
  std::int32_t drag_start_tile_x = 0;
  std::int32_t drag_start_tile_y = 0;
  std::int32_t drag_offset_x = 0;
  std::int32_t drag_offset_y = 0;
};

// Disarms the spot shape tools and drops the polygon being drawn.
inline void disarm_spot_tools(MapEditorState& s) {
  s.rect_tool = false;
  s.poly_tool = false;
  s.path_tool = false;
  s.poly_corners.clear();
}

// Map keys compared with ASCII letters folded.
bool same_map_key(const std::string& a, const std::string& b);

// The local access choices differ from the server's copies.
bool access_settings_differ(const MapEditorState& s);

// The safe grid belongs to the edited map with one cell per tile.
bool safe_grid_current(const MapEditorState& s);

}  // namespace map_editor
