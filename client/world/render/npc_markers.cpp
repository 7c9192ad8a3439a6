// The minimap's monster markers: choosing the sheet, frame and place of a
// marker, and drawing it with its glow and its smooth shrink.
#include "client/world/render/npc_markers.h"

#include <algorithm>
#include <cmath>

#include "client/assets/frame_rect.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/sprite_tables.h"
#include "client/render/renderer.h"
#include "client/world/map/map_data.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/draw_scopes.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/render/equipment_indices.h"
#include "client/world/render/marker_canvases.h"

namespace sprite = qm::shared::sprite;

namespace {

// Turns a monster type, heading, motion and clock into one small picture on the minimap. Planning
// and drawing are separate: the plan functions look up the sheet, choose the frame and work out
// scale and corner, and draw_npc_plan puts the finished NpcMarkerPlan on screen. A null sprite is
// the shared sign of failure, handed up from the sheet lookup to plan_npc_marker, which then tries
// the icon. The CGame methods at the end feed their arguments into that path. Plans hold plain
// sheet pointers, so they are drawn in the frame that made them.
constexpr double kPi = 3.14159265358979323846;
constexpr float kStillVector = 0.05f;
constexpr int kDirections = 8;
constexpr int kStandingMotion = 0;
constexpr int kFacingDown = 5;
// Types with sheets of their own and a row in the map's animation table.
constexpr int kFirstSheetType = 10;
constexpr int kLastSheetType = kTimingTypes - 1;
// Frame n of this sheet is the icon of NPC type n, drawn 26 pixels wide at
// scale 1.
constexpr int kIconSheet = 50;
constexpr float kIconSide = 26.0f;
// Also keeps the divisor in animate above zero when the table holds 0.
constexpr int kMinFrameMs = 30;
constexpr float kMaxFrameFraction = 0.999f;
constexpr float kInvasionMarkerSide = 22.0f;

bool valid_direction(int direction) { return direction >= 1 && direction <= kDirections; }

NpcMarkerPlan icon_plan(const CGame& game, int npc_type, float x, float y, float side) {
  NpcMarkerPlan plan;
  sprite::ISprite* icons = game.sprites.get(kIconSheet);
  if (icons == nullptr || npc_type < 0 || npc_type >= icons->frame_count()) return plan;
  const sprite::FrameRect rect = icons->frame_rect(npc_type);
  plan.sprite = icons;
  plan.frame = npc_type;
  // A side of 13 gives k = 13 / 26 = 0.5, and the frame's pivot and size shrink by the same
  // factor.
  plan.k = side / kIconSide;
  plan.left = x + static_cast<float>(rect.pivot_x) * plan.k;
  plan.top = y + static_cast<float>(rect.pivot_y) * plan.k;
  plan.width = static_cast<float>(rect.width) * plan.k;
  plan.height = static_cast<float>(rect.height) * plan.k;
  return plan;
}

// The animation frame at `time` and the share of it already shown.
NpcBodyFrame animate(const ActionTiming& timing, const sprite::ISprite& sheet, bool fallback,
                     std::uint32_t time) {
  NpcBodyFrame shown;
  if (fallback) return shown;  // frame 0, no share: another motion's frames would not match
  const std::uint32_t period =
      static_cast<std::uint32_t>(std::max<int>(timing.frame_ms, kMinFrameMs));
  const int frames = timing.max_frame >= 1 ? timing.max_frame + 1 : 1;
  // With max_frame 7 and 100 ms a frame, time 1234 is step 12, and 12 % 8 shows frame 4, with 34
  // ms or 0.34 of it gone and start at 1200.
  shown.frame = static_cast<int>((time / period) % static_cast<std::uint32_t>(frames));
  // The table may count more frames than the sheet has; those steps show frame 0 but keep their
  // time, so the cycle's length does not change.
  if (shown.frame >= sheet.frame_count()) shown.frame = 0;
  const std::uint32_t into = time % period;
  shown.fraction = npc_frame_share(into, period);
  shown.start = time - into;
  shown.period = period;
  return shown;
}

// Draws the frame at (left, top) with scale k: the whole pixels as the
// position, the rest as the sprite's sub-pixel offset.
void draw_sprite_subpixel(sprite::ISprite& sheet, int frame, float left, float top, float k) {
  // Floor, not a cast, keeps the offset in 0..1 left of the origin too: -2.25 becomes -3 plus
  // 0.75.
  const float whole_x = std::floor(left);
  const float whole_y = std::floor(top);
  sprite::SpriteDrawParams params;
  // The plan's corner already includes the pivot; applying it again would shift the picture.
  params.ignore_pivot = true;
  params.scale = k;
  params.offset_x = left - whole_x;
  params.offset_y = top - whole_y;
  sheet.draw(static_cast<int>(whole_x), static_cast<int>(whole_y), frame, &params);
}

}  // namespace

