// The server's teleport destination table, its notification decoder, and the
// place-name file reader: the parts that take outside bytes, kept free of the
// game object so they can be fed anything.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/world/teleport/teleport_destinations.h"

namespace qm::client::teleport_labels {
namespace {

// Fields of the notification after its 6-byte head.
constexpr std::size_t kResetOffset = 6;
constexpr std::size_t kCountOffset = 7;
constexpr std::size_t kXOffset = 8;
// The x and y arrays take 64 bytes each, room for 32 values of 16 bits: 8 + 64 = 72 and 72 + 64 =
// 136. The places do not depend on the count.
constexpr std::size_t kYOffset = 72;
constexpr std::size_t kNamesOffset = 136;

// A map file naming more places than this is cut: every frame compares each
// area with each name.
constexpr std::size_t kMaxPlaceNames = 4096;

std::function<double()>& clock_source() {
  static std::function<double()> source;
  return source;
}

// Also drops an installed clock, so seconds_now goes back to the system time after a reset.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  destination_table() = TeleportDestinationTable{};
  place_names() = PlaceNameList{};
  clock_source() = nullptr;
});

// Low byte first, whatever the machine's own order; the bytes FE FF give -2.
std::int16_t read_i16(const std::uint8_t* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

// JSON numbers may lie beyond a float's range; they are pinned to its ends.
float to_float(double value) {
  // Tested on its own because clamp lets NaN through.
  if (std::isnan(value)) return 0.0f;
  return static_cast<float>(std::clamp(value, -static_cast<double>(FLT_MAX),
                                       static_cast<double>(FLT_MAX)));
}

// A present value that is not a number reads as 0, like a missing one.
float number_or_zero(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return 0.0f;
  return to_float(it->get<double>());
}

}  // namespace

TeleportDestinationTable& destination_table() {
  static TeleportDestinationTable table;
  return table;
}

PlaceNameList& place_names() {
  static PlaceNameList list;
  return list;
}

// Merges one message into the table. A reset or another map key empties it first; otherwise new
// tiles are added and known ones get the new name.
void set_destinations(const std::string& map_key, bool reset, int count, const std::int16_t* x,
                      const std::int16_t* y, const char (*names)[kDestinationNameBytes]) {
  TeleportDestinationTable& table = destination_table();
  // Counted even if no entry changes, so it tells that a call came, not that the content differs.
  table.update_count += 1;
  if (reset || map_key != table.map_key) {
    table.entries.clear();
    table.map_key = map_key;
  }
  count = std::clamp(count, 0, kDestinationSlots);
  // Placed after the clearing, so a reset without arrays still empties the table.
  if (x == nullptr || y == nullptr || names == nullptr) return;
  int dropped = 0;
  for (int i = 0; i < count; ++i) {
    const char* name = names[i];
    // An empty name marks an unused slot; it neither adds a tile nor removes a known one.
    if (name[0] == 0) continue;
    const std::size_t length =
        static_cast<std::size_t>(std::find(name, name + kDestinationNameBytes, '\0') - name);
    const std::pair<std::int32_t, std::int32_t> tile{x[i], y[i]};
    const auto known = table.entries.find(tile);
    // Looked up before the size limit is tested, so a full table still takes new names for tiles
    // it already holds; only new tiles are dropped.
    if (known != table.entries.end()) {
      known->second.assign(name, length);
    } else if (table.entries.size() < kMaxDestinationEntries) {
      table.entries.emplace(tile, std::string(name, length));
    } else {
      ++dropped;
    }
  }
  if (dropped > 0 && qm::logger::is_enabled(qm::logger::warn)) {
    qm::logger::write(1, qm::logger::warn,
                      "[teleport] " + std::to_string(dropped) +
                          " casillas de destino nuevas descartadas: tope de " +
                          std::to_string(kMaxDestinationEntries));
  }
}

