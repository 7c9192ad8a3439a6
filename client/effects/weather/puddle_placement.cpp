// Where puddles lie and how they look: a hash of the map name and the tile
// decides both, so every visit to a map shows the same puddles.
#include <algorithm>
#include <cmath>

#include "client/core/game.h"
#include "client/effects/lighting/mix32.h"
#include "client/effects/weather/puddle_layer.h"
#include "client/render/image_cache.h"
#include "client/world/map/map_data.h"

namespace {

constexpr std::uint32_t kGolden = 2654435769u;
// About one tile in 104.5 holds a puddle.
constexpr float kPuddleChance = 1.0f / 104.5f;
constexpr int kWindowHalfWidth = 26;
constexpr int kWindowHalfHeight = 20;
// The ground under a 3D puddle may differ by this much at most.
constexpr float kMaxGroundRise = 3.0f;
constexpr float kSampleStep = 0.785398f;

// A fraction in [0, 1) from a 32-bit value.
float fraction(std::uint32_t v) {
  return static_cast<float>(mix32(v) & 0xFFFFFFu) * (1.0f / 16777216.0f);
}

// The n-th draw of a tile's hash (arithmetic modulo 2^32).
float draw(std::uint32_t h1, std::uint32_t n) { return fraction(h1 + n * kGolden); }

std::uint32_t map_seed(const std::string& name) {
  return static_cast<std::uint32_t>(qm::shared::render::Fnv1aHash{}(name));
}

// The tile and its eight neighbours are walkable and none is a teleport.
bool open_ground(const CMapData& map, int x, int y) {
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      const MapTile* tile = map.tile_at(x + dx, y + dy);
      if (tile == nullptr || tile->walkable == 0 || tile->teleport != 0) return false;
    }
  }
  return true;
}

bool flat_ground(const PuddlePatch& p) {
  const float reach = 1.3f * p.radius;
  float low = 0.0f;
  float high = 0.0f;
  for (int k = 0; k <= 8; ++k) {
    // Eight points around the rim, then the centre.
    float sx = p.x;
    float sy = p.y;
    if (k < 8) {
      const float angle = kSampleStep * static_cast<float>(k);
      sx += reach * std::cos(angle);
      sy += reach * std::sin(angle);
    }
    if (map3d::on_floor(sx, sy)) return false;
    const float h = map3d::ground_height(sx, sy);
    low = k == 0 ? h : std::min(low, h);
    high = k == 0 ? h : std::max(high, h);
  }
  return high - low <= kMaxGroundRise;
}

void shape_puddle(std::uint32_t key, std::uint32_t h1, int x, int y, PuddlePatch& p) {
  p.key = key;
  p.radius = (0.6f + 0.8f * draw(h1, 1)) * 36.0f * 40.0f / 100.0f *
             (1.0f + (2.0f * draw(h1, 2) - 1.0f) * 60.0f / 100.0f);
  p.threshold = 0.65f * draw(h1, 3);
  p.a2 = 0.18f + 0.18f * draw(h1, 4);
  p.a3 = 0.08f + 0.12f * draw(h1, 5);
  p.a5 = 0.04f + 0.06f * draw(h1, 6);
  p.phi = 3.14159f * draw(h1, 7);
  p.phase = 6.28318f * draw(h1, 8);
  p.x = 32.0f * static_cast<float>(x) + 16.0f * (draw(h1, 10) - 0.5f);
  p.y = 32.0f * static_cast<float>(y) + 16.0f * (draw(h1, 11) - 0.5f);
}

}  // namespace

void build_puddle_mask(PuddlePatch& p) {
  const float span = 1.9f * p.radius;
  const int c = std::clamp(static_cast<int>(std::lround((span + span) / 3.0f)), 8, 32);
  p.mask_size = c;
  p.mask.assign(static_cast<std::size_t>(c) * static_cast<std::size_t>(c), 0.0f);
  const float size = static_cast<float>(c);
  for (int i = 0; i < c; ++i) {
    const float ny = ((static_cast<float>(i) + 0.5f) / size - 0.5f) * 2.0f;
    for (int j = 0; j < c; ++j) {
      const float nx = ((static_cast<float>(j) + 0.5f) / size - 0.5f) * 2.0f;
      const float theta = std::atan2(ny, nx);
      const float d = std::sqrt(nx * nx + ny * ny);
      const float outline = std::clamp(1.0f + p.a2 * std::cos(2.0f * (theta - p.phi)) +
                                           p.a3 * std::sin(3.0f * theta + p.phase) +
                                           p.a5 * std::sin(5.0f * theta + 2.3f * p.phase),
                                       0.35f, 1.45f);
      p.mask[static_cast<std::size_t>(i * c + j)] = 1.9f * d / outline;
    }
  }
}

void place_puddles(const CGame& game, int cx, int cy) {
  PuddleLayer& layer = puddle_layer();
  layer.centre_x = cx;
  layer.centre_y = cy;
  layer.placed_3d = puddle_3d_mode();
  for (auto& entry : layer.puddles) entry.second.seen = false;

  const CMapData* map = game.map_data.get();
  if (map == nullptr) return;
  const std::uint32_t seed = map_seed(game.map_key);

  // In 64 bits so that no centre overflows; the window keeps off the grid's
  // outer row and column.
  const int width = std::clamp<int>(map->map_size_x, 0, kMapGridSize);
  const int height = std::clamp<int>(map->map_size_y, 0, kMapGridSize);
  const auto y_first = static_cast<int>(std::max<long long>(cy - 1LL * kWindowHalfHeight, 1));
  const auto y_last =
      static_cast<int>(std::min<long long>(cy + 1LL * kWindowHalfHeight, height - 2));
  const auto x_first = static_cast<int>(std::max<long long>(cx - 1LL * kWindowHalfWidth, 1));
  const auto x_last = static_cast<int>(std::min<long long>(cx + 1LL * kWindowHalfWidth, width - 2));

  for (int y = y_first; y <= y_last; ++y) {
    for (int x = x_first; x <= x_last; ++x) {
      const auto key = static_cast<std::uint32_t>(1000 * x + y);
      const std::uint32_t h1 = mix32(seed ^ key);
      if (!(fraction(h1) < kPuddleChance)) continue;
      if (auto found = layer.puddles.find(key); found != layer.puddles.end()) {
        found->second.seen = true;
        continue;
      }
      PuddlePatch patch;
      shape_puddle(key, h1, x, y, patch);
      if (!open_ground(*map, x, y)) continue;
      if (layer.placed_3d && !flat_ground(patch)) continue;
      build_puddle_mask(patch);
      patch.seen = true;
      layer.puddles.emplace(key, std::move(patch));
    }
  }
  for (auto it = layer.puddles.begin(); it != layer.puddles.end();) {
    it = it->second.seen ? std::next(it) : layer.puddles.erase(it);
  }
}
