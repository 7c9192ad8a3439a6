// The current map: its static tile grid (752 x 752 tiles from the ".amd"
// file) and the object window, 81 x 81 cells around the pivot, each holding at
// most one living object, one corpse, one ground item and one ground object,
// with the living object's animation and its slide between tiles.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CGame;

inline constexpr int kObjectWindowSize = 81;
inline constexpr int kObjectWindowCells = kObjectWindowSize * kObjectWindowSize;
inline constexpr int kMapGridSize = 752;
// Ids at or above this never index the per-id tables (motion events add it).
inline constexpr int kObjectIdTableSize = 30000;
// Both pivot coordinates hold this while no map has been entered.
inline constexpr std::int16_t kNoView = -32768;
inline constexpr std::size_t kMapAppearanceBytes = 70;
inline constexpr std::size_t kMapDrawingBytes = 68;
inline constexpr std::size_t kMapGroundItemBytes = 56;
inline constexpr std::size_t kMapHeaderBytes = 256;
inline constexpr std::size_t kMapRecordBytes = 10;
inline constexpr int kTimingTypes = 152;
inline constexpr int kTimingActions = 15;

// The per-object view-block marker of the short update_object form.
inline constexpr bool kFromViewBlock = true;

// One animation's length: the last frame and the time each frame shows.
struct ActionTiming {
  std::int16_t max_frame;
  std::int16_t frame_ms;
};
// The loaders of custom NPCs call it by this name.
using FrameTiming = ActionTiming;
using ActionTimingTable = std::array<std::array<ActionTiming, kTimingActions>, kTimingTypes>;

struct PixelOffset {
  int x = 0;
  int y = 0;
  bool operator==(const PixelOffset& o) const { return x == o.x && y == o.y; }
};

// One tile of movement in direction 1..8 (north, then clockwise); (0, 0) else.
PixelOffset direction_tile_step(int direction);
// Where an object that just stepped in the direction starts, relative to its
// new tile: the old tile's side. (0, 0) for any other value.
PixelOffset direction_pixel_offset(int direction);

// The fixed timing of player types 1..6; they never loop.
ActionTiming player_action_timing(int action);

// The animation of one object.
struct AnimationState {
  std::uint8_t action = 0;
  std::uint8_t direction = 0;
  std::int16_t max_frame = 0;
  std::int16_t frame_ms = 0;
  std::uint8_t loop = 1;
  std::uint8_t frame = 0;
  std::uint8_t previous_frame = 255;
  std::uint32_t last_step_ms = 0;
  std::uint8_t finished = 0;

  void clear();
  void set(std::uint8_t action, std::uint8_t direction, std::int16_t max_frame,
           std::int16_t frame_ms, std::uint8_t loop, std::uint8_t start_frame);
  // True when the frame changed; a late step skips at most two frames.
  bool step(std::uint32_t now);
};

// An object sliding from its old tile to its new one; offsets are pixels from
// the tile centre.
struct MotionOffset {
  std::uint8_t active = 0;
  std::uint8_t direction = 0;
  std::uint8_t returning = 0;
  float progress = 0.0f;
  std::uint32_t start_ms = 0;
  std::uint32_t duration_ms = 0;
  float start_x = 0.0f;
  float start_y = 0.0f;
  float offset_x = 0.0f;
  float offset_y = 0.0f;
  std::uint8_t draw_flag = 0;
  std::uint32_t draw_value = 0;

  void clear();
  void snap_to_center();
  void start_step(std::uint8_t direction, std::uint32_t now, std::uint32_t duration);
  void start_slide(std::uint8_t direction, std::uint32_t now, std::uint32_t base_duration,
                   float offset_x, float offset_y);
  void restart_from_current(std::uint32_t now);

  // motion offset
  // One frame of the slide back to the tile; ends it once its time is up.
  void advance(std::uint32_t now);
};

// One tile of the static map as its ".amd" record gives it.
struct MapTile {
  std::int16_t tile_sprite = 0;
  std::int16_t tile_frame = 0;
  std::int16_t object_sprite = 0;
  std::int16_t object_frame = 0;
  std::uint8_t walkable = 1;
  std::uint8_t teleport = 0;
  // The server's marks, kept apart from the file's data: a path may use a
  // tile only while it is marked walkable and not occupied.
  std::uint8_t walk_mark = 1;
  std::uint8_t occupied_mark = 0;
};

// What the view-block decoder reads of a ground item besides its id.
struct ItemDescription {
  std::int16_t quantity = 0;
  std::int16_t attribute_a = 0;
  std::int16_t attribute_b = 0;
  std::array<std::uint8_t, 7> attributes{};
};

