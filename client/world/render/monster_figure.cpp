// The figure drawer: the monster's standing animation facing the viewer,
// drawn the way the minimap draws its monster markers.
#include "client/world/render/monster_figure.h"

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

void draw_monster_figure_on(CGame& game, const NpcBodySheet& sheet, float centre_x,
                            float centre_y, float size, std::uint32_t time_ms, std::int32_t phase) {
  if (!(size > 0.0f)) return;
  const NpcMarkerPlan plan =
      plan_npc_body_on(sheet, sheet.reference, kStandingMotion, centre_x, centre_y, size, time_ms,
                       static_cast<std::uint32_t>(phase));
  draw_npc_plan(game, plan, false, time_ms);
}
