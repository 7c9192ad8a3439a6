// A sprite frame's silhouette as the aura emitter needs it: the opaque
// pixels, the weighted edge, and the head, hand and feet regions.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "client/assets/frame_rect.h"
#include "client/assets/sprite.h"
#include "client/base/rand_source.h"
#include "client/base/static_reset.h"
#include "client/effects/sprite_fx/opaque_points.h"
#include "client/effects/world_fx/hero_aura.h"

namespace qm::shared::effects {

namespace {

// Compared with > before an insert, so the map may reach 4097 entries; the next miss after that
// empties it.
constexpr std::size_t kShapeCacheLimit = 4096;

// Shapes by frame ^ (sprite << 8). Sprites are at least 8-byte aligned, so
// keys of live sprites stay distinct for frames below 2048.
std::unordered_map<std::uint64_t, AuraShape>& shape_cache() {
  static std::unordered_map<std::uint64_t, AuraShape> shapes;
  return shapes;
}
[[maybe_unused]] const bool kShapeCacheReset =
    qm::shared::register_static_reset([] { shape_cache().clear(); });

// Returns (0, 0) for an empty list, which is also a legal position, so callers that care must test
// the list itself. The sums are doubles to keep precision over many pixels.
AuraPoint mean_of(const std::vector<AuraPoint>& points) {
  if (points.empty()) return {};
  double sx = 0.0, sy = 0.0;
  for (const AuraPoint& p : points) {
    sx += p.x;
    sy += p.y;
  }
  const double n = static_cast<double>(points.size());
  return {static_cast<float>(sx / n), static_cast<float>(sy / n)};
}

float distance(const AuraPoint& a, float x, float y) { return std::hypot(a.x - x, a.y - y); }

}  // namespace

AuraShape HeroAura::build_shape(qm::shared::sprite::ISprite& sprite, int frame) {
  AuraShape shape;
  if (frame < 0 || frame >= sprite.frame_count()) return shape;
  const std::vector<ShockPoint> opaque = collect_opaque_points(sprite, frame);
  if (opaque.empty()) return shape;
  const qm::shared::sprite::FrameRect rect = sprite.frame_rect(frame);
  const int w = rect.width, h = rect.height;
  const int px = rect.pivot_x, py = rect.pivot_y;

  std::vector<std::uint8_t> hit(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  shape.pixels.reserve(opaque.size());
  for (const ShockPoint& p : opaque) {
    shape.pixels.push_back({p.x, p.y});
    // Points carry the pivot offset; taking it off gives the frame's own column and row. With px =
    // -20, x = -15 is column 5.
    const int col = static_cast<int>(p.x) - px, row = static_cast<int>(p.y) - py;
    if (col >= 0 && col < w && row >= 0 && row < h) {
      hit[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) + static_cast<std::size_t>(col)] = 1;
    }
  }
  // Outside the frame counts as transparent, so opaque pixels touching the frame border land in
  // the outline.
  const auto is_hit = [&](int col, int row) {
    return col >= 0 && col < w && row >= 0 && row < h &&
           hit[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) + static_cast<std::size_t>(col)] != 0;
  };

