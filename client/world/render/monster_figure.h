// An NPC's animated standing figure fitted into a square, for views that show
// a monster kind away from the world (the map editor's spots).
#pragma once

#include <cstdint>

class CGame;
struct NpcBodySheet;

// Centred on (centre_x, centre_y), its larger side `size` pixels; `phase`
// shifts the animation so figures drawn side by side do not move in step.
// `mode` and `flag` are the figure drawer's standing pose (5) and facing flag (1).
void draw_monster_figure(CGame& game, std::int32_t appearance, float centre_x, float centre_y,
                         float size, std::int32_t mode, std::int32_t flag, std::uint32_t time_ms,
                         std::int32_t phase);
// The same figure with the monster's sheet found once for every figure of
// it in a frame (find_npc_body_sheet).
void draw_monster_figure_on(CGame& game, const NpcBodySheet& sheet, float centre_x,
                            float centre_y, float size, std::uint32_t time_ms, std::int32_t phase);
