// The current map's tile grid and the objects on it: an 81 x 81 window of
// cells around a pivot, each with a living object, a dead body, a ground item
// and a map effect object.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGame;

inline constexpr int kObjectWindowSize = 81;

struct MapObject {
  std::uint16_t object_id = 0;
  std::int16_t sprite_type = 0;
  std::uint8_t direction = 0;
  std::array<std::uint8_t, 68> appearance{};
  std::array<std::uint8_t, 70> status{};
  std::string name;
  std::int16_t npc_type = -1;
  std::int32_t action = 0;
  bool present = false;
};

// What a ground item carries besides its id.
struct ItemDescription {
  std::int16_t quantity = 0;
  std::int16_t attribute_a = 0;
  std::int16_t attribute_b = 0;
  std::array<std::uint8_t, 7> attributes{};
};

struct MapCell {
  MapObject object;
  MapObject dead;
  std::uint16_t item_id = 0;
  ItemDescription item;
  std::uint32_t item_highlight_until_ms = 0;
  std::uint16_t effect_type = 0;
  std::int16_t effect_value = 0;
  // A drawing made for the cell's object and kept until it is released.
  std::shared_ptr<void> cached_overlay;
};

// One animation's length: the last frame and the time each frame shows.
struct FrameTiming {
  std::int16_t max_frame;
  std::int16_t frame_ms;
};

// One tile of the static map as its ".amd" record gives it.
struct MapTile {
  std::int16_t tile_sprite = 0;
  std::int16_t tile_frame = 0;
  std::int16_t object_sprite = 0;
  std::int16_t object_frame = 0;
  bool walkable = true;
  bool teleport = false;
};

inline constexpr int kMapGridSize = 752;

// The per-object view-block marker of update_object.
inline constexpr bool kFromViewBlock = true;

class CMapData {
 public:
  explicit CMapData(CGame* game);
  virtual ~CMapData();
  CMapData(const CMapData&) = delete;
  CMapData& operator=(const CMapData&) = delete;

  // Clears every cell and the window for a new map.
  virtual void reset_for_map_enter();
  // Places or moves the living object of a tile.
  virtual void update_object(std::uint16_t object_id, int tile_x, int tile_y,
                             std::int16_t sprite_type, std::uint8_t direction,
                             const std::uint8_t* appearance, const std::uint8_t* status,
                             const std::string& name, std::int32_t action,
                             std::int16_t npc_type, bool from_view_block);
  // A dead body on the tile's dead-object layer (player types 1 to 6 only);
  // other bodies of the same name in the window go first.
  virtual void add_object(std::uint16_t object_id, int tile_x, int tile_y,
                          std::int16_t sprite_type, std::uint8_t direction,
                          const std::uint8_t* appearance, const std::uint8_t* status,
                          const std::string& name, std::int16_t npc_type);
  virtual void set_object_at(int tile_x, int tile_y, std::uint16_t item_id,
                             const ItemDescription& item, bool drop, std::uint32_t highlight_ms);
  virtual void set_item_at(int tile_x, int tile_y, std::uint16_t effect_type,
                           std::int16_t value, bool flag);
  // Drops the cached overlay of the tile's cell; nothing outside the window.
  virtual void release_cell_sprite(int tile_x, int tile_y);

  void set_pivot(int x, int y) {
    pivot_x_ = x;
    pivot_y_ = y;
  }
  int pivot_x() const { return pivot_x_; }
  int pivot_y() const { return pivot_y_; }
  // The cell of a tile, or null outside the window.
  MapCell* cell_at(int tile_x, int tile_y);
  const MapCell* cell_at(int tile_x, int tile_y) const;

  // The map file last asked for and whether it opened.
  const std::string& map_file_path() const { return map_file_path_; }
  bool map_file_loaded() const { return map_file_loaded_; }

  // The static map of the loaded ".amd" file; sizes 0 before any map.
  std::int16_t map_size_x = 0;
  std::int16_t map_size_y = 0;
  // Tile (x, y) of the 752 x 752 grid; null outside it. The grid is made on
  // the first map load.
  const MapTile* tile_at(int x, int y) const;

  // Animation lengths by owner type and action; the custom NPC manifest
  // writes the rows of its types.
  std::array<std::array<FrameTiming, 15>, 152> frame_table{};

 private:
  friend bool open_map_data_file(CMapData& map, const std::string& path);

  CGame* game_;
  int pivot_x_ = 0;
  int pivot_y_ = 0;
  std::vector<MapCell> cells_;
  // The cell index of each living object id, or -1: a view block places
  // hundreds of objects, and each must leave the cell it stood on.
  std::vector<std::int32_t> object_cell_;
  std::string map_file_path_;
  bool map_file_loaded_ = false;
  std::vector<MapTile> tiles_;
};


// Loads a ".amd" map file (resolved through the install layout); a missing
// or unreadable file is logged and answers false.
bool open_map_data_file(CMapData& map, const std::string& path);