// Checks the length before reading each part and leaves out untouched when it returns false. A
// count of 0 needs only the first 8 bytes, enough for a message that just resets the table.
bool decode_destination_message(const std::uint8_t* bytes, std::size_t length,
                                DestinationMessage& out) {
  if (bytes == nullptr || length <= kCountOffset) return false;
  // The count is a single byte and can exceed the slots there are, so it is cut before it serves
  // as a loop bound or in the length check.
  const int count = std::min<int>(bytes[kCountOffset], kDestinationSlots);
  // The fields of a message are at fixed places; it must reach the last name
  // its count uses.
  if (count > 0 && length < kNamesOffset + static_cast<std::size_t>(count) * kDestinationNameBytes) {
    return false;
  }
  out = DestinationMessage{};
  out.reset = bytes[kResetOffset] != 0;
  out.count = count;
  for (int i = 0; i < count; ++i) {
    out.x[i] = read_i16(bytes + kXOffset + 2 * i);
    out.y[i] = read_i16(bytes + kYOffset + 2 * i);
    std::memcpy(out.names[i], bytes + kNamesOffset + i * kDestinationNameBytes,
                kDestinationNameBytes);
  }
  // The styles are an optional tail; a shorter message is still valid and is marked as having
  // none.
  out.has_styles = length >= kDestinationMessageWithStyles;
  if (out.has_styles) {
    std::memcpy(out.styles.data(), bytes + kDestinationStylesOffset, kDestinationSlots);
  }
  return true;
}

// Decodes into a local message first, so a rejected one leaves the table and its update count as
// they were.
bool apply_destination_message(const std::string& map_key, const std::uint8_t* bytes,
                               std::size_t length) {
  DestinationMessage message;
  if (!decode_destination_message(bytes, length, message)) {
    if (qm::logger::is_enabled(qm::logger::error)) {
      qm::logger::write(1, qm::logger::error,
                        "[teleport] destination table of " + std::to_string(length) +
                            " bytes ignored");
    }
    return false;
  }
  set_destinations(map_key, message.reset, message.count, message.x.data(), message.y.data(),
                   message.names);
  return true;
}

// Returns an empty string when the table belongs to another map or no entry qualifies. Of equally
// near entries the first one met wins.
std::string nearest_destination(const std::string& map_key, int x, int y, int radius) {
  const TeleportDestinationTable& table = destination_table();
  if (map_key != table.map_key) return {};
  // One more than the squared radius, so the strict test below includes the radius itself: radius
  // 3 starts at 10, which accepts a tile at distance (3, 0) with 9 and refuses (3, 1) with 10.
  std::int64_t best = std::int64_t{radius} * radius + 1;
  const std::string* result = nullptr;
  for (const auto& [tile, destination] : table.entries) {
    const std::int64_t dx = std::int64_t{tile.first} - x;
    const std::int64_t dy = std::int64_t{tile.second} - y;
    const std::int64_t distance = dx * dx + dy * dy;
    // Destinations equal to the current map are passed over, even when they are the nearest.
    if (distance < best && destination != map_key) {
      result = &destination;
      best = distance;
    }
  }
  return result != nullptr ? *result : std::string{};
}

// Damaged elements are skipped one by one, while a text that is not valid JSON or has no names
// array gives an empty list.
std::vector<PlaceName> parse_place_names(const std::string& text) {
  std::vector<PlaceName> out;
  const nlohmann::json root =
      nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/false);
  // With exceptions off, a failed parse yields a discarded value, which is not an object and so
  // ends here too.
  if (!root.is_object()) return out;
  const auto names = root.find("names");
  if (names == root.end() || !names->is_array()) return out;
  for (const nlohmann::json& element : *names) {
    if (!element.is_object()) continue;
    const auto name = element.find("name");
    if (name == element.end() || !name->is_string()) continue;
    // Tested only once another usable place turns up, so exactly 4096 places load without a
    // warning.
    if (out.size() == kMaxPlaceNames) {
      if (qm::logger::is_enabled(qm::logger::warn)) {
        qm::logger::write(1, qm::logger::warn,
                          "[teleport] place names past " + std::to_string(kMaxPlaceNames) +
                              " ignored");
      }
      break;
    }
    PlaceName place;
    place.name = name->get<std::string>();
    place.x = number_or_zero(element, "x");
    place.y = number_or_zero(element, "y");
    place.h = number_or_zero(element, "h");
    place.yaw = number_or_zero(element, "yaw");
    const auto yaw = element.find("yaw");
    // Tells a missing yaw from a real yaw of 0, since both read as 0 above; place_axis snaps only
    // when this is set.
    place.has_yaw = yaw != element.end() && yaw->is_number() ? 1 : 0;
    out.push_back(std::move(place));
  }
  return out;
}

// An installed source takes precedence; an empty one falls back to the millisecond clock, where
// 2500 ms give 2.5.
double seconds_now() {
  if (clock_source()) return clock_source()();
  return static_cast<double>(qm::shared::get_time_ms()) / 1000.0;
}

void set_seconds_clock_source(std::function<double()> source) {
  clock_source() = std::move(source);
}

}  // namespace qm::client::teleport_labels
