// The event data the server's notices leave on the game object for the
// game screen's boards and prompts: arena kill table, team battle, flags,
// War of Factions, Relic Rush, survival, the yes/no prompts and the Oathmere
// menu.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct KillTableEntry {
  std::string name;  // up to 10 characters
  std::int32_t kills = 0;
  std::int32_t deaths = 0;
};

inline constexpr std::size_t kKillTableMax = 10;

// The whole seconds left of a `seconds` timer started at `start_ms`, never
// below 0; the elapsed time is taken unsigned, so a start in the future
// counts as long gone.
std::int32_t timer_seconds_left(std::int32_t seconds, std::uint64_t start_ms, std::uint64_t now_ms);

struct EventHudState {
  std::vector<KillTableEntry> kill_table;

  std::uint8_t team_mode = 0;
  // Red, blue, green, yellow.
  std::array<std::int32_t, 4> team_kills{};
  std::int32_t team_kill_target = 0;

  // Capture the flag (its on switch is the guide map's `ctf_active`).
  std::int32_t ctf_vuzariv_score = 0;
  std::int32_t ctf_zazuvi_score = 0;
  std::int32_t ctf_seconds = 0;
  std::uint64_t ctf_start_ms = 0;
  std::uint8_t ctf_vuzariv_flag_taken = 0;
  std::uint8_t ctf_zazuvi_flag_taken = 0;
  // An image holding both side icons next to each other.
  std::string flag_icons;
  std::uint8_t flag_icons_loaded = 0;
  std::int32_t flag_icon_width = 0;
  std::int32_t flag_icon_height = 0;

  std::uint8_t war_active = 0;
  // 1 Vuzariv, 2 Zazuvi, else none.
  std::uint8_t war_side = 0;
  std::int32_t war_vuzariv_score = 0;
  std::int32_t war_zazuvi_score = 0;
  std::int32_t war_vuzariv_max = 0;
  std::int32_t war_zazuvi_max = 0;
  // Below 0: no timer.
  std::int32_t war_seconds = -1;
  std::int32_t war_flag_x = 0;
  std::int32_t war_flag_y = 0;
  std::uint64_t war_start_ms = 0;

  std::uint8_t relic_active = 0;
  std::uint8_t relic_detail = 0;
  // Side A and B percentage, count, maximum: A%, B%, A count, B count, A max, B max.
  std::array<std::int32_t, 6> relic_values{};
  std::int32_t relic_seconds = -1;
  std::string relic_map;
  std::uint64_t relic_start_ms = 0;

  std::uint8_t slime_king_active = 0;

  std::uint8_t survival_on = 0;
  // 1 waiting for players, 2 protection, 3 fight, 4 and above ended.
  std::uint8_t survival_state = 0;
  std::uint8_t survival_alive_flag = 0;
  std::int32_t survival_seconds = 0;
  std::uint64_t survival_start_ms = 0;
  std::int32_t survival_alive = 0;
  std::int32_t survival_total = 0;
  std::int32_t survival_kills = 0;
  std::int32_t survival_place = 0;
  // Below 0: not counted.
  std::int32_t survival_potions = -1;

  // The server's yes/no prompts and the Oathmere menu.
  std::uint8_t arena_respawn_prompt = 0;
  std::uint8_t arena_continue_prompt = 0;
  std::uint8_t revive_prompt = 0;
  std::uint8_t oathmere_menu_open = 0;
  // 2 archer, 3 mage, any other value melee.
  std::uint8_t oathmere_class = 0;
  // The branch the server last confirmed.
  std::uint8_t oathmere_branch = 0;

  // 0 while no survival event runs, else its seconds left by the common clock.
  std::int32_t survival_seconds_left() const;
};
