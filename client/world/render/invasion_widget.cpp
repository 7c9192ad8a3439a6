// The invasion widget: while an invasion runs on the current map, the HUD
// is drawn at the top centre from the screen's invasion state, below the
// flag and faction bars; its bottom is where the panels under it start.
#include <algorithm>
#include <cstdint>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/world/hud/event_status_hud.h"
#include "client/world/render/invasion_hud.h"
#include "client/world/render/object_labels.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr int kWidgetTop = 22;

InvasionView view_of(const EventNoticeState& s) {
  InvasionView v;
  v.stamp = s.invasion_received_ms;
  v.wave = s.invasion_wave;
  v.wave_count = s.invasion_wave_count;
  v.monsters_left = s.invasion_monsters_left;
  v.wave_total = s.invasion_wave_total;
  if (s.invasion_seconds_left >= 0) {
    const auto now = static_cast<std::uint64_t>(qm::shared::get_time_ms());
    const std::uint64_t elapsed =
        now > s.invasion_received_ms ? (now - s.invasion_received_ms) / 1000 : 0;
    const std::int64_t left =
        static_cast<std::int64_t>(s.invasion_seconds_left) -
        static_cast<std::int64_t>(std::min<std::uint64_t>(elapsed, INT32_MAX));
    v.seconds_left = static_cast<std::int32_t>(std::max<std::int64_t>(left, 0));
  } else {
    v.seconds_left = -1;
  }
  v.vuzariv_pct = s.invasion_vuzariv_percent;
  v.zazuvi_pct = s.invasion_zazuvi_percent;
  v.boss_type = s.invasion_boss_face;
  v.leader_name = s.invasion_top_player;
  v.leader_faction = s.invasion_top_side;
  v.my_rank = s.invasion_rank;
  // The per-wave list carries left and total; the older list only a count.
  if (!s.invasion_wave_groups.empty()) {
    for (const InvasionWaveGroup& g : s.invasion_wave_groups) {
      v.groups.push_back({static_cast<std::int16_t>(g.kind), g.values[0], g.values[1],
                          static_cast<std::uint8_t>(g.flags & 1)});
    }
  } else {
    for (const InvasionGroupRecord& g : s.invasion_groups) {
      v.groups.push_back({static_cast<std::int16_t>(g.kind), g.values[2], 0,
                          static_cast<std::uint8_t>(g.flags & 1)});
    }
  }
  return v;
}

}  // namespace

void Screen_OnGame::draw_invasion_widget() {
  CGame* game = owner();
  const EventNoticeState& s = event_notices;
  if (game == nullptr || s.invasion_active == 0 || s.invasion_map_key.empty() ||
      !equals_ignore_case(s.invasion_map_key.c_str(), game->map_key.c_str())) {
    invasion_widget_bottom = 0;
    reset_invasion_hud();
    return;
  }
  invasion_widget_bottom = draw_invasion_hud(*game, view_of(s), event_board_y(*game, kWidgetTop));
}
