// Builders and field readers of the session's own messages.
#include "client/net/messages.h"

#include <algorithm>
#include <cstring>

#include "client/assets/clock.h"

namespace qm::shared::net {

// Writes the session's outgoing messages into caller-owned buffers and reads text fields back. The
// position and long commands both end in make_long_common_command, which shares its 11-byte head
// with the 27-byte form. No builder checks the buffer's size or consults common_command_length, so
// the caller must pick the form that suits the command. Here a zero width returns early, because
// width - 1 would wrap.
void write_text_field(std::uint8_t* field, std::size_t width, std::string_view text) {
  if (width == 0) return;
  std::memset(field, 0, width);
  const std::size_t used = std::min(text.size(), width - 1);
  if (used > 0) std::memcpy(field, text.data(), used);
}

// A field with no zero byte yields its full width, so an 11-byte field can give 11 characters,
// while write_text_field stores at most 10 in one.
std::string read_text_field(const std::uint8_t* field, std::size_t width) {
  const auto* end = std::find(field, field + width, std::uint8_t(0));
  return std::string(reinterpret_cast<const char*>(field), static_cast<std::size_t>(end - field));
}

// The writes cover all 15 bytes, so the buffer needs no clearing first.
void make_keep_alive(std::uint8_t out[kKeepAliveSize], std::uint32_t client_time) {
  put_u32(out, kMsgKeepAlive);
  put_u16(out + 4, 0);
  put_u32(out + 6, client_time);
  put_u16(out + 10, 512);
  out[12] = 81;
  put_u16(out + 13, 457);
}

void make_game_entry(std::uint8_t out[kGameEntrySize], const GameEntryFields& fields) {
  std::memset(out, 0, kGameEntrySize);
  put_u32(out, kMsgGameEntry);
  put_u16(out + 4, 0);
  // Names and password are cut to 10 characters, the ticket to 19.
  write_text_field(out + 6, 11, fields.character_name);
  write_text_field(out + 17, 11, fields.account_name);
  write_text_field(out + 28, 11, fields.password);
  out[39] = fields.observer_mode ? 1 : 0;
  write_text_field(out + 40, 20, fields.entry_ticket);
  out[60] = 0;
}

void make_object_request(std::uint8_t out[kObjectRequestSize], std::uint16_t object_id) {
  put_u32(out, kMsgObjectRequest);
  // The object id takes the header's type slot; the message has no payload.
  put_u16(out + 4, object_id);
}

void make_position_command(std::uint8_t out[kPositionCommandSize], std::int16_t tile_x,
                           std::int16_t tile_y, std::int32_t value, std::string_view map_name) {
  make_long_command(out, kCommandPositionInfo, tile_x, tile_y, value, map_name);
}

void make_long_command(std::uint8_t out[kPositionCommandSize], std::uint16_t command,
                       std::int16_t tile_x, std::int16_t tile_y, std::int32_t value,
                       std::string_view map_name) {
  // The value goes out as value 1 and the map name as the text; the other values are zero.
  make_long_common_command(out, command, tile_x, tile_y, 0, value, 0, 0, map_name, 0);
}

namespace {

// These lists decide the length: a command left out of all three is sized as the 27-byte form.
constexpr std::uint16_t kLongCommands[] = {
    2561, 2564, 2565, 2574, 2577, 2579, 2580, 2581, 2582, 2590, 2608, 2609, 2611, 2612, 2642,
    2678, 2679, 2680, 2688, 2710, 2736, 2741, 2746, 2758, 2759, 2933, 2934, 2939, 2940, 2943};
constexpr std::uint16_t kShortTailCommands[] = {2585, 2657};
constexpr std::uint16_t kLongTailCommands[] = {2595, 2600};

// N comes from the array itself, so a list can grow without a separate count.
template <std::size_t N>
constexpr bool listed(const std::uint16_t (&commands)[N], std::uint16_t command) {
  for (std::uint16_t listed_command : commands) {
    if (listed_command == command) return true;
  }
  return false;
}

}  // namespace

// For example 2642 gives 69, 2585 gives 18, 2600 gives 59 and 2700, which is unlisted, gives 27.
std::size_t common_command_length(std::uint16_t command) {
  if (listed(kLongCommands, command)) return kLongCommandSize;
  if (listed(kShortTailCommands, command)) return kShortTailCommandSize;
  if (listed(kLongTailCommands, command)) return kLongTailCommandSize;
  return kCommonCommandSize;
}

}  // namespace qm::shared::net

namespace {

void put_command_head(std::uint8_t* buffer, std::uint16_t command, std::int16_t a, std::int16_t b,
                      std::uint8_t c) {
  using namespace qm::shared::net;
  put_u32(buffer, kMsgCommonCommand);
  put_u16(buffer + 4, command);
  // The casts keep the bit pattern: -1 is sent as FF FF.
  put_u16(buffer + 6, static_cast<std::uint16_t>(a));
  put_u16(buffer + 8, static_cast<std::uint16_t>(b));
  buffer[10] = c;
}

}  // namespace

std::uint8_t* make_common_command(std::uint8_t* buffer, std::uint16_t command, std::int16_t a,
                                  std::int16_t b, std::uint8_t c, std::uint32_t client_time) {
  put_command_head(buffer, command, a, b, c);
  // The zeros fill 11 to 22, and the time at 23 to 26 completes the 27 bytes.
  std::memset(buffer + 11, 0, 12);
  qm::shared::net::put_u32(buffer + 23, client_time);
  return buffer;
}

std::uint8_t* make_long_common_command(std::uint8_t* buffer, std::uint16_t command, std::int16_t a,
                                       std::int16_t b, std::uint8_t c, std::int32_t value1,
                                       std::int32_t value2, std::int32_t value3,
                                       std::string_view text, std::int32_t value4) {
  using namespace qm::shared::net;
  // Clears all 69 bytes, so the buffer must be at least that long even for a short text.
  std::memset(buffer, 0, kLongCommandSize);
  put_command_head(buffer, command, a, b, c);
  put_u32(buffer + 11, static_cast<std::uint32_t>(value1));
  put_u32(buffer + 15, static_cast<std::uint32_t>(value2));
  put_u32(buffer + 19, static_cast<std::uint32_t>(value3));
  // The server reads the field as a C string: what follows a zero byte is not
  // part of the text.
  text = text.substr(0, std::min(text.find('\0'), text.size()));
  write_text_field(buffer + kLongCommandTextOffset, kLongCommandTextField, text);
  put_u32(buffer + 65, static_cast<std::uint32_t>(value4));
  return buffer;
}

std::uint8_t* make_common_command(std::uint8_t* buffer, std::uint16_t command, std::int16_t a,
                                  std::int16_t b, std::uint8_t c) {
  // The clock is cut to 32 bits, so the stamp wraps after about 49.7 days.
  return make_common_command(buffer, command, a, b, c,
                             static_cast<std::uint32_t>(qm::shared::get_time_ms()));
}
