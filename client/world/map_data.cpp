/*
 * Keeps two separate stores: a small window of cells that moves with the pivot, and a fixed grid
 * of static tiles filled from a map file. The placing methods turn a tile into a cell through
 * cell_at and do nothing when it lies outside the window. For living objects object_cell_ records
 * which cell each id stands on, and it must change together with the cells. Loading a map file
 * touches only the tile side, while reset_for_map_enter touches only the window side.
 */
#include "client/world/map_data.h"
#include "client/world/map_size_text.h"

#include <algorithm>
#include <cstring>

#include "client/assets/data_file.h"
#include "client/base/logger.h"

namespace {

// A null block becomes zeros, so no bytes of the cell's former object survive. Otherwise 68
// appearance bytes and 70 status bytes must be readable. The action is not set here; update_object
// does that afterwards.
void fill_object(MapObject& object, std::uint16_t object_id, std::int16_t sprite_type,
                 std::uint8_t direction, const std::uint8_t* appearance,
                 const std::uint8_t* status, const std::string& name, std::int16_t npc_type) {
  object.object_id = object_id;
  object.sprite_type = sprite_type;
  object.direction = direction;
  if (appearance != nullptr) std::memcpy(object.appearance.data(), appearance, object.appearance.size());
  else object.appearance.fill(0);
  if (status != nullptr) std::memcpy(object.status.data(), status, object.status.size());
  else object.status.fill(0);
  object.name = name;
  object.npc_type = npc_type;
  object.present = true;
}

}  // namespace

// The index has 65536 entries, one for each 16-bit id, so an object id can be used as a subscript
// without a range check. The game pointer is kept but not owned.
CMapData::CMapData(CGame* game)
    : game_(game),
      cells_(static_cast<std::size_t>(kObjectWindowSize) * kObjectWindowSize),
      object_cell_(std::size_t{1} << 16, -1) {}

CMapData::~CMapData() = default;

// Cells and index are cleared together, since an entry left behind would name a cell that no
// longer holds its object. The tile grid, map sizes and file path stay.
void CMapData::reset_for_map_enter() {
  std::fill(cells_.begin(), cells_.end(), MapCell{});
  std::fill(object_cell_.begin(), object_cell_.end(), -1);
  pivot_x_ = 0;
  pivot_y_ = 0;
}

// Cells lie row by row. With the pivot at (100, 200), tile (103, 205) gives 5 * 81 + 3 = cell 408;
// x = 180 is the last column inside, while 99 and 181 give null. The pointer belongs to a cell,
// not a tile: after set_pivot the same cell stands for another tile.
MapCell* CMapData::cell_at(int tile_x, int tile_y) {
  // Widened: any int tile and pivot give a difference without overflow.
  const std::int64_t dx = std::int64_t{tile_x} - pivot_x_;
  const std::int64_t dy = std::int64_t{tile_y} - pivot_y_;
  if (dx < 0 || dy < 0 || dx >= kObjectWindowSize || dy >= kObjectWindowSize) return nullptr;
  return &cells_[static_cast<std::size_t>(dy) * kObjectWindowSize + static_cast<std::size_t>(dx)];
}

const MapCell* CMapData::cell_at(int tile_x, int tile_y) const {
  return const_cast<CMapData*>(this)->cell_at(tile_x, tile_y);
}

// An object lives on one cell: a move clears the cell it stood on.
void CMapData::update_object(std::uint16_t object_id, int tile_x, int tile_y,
                             std::int16_t sprite_type, std::uint8_t direction,
                             const std::uint8_t* appearance, const std::uint8_t* status,
                             const std::string& name, std::int32_t action,
                             std::int16_t npc_type, bool /*from_view_block*/) {
  MapCell* target = cell_at(tile_x, tile_y);
  if (target == nullptr) return;
  const auto target_index = static_cast<std::int32_t>(target - cells_.data());
  std::int32_t& where = object_cell_[object_id];
  if (where >= 0 && where != target_index) {
    MapObject& old = cells_[static_cast<std::size_t>(where)].object;
    // Emptied only if the cell still holds this id, so another object there is not erased. This
    // happens before the new data is copied, so the name and blocks passed in must not point into
    // the old cell.
    if (old.present && old.object_id == object_id) old = MapObject{};
  }
  // An object standing on the target cell is pushed off it.
  if (target->object.present && target->object.object_id != object_id) {
    // If id 7 stands on cell 408 and id 9 arrives there, the entry of 7 becomes -1 and the entry
    // of 9 becomes 408.
    std::int32_t& displaced = object_cell_[target->object.object_id];
    if (displaced == target_index) displaced = -1;
  }
  where = target_index;
  fill_object(target->object, object_id, sprite_type, direction, appearance, status, name,
              npc_type);
  target->object.action = action;
}

