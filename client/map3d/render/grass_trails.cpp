// The grass pass's trail bookkeeping and the program's push, on the CPU.
#include "client/map3d/render/grass_trails.h"

#include <algorithm>
#include <cmath>

#include "client/base/static_reset.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {

// Indices of the map's grass settings, in file order.
constexpr int kAoSetting = 1;
constexpr int kSaturationSetting = 2;
constexpr int kWindSetting = 4;
constexpr int kWindSpeedSetting = 5;
constexpr int kPushRadiusSetting = 6;
constexpr int kPushSetting = 7;
constexpr int kRecoverySetting = 8;
constexpr int kBrightnessSetting = 9;

constexpr float kShortestRecovery = 0.05f;  // the program divides by it
// A character out of reports keeps its entry this long past the recovery,
// and stays a candidate for the first half of it.
constexpr float kForgetAfter = 1.0f;
constexpr float kCandidateFor = 0.5f;
// A point whose time lies below this counts as an empty slot, both for the boxes and in press_at.
constexpr float kEmptyBelow = -1.0e8f;
constexpr float kShortSegment = 0.25f;  // squared map pixels
constexpr float kSidewaysFrom = 0.5f;   // map pixels: nearer, no direction to push in

struct candidate {
  float distance = 0.0f;
  const push_trail* trail = nullptr;
};

std::vector<candidate>& candidates() {
  static std::vector<candidate> list;
  return list;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  player_trail() = push_trail{};
  candidates().clear();
});

float smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Appends at stage.count, so the caller must make sure a slot is free. The third trail, with count
// 2, fills points 32 to 47 and box 2.
void stage_trail(const push_trail& trail, trail_stage& stage) {
  trail_export points;
  trail_points(trail, points);
  const auto first = static_cast<std::size_t>(stage.count) * kTrailPoints;
  // Starts inside out: a trail with no live point keeps this box, which lies too far from a chunk
  // for trails_near_chunk to pick it.
  trail_box box{1.0e9f, 1.0e9f, -1.0e9f, -1.0e9f};
  for (std::size_t i = 0; i < points.size(); ++i) {
    stage.points[first + i] = points[i];
    // Empty slots are copied but kept out of the box, which their coordinates would otherwise
    // stretch.
    if (points[i].z < kEmptyBelow) continue;
    box.min_x = std::min(box.min_x, points[i].x);
    box.min_y = std::min(box.min_y, points[i].y);
    box.max_x = std::max(box.max_x, points[i].x);
    box.max_y = std::max(box.max_y, points[i].y);
  }
  stage.boxes[static_cast<std::size_t>(stage.count)] = box;
  ++stage.count;
}

}  // namespace

// Lengths are divided by pxm, which must not be zero: at 0.05 a push radius of 1 becomes 20 pixels
// and a push of 1 becomes 0.5 / 0.05 = 10.
grass_params grass_params_of(const std::array<float, 10>& settings, float pxm) {
  grass_params p;
  p.wind = settings[kWindSetting] * 0.1f / pxm;
  p.wind_speed = settings[kWindSpeedSetting];
  p.push_radius = settings[kPushRadiusSetting] / pxm;
  p.push = settings[kPushSetting] * 0.5f / pxm;
  p.recovery_s = settings[kRecoverySetting];
  p.recovery = std::max(p.recovery_s, kShortestRecovery);
  p.ao = settings[kAoSetting] * 0.75f;
  p.saturation = settings[kSaturationSetting];
  p.brightness = settings[kBrightnessSetting];
  return p;
}

void trail_points(const push_trail& trail, trail_export& out) {
  out[0] = {trail.smooth_x, trail.smooth_y, trail.last_time};
  const int ring = static_cast<int>(trail.points.size());
  for (int i = 0; i < ring; ++i) {
    // The newest point sits just before next. With 14 slots and next at 0, i = 0 gives -1, which
    // adding the ring size turns into slot 13; the % operator alone would leave it negative.
    const int slot = (((trail.next - 1 - i) % ring) + ring) % ring;
    const push_trail::point_t& p = trail.points[static_cast<std::size_t>(slot)];
    out[static_cast<std::size_t>(i) + 1] = {p.x, p.y, p.t};
  }
  out[kTrailPoints - 1] = {0.0f, 0.0f, kNoTrailTime};
}

push_trail& player_trail() {
  static push_trail trail;
  return trail;
}

