// What a game master's decisions leave on the game beyond the block notice
// the front end already keeps: the mute, a timed restriction and the notice
// shown to the player.
#pragma once

#include <cstdint>
#include <string>

#include "client/ui/frontend/player_notice.h"
#include "client/windows/gm/moderation_notice.h"

struct ModerationState {
  // Set whenever a block or a restriction's end brings up the result card.
  bool notice_shown = false;
  // Kind 2 while muted; reason_code holds the game master, line1 the title
  // and line2 the text.
  PlayerNotice mute;
  // Client milliseconds at which the restriction ends; 0 when none.
  std::uint32_t restriction_end_ms = 0;
  std::int32_t restriction_count = 1;
  std::string restriction_title;
  std::string restriction_text;
  ModerationNoticeDisplay notice_display;

  // Compared by difference, so the clock's wrap does not end it early.
  bool restricted(std::uint32_t now_ms) const {
    return restriction_end_ms != 0 && static_cast<std::int32_t>(restriction_end_ms - now_ms) > 0;
  }
};
