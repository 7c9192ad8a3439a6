// What the session, server and world event notices keep for the rest of the
// client: the online player count, the class trial, the
// Apocalypse gate and the crusade's once-per-run notice. One record per
// process, as there is one game.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct ClassTrialState {
  std::uint8_t active = 0;
  std::uint8_t complete = 0;
  std::array<std::int32_t, 6> progress{};
  // Set when a trial starts after the first report; cleared when it completes.
  std::uint8_t started_notice = 0;
  // Set by the first report: the first one only sets the fields.
  std::uint8_t initialised = 0;
};

struct WorldNoticeState {
  // Read by the options window's info section; -1 until a server text tells.
  std::int32_t online_player_count = -1;
  ClassTrialState trial;
  // The byte after the six stats of the level report; nothing reads it yet.
  std::uint8_t level_report_byte = 0;

  // The Apocalypse gate: tile position (-1, -1 = none) and map name.
  std::int32_t gate_x = -1;
  std::int32_t gate_y = -1;
  std::string gate_map;
  // The crusade start banner shows once per run.
  std::uint8_t crusade_banner_shown = 0;
  // Lets a won war's result stand out for citizens; nothing sets it yet.
  std::uint8_t war_highlight = 0;
};

WorldNoticeState& world_notice_state();
