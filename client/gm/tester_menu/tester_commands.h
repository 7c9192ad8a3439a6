// The messages the tester menu sends on its own account (tester command
// 2678, map list 2681) and the reading of the map list the server answers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tester_menu {

inline constexpr std::uint16_t kTesterCommand = 2678;
inline constexpr std::uint16_t kMapListCommand = 2681;
inline constexpr std::uint16_t kMapListNotice = 2667;
inline constexpr std::size_t kTesterCommandLength = 69;
inline constexpr std::size_t kMapListRequestLength = 27;
// Id, sub-code, count and the 100 keys of 11 bytes.
inline constexpr std::size_t kMapListLength = 8 + 100 * 11;

std::array<std::uint8_t, kTesterCommandLength> tester_command(std::int16_t tile_x,
                                                              std::int16_t tile_y,
                                                              std::int32_t operation,
                                                              std::int32_t first,
                                                              std::int32_t second,
                                                              std::string_view text);
std::array<std::uint8_t, kMapListRequestLength> map_list_request(std::int16_t tile_x,
                                                                 std::int16_t tile_y);

// The minimum a reply to the tester menu needs for its sub-command to be read.
std::size_t gm_reply_minimum(std::uint16_t sub_command);

}  // namespace tester_menu
