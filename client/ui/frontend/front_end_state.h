// What the front-end screens keep in the game object beside the network
// session's login data (account, password, character name, entry ticket and
// the last disconnect live there) and the core's character slots.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "client/gm/notices/gm_notice_state.h"

struct FrontEndState : GmNoticeState {
  // Its first two characters are the pair the result card reads.
  std::array<char, 200> login_result_code{};
  std::uint16_t login_request_word = 0;
  std::int32_t character_count = 0;
  std::string character_map_name;
  std::int32_t character_level = 0;
  std::int32_t reconnect_attempts = 0;
  bool server_transfer_pending = false;
  std::uint32_t game_entered_ms = 0;
  // The character figure's animation counters: frame 1..8 and tick 0..7
  // (the direction is the core's preview_direction).
  std::int32_t preview_frame = 1;
  std::int32_t preview_tick = 0;

  // Year 0: no block date.
  std::int32_t block_until_year = 0;
  std::int32_t block_until_month = 0;
  std::int32_t block_until_day = 0;

  // What the last refused login said beside the ban record it filled.
  std::string suspension_reason;  // at most 127 characters
  std::uint32_t suspension_end_ms = 0;

  // The new password of a change the server has not answered yet; it
  // replaces the password in use only when the server accepts it.
  std::string password_change_pending;

  // Run when a character list arrives while the selection screen is already
  // current: the screen rebuilds its cards from the refilled slots.
  std::function<void()> on_character_list_refilled;

  // Character selection: the selected slot + 1, the press state byte and the
  // guild the entered character starts without.
  std::uint8_t front_cursor = 0;
  std::uint8_t front_press_state = 0;
  std::array<char, 21> guild_name{};
  std::int32_t guild_rank = -1;
  std::uint8_t guild_flag = 0;

  // The coin balance the server last reported; the coin store opens with it.
  std::int32_t coin_balance = 0;

  // Writes `text` (at most 199 characters) and zero-fills the rest.
  void set_result_code(std::string_view text) {
    login_result_code.fill('\0');
    const std::size_t n = text.size() < login_result_code.size() - 1 ? text.size()
                                                                     : login_result_code.size() - 1;
    text.copy(login_result_code.data(), n);
  }
  std::string_view result_code() const { return std::string_view(login_result_code.data()); }
};
