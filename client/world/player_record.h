// The local player's record: who the player is on the map, how they look and
// what their commands are doing. The game screen owns it; the game object
// keeps a plain pointer.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "client/net/net_session_host.h"
#include "client/ui/hud/hud_player_fields.h"

// The motion bookkeeping of one object's movement.
struct MotionState {
  std::uint16_t state_word = 256;
  std::int32_t step_count = 0;
  std::int32_t frame_count = 0;
  std::int16_t target_index = -1;

  void reset() { *this = MotionState{}; }
};

inline constexpr std::size_t kAppearanceBlockSize = 68;
inline constexpr std::size_t kStatusBlockSize = 70;

class CPlayer : public HudPlayerFields {
 public:
  std::uint16_t object_id = 0;
  std::int16_t player_type = 0;
  std::array<std::uint8_t, kAppearanceBlockSize> appearance{};
  std::array<std::uint8_t, kStatusBlockSize> status{};
  std::string name;
  std::int16_t tile_x = 0;
  std::int16_t tile_y = 0;
  std::uint8_t direction = 0;
  MotionState motion;
  // Commands in flight, may-send flag and last command time, which the
  // watchdog and map enter reset.
  qm::shared::net::PlayerMotionState commands;
  // Cleared at each map enter.
  std::uint8_t map_flag = 0;
  std::uint8_t map_flag_second = 0;
  std::array<std::int32_t, 3> map_values{};
  std::int32_t contribution = 0;
  std::int32_t hp = 0;
  std::int32_t value_a = 0;
  std::int32_t value_b = 0;
  std::uint8_t game_master = 0;
  // 0 Vuzariv, otherwise Zazuvi.
  std::uint8_t side = 0;
  std::uint8_t citizen = 0;
  // 1 walk, 2 run.
  std::uint8_t motion_byte = 0;
  std::uint8_t action_flag = 0;
  // Set from the appearance block's byte 4 at map enter.
  std::uint8_t appearance_flag = 0;
  std::int32_t level = 0;
  // Level-up points not yet spent on stats.
  std::int32_t levelup_points = 0;
  std::uint8_t tester = 0;
  // The six base stats; all equal to the server's base value until a class is chosen.
  std::array<std::int32_t, 6> base_stats{};
};

// The process-wide owning slot the game screen fills on every entry into the world.
std::unique_ptr<CPlayer>& player_record_slot();