int direction_from_vector(float dx, float dy) {
  // Too short to give a steady heading; plan_npc_body takes the 0 as facing down.
  if (std::hypot(dx, dy) < kStillVector) return 0;
  // Eighths of a turn clockwise from straight up; halves round away from 0.
  const long k =
      std::lround(std::atan2(static_cast<double>(dx), -static_cast<double>(dy)) / (kPi / 4.0));
  // Angles to the left are negative, so the remainder is lifted into 0..7: a vector of (-1, 0)
  // gives k = -2, then 6, and direction 7. Straight down is 4 or -4, and both end as 5.
  return 1 + static_cast<int>(((k % kDirections) + kDirections) % kDirections);
}

NpcMarkerSprite find_npc_marker_sprite(const CGame& game, int npc_type, int direction, int motion) {
  NpcMarkerSprite found;
  if (!valid_direction(direction)) return found;
  CEntityRenderState state;
  // Clamped so the narrowing cast cannot wrap onto another type: 40000 becomes 32767, and the
  // comparison below then rejects it.
  state.owner_type = static_cast<std::int16_t>(std::clamp(npc_type, -1, 32767));
  EquipmentIndices indices;
  build_npc_equipment_indices(indices, state, motion);
  if (indices.body < 0 || state.owner_type != npc_type) return found;
  // The eight directions of a motion lie on consecutive sheets, direction 1 first.
  const int exact = indices.body + direction - 1;
  const int index = game.find_loaded_sprite_index(exact, direction, npc_type);
  if (index < 0) return found;
  found.sprite = game.sprites.get(static_cast<std::uint64_t>(index));
  if (found.sprite == nullptr) return found;
  found.fallback = index != exact;
  // The sheet is returned at once, even while it is still loading.
  if (!found.sprite->is_loaded()) found.sprite->load_async(false);
  return found;
}

NpcBodySheet find_npc_body_sheet(const CGame& game, int npc_type) {
  // Checked before the type is used as an index into frame_table below. Types under 10 get an
  // empty sheet, which leads plan_npc_marker to the icon.
  if (npc_type < kFirstSheetType || npc_type > kLastSheetType || game.map_data == nullptr) {
    return {};
  }
  NpcBodySheet sheet;
  sheet.reference = find_npc_marker_sprite(game, npc_type, kFacingDown, kStandingMotion);
  if (sheet.reference.sprite == nullptr) return {};
  sheet.still = sheet.reference.sprite->frame_rect(0);
  sheet.timing = &game.map_data->frame_table[static_cast<std::size_t>(npc_type)];
  return sheet;
}

// Needs a period above zero, which animate ensures through kMinFrameMs. The cap keeps the share
// below 1, so a frame never counts as completely over while it is still the one shown.
float npc_frame_share(std::uint32_t into, std::uint32_t period) {
  return std::min(static_cast<float>(into) / static_cast<float>(period), kMaxFrameFraction);
}

NpcBodyFrame npc_body_frame(const NpcBodySheet& sheet, const NpcMarkerSprite& body, int motion,
                            std::uint32_t time) {
  // The same tests as in plan_npc_body_on, so both agree on when there is nothing to show. The
  // motion is used as an index unchecked, so it must be the one `body` was found with.
  if (sheet.reference.sprite == nullptr || body.sprite == nullptr) return {};
  if (std::max<int>(sheet.still.width, sheet.still.height) <= 0) return {};
  const ActionTiming& timing = (*sheet.timing)[static_cast<std::size_t>(motion)];
  return animate(timing, *body.sprite, body.fallback, time);
}

NpcMarkerPlan plan_npc_body_on(const NpcBodySheet& sheet, const NpcMarkerSprite& body, int motion,
                               float x, float y, float side, std::uint32_t now_ms,
                               std::uint32_t time_offset_ms) {
  // One plan on every path, built where it is returned: a figure is planned
  // for each spot of the map editor's canvas every frame.
  NpcMarkerPlan plan;
  if (sheet.reference.sprite == nullptr || body.sprite == nullptr) return plan;
  const sprite::FrameRect& still = sheet.still;
  const int longest = std::max<int>(still.width, still.height);
  // An empty standing frame gives nothing to fit the body to.
  if (longest <= 0) return plan;

  plan.sprite = body.sprite;
  // The scale comes from the standing frame, not the shown one, so the figure keeps its size
  // through the animation; a wider attack frame may reach past `side`.
  plan.k = side / static_cast<float>(longest);
  // find_npc_marker_sprite only answers motions of the block (0..6).
  const ActionTiming& timing = (*sheet.timing)[static_cast<std::size_t>(motion)];
  const NpcBodyFrame shown = animate(timing, *body.sprite, body.fallback, now_ms + time_offset_ms);
  plan.frame = shown.frame;
  plan.frame_fraction = shown.fraction;
  const sprite::FrameRect rect = body.sprite->frame_rect(plan.frame);
  // The standing frame's centre stays on (x, y) whatever frame is shown.
  const float centre_x = static_cast<float>(still.width) / 2.0f + static_cast<float>(still.pivot_x);
  const float centre_y =
      static_cast<float>(still.height) / 2.0f + static_cast<float>(still.pivot_y);
  // For a standing frame of 40 by 80 with pivot (-20, -70) and side 20, k is 0.25 and the centre
  // (0, -30). Its corner lands at (x - 5, y - 10) with size 10 by 20, evenly around (x, y). Other
  // frames differ from this only by their own pivot, which keeps the motion between frames.
  plan.left = x + (static_cast<float>(rect.pivot_x) - centre_x) * plan.k;
  plan.top = y + (static_cast<float>(rect.pivot_y) - centre_y) * plan.k;
  plan.width = static_cast<float>(rect.width) * plan.k;
  plan.height = static_cast<float>(rect.height) * plan.k;
  return plan;
}

