// Reading the map-enter message and naming its map file.
#include <algorithm>
#include <cstring>

#include "client/base/logger.h"
#include "client/net/map_enter.h"
#include "client/net/messages.h"
#include "client/net/net_log.h"

namespace qm::shared::net {
namespace {

// Unpacks the map-enter message into a struct and turns its map key into a file path. The key is
// stored as received; map_file_path does the checking, so a file name should come from there and
// not from the raw field. Two small builders fill the requests sent on arrival.
constexpr int kNetworkLogChannel = 1;
// The map file path was kept in a 32-byte buffer; a longer one is refused
// rather than cut, since a cut path could name another map.
constexpr std::size_t kMaxMapPath = 31;
constexpr char kRefusedKeyLine[] = "[MapEnter] map key '%s' names no map file; none is opened";

std::int32_t get_i32(const std::uint8_t* p) { return static_cast<std::int32_t>(get_u32(p)); }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

void log_refused(std::string_view key) {
  if (!qm::logger::is_enabled(qm::logger::warn)) return;
  // The view need not end in a zero, which %s requires, hence the string copy.
  qm::logger::write(kNetworkLogChannel, qm::logger::warn,
                    format_log(kRefusedKeyLine, std::string(key).c_str()));
}

}  // namespace

std::optional<MapEnterMessage> read_map_enter(const std::uint8_t* bytes, std::size_t length) {
  // The last fixed field is the byte at 198, so 199 bytes cover every read below.
  if (bytes == nullptr || length < kMapEnterFixedSize) return std::nullopt;
  MapEnterMessage m;
  m.object_id = get_u16(bytes + 6);
  m.view_x = static_cast<std::int16_t>(get_u16(bytes + 8));
  m.view_y = static_cast<std::int16_t>(get_u16(bytes + 10));
  m.player_type = get_u16(bytes + 12);
  std::memcpy(m.appearance.data(), bytes + 14, m.appearance.size());
  // Status starts at 82, so game_master() returns message byte 110 and confused() tests byte 111.
  std::memcpy(m.status.data(), bytes + 82, m.status.size());
  m.map_key = read_text_field(bytes + 152, kMapKeyWidth);
  m.location_key = read_text_field(bytes + 163, kMapKeyWidth);
  m.time_of_day = bytes[174];
  m.weather = bytes[175];
  m.contribution = get_i32(bytes + 176);
  m.view_places_player = bytes[180];
  m.hit_points = get_i32(bytes + 185);
  m.price_adjustment = static_cast<std::int8_t>(bytes[189]);
  m.screen_value = get_i32(bytes + 190);
  m.record_value = get_i32(bytes + 194);
  m.direction = bytes[198];
  // Not a copy: the message buffer must outlive the use of this pointer. At exactly 199 bytes the
  // block is empty.
  m.view_block = bytes + kMapEnterFixedSize;
  m.view_block_length = length - kMapEnterFixedSize;
  return m;
}

bool is_plain_map_key(std::string_view map_key) {
  // all_of is true for an empty range, so emptiness needs its own test.
  return !map_key.empty() && std::all_of(map_key.begin(), map_key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

std::optional<std::string> map_file_path(std::string_view map_key) {
  if (!is_plain_map_key(map_key)) {
    log_refused(map_key);
    return std::nullopt;
  }
  std::string key(map_key);
  for (char& c : key) c = lower(c);
  // Runs after lower-casing, so "DefaultMW03" matches too, and after the key check, which would
  // refuse this slash.
  if (key.size() >= 9 && key.compare(0, 9, "defaultmw") == 0) key = "mw/defaultmw";
  std::string path = "mapdata/" + key + ".amd";
  // The prefix and extension take 12 characters, leaving 19 for the key.
  if (path.size() > kMaxMapPath) {
    log_refused(map_key);
    return std::nullopt;
  }
  return path;
}

void make_contents_request(std::uint8_t out[kContentsRequestSize], std::uint32_t local_size) {
  put_u32(out, kMsgContentsRequest);
  put_u16(out + 4, 0);
  put_u32(out + 6, local_size);
}

void make_news_request(std::uint8_t out[kNewsRequestSize]) {
  put_u32(out, kMsgNewsRequest);
  put_u16(out + 4, 0);
}

}  // namespace qm::shared::net