void stage_grass_trails(float focus_x, float focus_y, float time, float pxm, float recovery_s,
                        std::unordered_map<std::uint16_t, character_trail>& table, trail_stage& stage) {
  player_trail().update(focus_x, focus_y, time, pxm);
  std::vector<candidate>& near = candidates();
  near.clear();
  for (auto it = table.begin(); it != table.end();) {
    character_trail& entry = it->second;
    // The flag is cleared once the report is used, so a character without a fresh report isn't fed
    // its old position again and its trail ages.
    if (entry.updated) {
      entry.trail.update(entry.x, entry.y, time, pxm);
      entry.updated = false;
    }
    const float age = time - entry.trail.last_time;
    // Written so that a NaN age removes the entry as well.
    if (!entry.trail.started || !(age <= recovery_s + kForgetAfter) || age < 0.0f) {
      it = table.erase(it);
      continue;
    }
    if (age <= recovery_s + kCandidateFor) {
      // Erasing other entries of an unordered_map leaves this pointer valid, and nothing is
      // inserted during the loop.
      near.push_back({std::hypot(entry.x - focus_x, entry.y - focus_y), &entry.trail});
    }
    ++it;
  }
  std::stable_sort(near.begin(), near.end(),
                   [](const candidate& a, const candidate& b) { return a.distance < b.distance; });

  stage.points.fill(sf::Vector3f{});
  stage.count = 0;
  stage_trail(player_trail(), stage);
  for (const candidate& c : near) {
    if (stage.count >= kMaxStagedTrails) break;
    stage_trail(*c.trail, stage);
  }
}

std::uint32_t trails_near_chunk(const trail_stage& stage, const grass_chunk_t& chunk, float push_radius) {
  std::uint32_t bits = 0;
  for (int k = 0; k < stage.count; ++k) {
    const trail_box& b = stage.boxes[static_cast<std::size_t>(k)];
    // The gap between the boxes along x, 0 when they overlap: a trail box from 10 to 20 and a
    // chunk from 25 to 40 give max(-30, 0, 5) = 5.
    const float dx = std::max({b.min_x - chunk.max_x, 0.0f, chunk.min_x - b.max_x});
    const float dy = std::max({b.min_y - chunk.max_y, 0.0f, chunk.min_y - b.max_y});
    if (push_radius * push_radius > dx * dx + dy * dy) bits |= 1u << static_cast<unsigned>(k);
  }
  return bits;
}

int gather_trails(const trail_stage& stage, std::uint32_t bits,
                  std::array<sf::Vector3f, kTrailPoints * kMaxStagedTrails>& upload) {
  int copied = 0;
  for (int k = 0; k < stage.count; ++k) {
    if ((bits & (1u << static_cast<unsigned>(k))) == 0) continue;
    const auto from = stage.points.begin() + static_cast<std::ptrdiff_t>(k) * kTrailPoints;
    std::copy(from, from + kTrailPoints, upload.begin() + copied);
    copied += kTrailPoints;
  }
  return copied;
}

// Compares with the last range only, so neighbours merge just when they are added in index order.
// Six 4-byte indices from byte 0 end at 24, and add(24, 3) makes them nine.
void pending_ranges::add(std::uint64_t first_byte, std::int32_t count) {
  if (!counts.empty() && starts.back() + static_cast<std::uint64_t>(counts.back()) * sizeof(std::uint32_t) ==
                             first_byte) {
    counts.back() += count;
    return;
  }
  counts.push_back(count);
  starts.push_back(first_byte);
}

grass_press press_at(const sf::Vector3f* trail, int count, float x, float y, float now, float push_radius,
                     float recovery) {
  float best = 1.0e9f;
  float best_age = 0.0f;
  float qx = 0.0f;
  float qy = 0.0f;
  for (int i = 0; i + 1 < count && i < kTrailPoints * kMaxStagedTrails - 1; ++i) {
    const sf::Vector3f a = trail[i];
    const sf::Vector3f c = trail[i + 1];
    // Several trails may follow each other in one array: an empty point starts no segment, so the
    // end of one trail isn't joined to the start of the next.
    if (a.z < kEmptyBelow) continue;
    const float age = now - a.z;
    if (age > recovery) continue;
    const bool c_valid = c.z > kEmptyBelow;
    const float abx = c.x - a.x;
    const float aby = c.y - a.y;
    const float ab2 = abx * abx + aby * aby;
    // Skipping near-coincident points also keeps ab2 from being a zero divisor below.
    if (c_valid && ab2 <= kShortSegment) continue;
    // A live point followed by an empty one stands alone: u is 0 and only the point itself is
    // measured.
    const float u = c_valid ? std::clamp(((x - a.x) * abx + (y - a.y) * aby) / ab2, 0.0f, 1.0f) : 0.0f;
    const float px = a.x + abx * u;
    const float py = a.y + aby * u;
    const float d = std::hypot(x - px, y - py);
    if (d < best) {
      best = d;
      qx = px;
      qy = py;
      // The age is interpolated along the segment: ends aged 0.2 and 0.6 seconds give 0.4 halfway.
      best_age = c_valid ? age + (now - c.z - age) * u : age;
    }
  }
  grass_press out;
  out.distance = best;
  if (!(best < 1.0e8f)) return out;
  // Full within 0.3 of the radius, gone at the radius, and fading with age. With radius 20,
  // distance 13 and half the recovery passed, it is 0.5 * 0.5 = 0.25.
  out.press = (1.0f - smoothstep(0.3f * push_radius, push_radius, best)) * (1.0f - smoothstep(0.0f, recovery, best_age));
  if (best > kSidewaysFrom) {
    out.dir_x = (x - qx) / best;
    out.dir_y = (y - qy) / best;
  }
  return out;
}

}  // namespace map3d
