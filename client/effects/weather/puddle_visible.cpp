// Which puddles are drawn: those wet enough to show and on screen, the
// closest to the player first, each painted into its own atlas cell.
#include <algorithm>
#include <cmath>

#include "client/core/game.h"
#include "client/effects/weather/puddle_layer.h"
#include "client/render/screen_layout.h"
#include "client/world/player/player_record.h"

namespace {

constexpr float kMinVisibility = 0.02f;
constexpr std::uint8_t kWater[4] = {52, 82, 124, 64};

struct Candidate {
  float distance2 = 0.0f;
  const PuddlePatch* patch = nullptr;
  float visibility = 0.0f;
};

float visibility_at(float level, float threshold) {
  const float onset = 0.7f * threshold;
  return std::clamp((level - onset) / (1.0f - onset), 0.0f, 1.0f);
}

// The puddle's centre on the screen; false when it lies too close to the eye.
bool screen_position(const CGame& game, const PuddlePatch& p, bool draw_3d, float& sx, float& sy) {
  if (!draw_3d) {
    sx = p.x - static_cast<float>(game.camera.x);
    sy = p.y - static_cast<float>(game.camera.y);
    return true;
  }
  const WorldTurnView& view = world_turn_view();
  const float lifted_y = p.y + map3d::para_height(p.x, p.y);
  const float height = map3d::ground_height(p.x, lifted_y);
  float depth = 0.0f;
  // The 3D camera's eye is in world pixels, so the point goes in as it lies.
  return project_to_screen(view, p.x, lifted_y, height, sx, sy, depth);
}

}  // namespace

void paint_puddle(const PuddlePatch& patch, float visibility, int cell) {
  if (cell < 0 || cell >= kPuddleMaxDrawn) return;
  PuddleLayer& layer = puddle_layer();
  const float t = 0.75f * std::sqrt(std::max(visibility, 0.0f)) + 0.25f;
  const int ox = kPuddleCellSize * (cell % kPuddleCellsPerRow);
  const int oy = kPuddleCellSize * (cell / kPuddleCellsPerRow);
  // A mask never outgrows its cell, nor reads past its own values.
  if (patch.mask_size <= 0) return;
  const auto stride = static_cast<std::size_t>(patch.mask_size);
  if (patch.mask.size() < stride * stride) return;
  const int c = std::min(patch.mask_size, kPuddleCellSize);
  for (int i = 0; i < c; ++i) {
    for (int j = 0; j < c; ++j) {
      if (!(patch.mask[static_cast<std::size_t>(i) * stride + static_cast<std::size_t>(j)] < t))
        continue;
      const auto at = static_cast<std::size_t>(((oy + i) * kPuddleAtlasSize + ox + j) * 4);
      std::copy(std::begin(kWater), std::end(kWater), layer.atlas_pixels.begin() + at);
    }
  }
}

void collect_visible_puddles(const CGame& game, bool draw_3d) {
  PuddleLayer& layer = puddle_layer();
  layer.draw_list.clear();

  const auto& screen = qm::shared::render::get_screen_layout();
  const auto width = static_cast<float>(screen.logical_width);
  const auto height = static_cast<float>(screen.logical_height);
  float player_x = 0.0f;
  float player_y = 0.0f;
  if (game.player != nullptr) {
    player_x = 32.0f * static_cast<float>(game.player->tile_x);
    player_y = 32.0f * static_cast<float>(game.player->tile_y);
  }

  std::vector<Candidate> shown;
  shown.reserve(layer.puddles.size());
  for (const auto& entry : layer.puddles) {
    const PuddlePatch& p = entry.second;
    const float v = visibility_at(layer.level, p.threshold);
    if (v <= kMinVisibility) continue;
    float sx = 0.0f;
    float sy = 0.0f;
    if (!screen_position(game, p, draw_3d, sx, sy)) continue;
    const float margin = 2.0f * 1.9f * p.radius + 8.0f;
    if (sx < -margin || sx > width + margin || sy < -margin || sy > height + margin) continue;
    const float dx = p.x - player_x;
    const float dy = p.y - player_y;
    shown.push_back({dx * dx + dy * dy, &p, v});
  }
  // Equal distances fall back to the tile key, so the order never depends on
  // how the map happens to hold its entries.
  const auto closer = [](const Candidate& a, const Candidate& b) {
    return a.distance2 != b.distance2 ? a.distance2 < b.distance2 : a.patch->key < b.patch->key;
  };
  const std::size_t kept = std::min<std::size_t>(shown.size(), kPuddleMaxDrawn);
  std::partial_sort(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(kept), shown.end(),
                    closer);

  layer.atlas_pixels.fill(0);
  for (std::size_t n = 0; n < kept; ++n) {
    const PuddlePatch& p = *shown[n].patch;
    paint_puddle(p, shown[n].visibility, static_cast<int>(n));
    layer.draw_list.push_back({p.x, p.y, 1.9f * p.radius, p.mask_size});
  }
  layer.atlas_pending = true;
}
