// Where each teleport of the current map leads: the server's destination
// table, the map authors' place names, and the minimap markers built from both.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CGame;

namespace qm::client::teleport_labels {

struct TeleportDestinationTable {
  std::string map_key;
  // (x, y) tile -> destination map key, ordered by x then y.
  std::map<std::pair<std::int32_t, std::int32_t>, std::string> entries;
  std::int32_t update_count = 0;

  // Not empty and kept for `current_map_key`.
  bool applies_to(const std::string& current_map_key) const {
    return !entries.empty() && map_key == current_map_key;
  }
};

struct PlaceName {
  std::string name;
  float x = 0.0f;
  float y = 0.0f;
  float h = 0.0f;
  float yaw = 0.0f;
  std::uint8_t has_yaw = 0;
};

struct PlaceNameList {
  std::vector<PlaceName> entries;
  std::string map_key;
  std::int64_t write_time = 0;  // 0: not known
  double last_check = 0.0;      // seconds
  bool checked = false;         // false until the first look
};

struct TeleportMarker {
  std::string text;
  float x = 0.0f;  // tiles
  float y = 0.0f;
  std::uint8_t is_destination = 0;
  std::uint8_t is_same_map = 0;
};

inline constexpr int kDestinationSlots = 32;
inline constexpr int kDestinationNameBytes = 11;
// A map has a few hundred teleport tiles at most; a server that keeps adding
// without a reset must not grow the table (and the marker grouping over it)
// without end. New tiles past this are dropped; known tiles still change.
inline constexpr std::size_t kMaxDestinationEntries = 4096;
// The style bytes follow the names and come only with the longer message.
inline constexpr std::size_t kDestinationStylesOffset = 488;
inline constexpr std::size_t kDestinationMessageWithStyles = 520;

// The fields of notification 2874 that the table and the teleport styles take.
struct DestinationMessage {
  bool reset = false;
  int count = 0;  // 0..32
  std::array<std::int16_t, kDestinationSlots> x{};
  std::array<std::int16_t, kDestinationSlots> y{};
  char names[kDestinationSlots][kDestinationNameBytes]{};
  bool has_styles = false;
  std::array<std::uint8_t, kDestinationSlots> styles{};
};

// The process-wide instances.
TeleportDestinationTable& destination_table();
PlaceNameList& place_names();

// `names` holds `count` names of 11 bytes; counts above 32 count as 32.
void set_destinations(const std::string& map_key, bool reset, int count, const std::int16_t* x,
                      const std::int16_t* y, const char (*names)[kDestinationNameBytes]);
// Reads notification 2874; false (out untouched) when the message does not
// reach the fields its count uses.
bool decode_destination_message(const std::uint8_t* bytes, std::size_t length,
                                DestinationMessage& out);
// Decodes notification 2874 and updates the table; false when too short.
bool apply_destination_message(const std::string& map_key, const std::uint8_t* bytes,
                               std::size_t length);
std::string nearest_destination(const std::string& map_key, int x, int y, int radius);
void refresh_place_names(CGame& game);
// "mapdata/" + the key in lower case + ".names.json"; only for safe keys.
std::string place_names_path(const std::string& map_key);
// Parses a place-name file's text; malformed text gives an empty list.
std::vector<PlaceName> parse_place_names(const std::string& text);
std::string destination_text(CGame& game, const std::string& key);
const std::vector<TeleportMarker>& minimap_markers(CGame& game);

// Seconds on the client's monotonic clock; tests set their own (null restores).
double seconds_now();
void set_seconds_clock_source(std::function<double()> source);

}  // namespace qm::client::teleport_labels
