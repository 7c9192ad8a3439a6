// The three arena maps and the small rules the arena window, the match
// overlay and the spectator camera share: is a match being shown, whom does a
// spectator follow, who won and how is a team named.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class CGame;
struct ArenaState;

struct ArenaMapInfo {
  const char* map_name;
  const char* short_name;
  const char* display_name;
  const char* description;
  const char* preview_image;
  std::uint32_t stored_number;
  // Spawn points as fractions of the preview picture's width and height.
  float spawn_a_x;
  float spawn_a_y;
  float spawn_b_x;
  float spawn_b_y;
};

inline constexpr int kArenaMapCount = 3;
extern const std::array<ArenaMapInfo, kArenaMapCount> arena_map_table;

// The row of an arena byte of the messages (1..3); anything else is row 2.
int arena_map_row(int message_arena);

// The name is one of the three arena map names, byte for byte.
bool is_arena_map(std::string_view map_name);

// The local player watches a match as a spectator: own slot 254, phase
// preparation, fighting or finished, the game screen in observer mode and an
// arena map current. A fighter on an arena map does not count.
bool in_arena_match(const CGame& game);

// The wanted member when it is occupied and alive, else the first living
// one, else (with a non-zero count) the first occupied one, else -1.
int pick_spectated_fighter(const ArenaState& state, int wanted);

// The occupied members of a team in slot order, joined by " & ".
std::string join_team_names(const ArenaState& state, int team);

// The team of the first occupied member whose name stands in the result
// text as a whole " & "-delimited name; -1 when none does.
int find_winner_team(const ArenaState& state);

// The finished match's banner for a decided result: "Defeat" (kind 5) when
// the own member's team lost, "Victory" (kind 4) otherwise and always for a
// spectator. Without a winner named in the result text (a name cut from
// it) a fighter's side is judged by the rounds won, a tie counting as won.
int arena_result_banner_kind(const ArenaState& state);

// Team colours (0xAARRGGBB) of the spawn markers.
inline constexpr std::uint32_t kArenaTeamColours[2] = {0xFFE25C48, 0xFF50A0F0};

// Draws a team's pulsing spawn marker, lettered "A" or "B", centred on
// (x, y) of the current render target.
void draw_spawn_marker(CGame& game, float x, float y, int team);
