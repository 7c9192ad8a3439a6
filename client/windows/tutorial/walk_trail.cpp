/*
 * Leads the player to an object by scanning the map's object window for the step's type and
 * drawing a dotted line to the nearest match. draw_walk_path keeps the found tile in the shared
 * NaviState and rescans only now and then, while the dots are laid out again in each call from the
 * player's present tile, so the trail follows the player between scans. Brightness comes from time
 * and dot number alone, so no dot has state of its own.
 */
#include "client/windows/tutorial/walk_trail.h"

#include <algorithm>
#include <cstdlib>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/windows/tutorial/navi.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"

namespace qm::client::navi {

namespace {

using qm::shared::render::RgbaColor;

constexpr RgbaColor kOuterDot{255, 214, 110, 255};
constexpr RgbaColor kInnerDot{255, 226, 140, 255};
// Both dots centre on pixel 16 of the 32-pixel tile: the outer covers 11 to 21, the inner 13 to
// 19. Change an inset together with its size.
constexpr int kOuterInset = 11;
constexpr int kOuterSize = 11;
constexpr int kOuterRadius = 5;
constexpr int kInnerInset = 13;
constexpr int kInnerSize = 7;
constexpr int kInnerRadius = 3;
constexpr int kAlphaLow = 33;
constexpr int kAlphaSpan = 117;

}  // namespace

bool find_walk_target(const CGame& game, int type, int& out_x, int& out_y) {
  const CMapData* map = game.map_data.get();
  const CPlayer* player = game.player;
  if (map == nullptr || player == nullptr || type <= 0) return false;
  // Without a pivot the window offsets can't be turned into map tiles.
  if (map->pivot_x == kNoView || map->pivot_y == kNoView) return false;
  int best = kWalkMaxDistance;
  bool found = false;
  for (int wx = 0; wx < kObjectWindowSize; ++wx) {
    for (int wy = 0; wy < kObjectWindowSize; ++wy) {
      const MapCell* cell = map->cell_at_offset(wx, wy);
      if (cell == nullptr || cell->object_type != type) continue;
      const int tx = map->pivot_x + wx;
      const int ty = map->pivot_y + wy;
      const int distance = std::abs(tx - player->x) + std::abs(ty - player->y);
      if (distance >= best) continue;
      best = distance;
      out_x = tx;
      out_y = ty;
      found = true;
    }
  }
  return found;
}

int walk_dot_alpha(std::uint32_t now_ms, int k) {
  const std::uint32_t behind = (static_cast<std::uint32_t>(k - 1) * kWalkWaveStepMs) % kWalkPulseMs;
  // A full period is added before subtracting because the values are unsigned and would wrap when
  // the dot's lag exceeds the phase. At 1000 ms dot 3 lags 320, so c = (1000 + 1500 - 320) % 1500
  // = 680, just past the peak, and the alpha is 149.
  const std::uint32_t c = (now_ms % kWalkPulseMs + kWalkPulseMs - behind) % kWalkPulseMs;
  const float f = c < kWalkPulseRiseMs
                      ? static_cast<float>(c) / static_cast<float>(kWalkPulseRiseMs)
                      : 1.0f - static_cast<float>(c - kWalkPulseRiseMs) /
                                   static_cast<float>(kWalkPulseMs - kWalkPulseRiseMs);
  return kAlphaLow + static_cast<int>(static_cast<float>(kAlphaSpan) * std::clamp(f, 0.0f, 1.0f));
}

void draw_walk_path(CGame& game, int origin_x, int origin_y, int offset_x, int offset_y) {
  ensure_loaded();
  NaviState& s = state();
  // A folded bubble keeps the trail: the player is still on the way.
  if (s.steps.empty() || !ConfigManager::get().display.navi_enabled || !s.progress_known ||
      s.finished) {
    return;
  }
  const NaviStep& step = current_step();
  const CPlayer* player = game.player;
  if (step.walk_to == 0 || player == nullptr) return;

  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  // A step naming another NPC type searches at once; otherwise at most four
  // scans a second, also while nothing is found.
  if (s.walk_search_type != step.walk_to || now - s.walk_search_ms > kWalkSearchMs) {
    s.walk_search_type = step.walk_to;
    s.walk_search_ms = now;
    int x = -1;
    int y = -1;
    // A miss is stored as -1, -1, which replaces an older target and hides the trail until a later
    // scan succeeds.
    if (!find_walk_target(game, step.walk_to, x, y)) x = y = -1;
    s.walk_target_x = x;
    s.walk_target_y = y;
  }
  if (s.walk_target_x < 0 || s.walk_target_y < 0) return;

  const int dx = s.walk_target_x - player->x;
  const int dy = s.walk_target_y - player->y;
  const int t = std::max(std::abs(dx), std::abs(dy));
  // Besides ending the trail near the target, this keeps t from being 0 in the divisions below.
  if (t < kWalkNearTiles) return;
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;

  // Since 2 * k never exceeds t, no dot passes the target. With dx = 7 and dy = 3, t is 7 and the
  // dots fall at offsets (2, 0), (4, 1) and (6, 2); multiplying before dividing keeps the slope.
  for (int k = 1; k <= t / 2; ++k) {
    const int tile_x = player->x + 2 * k * dx / t;
    const int tile_y = player->y + 2 * k * dy / t;
    const int sx = (tile_x - origin_x) * kWalkTileSize - offset_x;
    const int sy = (tile_y - origin_y) * kWalkTileSize - offset_y;
    const int a = walk_dot_alpha(now, k);
    RgbaColor outer = kOuterDot;
    outer.a = static_cast<std::uint8_t>(a / 3);
    RgbaColor inner = kInnerDot;
    inner.a = static_cast<std::uint8_t>(a);
    renderer->fill_round_rect(sx + kOuterInset, sy + kOuterInset, kOuterSize, kOuterSize,
                              kOuterRadius, &outer);
    renderer->fill_round_rect(sx + kInnerInset, sy + kInnerInset, kInnerSize, kInnerSize,
                              kInnerRadius, &inner);
  }
}

}  // namespace qm::client::navi