// One cell of the object window.
struct MapCell {
  MapCell();

  std::uint32_t status_start_ms = 0;
  std::uint32_t corpse_time_ms = 0;
  std::uint32_t ground_object_start_ms = 0;
  std::int32_t text_slot = 0;
  std::int32_t status_kind = 0;
  std::int32_t status_frame = 0;
  std::int32_t status_frame_count = 0;
  std::int32_t corpse_text_slot = 0;
  std::uint16_t corpse_id = 0;
  std::uint16_t object_id = 0;
  std::int16_t object_type = 0;
  std::int16_t npc_type = -1;
  std::array<std::uint8_t, kMapAppearanceBytes> appearance{};
  std::int16_t corpse_type = 0;
  std::int16_t corpse_npc_type = -1;
  std::array<std::uint8_t, kMapAppearanceBytes> corpse_appearance{};
  std::array<std::int16_t, 4> action_args{};
  std::int16_t ground_object_kind = 0;
  std::int16_t ground_item_id = 0;
  std::array<std::uint8_t, kMapGroundItemBytes> ground_item{};
  std::string item_label;
  std::uint32_t item_label_start_ms = 0;
  std::int32_t item_label_duration_ms = 0;
  std::uint32_t item_glow_until_ms = 0;
  std::uint8_t item_rarity = 0;
  // The dropped item's palette colour and second dye colour (0 none).
  std::uint8_t item_colour = 0;
  std::uint8_t item_dye = 0;
  std::uint8_t corpse_fade = 255;
  std::uint8_t corpse_direction = 0;
  std::int8_t ground_object_frame = 0;
  std::array<std::int8_t, 4> ground_object_drift{};
  std::string name;
  std::string corpse_name;
  std::array<std::uint8_t, kMapDrawingBytes> drawing{};
  std::array<std::uint8_t, kMapDrawingBytes> corpse_drawing{};
  AnimationState animation;
  MotionOffset motion;

  // Empties the cell for a view shift or a map entry (slots not released).
  void reset();
  // Clears the living object and releases its floating-text slot.
  void clear_living_occupant();
};

class CMapData {
 public:
  explicit CMapData(CGame* game);
  virtual ~CMapData();
  CMapData(const CMapData&) = delete;
  CMapData& operator=(const CMapData&) = delete;

  // ---- the object window and the tile grid

  // Index dx * 81 + dy for window offsets (dx, dy).
  std::vector<MapCell> cells;
  // Index x * 752 + y.
  std::vector<MapTile> tiles;
  CGame* game;
  ActionTimingTable action_timing{};
  // The loaders of custom NPCs and the selection backdrop call it so.
  ActionTimingTable& frame_table = action_timing;
  std::uint32_t frame_ms = 0;
  std::uint32_t tick_ms = 0;
  std::uint32_t local_step_ms = 0;
  // Absolute tile where each id was last put: positive as a living object,
  // negated as a corpse, 0 = none.
  std::array<std::int32_t, kObjectIdTableSize> x_by_id{};
  std::array<std::int32_t, kObjectIdTableSize> y_by_id{};
  std::array<std::int32_t, kObjectIdTableSize> last_seen_ms{};
  std::array<std::int32_t, kObjectIdTableSize> death_ms{};
  std::uint32_t sweep_reset_ms = 0;
  std::uint32_t sweep_call_ms = 0;
  std::int16_t sweep_x = 0;
  std::int16_t sweep_y = 0;
  std::int32_t sweep_drift = 0;
  std::int32_t local_step_lag_ms = 0;
  std::int16_t map_size_x = 0;
  std::int16_t map_size_y = 0;
  std::int16_t view_offset_x = 0;
  std::int16_t view_offset_y = 0;
  std::int16_t pivot_x = 0;
  std::int16_t pivot_y = 0;

  // When each id was last thrown out of a cell, and last asked for while
  // nowhere to be found (0 = never).
  std::array<std::int32_t, kObjectIdTableSize> evict_stamp_ms{};
  std::array<std::int32_t, kObjectIdTableSize> request_stamp_ms{};
  // The eviction log limiter.
  std::uint32_t gate_window_start_ms = 0;
  std::int32_t gate_lines = 0;
  std::int32_t gate_suppressed = 0;

  void set_pivot(int x, int y) {
    pivot_x = static_cast<std::int16_t>(x);
    pivot_y = static_cast<std::int16_t>(y);
  }
  // The cell of a tile, or null outside the window.
  MapCell* cell_at(int tile_x, int tile_y);
  const MapCell* cell_at(int tile_x, int tile_y) const;
  // The cell at window offsets, or null outside 0..80.
  MapCell* cell_at_offset(int dx, int dy);
  const MapCell* cell_at_offset(int dx, int dy) const;
  // Tile (x, y) of the grid; null outside 0..751.
  const MapTile* tile_at(int x, int y) const;
  MapTile* tile_at(int x, int y);