  float min_x = std::numeric_limits<float>::max(), max_x = std::numeric_limits<float>::lowest();
  float top = std::numeric_limits<float>::max(), bottom = std::numeric_limits<float>::lowest();
  for (const AuraPoint& p : shape.pixels) {
    const int col = static_cast<int>(p.x) - px, row = static_cast<int>(p.y) - py;
    // Looks two pixels away in four directions, which makes the outline up to two pixels thick: in
    // a solid row of ten, columns 0, 1, 8 and 9 fail. The topmost pixel fails too, so a shape with
    // pixels has an outline.
    const bool inner = is_hit(col - 2, row) && is_hit(col + 2, row) && is_hit(col, row - 2) &&
                       is_hit(col, row + 2);
    if (!inner) shape.outline.push_back(p);
    min_x = std::min(min_x, p.x);
    max_x = std::max(max_x, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  const AuraPoint mean = mean_of(shape.pixels);
  const float cx = mean.x, cy = mean.y - 4.98f;
  shape.bottom = bottom;
  shape.centre_x = (min_x + max_x) / 2.0f;

  // The parts that stick out, and the low ones, get more of the flames.
  float reach = 0.001f;
  // Starting above zero keeps the division by reach below defined; d then runs from 0 to 1.
  for (const AuraPoint& p : shape.outline) reach = std::max(reach, distance(p, cx, cy));
  shape.weights.reserve(shape.outline.size());
  float sum = 0.0f;
  for (const AuraPoint& p : shape.outline) {
    // Height above the lowest pixel as a negative fraction of the body unit. A pixel 40 above the
    // bottom at full reach has band -0.96 and weighs 2.7 * 1.6 = 4.32; one 20 above at half reach
    // weighs 0.825 * 0.3 = 0.25.
    const float band = (p.y - bottom) / kAuraBodyUnit;
    const float factor = band < -0.85f ? 1.6f : (band > -0.12f ? 0.6f : 0.3f);
    const float d = distance(p, cx, cy) / reach;
    sum += (2.5f * d * d + 0.2f) * factor;
    // Stores the running sum, not the single weight. It must not fall from one entry to the next,
    // because pick_outline_point searches it by bisection.
    shape.weights.push_back(sum);
  }

  // Hands: the outermost pixels of the arm band on either side.
  float band_min = std::numeric_limits<float>::max(), band_max = std::numeric_limits<float>::lowest();
  const auto in_hand_band = [&](const AuraPoint& p) {
    return p.y > top + 17.43f && p.y < top + kAuraBodyUnit;
  };
  // The band's full extent must be known before the groups are gathered, hence two passes. With no
  // pixel in the band both groups stay empty.
  for (const AuraPoint& p : shape.pixels) {
    if (!in_hand_band(p)) continue;
    band_min = std::min(band_min, p.x);
    band_max = std::max(band_max, p.x);
  }
  std::vector<AuraPoint> left_group, right_group;
  for (const AuraPoint& p : shape.pixels) {
    if (!in_hand_band(p)) continue;
    // Two separate tests: in a band narrower than 4.98 pixels one pixel can belong to both hands.
    if (p.x < band_min + 2.49f) left_group.push_back(p);
    if (p.x > band_max - 2.49f) right_group.push_back(p);
  }
  const AuraPoint left_hand = mean_of(left_group), right_hand = mean_of(right_group);

  for (const AuraPoint& p : shape.outline) {
    if (p.y < top + 15.77f) shape.regions[kRegionHead].push_back(p);
    // An empty group has its mean at (0, 0); without this check, outline pixels near the draw
    // position would pass as a hand. A pixel may enter several regions.
    if (!left_group.empty() && distance(p, left_hand.x, left_hand.y) < 5.395f) {
      shape.regions[kRegionLeftHand].push_back(p);
    }
    if (!right_group.empty() && distance(p, right_hand.x, right_hand.y) < 5.395f) {
      shape.regions[kRegionRightHand].push_back(p);
    }
    if (p.y > bottom - 4.15f) shape.regions[kRegionFeet].push_back(p);
  }
  for (std::size_t i = 0; i < shape.regions.size(); ++i) shape.centroids[i] = mean_of(shape.regions[i]);
  return shape;
}

// Null means a bad sprite or frame; a frame without opaque pixels gives a cached, empty shape
// instead. The pointer survives rehashing but not a clear, so don't hold it across another call
// that may miss, or across a static reset.
const AuraShape* HeroAura::shape_for(qm::shared::sprite::ISprite* sprite, int frame) {
  if (sprite == nullptr || frame < 0 || frame >= sprite->frame_count()) return nullptr;
  const std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(frame)) ^
                            (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(sprite)) << 8);
  auto& shapes = shape_cache();
  if (const auto found = shapes.find(key); found != shapes.end()) return &found->second;
  // Clearing has to come before the insert, or the returned pointer would dangle.
  if (shapes.size() > kShapeCacheLimit) shapes.clear();
  return &shapes.emplace(key, build_shape(*sprite, frame)).first->second;
}

std::size_t HeroAura::shape_cache_size() { return shape_cache().size(); }

// Draws an outline pixel in proportion to its weight. Without an outline it falls back to an even
// choice among the pixels, and to (0, 0) for an empty shape.
AuraPoint HeroAura::pick_outline_point(const AuraShape& shape) {
  if (shape.outline.empty() || shape.weights.empty()) {
    if (shape.pixels.empty()) return {};
    return shape.pixels[static_cast<std::size_t>(qm::shared::rand_value()) % shape.pixels.size()];
  }
  const float target = qm::shared::rand_fraction() * shape.weights.back();
  // Finds the first running sum not below the target: with sums 1, 4, 5 a target of 2.5 picks
  // index 1, whose own weight is 3. The clamp below covers a target past the last sum.
  const auto at = std::lower_bound(shape.weights.begin(), shape.weights.end(), target);
  const std::size_t index = std::min(static_cast<std::size_t>(at - shape.weights.begin()),
                                     shape.outline.size() - 1);
  return shape.outline[index];
}

}  // namespace qm::shared::effects
