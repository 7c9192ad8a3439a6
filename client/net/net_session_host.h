// What the network session asks of the rest of the client: screens, modes and
// the handlers other subsystems own. The game object implements it; tests fake it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm::shared::net {

class ASIOSocket;
struct UdpChannelStats;

// The player record's motion bookkeeping that the watchdog resets.
struct PlayerMotionState {
  std::uint8_t unanswered = 0;
  std::uint8_t command_ready = 1;
  std::uint32_t last_motion_command = 0;
};

class INetSessionHost {
 public:
  virtual ~INetSessionHost() = default;

  // Switches screen or overlay by mode byte (5 connection lost, 8 login, 12 waiting).
  virtual void change_game_mode(std::uint8_t mode) = 0;

  // The current screen's chance at a message; false when there is no screen
  // or it did not consume the message.
  virtual bool screen_on_game_message(std::uint32_t, std::uint16_t, const std::uint8_t*,
                                      std::size_t) {
    return false;
  }
  virtual bool screen_on_login_response(std::uint16_t, const std::uint8_t*) { return false; }
  // The front end's fallback for login responses no screen claimed.
  virtual bool on_front_end_response(std::uint16_t, const std::uint8_t*) { return false; }

  // Login-socket handlers of other subsystems.
  virtual void apply_server_configuration(const std::uint8_t*, std::size_t) {}
  virtual void set_light_level(std::uint8_t) {}
  virtual void on_login_list_message(const std::uint8_t*, std::size_t) {}
  // Balance formulas, colour palette and attribute types as the login server sends them.
  virtual void on_login_static_table(std::uint32_t, const std::uint8_t*, std::size_t) {}

  // Game-message handlers of the static-data synchronisation and map enter.
  virtual void on_init_data(const std::uint8_t*, std::size_t) {}
  virtual void on_static_data_message(std::uint32_t, const std::uint8_t*, std::size_t) {}
  virtual void on_map_enter(const std::uint8_t*, std::size_t) {}
  // Server notifications by sub-code; false when none handled the message.
  virtual bool notify_dispatch(std::uint32_t, const std::uint8_t*, std::size_t) { return false; }

  // The UDP side channel; without one every message goes over TCP.
  virtual bool udp_channel_send(const std::uint8_t*, std::size_t, ASIOSocket&) { return false; }
  virtual void udp_channel_set_session_token(std::string_view, ASIOSocket&) {}
  virtual bool udp_channel_is_active() const { return false; }
  virtual void udp_channel_drop_session(const char* /*reason*/) {}
  virtual std::string udp_channel_stats_line() const { return {}; }
  virtual std::uint32_t udp_channel_session_id() const { return 0; }
  virtual std::uint32_t udp_channel_worst_gap_ms() const { return 0; }

  // Overlays and notices the static-data synchronisation drives.
  virtual void clear_overlay() {}
  virtual void show_notice(const std::string& /*text*/, std::uint8_t /*kind*/) {}
  // The 200-byte result text the login-result overlay shows.
  virtual void set_login_result_code(std::string_view) {}

  // The mode byte of the mode manager; the watchdog reads it.
  virtual std::uint8_t current_game_mode() const { return 0; }
  // Periodic jobs the watchdog drives.
  virtual void unload_idle_sprites() {}
  virtual void preload_visible_sprites() {}
  virtual void expire_floating_texts(std::uint32_t /*now_ms*/) {}
  // Null without a player record.
  virtual PlayerMotionState* player_motion() { return nullptr; }

  // In-game screen and player record.
  virtual bool observer_mode() const { return false; }
  virtual std::int16_t player_tile_x() const { return 0; }
  virtual std::int16_t player_tile_y() const { return 0; }
  virtual void set_city_hall_page(std::uint8_t) {}
  virtual void set_player_town_flags(std::uint8_t /*side*/, std::uint8_t /*citizen*/,
                                     std::uint8_t /*civilian*/) {}
};

}  // namespace qm::shared::net
