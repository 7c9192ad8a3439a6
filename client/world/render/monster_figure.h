// An NPC's animated standing figure fitted into a square, for views that show
// a monster kind away from the world (the map editor's spots).
#pragma once

#include <cstdint>

#include "client/assets/frame_rect.h"
#include "client/world/map/map_data.h"
#include "client/world/render/npc_markers.h"

class CGame;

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

// A figure's plan kept from one frame to the next, for a view that draws the
// same figures every frame: planned again only when the animation frame, the
// monster's sheet or the figure's place is not the one it was made for.
struct KeptMonsterFigure {
  NpcMarkerPlan plan;
  const qm::shared::sprite::ISprite* sheet = nullptr;
  bool fallback = false;
  qm::shared::sprite::FrameRect still{};
  float centre_x = 0.0f;
  float centre_y = 0.0f;
  float size = 0.0f;
  // -1: nothing kept yet.
  int frame = -1;
  // The frame's time and what it was worked out from: while the clock stays
  // within it the frame is not worked out again.
  std::uint32_t frame_start = 0;
  std::uint32_t period = 0;
  ActionTiming timing{};
  int frame_count = 0;
};
// draw_monster_figure_on through `kept`: the same draw, the clock's share of
// the frame taken anew each time.
void draw_kept_monster_figure(CGame& game, const NpcBodySheet& sheet, KeptMonsterFigure& kept,
                              float centre_x, float centre_y, float size, std::uint32_t time_ms,
                              std::int32_t phase);
