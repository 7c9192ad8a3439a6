// The server's event notices turned into game-screen state: the notice feed,
// bounties, the weekly ladder and winners, invasions and the closing
// scoreboard. Every decoder checks the received length before it reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/world/hud/event_notice_state.h"
#include "client/world/screen/screen_state.h"

struct GuildPanelState;

// What a notice may do beyond the state it fills.
class EventNoticeHost {
 public:
  virtual ~EventNoticeHost() = default;
  virtual std::uint64_t now_ms() const = 0;
  virtual void post_chat_line(const std::string& text) = 0;
  // The short chime every news panel raises with.
  virtual void play_notice_sound() = 0;
  // The invasion banner, shown only when its image exists.
  virtual void show_invasion_banner() = 0;
  // The first present NPC type whose name is exactly `name`; -1 none.
  virtual int npc_type_named(std::string_view name) const = 0;
  // Outlives the screen.
  virtual std::string& weekly_title() = 0;
};

namespace event_notices {

inline constexpr std::size_t kTimedNoticeSize = 31;
inline constexpr std::size_t kBountyPlacedSize = 97;
inline constexpr std::size_t kBountyClaimedSize = 108;
inline constexpr std::size_t kWeeklyWinnersSize = 65;
inline constexpr std::size_t kInvasionCopySize = 237;
inline constexpr std::size_t kScoreboardHeadSize = 56;
inline constexpr std::size_t kScoreboardRowSize = 20;
inline constexpr std::size_t kTimedNoticesMax = 5;

struct TimedNoticeFields {
  std::string first;
  std::string second;
  std::int16_t item_id = 0;
  std::uint8_t colour_index = 0;
};

// A text field ends at its first zero byte or at the end of the field.
std::string field_text(const std::uint8_t* field, std::size_t width);

// False (and one log line) for a message too short for the feed's fields.
bool read_timed_notice(const std::uint8_t* bytes, std::size_t length, TimedNoticeFields& out);
// Keeps the newest five, oldest first; names are cut to 11 characters.
void add_timed_notice(std::vector<ScreenTimedNotice>& feed, std::string_view first,
                      std::string_view second, std::int16_t item_id, std::uint8_t colour_index,
                      std::uint32_t time_ms);

void on_bounty_placed(EventNoticeState& s, EventNoticeHost& host, const std::uint8_t* bytes,
                      std::size_t length);
void on_bounty_claimed(EventNoticeState& s, EventNoticeHost& host, const std::uint8_t* bytes,
                       std::size_t length);
void on_weekly_ladder(GuildPanelState& guild, EventNoticeHost& host, const std::uint8_t* bytes,
                      std::size_t length);
void on_weekly_winners(EventNoticeState& s, EventNoticeHost& host, const std::uint8_t* bytes,
                       std::size_t length);
// False for a message of 6 bytes or less; otherwise `copy` holds its first 237
// bytes with zeros after its end.
bool invasion_copy(const std::uint8_t* bytes, std::size_t length,
                   std::uint8_t (&copy)[kInvasionCopySize]);
void on_invasion_state(EventNoticeState& s, EventNoticeHost& host,
                       const std::uint8_t (&copy)[kInvasionCopySize]);
void on_event_scoreboard(EventNoticeState& s, EventNoticeHost& host, const std::uint8_t* bytes,
                         std::size_t length);

}  // namespace event_notices
