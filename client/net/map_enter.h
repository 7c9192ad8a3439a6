// The map-enter message: its fixed fields, the map file its key names, and the
// requests the client sends on arrival.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm::shared::net {

// Shorter messages carry no player or map: only the old map is cleared.
inline constexpr std::size_t kMapEnterFixedSize = 199;
inline constexpr std::size_t kMapKeyWidth = 11;

inline constexpr std::uint32_t kMsgContentsRequest = 0x220B2F00;
inline constexpr std::uint32_t kMsgNewsRequest = 0x220B3000;
inline constexpr std::size_t kContentsRequestSize = 10;
inline constexpr std::size_t kNewsRequestSize = 6;
inline constexpr std::uint16_t kCommandArrival = 2688;
inline constexpr std::uint16_t kCommandEnterMap = 2933;
inline constexpr std::uint16_t kCommandSpectateMap = 2934;
inline constexpr std::int32_t kArrivalValue = 6;
inline constexpr char kContentsFile[] = "contents/contents1000.txt";

struct MapEnterMessage {
  std::uint16_t object_id = 0;
  std::int16_t view_x = 0;
  std::int16_t view_y = 0;
  std::uint16_t player_type = 0;
  std::array<std::uint8_t, 68> appearance{};
  std::array<std::uint8_t, 70> status{};
  std::string map_key;
  std::string location_key;
  std::uint8_t time_of_day = 0;
  std::uint8_t weather = 0;
  std::int32_t contribution = 0;
  // 0: the player is placed now; otherwise the view block places them.
  std::uint8_t view_places_player = 0;
  std::int32_t hit_points = 0;
  std::int8_t price_adjustment = 0;
  std::int32_t screen_value = 0;
  std::int32_t record_value = 0;
  std::uint8_t direction = 0;
  const std::uint8_t* view_block = nullptr;
  std::size_t view_block_length = 0;

  std::uint8_t game_master() const { return status[28]; }
  bool confused() const { return status[29] != 0; }
};

// The fields of a message of at least kMapEnterFixedSize bytes; none for a
// shorter one. The view block points into `bytes`.
std::optional<MapEnterMessage> read_map_enter(const std::uint8_t* bytes, std::size_t length);

// A map key that names a file under mapdata/ and nothing else: letters,
// digits, '_' and '-' only, not empty.
bool is_plain_map_key(std::string_view map_key);

// "mapdata/" + the lower-cased key + ".amd" ("mapdata/mw/defaultmw.amd" for
// every key of 9 or more characters that starts with "defaultmw"). None, with
// one line on the network log, for a key that could leave the map folder or
// whose path would not fit 31 characters.
std::optional<std::string> map_file_path(std::string_view map_key);

void make_contents_request(std::uint8_t out[kContentsRequestSize], std::uint32_t local_size);
void make_news_request(std::uint8_t out[kNewsRequestSize]);

}  // namespace qm::shared::net
