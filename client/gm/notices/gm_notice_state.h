// What the game keeps of a game master's measures against this player, the
// login server's suspension and the server's closing: the records the notice
// cards and the closing banner are drawn from.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/ui/frontend/player_notice.h"

struct GmNoticeState {
  // Kind 0 hidden, 2 shown in the game screen.
  PlayerNotice mute_notice;
  // Kind 4, drawn by the log-result overlay.
  PlayerNotice server_closed_notice;

  // The last ban, or the login server's suspension (then ban_duration_s is 0).
  std::array<char, 21> ban_gm_name{};
  // The reason, then a line break and the detail when there is one.
  std::string ban_text;
  bool ban_permanent = false;
  std::int64_t ban_ends_at = 0;
  // -1 for a permanent ban.
  std::int32_t ban_duration_s = 0;

  // The closing countdown, on the client's millisecond clock; 0 when none.
  std::int32_t server_close_at_ms = 0;
  std::int32_t server_close_total_s = 0;
  std::string server_close_reason;
  std::string server_close_detail;

  // Cut to 20 characters, the rest zero.
  void set_ban_gm_name(std::string_view name) {
    ban_gm_name.fill('\0');
    name.substr(0, ban_gm_name.size() - 1).copy(ban_gm_name.data(), ban_gm_name.size() - 1);
  }
  std::string_view ban_gm() const { return std::string_view(ban_gm_name.data()); }
};