  // ---- queries

  bool can_move_to(int x, int y) const;
  // Whether something could stand on the tile: the walking rule's answer.
  bool is_tile_clear(int x, int y) const { return can_move_to(x, y); }
  // False outside the window (name emptied, nothing else written) and for a
  // dying object; an empty cell answers true with type 0.
  bool get_object_at(int x, int y, std::string& name, std::int16_t& type,
                     std::uint8_t* appearance, std::uint16_t& id,
                     std::int16_t* npc_type = nullptr) const;
  bool is_teleport_at(int x, int y) const;
  // The living object's id on a tile, else its corpse's; 0 when neither or
  // outside the window.
  std::uint16_t get_object_id_at(int x, int y) const;
  bool is_water_at(int tile_x, int tile_y, int offset_x, int offset_y) const;
  // Copies the first match (dx outermost); nothing is written when none.
  bool find_object(std::uint16_t id, std::uint8_t& type, std::uint8_t& direction,
                   std::uint8_t* drawing, std::uint8_t* appearance, std::string& name) const;
  bool set_text_slot(std::uint16_t id, int x, int y, std::int32_t slot);
  void release_text_slot(int x, int y);
  void forget_corpse_text_slot(int x, int y);
  int remove_duplicate_object(std::uint16_t id, int keep_dx, int keep_dy);

  // The drawing code names release_text_slot so.
  void release_cell_sprite(int tile_x, int tile_y) { release_text_slot(tile_x, tile_y); }

  // ---- map files

  // Reads "mapdata/<key>.amd" (any logical path) into the sizes and tiles.
  void open_map_data_file(const std::string& path);
  void parse_header(const std::array<char, kMapHeaderBytes>& header);
  // The map file last asked for.
  const std::string& map_file_path() const { return map_file_path_; }

  // ---- placing and moving objects

  // The one door for every statement about a living object; true when the
  // object was written into a cell. drawing and appearance may be null.
  // `name_out`, when given, receives the name the object goes by afterwards:
  // the name of the cell it moved on from, or empty when the update found no
  // object to move or removed it; an ignored update leaves it alone.
  bool update_object(std::uint16_t id, int x, int y, std::uint16_t type, std::uint8_t direction,
                     const std::uint8_t* drawing, const std::uint8_t* appearance,
                     const std::string& name, std::int16_t action, std::int16_t arg_a,
                     std::int16_t arg_b, std::int16_t arg_c, std::int32_t as_corpse,
                     std::uint8_t start_frame, std::int16_t npc_type, std::int16_t arg_d,
                     bool keep_running, std::string* name_out = nullptr);
  // The short form the object-block decoder and the map-enter handler use:
  // action 0 with keep_running as given. Virtual so tests can record calls.
  virtual void update_object(std::uint16_t object_id, int tile_x, int tile_y,
                             std::int16_t sprite_type, std::uint8_t direction,
                             const std::uint8_t* drawing, const std::uint8_t* appearance,
                             const std::string& name, std::int32_t action,
                             std::int16_t npc_type, bool from_view_block) {
    update_object(object_id, tile_x, tile_y, static_cast<std::uint16_t>(sprite_type), direction, drawing, appearance, name, static_cast<std::int16_t>(action), 0, 0, 0, 0, 0, npc_type, 0, from_view_block);
  }
  bool evict_occupant(int dx, int dy, std::int16_t action, bool near);
  static int step_duration(std::int16_t action, bool slowed, bool running_bonus, bool haste,
                           bool mounted);

  // ---- view shift, map entry, stale objects, corpses and ground things

  void shift_view(std::uint8_t direction);
  // Virtual so tests can count map entries.
  virtual void reset_for_map_enter();
  void sweep_ghosts(std::int16_t tile_x, std::int16_t tile_y);
  bool add_corpse(std::uint16_t id, std::int16_t x, std::int16_t y, std::uint16_t type,
                  std::uint8_t direction, const std::uint8_t* drawing,
                  const std::uint8_t* appearance, const std::string& name,
                  std::int16_t npc_type);
  bool set_ground_item(std::int16_t x, std::int16_t y, std::int16_t item_id,
                       const std::uint8_t* record, std::uint8_t dropped,
                       std::uint32_t highlight_ms);
  bool set_ground_object(std::int16_t x, std::int16_t y, std::uint16_t unused,
                         std::int16_t kind, std::uint8_t spawned);

