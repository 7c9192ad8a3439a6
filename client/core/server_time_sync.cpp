// Server clock estimate from request/echo round trips. Main thread only.
#include "client/core/server_time_sync.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string>

#include "client/base/logger.h"
#include "client/core/game.h"

namespace {

constexpr std::int64_t kUnsyncedIntervalMs = 1000;
constexpr std::int64_t kSyncedIntervalMs = 60000;
constexpr std::int64_t kRetryAfterMs = 50;
// Only echoes of our own recent requests are trusted: a stale or forged echo
// would make a huge round trip and pull the offset by half of it.
constexpr std::size_t kPendingRequests = 16;
constexpr std::int64_t kReplyMaxAgeMs = 30000;
// Server clocks outside 1970..9999 and time zones outside UTC-12..UTC+14 are
// not clocks we can use.
constexpr std::int64_t kMaxServerMs = 253402300799999;
constexpr std::int32_t kMinZoneMinutes = -12 * 60;
constexpr std::int32_t kMaxZoneMinutes = 14 * 60;

struct SyncState {
  ServerTimeClocks clocks;
  std::int64_t last_request_ms = 0;
  bool synced = false;
  std::int64_t clock_offset_ms = 0;
  std::int32_t utc_offset_minutes = 0;
  // Send times of requests not answered yet; 0 marks a free slot.
  std::array<std::int64_t, kPendingRequests> pending{};
  std::size_t next_slot = 0;
};

SyncState& state() {
  static SyncState instance;
  return instance;
}

std::int64_t monotonic_ms() {
  if (state().clocks.monotonic_ms) return state().clocks.monotonic_ms();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
             .count() /
         1000000;
}

std::int64_t wall_ms() {
  if (state().clocks.wall_ms) return state().clocks.wall_ms();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void log_error(const std::string& text) {
  if (qm::logger::is_enabled(qm::logger::error)) qm::logger::write(0, qm::logger::error, text);
}

void remember_request(SyncState& s, std::int64_t sent_ms) {
  s.pending[s.next_slot] = sent_ms;
  s.next_slot = (s.next_slot + 1) % kPendingRequests;
}

// Takes the echo out of the unanswered requests; false when it is none of
// them or too old to trust.
bool take_pending(SyncState& s, std::int64_t echo, std::int64_t now) {
  if (echo <= 0) return false;
  auto it = std::find(s.pending.begin(), s.pending.end(), echo);
  if (it == s.pending.end()) return false;
  *it = 0;
  return now - echo <= kReplyMaxAgeMs;
}

void put_le(std::uint8_t* out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

void make_server_time_request(std::uint8_t out[kServerTimeRequestSize], std::int64_t client_ms) {
  put_le(out, kServerTimeRequestId, 4);
  put_le(out + 4, kServerTimeRequestType, 2);
  put_le(out + 6, static_cast<std::uint64_t>(client_ms), 8);
}

void server_time_sync_step(const std::function<bool(const std::uint8_t*, std::size_t)>& send) {
  SyncState& s = state();
  const std::int64_t now = monotonic_ms();
  if (s.last_request_ms == 0) {
    // Primed so that the first request goes out on the next call.
    s.last_request_ms = now - (kSyncedIntervalMs - kUnsyncedIntervalMs);
    return;
  }
  const std::int64_t interval = s.synced ? kSyncedIntervalMs : kUnsyncedIntervalMs;
  if (now - s.last_request_ms < interval) return;
  std::uint8_t request[kServerTimeRequestSize];
  make_server_time_request(request, now);
  if (send && send(request, sizeof(request))) {
    s.last_request_ms = now;
    remember_request(s, now);
  } else {
    s.last_request_ms = now - interval + kRetryAfterMs;
  }
}

void server_time_sync_update(CGame* game) {
  if (game == nullptr) return;
  // Without a game connection the attempt fails here, quietly: it comes back
  // every 50 ms, and the send path logs each message it drops.
  server_time_sync_step([game](const std::uint8_t* bytes, std::size_t length) {
    return game->m_game_socket != nullptr && game->send_message(bytes, length);
  });
}

void on_server_time_reply(std::int64_t echo, std::int64_t server_ms, std::int16_t offset_minutes) {
  SyncState& s = state();
  const std::int64_t now = monotonic_ms();
  if (now < echo) return;
  if (!take_pending(s, echo, now)) {
    log_error("[time] reply ignored: echo " + std::to_string(echo) +
              " is no recent unanswered request");
    return;
  }
  if (server_ms < 0 || server_ms > kMaxServerMs) {
    log_error("[time] reply ignored: server time " + std::to_string(server_ms) + " out of range");
    return;
  }
  const std::int64_t round_trip = now - echo;
  s.clock_offset_ms = server_ms + round_trip / 2 - wall_ms();
  const std::int32_t zone = offset_minutes;
  if (zone < kMinZoneMinutes || zone > kMaxZoneMinutes) {
    log_error("[time] server time zone " + std::to_string(zone) + " min out of range, kept " +
              std::to_string(s.utc_offset_minutes));
  } else {
    s.utc_offset_minutes = zone;
  }
  s.synced = true;
}

std::int64_t get_server_time_ms() { return wall_ms() + state().clock_offset_ms; }

std::int64_t get_server_time_sec() { return get_server_time_ms() / 1000; }

bool is_server_time_synced() { return state().synced; }

std::int32_t get_server_utc_offset_minutes() { return state().utc_offset_minutes; }

void set_server_time_clocks(ServerTimeClocks clocks) { state().clocks = std::move(clocks); }

void reset_server_time_sync() {
  ServerTimeClocks clocks = std::move(state().clocks);
  state() = SyncState{};
  state().clocks = std::move(clocks);
}
