// Message ids and the byte layouts of the messages the session builds or reads
// itself. Messages are packed little-endian images: id u32, type u16, payload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm::shared::net {

inline constexpr std::size_t kMessageHeaderSize = 6;
inline constexpr std::size_t kMaxMessageSize = 60000;

inline constexpr std::uint32_t kMsgKeepAlive = 0x03203203;
inline constexpr std::uint32_t kMsgGameEntry = 0x05040205;
inline constexpr std::uint32_t kMsgInitData = 0x05040206;
inline constexpr std::uint32_t kMsgUdpSessionToken = 0x05040207;
inline constexpr std::uint32_t kMsgMapEnter = 0x05080405;
inline constexpr std::uint32_t kMsgObjectRequest = 0x0DF40000;
inline constexpr std::uint32_t kMsgNotify = 0x0FA314D0;
inline constexpr std::uint32_t kMsgMotion = 0x0FA314D5;
inline constexpr std::uint32_t kMsgItemTable = 0x0FA314D9;
inline constexpr std::uint32_t kMsgCommonCommand = 0x0FA314DC;
inline constexpr std::uint32_t kMsgMagicTable = 0x0FA314E0;
inline constexpr std::uint32_t kMsgSkillTable = 0x0FA314E1;
inline constexpr std::uint32_t kMsgCacheCheck = 0x0FA314E2;
inline constexpr std::uint32_t kMsgNpcTable = 0x0FA314E4;
inline constexpr std::uint32_t kMsgReloadNotice = 0x0FA314E5;
inline constexpr std::uint32_t kMsgMapNameTable = 0x0FA314E6;
inline constexpr std::uint32_t kMsgBalanceConfig = 0x0FA314E7;
inline constexpr std::uint32_t kMsgServerConfig = 0x0FA314E8;
inline constexpr std::uint32_t kMsgColorPalette = 0x0FA314E9;
inline constexpr std::uint32_t kMsgAttributeTypes = 0x0FA314EA;
inline constexpr std::uint32_t kMsgCitizenship = 0x0FC9420F;
inline constexpr std::uint32_t kMsgLoginList = 0x0FC94292;

inline constexpr std::size_t kKeepAliveSize = 15;
inline constexpr std::size_t kGameEntrySize = 61;
inline constexpr std::size_t kObjectRequestSize = 6;
inline constexpr std::size_t kCommonCommandSize = 27;
inline constexpr std::size_t kLongCommandSize = 69;
inline constexpr std::size_t kPositionCommandSize = kLongCommandSize;
// The two forms whose tails belong to their commands (crafting, slates).
inline constexpr std::size_t kShortTailCommandSize = 18;
inline constexpr std::size_t kLongTailCommandSize = 59;
// The long form's text field: at most 41 characters and their zero.
inline constexpr std::size_t kLongCommandTextOffset = 23;
inline constexpr std::size_t kLongCommandTextField = 42;
inline constexpr std::uint16_t kCommandPositionInfo = 2642;

inline void put_u16(std::uint8_t* p, std::uint16_t v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
}

inline void put_u32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

inline std::uint16_t get_u16(const std::uint8_t* p) {
  return std::uint16_t(p[0] | (p[1] << 8));
}

inline std::uint32_t get_u32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}

// Fills a fixed text field of `width` bytes like a bounded "%s" print: at most
// width - 1 characters, a zero byte, zeros to the end.
void write_text_field(std::uint8_t* field, std::size_t width, std::string_view text);
// Reads a fixed text field up to its first zero byte, never past `width`.
std::string read_text_field(const std::uint8_t* field, std::size_t width);

struct GameEntryFields {
  std::string_view character_name;
  std::string_view account_name;
  std::string_view password;
  bool observer_mode = false;
  std::string_view entry_ticket;
};

// Each builder takes the client time it stamps, so tests need no clock.
void make_keep_alive(std::uint8_t out[kKeepAliveSize], std::uint32_t client_time);
void make_game_entry(std::uint8_t out[kGameEntrySize], const GameEntryFields& fields);
void make_object_request(std::uint8_t out[kObjectRequestSize], std::uint16_t object_id);
void make_position_command(std::uint8_t out[kPositionCommandSize], std::int16_t tile_x,
                           std::int16_t tile_y, std::int32_t value, std::string_view map_name);
// The 69-byte form with only the tile, value 1 and a text set.
void make_long_command(std::uint8_t out[kPositionCommandSize], std::uint16_t command,
                       std::int16_t tile_x, std::int16_t tile_y, std::int32_t value,
                       std::string_view map_name);

// The total length the server expects for a common command: 18, 27, 59 or 69;
// a command it does not list goes in the 27-byte standard form.
std::size_t common_command_length(std::uint16_t command);

}  // namespace qm::shared::net

// Fills the 27-byte common command message (zeros at 11..22, the client time
// at 23) and returns the buffer so a caller can pass it on directly.
std::uint8_t* make_common_command(std::uint8_t* buffer, std::uint16_t command, std::int16_t a,
                                  std::int16_t b, std::uint8_t c);
std::uint8_t* make_common_command(std::uint8_t* buffer, std::uint16_t command, std::int16_t a,
                                  std::int16_t b, std::uint8_t c, std::uint32_t client_time);

// Fills the 69-byte long form: the head, values 1 to 3, the text at 23 (up to
// its first zero byte, at most 41 characters, zeros to 64; copied as bytes,
// never read as a format) and value 4 at 65. The long form carries no time.
std::uint8_t* make_long_common_command(std::uint8_t* buffer, std::uint16_t command, std::int16_t a,
                                       std::int16_t b, std::uint8_t c, std::int32_t value1,
                                       std::int32_t value2, std::int32_t value3,
                                       std::string_view text, std::int32_t value4);
