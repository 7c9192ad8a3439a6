// The tester menu's own requests, built on the common command helpers.
#include "client/gm/tester_menu/tester_commands.h"

#include "client/net/messages.h"

namespace tester_menu {

std::array<std::uint8_t, kTesterCommandLength> tester_command(std::int16_t tile_x,
                                                              std::int16_t tile_y,
                                                              std::int32_t operation,
                                                              std::int32_t first,
                                                              std::int32_t second,
                                                              std::string_view text) {
  std::array<std::uint8_t, kTesterCommandLength> out{};
  // The operation and its values take the long form's first three value
  // slots; the last slot stays zero.
  make_long_common_command(out.data(), kTesterCommand, tile_x, tile_y, 0, operation, first, second,
                           text, 0);
  return out;
}

std::array<std::uint8_t, kMapListRequestLength> map_list_request(std::int16_t tile_x,
                                                                 std::int16_t tile_y) {
  std::array<std::uint8_t, kMapListRequestLength> out{};
  make_common_command(out.data(), kMapListCommand, tile_x, tile_y, 0);
  return out;
}

std::size_t gm_reply_minimum(std::uint16_t sub_command) {
  switch (sub_command) {
    case 21: return 14;
    case 23: return 70;
    case 25: return 142;
    case 28: return 300;
    case 30: return 10;
    case 32: return 38;
    case 34: return 18;
    case 36: return 162;
    case 38: return 390;
    case 41: return 226;
    case 43: return 146;
    // A refusal needs only its status; the bots handler reads the rest.
    case 45: return 7;
    default: return 0;
  }
}

}  // namespace tester_menu
