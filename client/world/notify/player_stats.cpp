// The full player stats message and the server's configuration: the numbers
// every later change notice starts from, and the limits the level-up plans
// must stay within.
#include <algorithm>
#include <array>
#include <string>

#include "client/core/game.h"
#include "client/world/notify/notify_families.h"
#include "client/world/notify/player_notices.h"
#include "client/world/player/player_record.h"

namespace {

// The stats message sends the six stats as Str, Int, Vit, Dex, Mag, Agi; the
// record keeps Str, Vit, Dex, Int, Mag, Agi.
constexpr std::array<std::size_t, 6> kWireStatToRecord{0, 3, 1, 2, 4, 5};
constexpr std::size_t kFirstWireStat = 30;
constexpr std::size_t kTownOffset = 77;
constexpr std::size_t kTownWidth = 11;
// The accessories 1108 to 1111 lead the bonus list.
constexpr std::size_t kStatAccessories = 4;
constexpr std::uint8_t kConfigNoticeSeconds = 5;

}  // namespace

void CGame::apply_player_stats(const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr || player == nullptr) return;
  const NotifyReader message(bytes, length);
  CPlayer& p = *player;
  std::fill_n(accessory_bonuses.begin(), kStatAccessories, 0);
  p.hp = message.i32(6);
  p.mp = message.i32(10);
  p.sp = message.i32(14);
  magic_stats.player_value_a = message.i32(18);
  magic_stats.player_value_b = message.i32(22);
  p.level = message.i32(26);
  for (std::size_t i = 0; i < kWireStatToRecord.size(); ++i) {
    p.base_stats[kWireStatToRecord[i]] = message.i32(kFirstWireStat + 4 * i);
  }
  p.stat_points = message.u16(54);
  p.experience = message.u32(61);
  p.enemy_kills = message.i32(65);
  p.pk_count = message.i32(69);
  store_prize_gold(p, message.i32(73));
  apply_town_flags(p, message.text(kTownOffset, kTownWidth));
  magic_stats.player_value_f = message.u8(88);
  server_config_stat_max = static_cast<std::int16_t>(message.u16(89));
  magic_stats.limits.max_level = message.i32(91);
  magic_stats.limits.warehouse_capacity = message.i16(95);
  server_config_bank_size = magic_stats.limits.warehouse_capacity;
  magic_stats.limits.name_plate = message.i8(97);
  magic_stats.limits.stats_value = message.i16(98);
  p.status_received = 1;
}

void CGame::apply_server_configuration(const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr) return;
  const NotifyReader message(bytes, length);
  server_config_stat_max = static_cast<std::int16_t>(message.u16(6));
  magic_stats.limits.max_level = message.i32(8);
  magic_stats.limits.warehouse_capacity = message.i16(12);
  // The warehouse window and the deposit prompts read the capacity here.
  server_config_bank_size = magic_stats.limits.warehouse_capacity;
  magic_stats.limits.majestic_limit = message.i16(14);
  magic_stats.limits.level_up_limit_a = message.i16(16);
  magic_stats.limits.level_up_limit_b = message.i16(18);
  if (player == nullptr) return;
  show_top_notice("Server configuration has been updated.", kConfigNoticeSeconds);
  for (std::size_t i = 0; i < player->base_stats.size(); ++i) {
    std::int16_t& pending = player->pending_stat_changes[i];
    const std::int64_t excess = std::int64_t{player->base_stats[i]} + pending - server_config_stat_max;
    if (excess <= 0 || pending <= 0) continue;
    const std::int16_t cut = static_cast<std::int16_t>(std::min<std::int64_t>(excess, pending));
    pending = static_cast<std::int16_t>(pending - cut);
    player->stat_points += cut;
  }
}
