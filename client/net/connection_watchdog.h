// Keeps the game connection alive and notices its loss: a keep-alive each
// second, silence limits, unanswered motion commands; also drives the coarse
// periodic jobs (sprite sweep and preload, floating-text expiry).
#pragma once

#include <cstdint>
#include <string_view>

#include "client/net/net_session_host.h"

struct NetSessionState;

struct WatchdogState {
  std::uint32_t last_sprite_sweep_ms = 0;
  std::uint32_t last_keep_alive_ms = 0;
  std::uint32_t last_text_expiry_ms = 0;
  std::uint32_t preload_last_ms = 0;
  bool silence_logged = false;
  std::uint32_t m_last_motion_reply_ms = 0;
  std::int32_t m_netlag_resets = 0;
  // When the watchdog last ran, and when it last found the client itself
  // had stalled (no run for kStallMs): silence counts from then at the
  // earliest, since the server had nothing of ours to answer meanwhile.
  std::uint32_t last_run_ms = 0;
  std::uint32_t stall_end_ms = 0;
};

namespace qm::shared::net {

inline constexpr std::uint32_t kWatchdogPeriodMs = 1000;
inline constexpr std::uint32_t kSpriteSweepMs = 30000;
inline constexpr std::uint32_t kPreloadMs = 500;
inline constexpr std::uint32_t kKeepAliveMs = 1000;
inline constexpr std::uint32_t kSilenceLogMs = 4000;
inline constexpr std::uint32_t kSilenceLossMs = 8000;
inline constexpr std::uint32_t kSilenceLossUdpMs = 12000;
inline constexpr std::uint32_t kStallMs = 4000;
inline constexpr std::uint32_t kMotionCheckMs = 2000;
inline constexpr std::uint32_t kMotionStuckMs = 3000;
inline constexpr std::int32_t kNetLagResetLimit = 7;
inline constexpr char kReasonSilent[] = "G:silent";
inline constexpr char kReasonNetLag[] = "G:netLag";

class ConnectionWatchdog {
 public:
  ConnectionWatchdog(NetSessionState& session, WatchdogState& state, INetSessionHost& host,
                     std::string_view map_name)
      : session_(session), state_(state), host_(host), map_name_(map_name) {}

  void run();

 private:
  void lose_connection(std::int32_t code, const char* reason);

  NetSessionState& session_;
  WatchdogState& state_;
  INetSessionHost& host_;
  std::string_view map_name_;
};

}  // namespace qm::shared::net
