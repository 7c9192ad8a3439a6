// The watchdog's limits and the two ways it ends a session: silence and
// unanswered motion commands.
#include "client/net/connection_watchdog.h"

#include <string>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/net/messages.h"
#include "client/net/net_session.h"
#include "client/net/net_session_state.h"

namespace qm::shared::net {

namespace {

// Each run takes the mode and the clock once, fires the periodic jobs whose intervals have passed,
// then judges the connection: first by how long nothing was received, then by motion commands left
// unanswered. Both verdicts end in lose_connection, which records a code and reason in the
// session. The timestamps live in the caller's WatchdogState, so run relies on the same state
// being passed each time.
constexpr std::uint8_t kModeLoading = 2;
constexpr std::uint8_t kModeInGame = 4;

void log_line(const std::string& text) {
  if (qm::logger::is_enabled(qm::logger::log)) qm::logger::write(0, qm::logger::log, text);
}

const char* yes_no(bool value) { return value ? "si" : "no"; }

}  // namespace

// The code is the silent milliseconds or the reset count, passed by value, so zeroing the counter
// below does not alter it. The socket goes last: the mode change still runs with it in place.
void ConnectionWatchdog::lose_connection(std::int32_t code, const char* reason) {
  if (host_.udp_channel_is_active()) host_.udp_channel_drop_session(reason);
  session_.m_disconnect_code = code;
  session_.m_disconnect_reason = reason;
  state_.m_netlag_resets = 0;
  host_.change_game_mode(kModeConnectionLost);
  session_.m_game_socket.reset();
}

void ConnectionWatchdog::run() {
  const std::uint8_t mode = host_.current_game_mode();
  if (mode >= 128) return;
  const std::uint32_t now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  // Loading returns before last_run_ms is updated, so a load longer than kStallMs counts as a
  // stall on the next full run, and silence starts from there.
  if (mode == kModeLoading) return;

  // Unsigned subtraction survives the 32-bit clock's wrap: last 4294967000 and now 500 give 796
  // ms.
  if (now - state_.last_sprite_sweep_ms > kSpriteSweepMs) {
    state_.last_sprite_sweep_ms = now;
    host_.unload_idle_sprites();
  }
  if (mode == kModeInGame && now - state_.preload_last_ms > kPreloadMs) {
    state_.preload_last_ms = now;
    host_.preload_visible_sprites();
  }
  if (now - state_.last_keep_alive_ms > kKeepAliveMs) {
    state_.last_keep_alive_ms = now;
    if (session_.m_game_socket != nullptr && session_.m_game_socket->connected == 1) {
      std::uint8_t keep_alive[kKeepAliveSize];
      make_keep_alive(keep_alive, now);
      NetSession(session_, host_).send_message(keep_alive, sizeof keep_alive);
    }
  }
  // A frame that took seconds (a first 3D frame, a swapped-out window) sent
  // no keep-alives and read nothing; it is not the server's silence.
  if (state_.last_run_ms != 0 && now - state_.last_run_ms > kStallMs) state_.stall_end_ms = now;
  state_.last_run_ms = now;
  std::uint32_t heard = session_.m_last_recv_ms;
  // The signed difference orders the two times across a wrap. A stall ending at 20000 replaces a
  // last receive at 15000, but not one at 21000.
  if (heard != 0 && state_.stall_end_ms != 0 && static_cast<std::int32_t>(state_.stall_end_ms - heard) > 0) {
    heard = state_.stall_end_ms;
  }

  const bool udp = host_.udp_channel_is_active();
  // Zero means nothing was received yet, which counts as no silence.
  const std::uint32_t silence = heard == 0 ? 0 : now - heard;
  if (silence < 1000) {
    state_.silence_logged = false;
  } else if (!state_.silence_logged && silence > kSilenceLogMs && mode == kModeInGame) {
    state_.silence_logged = true;
    log_line("[NET] silencio " + std::to_string(silence) + "ms (udp=" + yes_no(udp) + " mapa=" +
             std::string(map_name_) + ") " + host_.udp_channel_stats_line());
  }
  // At 9000 ms of silence a session without UDP ends, while one with UDP lasts until 12000 is
  // passed.
  if (mode == kModeInGame && session_.m_game_socket != nullptr &&
      session_.m_game_socket->connected == 1 && session_.m_last_recv_ms != 0 &&
      silence > (udp ? kSilenceLossUdpMs : kSilenceLossMs)) {
    log_line("[NET] ConnectionLost: G:silent " + std::to_string(silence) +
             "ms sin recibir nada (udp=" + yes_no(udp) + " session=" +
             std::to_string(host_.udp_channel_session_id()) + " worst_gap=" +
             std::to_string(host_.udp_channel_worst_gap_ms()) + "ms mapa=" + std::string(map_name_) +
             ") " + host_.udp_channel_stats_line());
    lose_connection(static_cast<std::int32_t>(silence), kReasonSilent);
    return;
  }

  if (mode != kModeInGame || session_.m_game_socket == nullptr ||
      now - state_.last_text_expiry_ms <= kMotionCheckMs) {
    return;
  }
  state_.last_text_expiry_ms = now;
  host_.expire_floating_texts(now);
  PlayerMotionState* motion = host_.player_motion();
  // Each hit frees the player to send again and counts one reset. A check that finds no stuck
  // commands zeroes the count, so only seven hits in a row end the session.
  if (motion != nullptr && motion->unanswered >= 2 && state_.m_last_motion_reply_ms != 0 &&
      now - state_.m_last_motion_reply_ms > kMotionStuckMs) {
    motion->unanswered = 0;
    motion->command_ready = 1;
    motion->last_motion_command = 0;
    ++state_.m_netlag_resets;
    if (state_.m_netlag_resets >= kNetLagResetLimit) {
      log_line("[NET] ConnectionLost: G:netLag " + std::to_string(state_.m_netlag_resets) +
               " reseteos de comandos sin respuesta (udp=" + yes_no(host_.udp_channel_is_active()) + ")");
      lose_connection(state_.m_netlag_resets, kReasonNetLag);
    }
  } else {
    state_.m_netlag_resets = 0;
  }
}

}  // namespace qm::shared::net