NpcMarkerPlan plan_npc_body(const CGame& game, int npc_type, float x, float y, int direction,
                            int motion, float side, std::uint32_t now_ms,
                            std::uint32_t time_offset_ms) {
  const NpcBodySheet sheet = find_npc_body_sheet(game, npc_type);
  if (sheet.reference.sprite == nullptr) return {};
  const int facing = valid_direction(direction) ? direction : kFacingDown;
  // A standing figure facing down is its own reference: one lookup, not two.
  const NpcMarkerSprite body = facing == kFacingDown && motion == kStandingMotion
                                   ? sheet.reference
                                   : find_npc_marker_sprite(game, npc_type, facing, motion);
  return plan_npc_body_on(sheet, body, motion, x, y, side, now_ms, time_offset_ms);
}

// The body wins whenever it can be planned. The icon ignores direction, motion and clock, and its
// frame_fraction stays 0.
NpcMarkerPlan plan_npc_marker(const CGame& game, int npc_type, float x, float y, int direction,
                              int motion, float side, std::uint32_t now_ms,
                              std::uint32_t time_offset_ms) {
  const NpcMarkerPlan body =
      plan_npc_body(game, npc_type, x, y, direction, motion, side, now_ms, time_offset_ms);
  return body.sprite != nullptr ? body : icon_plan(game, npc_type, x, y, side);
}

void draw_npc_plan(CGame& game, const NpcMarkerPlan& plan, bool glow, std::uint32_t now_ms) {
  if (plan.sprite == nullptr) return;
  // Held until the function returns, so it covers the glow and whichever of the two draws below is
  // used.
  SubframePhaseGuard phase(plan.frame_fraction);
  qm::shared::render::SFMLRenderer* impl =
      game.renderer != nullptr ? game.renderer->get_impl() : nullptr;
  if (impl != nullptr) {
    const float s = current_pixel_scale(*impl);
    sprite::ISprite& sheet = *plan.sprite;
    // Drawn first so that the figure lies on top of it.
    if (glow) draw_marker_glow(*impl, sheet, plan.frame, plan.k, s, plan.left, plan.top, now_ms);
    // False means nothing was drawn this way, and the plain scaled draw below takes over, as it
    // does without a renderer.
    if (draw_reduced_sprite(*impl, sheet, plan.frame, plan.k, s, plan.left, plan.top)) return;
  }
  draw_sprite_subpixel(*plan.sprite, plan.frame, plan.left, plan.top, plan.k);
}

// The offset goes to the plan alone: it shifts the animation, while the glow runs on now_ms.
void CGame::draw_npc_marker_sprite(int npc_type, float x, float y, int direction, int motion,
                                   float side, bool glow, std::uint32_t now_ms,
                                   std::uint32_t time_offset_ms) {
  draw_npc_plan(*this,
                plan_npc_marker(*this, npc_type, x, y, direction, motion, side, now_ms,
                                time_offset_ms),
                glow, now_ms);
}

// Here `side` comes before the direction, unlike in draw_npc_marker_sprite; both lists are plain
// numbers, so a swapped argument would still compile.
void CGame::draw_npc_marker(int npc_type, float x, float y, float side, int direction, int motion,
                            std::uint32_t now_ms, std::uint32_t time_offset_ms) {
  draw_npc_marker_sprite(npc_type, x, y, direction, motion, side, false, now_ms, time_offset_ms);
}

// `phase` becomes the time offset, so groups given different phases step out of time while their
// glows share `clock`.
void CGame::draw_invasion_marker(int kind, float x, float y, int direction, bool moving,
                                 float scale, std::uint32_t clock, std::uint32_t phase) {
  draw_npc_marker_sprite(kind, x, y, direction, moving ? 1 : 0, kInvasionMarkerSide * scale, true,
                         clock, phase);
}
