// What the server's event notices leave on the game screen for the world pass
// and the NPC panel: the news panel, the running invasion and the closing
// scoreboard of an event.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct InvasionGroupRecord {
  std::uint8_t kind = 0;
  std::uint8_t flags = 0;
  std::array<std::int32_t, 3> values{};
};

struct InvasionWaveGroup {
  std::uint8_t kind = 0;
  std::uint8_t flags = 0;
  std::array<std::int32_t, 2> values{};
};

struct ScoreboardRow {
  std::string name;
  std::uint8_t side = 0;
  std::int32_t damage = 0;
  std::int32_t kills = 0;
  std::int32_t contribution = 0;
};

inline constexpr std::size_t kInvasionGroupsMax = 6;
inline constexpr std::size_t kInvasionWaveGroupsMax = 8;
inline constexpr std::size_t kScoreboardRowsMax = 10;
inline constexpr std::size_t kNewsDrawingSize = 68;

// The portrait's drawing block of a news panel at rest: eight equipment words
// 0 each followed by its companion word -1, the rest zeros.
std::array<std::uint8_t, kNewsDrawingSize> empty_news_drawing();

struct EventNoticeState {
  // News panel: one at a time, the last notice wins.
  std::string news_name;
  std::uint8_t news_side = 0;
  std::uint8_t news_look = 0;
  std::uint64_t news_gold = 0;
  std::array<std::uint8_t, kNewsDrawingSize> news_drawing = empty_news_drawing();
  std::uint64_t news_shown_ms = 0;
  std::uint8_t news_closed = 1;
  std::uint8_t news_claimed = 0;
  std::string news_hunter;
  std::uint8_t news_hunter_side = 0;
  std::uint8_t news_is_ladder = 0;
  std::string news_bonus;
  std::string news_title;
  // 255 the winners' own guild logo, 1 and above a built-in mark (mark - 1).
  std::uint8_t news_mark = 0;
  std::uint8_t news_is_invasion = 0;
  std::int32_t news_wave = 0;
  std::int32_t news_wave_count = 0;
  std::vector<std::int16_t> news_boss_types;

  // The running invasion.
  std::uint8_t invasion_active = 0;
  std::int32_t invasion_wave = 0;
  std::int32_t invasion_wave_count = 0;
  std::int32_t invasion_vuzariv_percent = 0;
  std::int32_t invasion_zazuvi_percent = 0;
  std::int32_t invasion_monsters_left = 0;
  std::int32_t invasion_wave_total = 0;
  // Seconds left at invasion_received_ms; -1 no timer.
  std::int32_t invasion_seconds_left = -1;
  std::uint64_t invasion_received_ms = 0;
  std::string invasion_map_key;
  std::string invasion_map_name;
  std::string invasion_boss_text;
  std::string invasion_top_player;
  std::uint8_t invasion_top_side = 0;
  std::int32_t invasion_rank = 0;
  std::uint8_t invasion_boss_face = 0;
  std::vector<InvasionGroupRecord> invasion_groups;
  std::vector<InvasionWaveGroup> invasion_wave_groups;

  // The closing scoreboard.
  std::uint8_t scoreboard_shown = 0;
  std::uint64_t scoreboard_shown_ms = 0;
  std::uint8_t scoreboard_repelled = 0;
  std::int32_t scoreboard_vuzariv_percent = 0;
  std::int32_t scoreboard_zazuvi_percent = 0;
  std::int32_t scoreboard_contribution = 0;
  std::string scoreboard_place;
  std::string scoreboard_boss_slayer;
  std::vector<ScoreboardRow> scoreboard_rows;
};
