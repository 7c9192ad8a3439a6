// The client's estimate of the game server's clock: a small request carrying
// the client's monotonic send time, answered with that echo and the server's
// wall clock, once a second until the first answer and once a minute after.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

class CGame;

inline constexpr std::size_t kServerTimeRequestSize = 14;
inline constexpr std::uint32_t kServerTimeRequestId = 0x1D000001;
inline constexpr std::uint16_t kServerTimeRequestType = 3860;

// Once per frame from the frame update; does nothing for a null game.
void server_time_sync_update(CGame* game);
// The same step with the send path given (true when the request went out).
void server_time_sync_step(const std::function<bool(const std::uint8_t*, std::size_t)>& send);
// The answer of notification 3166.
void on_server_time_reply(std::int64_t echo, std::int64_t server_ms, std::int16_t offset_minutes);

std::int64_t get_server_time_ms();
std::int64_t get_server_time_sec();
bool is_server_time_synced();
std::int32_t get_server_utc_offset_minutes();

void make_server_time_request(std::uint8_t out[kServerTimeRequestSize], std::int64_t client_ms);

// Test seams: the steady clock and the wall clock in milliseconds (empty
// restores the real ones), and a return to the state of a new process.
struct ServerTimeClocks {
  std::function<std::int64_t()> monotonic_ms;
  std::function<std::int64_t()> wall_ms;
};
void set_server_time_clocks(ServerTimeClocks clocks);
void reset_server_time_sync();
