// The event boards and bars the game screen lays over the world: who is
// being watched, the kill and team tables, the flag and faction bars, the
// survival panel, the server wait line and the short notice feed.
#pragma once

#include <cstdint>
#include <string>

#include "client/render/render_types.h"

class CGame;
class Screen_OnGame;

namespace qm::shared::render {
class IRenderer;
}

void draw_event_status_hud(Screen_OnGame& screen);
void draw_gladiator_kill_table(Screen_OnGame& screen);
void draw_survival_hud(Screen_OnGame& screen);
void draw_waiting_for_server(Screen_OnGame& screen);
void draw_timed_notices(Screen_OnGame& screen);
void draw_derozuraz_counters(Screen_OnGame& screen);

void draw_flag_state_box(qm::shared::render::IRenderer* renderer, int x, int y, int width,
                         bool safe);
void draw_side_score(qm::shared::render::IRenderer* renderer, int x, int y,
                     qm::shared::render::RgbaColor colour, const std::string& big,
                     const std::string& small);

// A new press of Shift flips `shown`; holding it does not. `shift_seen`
// follows the key from frame to frame.
void toggle_on_shift(std::uint8_t& shown, std::uint8_t& shift_seen);

// Where a board lower in the stack starts: `base` plus the room of the flag
// bar and the War of Factions bar above it.
int event_board_y(const CGame& game, int base);
// The Vuzariv part of the 310-pixel War of Factions bar.
int war_bar_width(std::int32_t vuzariv_score, std::int32_t vuzariv_max, std::int32_t zazuvi_score,
                  std::int32_t zazuvi_max);
// The notice feed's alpha for a line of that age; 0 hides it.
int timed_notice_alpha(std::uint32_t age_ms);
// True for an entered map name that starts with the Derozuraz battlefield prefix.
bool derozuraz_map(const std::string& name);