  // The object-block decoder's names for add_corpse, set_ground_item and
  // set_ground_object; virtual so tests can record calls.
  virtual void add_object(std::uint16_t object_id, int tile_x, int tile_y,
                          std::int16_t sprite_type, std::uint8_t direction,
                          const std::uint8_t* drawing, const std::uint8_t* appearance,
                          const std::string& name, std::int16_t npc_type) {
    add_corpse(object_id, static_cast<std::int16_t>(tile_x), static_cast<std::int16_t>(tile_y), static_cast<std::uint16_t>(sprite_type), direction, drawing, appearance, name, npc_type);
  }
  virtual void set_object_at(int tile_x, int tile_y, std::uint16_t item_id,
                             const ItemDescription& item, bool drop, std::uint32_t highlight_ms) {
    set_ground_item(static_cast<std::int16_t>(tile_x), static_cast<std::int16_t>(tile_y), static_cast<std::int16_t>(item_id), ground_item_record(item).data(), drop ? 1 : 0, highlight_ms);
  }
  virtual void set_item_at(int tile_x, int tile_y, std::uint16_t effect_type, std::int16_t value,
                           bool flag) {
    set_ground_object(static_cast<std::int16_t>(tile_x), static_cast<std::int16_t>(tile_y), effect_type, value, flag ? 1 : 0);
  }
  // The 56-byte ground item record of a decoded item description.
  static std::array<std::uint8_t, kMapGroundItemBytes> ground_item_record(const ItemDescription& item);

  // placement, view shift and sweeps
  // One update_object call in progress.
  struct PlacementWork;
  // The object update_object is moving, named in the eviction log.
  std::uint16_t moving_id = 0;
  // One line to network.log: the format takes the id, an integer and two floats.
  void log_motion_event(const char* format, int object_id, int value, float a, float b);
  bool find_described_object(PlacementWork& work);
  bool find_moving_object(PlacementWork& work, bool& found);
  void take_living(MapCell& cell, PlacementWork& work, bool with_offset);
  void motion_destination(const PlacementWork& work, int ox, int oy, int& dx, int& dy) const;
  bool move_living_object(PlacementWork& work, int ox, int oy);
  bool move_corpse_object(PlacementWork& work, int ox, int oy);
  void remove_object(std::uint16_t id);
  bool place_object(PlacementWork& work);
  // action_timing of a type and action; no timing outside the table.
  ActionTiming timing_of(std::uint16_t type, int action) const;
  void start_motion(MapCell& cell, const PlacementWork& work, bool same_cell);
  void apply_status(MapCell& cell, const PlacementWork& work, const std::uint8_t* drawing) const;
  bool finish_placement(const PlacementWork& work);
  // The highlight tier of a ground item: 3 epic, 2 custom, 1 when byte 27 of
  // its record is set, else 0.
  static std::uint8_t ground_item_rarity(bool epic, bool custom, const std::uint8_t* record);

  // The view shift's process-wide statistics and its microsecond clock.
  inline static std::int64_t shift_count = 0;
  inline static std::int64_t shift_total_us = 0;
  inline static std::int64_t shift_max_us = 0;
  using MicrosecondClock = std::int64_t (*)();
  // Tests: replaces the steady clock; null restores it.
  static void set_shift_clock(MicrosecondClock clock);
  static void reset_shift_statistics();
  // end of placement, view shift and sweeps

  // per-frame update
  // Brings the cells around the view up to the present: animations, frame
  // sounds and effects, ground things, corpses. 0 nothing changed, -1 a
  // visible change (or none for over 40 ms), 1 the local player's frame
  // advanced, 2 its action played out.
  int update_objects(const std::string& local_name, std::int16_t camera_x, std::int16_t camera_y);
  // When something visible last changed; 0 until the first update.
  inline static std::uint32_t last_change_ms = 0;
  struct FrameWork;
  void tick_ground_object(MapCell& cell, FrameWork& work, int dx, int dy);
  void swim_fish(MapCell& cell, FrameWork& work, int dx, int dy);
  void fade_corpse(MapCell& cell, FrameWork& work);
  void update_living(MapCell& cell, FrameWork& work, int dx, int dy);
  void play_frame_events(MapCell& cell, FrameWork& work, int dx, int dy);
  // end of per-frame update

 private:
  std::string map_file_path_;
};

// The callers outside the map code name the reader so.
inline void open_map_data_file(CMapData& map, const std::string& path) {
  map.open_map_data_file(path);
}

// per-frame update (the one free helper)
class EffectManager;
// The glitter of an appearance's sparkle level around pixel (x, y).
void spawn_appearance_sparkles(EffectManager* effects, const std::uint8_t* appearance, int x,
                               int y);
