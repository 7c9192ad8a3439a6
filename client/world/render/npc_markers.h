// The minimap's monster markers: a small animated picture of the monster
// facing the way its group moves (with a pulsing glow during invasions), or
// the type's icon when its sheets are missing. The drawing itself is
// CGame::draw_npc_marker_sprite; these are the pieces it decides with.
#pragma once

#include <array>
#include <cstdint>

#include "client/assets/frame_rect.h"
#include "client/world/map/map_data.h"

class CGame;
namespace qm::shared::sprite {
class ISprite;
}

// 0 for a vector shorter than 0.05, else 1 (up) to 8 clockwise in 45-degree
// sectors, screen y pointing down.
int direction_from_vector(float dx, float dy);

struct NpcMarkerSprite {
  qm::shared::sprite::ISprite* sprite = nullptr;  // null: none loaded
  // Another motion of the block stands in for the one asked for.
  bool fallback = false;
};

// The body sheet of a monster type for a direction (1..8) and motion, or the
// nearest loaded motion of that block; starts loading a sheet not yet loaded.
NpcMarkerSprite find_npc_marker_sprite(const CGame& game, int npc_type, int direction, int motion);

// What one marker draws: the sheet and frame, the frame's share of elapsed
// time, and where it lands (logical pixels, scale `k` per sprite pixel).
struct NpcMarkerPlan {
  qm::shared::sprite::ISprite* sprite = nullptr;  // null: nothing is drawn
  int frame = 0;
  float frame_fraction = 0.0f;
  float k = 0.0f;
  float left = 0.0f;
  float top = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

// The monster's own animation centred on (x, y) with its standing frame
// fitted to `side`; no sprite while a sheet it needs or the map is missing.
NpcMarkerPlan plan_npc_body(const CGame& game, int npc_type, float x, float y, int direction,
                            int motion, float side, std::uint32_t now_ms,
                            std::uint32_t time_offset_ms);
// What every body of one monster type is fitted and timed by: its standing
// sheet facing down, that sheet's first frame and the type's row of the
// map's animation table. No reference sprite when plan_npc_body would plan
// nothing. Good for one frame's drawing: sheets may go between frames.
struct NpcBodySheet {
  NpcMarkerSprite reference;
  qm::shared::sprite::FrameRect still{};
  const std::array<ActionTiming, kTimingActions>* timing = nullptr;
};
NpcBodySheet find_npc_body_sheet(const CGame& game, int npc_type);
// The animation frame plan_npc_body_on shows at `time` (the clock plus the
// marker's offset) and the share of it already shown; frame 0 and no share
// where it would plan nothing.
struct NpcBodyFrame {
  int frame = 0;
  float fraction = 0.0f;
  // The frame began at `start` and lasts `period` ms (0: it holds at any time).
  std::uint32_t start = 0;
  std::uint32_t period = 0;
};
// The share of a frame of `period` ms shown `into` ms after it began.
float npc_frame_share(std::uint32_t into, std::uint32_t period);
NpcBodyFrame npc_body_frame(const NpcBodySheet& sheet, const NpcMarkerSprite& body, int motion,
                            std::uint32_t time);
// plan_npc_body with the type's sheet already found and `body` the sheet
// of the direction and motion asked for.
NpcMarkerPlan plan_npc_body_on(const NpcBodySheet& sheet, const NpcMarkerSprite& body, int motion,
                               float x, float y, float side, std::uint32_t now_ms,
                               std::uint32_t time_offset_ms);
// The body as above, else the type's frame of the icon sheet.
NpcMarkerPlan plan_npc_marker(const CGame& game, int npc_type, float x, float y, int direction,
                              int motion, float side, std::uint32_t now_ms,
                              std::uint32_t time_offset_ms);
// Draws a plan (nothing without a sprite), with the glow when asked.
void draw_npc_plan(CGame& game, const NpcMarkerPlan& plan, bool glow, std::uint32_t now_ms);
