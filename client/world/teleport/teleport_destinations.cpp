// What the game asks of the teleport tables: the current map's place names
// (reloaded when their file changes), the display text of a destination and
// the minimap's marker list.
#include "client/world/teleport/teleport_destinations.h"

#include <cstring>
#include <deque>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <system_error>

#include "client/assets/data_file.h"
#include "client/assets/install_layout.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/ui/frontend/map_preview.h"

namespace qm::client::teleport_labels {
namespace {

// The limit holds only while the map stays the same; a new map key is looked at without waiting.
constexpr double kPlaceNameCheckSeconds = 1.0;
// Place names within 600 pixels of a teleport group stand for it.
constexpr double kNearPlaceSquared = 360000.0;
constexpr char kHomeCityKey[] = "@homecity";
constexpr char kHomeCityText[] = "City";
constexpr char kSameMapText[] = "Teleport";
constexpr std::size_t kDisplayNameBytes = 64;

// The marker list with the inputs it was built from. `built` is needed because a fresh cache would
// otherwise match an empty map key with zero time and zero count.
struct MarkerCache {
  bool built = false;
  std::string map_key;
  std::int64_t write_time = 0;
  std::int32_t update_count = 0;
  std::vector<TeleportMarker> markers;
};

MarkerCache& marker_cache() {
  static MarkerCache cache;
  return cache;
}

[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { marker_cache() = MarkerCache{}; });

void log_line(int level, const std::string& text) {
  if (qm::logger::is_enabled(level)) qm::logger::write(1, level, text);
}

// The file's last write time, or false when it cannot be read.
bool file_write_time(const std::string& logical_path, std::int64_t& out) {
  const std::string path = qm::shared::data::resolve_data_path(logical_path);
  std::error_code ec;
  const auto time = std::filesystem::last_write_time(path, ec);
  if (ec) return false;
  out = static_cast<std::int64_t>(time.time_since_epoch().count());
  return true;
}

// An unopenable file gives an empty list, the same result as malformed text.
std::vector<PlaceName> load_place_names(const std::string& logical_path) {
  const auto stream = qm::shared::data::open_data_stream(logical_path, true);
  if (!stream || !*stream) return {};
  const std::string text{std::istreambuf_iterator<char>(*stream), std::istreambuf_iterator<char>()};
  return parse_place_names(text);
}

// One patch of touching teleport tiles: its centre in tiles, and how many of its tiles lead to
// each destination key.
struct TileGroup {
  double mean_x = 0.0;
  double mean_y = 0.0;
  std::map<std::string, int> votes;
};

// 8-connected groups of the tiles, each grown breadth-first from its
// smallest tile.
std::vector<TileGroup> group_tiles(
    std::map<std::pair<std::int32_t, std::int32_t>, const std::string*> tiles) {
  // `tiles` is taken by value and used up: a tile is erased as soon as it is queued, so it is
  // counted once and lands in one group. Tiles (3,5) and (4,6) touch diagonally and give one group
  // with mean (3.5, 5.5); (6,6) is two columns from (4,6) and starts its own.
  std::vector<TileGroup> groups;
  std::deque<std::pair<std::int32_t, std::int32_t>> queue;
  while (!tiles.empty()) {
    TileGroup group;
    std::int64_t sum_x = 0;
    std::int64_t sum_y = 0;
    std::int64_t count = 0;
    queue.clear();
    queue.push_back(tiles.begin()->first);
    group.votes[*tiles.begin()->second] += 1;
    tiles.erase(tiles.begin());
    while (!queue.empty()) {
      const auto tile = queue.front();
      queue.pop_front();
      sum_x += tile.first;
      sum_y += tile.second;
      ++count;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          // The 3x3 scan includes the tile itself, which is already erased and so not found.
          const auto it = tiles.find({tile.first + dx, tile.second + dy});
          if (it == tiles.end()) continue;
          group.votes[*it->second] += 1;
          // The coordinates must be copied before the erase, which ends the node `it` points to.
          // The name string belongs to the caller's table and survives.
          queue.push_back(it->first);
          tiles.erase(it);
        }
      }
    }
    group.mean_x = static_cast<double>(sum_x) / static_cast<double>(count);
    group.mean_y = static_cast<double>(sum_y) / static_cast<double>(count);
    groups.push_back(std::move(group));
  }
  return groups;
}

// Places are in pixels and groups in tiles, hence the factor 32. A group at tile (10,10) is pixel
// (320,320); a place at (800,320) is 480 away, and 230400 is under the limit. Exactly 600 pixels
// does not count as near.
bool near_a_place(const std::vector<PlaceName>& places, double tile_x, double tile_y) {
  for (const PlaceName& place : places) {
    const double dx = place.x - 32.0 * tile_x;
    const double dy = place.y - 32.0 * tile_y;
    if (dx * dx + dy * dy < kNearPlaceSquared) return true;
  }
  return false;
}