void CMapData::add_object(std::uint16_t object_id, int tile_x, int tile_y,
                          std::int16_t sprite_type, std::uint8_t direction,
                          const std::uint8_t* appearance, const std::uint8_t* status,
                          const std::string& name, std::int16_t npc_type) {
  if (sprite_type < 1 || sprite_type > 6) return;
  MapCell* target = cell_at(tile_x, tile_y);
  if (target == nullptr) return;
  // Bodies are matched by name, not by id. The sweep comes after the window test, so a body that
  // falls outside the window removes no earlier one.
  for (MapCell& cell : cells_) {
    if (cell.dead.present && cell.dead.name == name) cell.dead = MapObject{};
  }
  fill_object(target->dead, object_id, sprite_type, direction, appearance, status, name, npc_type);
}

void CMapData::set_object_at(int tile_x, int tile_y, std::uint16_t item_id,
                             const ItemDescription& item, bool /*drop*/,
                             std::uint32_t highlight_ms) {
  MapCell* cell = cell_at(tile_x, tile_y);
  if (cell == nullptr) return;
  // Despite the method's name this is the ground item layer; set_item_at writes the map effect.
  cell->item_id = item_id;
  cell->item = item;
  cell->item_highlight_until_ms = highlight_ms;
}

void CMapData::set_item_at(int tile_x, int tile_y, std::uint16_t effect_type, std::int16_t value,
                           bool /*flag*/) {
  MapCell* cell = cell_at(tile_x, tile_y);
  if (cell == nullptr) return;
  cell->effect_type = effect_type;
  cell->effect_value = value;
}

namespace {

constexpr std::size_t kMapHeaderBytes = 256;
constexpr std::size_t kTileRecordBytes = 10;

// Low byte first, with the sign restored by the last cast: FE FF reads as -2.
std::int16_t read_i16(const std::uint8_t* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

}  // namespace

// Null until a first map has filled the grid. A row is 752 tiles wide whatever the map's size, so
// a tile beyond map_size_x but inside the grid is still returned.
const MapTile* CMapData::tile_at(int x, int y) const {
  if (tiles_.empty() || x < 0 || y < 0 || x >= kMapGridSize || y >= kMapGridSize) return nullptr;
  return &tiles_[static_cast<std::size_t>(y) * kMapGridSize + static_cast<std::size_t>(x)];
}

// True means the file was read, not that its tiles were taken: a size outside 1 to 752 is logged
// and leaves the grid alone. On a failed read the path is already replaced, but the sizes and
// tiles stay.
bool open_map_data_file(CMapData& map, const std::string& path) {
  map.map_file_path_ = path;
  std::vector<std::uint8_t> bytes;
  map.map_file_loaded_ = qm::shared::data::read_data_file(path, bytes);
  if (!map.map_file_loaded_) {
    qm::logger::write(0, qm::logger::error, "map file cannot be read: " + path);
    return false;
  }
  std::string header(kMapHeaderBytes, '\0');
  std::memcpy(header.data(), bytes.data(), std::min(bytes.size(), kMapHeaderBytes));
  int x = 0;
  int y = 0;
  parse_map_size_text(header, x, y);
  // Only the stored size is clamped to 16 bits; the check below uses the parsed numbers.
  map.map_size_x = static_cast<std::int16_t>(std::clamp(x, -1, 32767));
  map.map_size_y = static_cast<std::int16_t>(std::clamp(y, -1, 32767));
  if (x < 1 || x > kMapGridSize || y < 1 || y > kMapGridSize) {
    qm::logger::write(0, qm::logger::warn,
                      "open_map_data_file: bad dimensions " + std::to_string(x) + "x" +
                          std::to_string(y) + " in " + path);
    return true;
  }
  if (map.tiles_.empty()) map.tiles_.resize(static_cast<std::size_t>(kMapGridSize) * kMapGridSize);
  // A short file leaves the tiles past its end as the previous map had them.
  const std::size_t records = bytes.size() > kMapHeaderBytes
                                  ? (bytes.size() - kMapHeaderBytes) / kTileRecordBytes
                                  : 0;
  const std::size_t wanted = static_cast<std::size_t>(x) * static_cast<std::size_t>(y);
  for (std::size_t n = 0; n < std::min(records, wanted); ++n) {
    const std::uint8_t* r = bytes.data() + kMapHeaderBytes + n * kTileRecordBytes;
    // The file packs x records to a row, but the grid keeps 752. On a map 100 wide, record 205 is
    // row 2, column 5, stored at 2 * 752 + 5 = 1509.
    MapTile& tile = map.tiles_[(n / static_cast<std::size_t>(x)) * kMapGridSize +
                               n % static_cast<std::size_t>(x)];
    tile.tile_sprite = read_i16(r);
    tile.tile_frame = read_i16(r + 2);
    tile.object_sprite = read_i16(r + 4);
    tile.object_frame = read_i16(r + 6);
    // The top bit means blocked, so it is inverted; a byte of 0xC0 gives a teleport tile that
    // cannot be walked on.
    tile.walkable = (r[8] & 0x80) == 0;
    tile.teleport = (r[8] & 0x40) != 0;
  }
  return true;
}

void CMapData::release_cell_sprite(int tile_x, int tile_y) {
  // update_object does not drop the overlay, so a changed object keeps the old drawing until this
  // call.
  if (MapCell* cell = cell_at(tile_x, tile_y)) cell->cached_overlay.reset();
}
