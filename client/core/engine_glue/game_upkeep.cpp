// The game object's static-data, item-list, watchdog and side-channel
// operations: each runs the subsystem's code over the game object's state.
#include <optional>

#include "client/assets/clock.h"
#include "client/core/settings/config_manager.h"
#include "client/core/static_data/derived_stats.h"
#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/net/connection_watchdog.h"
#include "client/core/engine_glue/static_data_sync.h"
#include "client/net/udp_channel.h"
#include "client/windows/items/inventory_manager.h"

namespace net = qm::shared::net;
using net::StaticDataSync;

namespace {

// Built afresh from the player record on every call; none outside the world.
std::optional<PlayerStatInputs> stat_inputs(const CGame& game) {
  if (game.player == nullptr) return std::nullopt;
  PlayerStatInputs in = qm::client::stats::player_stat_inputs(*game.player, game.accessory_bonuses);
  // Set separately because player_stat_inputs is given only the record and the accessory bonuses,
  // not the talent tree.
  in.talent_max_hp_percent = game.talent_tree.max_hp_percent_bonus();
  return in;
}

}  // namespace

void CGame::on_init_data(const std::uint8_t* bytes, std::size_t length) {
  // The game object fills all four roles the helper works on. The helper itself is gone after the
  // call, so request states, timers and the tables stay in the game object.
  StaticDataSync(*this, *this, *this, *this).on_init_data(bytes, length);
}

void CGame::on_static_data_message(std::uint32_t id, const std::uint8_t* bytes, std::size_t length) {
  StaticDataSync(*this, *this, *this, *this).on_static_data_message(id, bytes, length);
}

void CGame::on_login_static_table(std::uint32_t id, const std::uint8_t* bytes, std::size_t length) {
  StaticDataSync(*this, *this, *this, *this).on_login_static_table(id, bytes, length);
}

bool CGame::ensure_config_table(int table) {
  return StaticDataSync(*this, *this, *this, *this).ensure_config_table(table);
}

void CGame::request_config_tables(const std::array<bool, 8>& flags) {
  StaticDataSync(*this, *this, *this, *this).request_config_tables(flags);
}

void CGame::on_item_list(const std::uint8_t* bytes, std::size_t length) {
  // Locks and mail marks named the slots of the bag this list replaces.
  if (StaticDataSync(*this, *this, *this, *this).on_item_list(bytes, length)) {
    // Done only for a list that was applied. After a list that was cut short the old bag stays,
    // and its locks and marks still name the right slots.
    InventoryManager::instance().release_all_holds();
  }
}

std::int32_t CGame::calc_level_exp(std::int32_t level) const {
  return qm::client::stats::calc_level_exp(formulas, level);
}

std::int32_t CGame::calc_max_hp() const {
  const auto in = stat_inputs(*this);
  // The pointer leads into the local `in`, which therefore has to live until the call returns;
  // null stands for no player record. Unlike the MP and SP calls, this one is also given timed
  // event 1 and the current time, so its answer may change while the player record does not.
  return qm::client::stats::calc_max_hp(formulas, in ? &*in : nullptr, timed_events[1], now_ms);
}

std::int32_t CGame::calc_max_mp() const {
  const auto in = stat_inputs(*this);
  return qm::client::stats::calc_max_mp(formulas, in ? &*in : nullptr);
}

std::int32_t CGame::calc_max_sp() const {
  const auto in = stat_inputs(*this);
  return qm::client::stats::calc_max_sp(formulas, in ? &*in : nullptr);
}

void CGame::connection_watchdog() {
  net::ConnectionWatchdog(*this, *this, *this, map_key).run();
}

// One step per frame: start a connection attempt if one is due, hand over the current sockets,
// then service the channel. The servicing also runs when the channel is switched off in the
// settings or no attempt was made.
void CGame::udp_channel_frame_step() {
  const ConfigManager& config = ConfigManager::get();
  const std::uint32_t now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  // The signed difference keeps the retry time right when the 32-bit clock wraps. With the next
  // attempt at 0x00000010 and now at 0xFFFFFFF0 it is -32, so the step waits; a plain `now >=
  // next` would fire at once.
  if (config.enet.enabled && !net::udp_channel_is_connected() && !net::udp_channel_is_connecting() &&
      static_cast<std::int32_t>(now - udp_next_attempt_ms) >= 0) {
    const std::string& host = config.enet.host.empty() ? m_game_server_address : config.enet.host;
    const int port = config.enet.port;
    // The range is checked before the cast to 16 bits, where 65536 would turn into port 0.
    if (!host.empty() && port > 0 && port <= 65535) {
      net::udp_channel_connect(host.c_str(), static_cast<std::uint16_t>(port));
    }
    // Moved on even when no host or no valid port was found, so the settings are looked at again
    // only after the delay. It counts from the start of an attempt, not from its failure.
    udp_next_attempt_ms = now + net::kUdpRetryDelayMs;
  }
  // Both sockets are set anew each frame before the servicing, so the channel works with the
  // socket the game holds now. The delivery socket is null while there is no game screen; the auth
  // socket does not depend on the screen.
  net::udp_channel_set_delivery_socket(get_game_screen() != nullptr ? m_game_socket.get() : nullptr);
  net::udp_channel_set_auth_socket(m_game_socket.get());
  net::udp_channel_service();
}

bool CGame::udp_channel_send(const std::uint8_t* bytes, std::size_t length, net::ASIOSocket& socket) {
  return net::udp_channel_send(bytes, length, &socket);
}

void CGame::udp_channel_set_session_token(std::string_view token, net::ASIOSocket& socket) {
  net::udp_channel_set_session_token(token, &socket);
}

bool CGame::udp_channel_is_active() const { return net::udp_channel_is_active(); }
void CGame::udp_channel_drop_session(const char* reason) { net::udp_channel_drop_session(reason); }
std::string CGame::udp_channel_stats_line() const { return net::udp_channel_stats_line(); }
std::uint32_t CGame::udp_channel_session_id() const { return net::udp_channel_stats().session_id; }
std::uint32_t CGame::udp_channel_worst_gap_ms() const {
  return net::udp_channel_stats().worst_service_gap_ms;
}

void CGame::clear_overlay() { GameModeManager::instance().clear_overlay(); }
void CGame::show_notice(const std::string& text, std::uint8_t kind) { show_top_notice(text, kind); }
std::uint8_t CGame::current_game_mode() const { return GameModeManager::instance().get_mode(); }