// The key with the most votes; the first in byte order among equals.
const std::string& winning_key(const std::map<std::string, int>& votes) {
  // `votes` must not be empty, since `best` is dereferenced; group_tiles casts a vote for the
  // first tile of each group.
  auto best = votes.begin();
  for (auto it = votes.begin(); it != votes.end(); ++it) {
    // The strict comparison keeps the earlier key on a tie: a=2, b=2 gives a.
    if (it->second > best->second) best = it;
  }
  return best->first;
}

}  // namespace

std::string place_names_path(const std::string& map_key) {
  return "mapdata/" + qm::client::frontend::lower_map_key(map_key) + ".names.json";
}

void refresh_place_names(CGame& game) {
  PlaceNameList& list = place_names();
  const double now = seconds_now();
  if (list.checked && list.map_key == game.map_key && now - list.last_check < kPlaceNameCheckSeconds) {
    return;
  }
  // Set before the file is looked at, so a missing file also waits out the interval instead of
  // being tried on each call.
  list.last_check = now;
  list.checked = true;

  // The key comes from the server and becomes a file name.
  const bool safe = qm::client::frontend::is_safe_map_key(game.map_key);
  std::int64_t time = 0;
  const bool has_time = safe && file_write_time(place_names_path(game.map_key), time);
  // On an unchanged map, a file that cannot be read for the moment leaves the loaded names in
  // place. After a map change the code goes on even without a time, so the old map's names are
  // cleared.
  if (list.map_key == game.map_key && (!has_time || time == list.write_time)) return;

  list.map_key = game.map_key;
  // The time was taken before the content is read, so a write in between shows up as a newer time
  // at the next check.
  list.write_time = has_time ? time : 0;
  list.entries.clear();
  if (!safe) {
    // Logged once per bad key: the key is already stored, so the next check returns early above.
    if (!game.map_key.empty()) log_line(qm::logger::error, "[teleport] place names not read: unsafe map key");
    return;
  }
  list.entries = load_place_names(place_names_path(game.map_key));
}

std::string destination_text(CGame& game, const std::string& key) {
  if (key == kHomeCityKey) return kHomeCityText;
  char display[kDisplayNameBytes + 1] = {};
  // The buffer starts zeroed with one byte to spare, so a call that writes nothing reads as an
  // empty name and the raw key is shown instead.
  game.get_map_display_name(key.c_str(), display);
  const std::size_t length = strnlen(display, kDisplayNameBytes);
  if (length == 0) return key;
  return std::string(display, length);
}

// Returns a reference into the cache; its contents change when a later call finds the map, the
// names file's time or the table's update count changed.
const std::vector<TeleportMarker>& minimap_markers(CGame& game) {
  refresh_place_names(game);
  MarkerCache& cache = marker_cache();
  const PlaceNameList& places = place_names();
  const TeleportDestinationTable& table = destination_table();
  if (cache.built && cache.map_key == game.map_key && cache.write_time == places.write_time &&
      cache.update_count == table.update_count) {
    return cache.markers;
  }
  cache.built = true;
  cache.map_key = game.map_key;
  cache.write_time = places.write_time;
  cache.update_count = table.update_count;
  cache.markers.clear();

  for (const PlaceName& place : places.entries) {
    // Pixels to tiles: x = 1600 becomes 50.
    cache.markers.push_back({place.name, place.x / 32.0f, place.y / 32.0f, 0, 0});
  }
  // The table may still belong to another map; the place names are then the whole list.
  if (table.map_key != game.map_key) return cache.markers;

  // Teleports to other maps come first, then those within this map. Grouping them apart keeps
  // neighbouring tiles of the two kinds from merging or voting together.
  for (const bool same_map : {false, true}) {
    std::map<std::pair<std::int32_t, std::int32_t>, const std::string*> tiles;
    for (const auto& [tile, destination] : table.entries) {
      // The tile map stores pointers into `table.entries`, so the table must not change until the
      // groups are built.
      if ((destination == game.map_key) == same_map) tiles.emplace(tile, &destination);
    }
    for (const TileGroup& group : group_tiles(std::move(tiles))) {
      if (near_a_place(places.entries, group.mean_x, group.mean_y)) continue;
      TeleportMarker marker;
      marker.x = static_cast<float>(group.mean_x);
      marker.y = static_cast<float>(group.mean_y);
      if (same_map) {
        marker.text = kSameMapText;
        marker.is_same_map = 1;
      } else {
        // Touching tiles that lead to different maps share one marker, named after the majority.
        marker.text = destination_text(game, winning_key(group.votes));
        marker.is_destination = 1;
      }
      cache.markers.push_back(std::move(marker));
    }
  }
  return cache.markers;
}

}  // namespace qm::client::teleport_labels
