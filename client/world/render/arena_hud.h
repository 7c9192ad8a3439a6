// The arena match banner's pieces that stand on their own: the name line of
// one team and the text line both it and the news panel write with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/render/render_types.h"
#include "client/ui/hud/hud_paint.h"
#include "client/world/render/arena_hud_state.h"

struct ArenaNameRun {
  std::string text;
  qm::shared::render::RgbaColor colour{};
  // The roster index of the fighter the run names; -1 for a joiner.
  int fighter = -1;
  int width = 0;
};

// What colours a run beyond its own: the banner state, the winning team and
// the fighter under the mouse (-1 none).
struct ArenaRunLook {
  std::uint8_t banner_state = 0;
  std::uint8_t winner = 0;
  int hovered_fighter = -1;
};

// The banner and news text face: the default HUD face (or the one the text
// needs), shadow effect 5, in a 600 x 21 box from (x, y).
int event_hud_text_width(const std::string& text, int size, bool bold);
void draw_event_hud_text(const std::string& text, int x, int y,
                         const qm::shared::render::RgbaColor& colour, int size, bool bold,
                         std::uint8_t align);

// The name line of one team (`team` holds roster indices): names in their side
// colours joined by " & ", each measured at `text_size`.
std::vector<ArenaNameRun> build_arena_team_runs(const std::vector<ArenaFighter>& roster,
                                                const std::vector<int>& team, int text_size);
// A run's colour after the hover and the result of the match.
qm::shared::render::RgbaColor arena_run_colour(const ArenaNameRun& run, int team,
                                               const ArenaRunLook& look);
// Draws the runs from `pen_x` at `y`, advancing the pen by each run's width.
void draw_arena_team_runs(const std::vector<ArenaNameRun>& runs, int team,
                          const ArenaRunLook& look, float& pen_x, float y);

