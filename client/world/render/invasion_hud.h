// The invasion HUD: wave, monsters left, time, boss health, faction shares
// and a face per monster group, in one of three layouts or collapsed to a
// bar. The face pictures are shared with the news panel and the banners.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/render/render_types.h"

class CGame;

namespace qm::shared::render {
class IRenderer;
}

// One group as the driver hands it over each frame.
struct InvasionViewGroup {
  std::int16_t npc_type = 0;
  std::int32_t left = 0;
  std::int32_t total = 0;
  std::uint8_t boss = 0;
};

// Built by the invasion widget every frame; the HUD only reads it.
struct InvasionView {
  // When the current invasion state arrived; a new value means new data.
  std::uint64_t stamp = 0;
  std::int32_t wave = 0;
  std::int32_t wave_count = 0;
  std::int32_t monsters_left = 0;
  // 0 or less: not given.
  std::int32_t wave_total = 0;
  // -1: the invasion has no timer.
  std::int32_t seconds_left = -1;
  std::int32_t vuzariv_pct = 0;
  std::int32_t zazuvi_pct = 0;
  // 0 or less: no boss.
  std::int32_t boss_type = 0;
  std::string leader_name;
  // 1 Vuzariv, 2 Zazuvi.
  std::int32_t leader_faction = 0;
  // 0 or less: not ranked.
  std::int32_t my_rank = 0;
  std::vector<InvasionViewGroup> groups;
};

// Draws the HUD from `y` down; the bottom y of what it drew (0 for the side list).
int draw_invasion_hud(CGame& game, const InvasionView& view, int y);
void reset_invasion_hud();
bool invasion_boss_bar_hidden();
// For the update step: true when the mouse is over the HUD (a click on the
// header also collapses or expands it).
bool invasion_hud_mouse();
void draw_invasion_tooltip();

void draw_invasion_face(qm::shared::render::IRenderer* renderer, int npc_type, bool boss, float x,
                        float y, float size);
void draw_invasion_badge(qm::shared::render::IRenderer* renderer, float x, float y, float size,
                         bool active);
void draw_invasion_badge_tinted(qm::shared::render::IRenderer* renderer, float x, float y,
                                float size, qm::shared::render::RgbaColor colour);
void draw_monster_face(qm::shared::render::IRenderer* renderer, bool bust, int npc_type, bool boss,
                       float x, float y, float size, float alpha);

struct InvasionGroup;

// A bar of the HUD's gold (or, for a boss, red) fill over a dark base, with
// the bevel frame.
void draw_invasion_progress_bar(qm::shared::render::IRenderer* renderer, int x, int y, int w, int h,
                                float fraction, bool boss);
// Rows from `top` through the mix of both colours to `bottom`; the upper 55 %
// lightened towards white by up to `highlight`.
void draw_gradient_bar(qm::shared::render::IRenderer* renderer, int x, int y, int w, int h,
                       qm::shared::render::RgbaColor top, qm::shared::render::RgbaColor bottom,
                       float highlight);
// The shortest name the NPC list gives this type; empty when none.
std::string monster_name_for_type(const CGame& game, int npc_type);
// The boss's health for a boss group, "left/total" when `both`, else the left count.
std::string format_invasion_count(const InvasionGroup& group, float boss_fraction, bool both);

// Which boss the boss bar shows now: false when it shows none. The boss bar
// installs it; without one the HUD leaves the boss bar alone.
using InvasionBossBarQuery = bool (*)(int& object_id, int& npc_type);
void set_invasion_boss_bar_query(InvasionBossBarQuery query);
