// The Bots tab's request on the wire: game-master sub-command 44, always 78
// bytes, whatever the operation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "client/gm/tester_menu/bots_state.h"

namespace tester_menu {

inline constexpr std::size_t kBotsRequestLength = 78;
// Reply 45: the head, then records of 59 bytes.
inline constexpr std::size_t kBotsReplyHeadLength = 312;
inline constexpr std::size_t kBotRecordLength = 59;

inline constexpr int kBotsStateOp = 0;
inline constexpr int kBotsSwitchOp = 1;
inline constexpr int kBotsCreateOp = 3;
inline constexpr int kBotsEquipOp = 4;
inline constexpr int kBotsRemoveOp = 5;
inline constexpr int kBotsActOp = 6;

// Behaviour flags at 14.
inline constexpr std::uint8_t kBotFlagsAlways = 0x08 | 0x20;
inline constexpr std::uint8_t kBotFlagItems = 0x04;
inline constexpr std::uint8_t kBotFlagDrop = 0x10;
inline constexpr std::uint8_t kBotFlagAfk = 0x80;
// The reply's flag byte: bots drop items unless told otherwise.
inline constexpr std::int32_t kServerFlagDrop = 0x40;

inline constexpr const char* kBotRoleNames[4] = {"hunter", "social", "pvp", "aggressive"};

// What operation 3 carries, already as the page chose it.
struct BotsCreate {
  std::array<std::int32_t, 8> counts{};
  std::int32_t equipment = 0;
  std::int32_t aggression = 0;
  bool drop = false;
  bool afk = false;
  std::vector<BotItemPick> items;
  std::string_view map_key;
  std::int32_t role = 0;
};

// What operation 4 gives one bot, as the settings page chose it.
struct BotsEquip {
  std::int32_t equipment = 0;
  std::vector<BotItemPick> items;
  std::string_view bot;
};

using BotsRequest = std::array<std::uint8_t, kBotsRequestLength>;

// Operations 0 and any other without arguments.
BotsRequest bots_request(int operation);
BotsRequest bots_switch_request(bool on);
// Counts clamped to 0..200 and their total to 1..200, the aggression to
// 0..100, the role to 0..3; the first five items; the map key cut to 10 bytes.
BotsRequest bots_create_request(const BotsCreate& create);
// Operation 4: the equipment bits and the first five items where a create
// carries them, the bot's name (cut to 10 bytes) where a create has its map.
BotsRequest bots_equip_request(const BotsEquip& equip);
// Operations 5 and 6; the target cut to 23 bytes.
BotsRequest bots_target_request(int operation, std::string_view target);

// A count cell as typed: its leading decimal number, 0 without one, clamped
// to 0..200.
std::int32_t bot_count_of(std::string_view text);

}  // namespace tester_menu
