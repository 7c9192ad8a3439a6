// The title counters: the server's 77 deed counters of the character. A rise
// that carries a counter into a higher rank is announced above the player,
// unless the counters only now arrived or jumped (a login or a correction).
#include <algorithm>
#include <type_traits>
#include <cstdint>
#include <limits>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/title_names.h"
#include "client/world/hud/floating_text_list.h"
#include "client/world/notify/notice_posting.h"
#include "client/world/notify/party_notice_texts.h"
#include "client/world/notify/party_notices.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr std::size_t kCountersAt = 6;
constexpr std::size_t kActiveTitleAt = 314;
constexpr std::size_t kMinCounters = kActiveTitleAt + 1;
// The smallest rise that means a jump rather than a deed.
constexpr std::int64_t kJumpRise = 50;
constexpr std::uint8_t kTitleTextKind = 5;
constexpr int kTitleSound = 14;

bool profession_counter(std::size_t i) { return (i >= 50 && i <= 55) || i == 62; }

void announce_title(CGame& game, std::size_t counter, std::int32_t rank) {
  const auto kind = static_cast<std::uint8_t>(counter);
  const std::string title = profession_counter(counter) ? qm::client::get_profession_title(kind, rank)
                                                        : qm::client::get_monster_kill_title(kind);
  if (Screen_OnGame* screen = get_game_screen()) {
    screen->floating_texts().add_status_text(kTitleTextKind,
                                             party_text::kNewTitle + title + " Lv." + std::to_string(rank),
                                             static_cast<std::uint32_t>(qm::shared::get_time_ms()),
                                             game.player->object_id, game.map_data.get());
  }
  notify_post::effect_sound(kTitleSound);
}

}  // namespace

void notice_title_counters(CGame& game, const NotifyReader& message) {
  if (game.player == nullptr) return;
  // A cut message would read as all counters zero and lose the worn title.
  if (message.length() < kMinCounters) return;
  TitleState& titles = game.titles;
  auto& stored = titles.counters;
  if (game.m_character_name != titles.owner_name) {
    stored.fill(0);
    titles.counters_loaded = 0;
    titles.owner_name = game.m_character_name;
  }

  std::remove_reference_t<decltype(stored)> fresh{};
  std::int64_t smallest_rise = std::numeric_limits<std::int64_t>::max();
  for (std::size_t i = 0; i < fresh.size(); ++i) {
    fresh[i] = message.i32(kCountersAt + i * 4);
    const std::int64_t rise = std::int64_t{fresh[i]} - stored[i];
    if (rise > 0) smallest_rise = std::min(smallest_rise, rise);
  }

  if (titles.counters_loaded != 0 && smallest_rise < kJumpRise) {
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      const auto kind = static_cast<std::uint8_t>(i);
      const std::int32_t old_rank = qm::client::get_title_rank(kind, stored[i]);
      const std::int32_t new_rank = qm::client::get_title_rank(kind, fresh[i]);
      if (new_rank > old_rank && old_rank >= 0) announce_title(game, i, new_rank);
    }
  }

  titles.counters_loaded = 1;
  stored = fresh;
  titles.active_kind = message.i8(kActiveTitleAt);
}
