// The figure drawer: the monster's standing animation facing the viewer,
// drawn the way the minimap draws its monster markers.
#include "client/world/render/monster_figure.h"

#include "client/assets/sprite.h"
#include "client/world/render/npc_markers.h"

namespace {

constexpr int kStandingMotion = 0;
constexpr int kFacingViewer = 5;

}  // namespace

void draw_monster_figure(CGame& game, std::int32_t appearance, float centre_x, float centre_y,
                         float size, std::int32_t /*mode*/, std::int32_t /*flag*/,
                         std::uint32_t time_ms, std::int32_t phase) {
  // Only the standing pose exists so far, so every mode and flag draws it.
  if (appearance <= 0 || !(size > 0.0f)) return;
  const NpcMarkerPlan plan =
      plan_npc_body(game, appearance, centre_x, centre_y, kFacingViewer, kStandingMotion, size,
                    time_ms, static_cast<std::uint32_t>(phase));
  draw_npc_plan(game, plan, false, time_ms);
}

// The sheet comes from the caller, so nothing is looked up by appearance here.
void draw_monster_figure_on(CGame& game, const NpcBodySheet& sheet, float centre_x,
                            float centre_y, float size, std::uint32_t time_ms, std::int32_t phase) {
  // Written as a negated test so that a size that is not a number is refused along with zero and
  // negatives.
  if (!(size > 0.0f)) return;
  const NpcMarkerPlan plan =
      plan_npc_body_on(sheet, sheet.reference, kStandingMotion, centre_x, centre_y, size, time_ms,
                       static_cast<std::uint32_t>(phase));
  draw_npc_plan(game, plan, false, time_ms);
}

namespace {

// The pivot counts as well as the area: the same pixels hung from another point would land
// elsewhere.
bool same_rect(const qm::shared::sprite::FrameRect& a, const qm::shared::sprite::FrameRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
         a.pivot_x == b.pivot_x && a.pivot_y == b.pivot_y;
}

}  // namespace

// There are three ways through. Within the kept frame's time only the fraction is renewed; when
// that time is over but the same frame comes up again the plan stays and its time is renewed; when
// the frame or anything the figure was made from changed, it is planned again.
void draw_kept_monster_figure(CGame& game, const NpcBodySheet& sheet, KeptMonsterFigure& kept,
                              float centre_x, float centre_y, float size, std::uint32_t time_ms,
                              std::int32_t phase) {
  // No sheet plans nothing.
  if (!(size > 0.0f) || sheet.reference.sprite == nullptr) return;
  // A negative phase wraps round in unsigned arithmetic and still shifts backwards: 1000 with -200
  // gives 800.
  const std::uint32_t time = time_ms + static_cast<std::uint32_t>(phase);
  const ActionTiming& timing = (*sheet.timing)[static_cast<std::size_t>(kStandingMotion)];
  const int frame_count = sheet.reference.sprite->frame_count();
  // A sheet loaded or swapped since shows in its standing frame.
  const bool same_figure =
      kept.frame >= 0 && kept.sheet == sheet.reference.sprite &&
      kept.fallback == sheet.reference.fallback && same_rect(kept.still, sheet.still) &&
      kept.centre_x == centre_x && kept.centre_y == centre_y && kept.size == size &&
      kept.timing.max_frame == timing.max_frame && kept.timing.frame_ms == timing.frame_ms &&
      kept.frame_count == frame_count;
  // The unsigned difference stays right when the clock wraps: from 4294967290 to 4 is 10 ms. A
  // time before the frame's start gives a huge difference and falls through, as does a period of
  // 0.
  if (same_figure && kept.period > 0 && time - kept.frame_start < kept.period) {
    kept.plan.frame_fraction = npc_frame_share(time - kept.frame_start, kept.period);
    draw_npc_plan(game, kept.plan, false, time_ms);
    return;
  }
  const NpcBodyFrame shown = npc_body_frame(sheet, sheet.reference, kStandingMotion, time);
  // A fresh figure has frame -1, so its first draw always plans.
  if (!same_figure || kept.frame != shown.frame) {
    kept.plan = plan_npc_body_on(sheet, sheet.reference, kStandingMotion, centre_x, centre_y, size,
                                 time_ms, static_cast<std::uint32_t>(phase));
    kept.sheet = sheet.reference.sprite;
    kept.fallback = sheet.reference.fallback;
    kept.still = sheet.still;
    kept.centre_x = centre_x;
    kept.centre_y = centre_y;
    kept.size = size;
    kept.timing = timing;
    kept.frame_count = frame_count;
    kept.frame = shown.frame;
  }
  // Outside the condition on purpose: a frame that comes round again keeps its plan but needs its
  // new start, or every later call would find the time already over.
  kept.frame_start = shown.start;
  kept.period = shown.period;
  kept.plan.frame_fraction = shown.fraction;
  draw_npc_plan(game, kept.plan, false, time_ms);
}
