/*
 * Decodes the fixed-layout arena roster message into the state the banner draws from. A single
 * read checks the length and fighter count, then rebuilds the fighter list from equal-sized
 * records, and last copies the match fields and restarts the banner's timing. The offsets below
 * describe the layout, and the static asserts tie them to each other and to the message size.
 */
#include "client/world/render/arena_roster.h"

#include <algorithm>

#include "client/world/hud/event_notices.h"

namespace {

constexpr std::size_t kCountAt = 7;
constexpr std::size_t kFightersAt = 8;
constexpr std::size_t kFighterSize = 82;
constexpr std::size_t kNameField = 11;
constexpr std::size_t kKindAt = 11;
constexpr std::size_t kSideAt = 12;
constexpr std::size_t kTeamAt = 13;
constexpr std::size_t kLookAt = 14;
constexpr std::size_t kBannerAt = 336;
constexpr std::size_t kRoundAt = 337;
constexpr std::size_t kLeftScoreAt = 338;
constexpr std::size_t kRightScoreAt = 339;
constexpr std::size_t kWinnerAt = 340;
constexpr std::uint8_t kLastBannerState = 2;

// The match fields sit behind room for four records whatever the count: 8 + 4 x 82 = 336, exactly
// where the banner state is read.
static_assert(kFightersAt + kArenaFightersMax * kFighterSize <= kBannerAt);
static_assert(kLookAt + kArenaLookSize == kFighterSize);
static_assert(kWinnerAt < kArenaRosterSize);

}  // namespace

bool read_arena_roster(ArenaHudState& state, const std::uint8_t* bytes, std::size_t length,
                       std::uint32_t now_ms) {
  // This one check covers every fixed offset read below, up to the winner at byte 340; longer
  // messages pass and their tail is ignored.
  if (bytes == nullptr || length < kArenaRosterSize) return false;
  const std::size_t count = bytes[kCountAt];
  if (count < kArenaFightersMin || count > kArenaFightersMax) return false;

  // Clearing waits until both checks have passed, so a refused message leaves the previous roster
  // in place.
  state.arena_fighters.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* record = bytes + kFightersAt + i * kFighterSize;
    ArenaFighter fighter;
    fighter.name = event_notices::field_text(record, kNameField);
    fighter.kind = record[kKindAt];
    fighter.side = record[kSideAt];
    fighter.team = record[kTeamAt];
    std::copy(record + kLookAt, record + kLookAt + kArenaLookSize, fighter.look.begin());
    state.arena_fighters.push_back(std::move(fighter));
  }
  const std::uint8_t banner = bytes[kBannerAt];
  // A state above 2 falls back to the match title.
  state.arena_banner_state = banner <= kLastBannerState ? banner : 0;
  state.arena_round = bytes[kRoundAt];
  state.arena_left_score = bytes[kLeftScoreAt];
  state.arena_right_score = bytes[kRightScoreAt];
  state.arena_winner = bytes[kWinnerAt] != 0 ? 1 : 0;
  state.arena_received_ms = now_ms;
  state.arena_hidden = 0;
  state.arena_shown_ms = 0.0f;
  state.arena_last_frame_ms = 0;
  return true;
}
