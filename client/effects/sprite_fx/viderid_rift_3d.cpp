/*
 * Turns the one rift's state into batches for the 3D world queue. Each frame draw_rift_3d pulses
 * the envelope's glow, rebuilds the mesh when it is due, submits the cached batches and then adds
 * particle billboards built afresh. A rebuild sets the lips on the terrain with rift_ground, hangs
 * the walls from them with wall_point and leaves the finished batches in the shared rift_state()
 * for the following frames. The ground and submit functions come from world_fx_3d() and may be
 * unset: the ground then counts as flat at 0 and nothing is submitted.
 */
#include "client/effects/sprite_fx/viderid_rift_3d.h"

#include <algorithm>
#include <cmath>

#include "client/effects/sprite_fx/viderid_rift.h"
#include "client/effects/sprite_fx/viderid_rift_draw.h"
#include "client/effects/world_fx/world_fissures.h"
#include "client/effects/world_fx/world_fx_geometry.h"
#include "client/effects/world_fx/world_fx_map3d.h"
#include "client/effects/world_fx/world_fx_textures.h"

namespace qm::client::viderid_fx {
namespace {

namespace fx = qm::shared::effects;
using fx::Color4;
using fx::TexRect;
using fx::WorldBatch;
using fx::WorldPoint3;
using fx::WorldVertex;
using fx::recoloured;

constexpr std::uint8_t kHoleKind = 5;
constexpr std::uint8_t kMaskedKind = 6;
// The wall glow and the ground patches share this kind; build_rift_mesh tells their old storage
// apart by texture.
constexpr std::uint8_t kAdditiveKind = 4;
constexpr std::uint8_t kAlphaKind = 7;
constexpr float kTextureRepeat = 40.0f;  // the rock repeats every 40 pixels
// A rebuild needs more than this to have passed: with frames 16 ms apart, 32 is not enough and 48
// is, so about one frame in three rebuilds.
constexpr std::uint32_t kRebuildMs = 32;
constexpr float kRebuildCrack = 0.01f;
// At or below this opening draw_rift_3d neither builds nor submits a mesh, though particles are
// still drawn.
constexpr float kClosed = 0.004f;
constexpr int kSegments = kRiftSamples - 1;
// Two walls of 64 segments and 7 bands, and the floor under them.
constexpr std::size_t kWallVertices = 2 * kSegments * kRiftWallLevels * 6 + kSegments * 6;
constexpr std::array<int, 3> kPatchSamples{19, 32, 44};

// Keys of the fixed jitter.
constexpr std::uint32_t kSampleKey = 374761393u;
// Products with these keys wrap in 32 bits, which is defined for unsigned values. No key contains
// the time, so a rebuild gives a corner the same jitter and the rock does not crawl.
constexpr std::uint32_t kLevelKey = 668265263u;
constexpr std::uint32_t kLavaKey = 1719420071u;
constexpr std::uint32_t kFloorKey = 83182301u;

float ground_value(const fx::WorldFx3d& services, float x, float y) {
  return services.ground_value ? services.ground_value(x, y) : 0.0f;
}

float ground_height(const fx::WorldFx3d& services, float x, float y) {
  return services.ground_height ? services.ground_height(x, y) : 0.0f;
}

// A ground point: shifted by the ground's offset there, then set on it.
WorldPoint3 on_ground(const fx::WorldFx3d& services, float x, float y) {
  // The height is read at the shifted y, where the point ends up; reading it at the plain y would
  // give the height of another spot.
  const float shifted = y + ground_value(services, x, y);
  return WorldPoint3{x, shifted, ground_height(services, x, shifted)};
}

// The two sines multiply to -1..1, so the result flickers between 0.70 and 1.00 of the glow. A
// glow of 0 stays 0, which build_rift_mesh relies on to leave out the light.
float pulse(const RiftState& s, float glow, std::uint32_t now) {
  const float t = static_cast<float>(now);
  return (0.15f * std::sin(t / 55.0f + s.origin_x) * std::sin(t / 23.0f) + 0.85f) * glow;
}

// A frame rectangle of the atlas in texture coordinates.
TexRect normalised(const RiftAtlas& atlas, float x, float y, float w, float h) {
  return TexRect{x / atlas.texture_width, y / atlas.texture_height, w / atlas.texture_width,
                 h / atlas.texture_height};
}

// Must hold before normalised() is called, which divides by both sizes.
bool usable(const RiftAtlas& atlas) {
  return atlas.texture != nullptr && atlas.texture_width > 0.0f && atlas.texture_height > 0.0f;
}

// A particle without a lifetime counts as spent, which avoids the division by zero. The cap at 1
// keeps 1 - e from going negative under the fractional powers below, which would give NaN.
float life_share(const RiftParticle& p) { return p.life > 0.0f ? std::min(p.age / p.life, 1.0f) : 1.0f; }

// The lava's light on a wall corner, before its strength.
float lava_light(float full_depth, float dep) { return std::exp(-(full_depth - dep) / 70.0f); }

// The hash gives each floor corner its own phase, so the floor ripples instead of blinking as one.
// The wave runs from 0.4 to 1.0 of the glow; with no glow a dark base of about (25, 18, 20) is
// left.
Color4 floor_colour(float glow_now, std::uint32_t now, int sample, int lip) {
  const float h = fx::hash01(static_cast<std::uint32_t>(sample) * kSampleKey +
                             static_cast<std::uint32_t>(lip) * kLevelKey - kFloorKey);
  const float k =
      (0.3f * std::sin(6.0f * h + static_cast<float>(sample) * 0.9f + static_cast<float>(now) / 180.0f) + 0.7f) *
      glow_now;
  return fx::make_color((0.95f * k + 0.1f) * 255.0f, (0.42f * k + 0.07f) * 255.0f, (0.1f * k + 0.08f) * 255.0f,
                        1.0f);
}

// The batches of one build, in the order they are kept.
enum MeshBatch { kHole, kWalls, kGlow, kPatches, kMeshBatches };

}  // namespace

RiftGround rift_ground(const RiftState& state, float crack) {
  const fx::WorldFx3d& services = fx::world_fx_3d();
  RiftGround g;
  g.max_depth = (crack * 0.65f + 0.35f) * 260.0f;
  for (int i = 0; i < kRiftSamples; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const float x = state.origin_x + rift_sample_x(i);
    const float up = rift_upper_lip(state.profile, crack, i);
    const float low = rift_lower_lip(state.profile, crack, i);
    g.up[k] = on_ground(services, x, state.origin_y + up);
    g.low[k] = on_ground(services, x, state.origin_y + low);
    // The middle is set on the ground by itself, not averaged from the two lips, so it follows a
    // bump or dip between them.
    g.mid[k] = on_ground(services, x, state.origin_y + 0.5f * (up + low));
    g.depth[k] = state.profile.depth[k];
  }
  return g;
}

WorldPoint3 wall_point(const RiftGround& ground, int sample, int level, int wall) {
  const int s = std::clamp(sample, 0, kRiftSamples - 1);
  const int l = std::clamp(level, 0, kRiftWallLevels);
  const int j = wall == 0 ? 0 : 1;
  const auto k = static_cast<std::size_t>(s);
  const WorldPoint3& e = j == 0 ? ground.up[k] : ground.low[k];
  const WorldPoint3& m = ground.mid[k];
  const float share = static_cast<float>(l) / static_cast<float>(kRiftWallLevels);
  // The share of the way from the lip to the middle line. It is 0 at level 0, so the wall's top
  // row lies exactly on the lip and meets the hole's edge; at the bottom it is 0.15, give or take
  // 0.05 of jitter.
  float g = 0.15f * std::pow(share, 0.85f);
  if (l != 0) {
    const std::uint32_t key = static_cast<std::uint32_t>(j + 2 * s) * kSampleKey +
                              static_cast<std::uint32_t>(l) * kLevelKey;
    g += (fx::hash01(key) - 0.5f) * 0.1f;
  }
  // At level 1 the lean is only about 0.029, so a jitter of -0.05 would push the wall outward
  // under the terrain; the lower bound stops that.
  g = std::clamp(g, 0.0f, 0.95f);
  return WorldPoint3{e.x + g * (m.x - e.x), e.y + g * (m.y - e.y),
                     e.z - ground.depth[k] * ground.max_depth * share};
}

// The quad's width follows the camera's right vector and its height is world z, so it turns with
// the camera but does not tilt with it. The top corners take uv.v because v grows downward in the
// image.
void push_billboard(std::vector<WorldVertex>& list, const fx::WorldFxCamera& camera, const WorldPoint3& centre,
                    float half_w, float half_h, float angle, const TexRect& uv, const Color4& colour) {
  const float c = std::cos(angle);
  const float sn = std::sin(angle);
  const auto corner = [&](float s, float t, float u, float v) {
    const float across = s * c - t * sn;
    const float up = s * sn + t * c;
    return fx::world_vertex(centre.x + across * camera.right_x, centre.y + across * camera.right_y, centre.z + up, u,
                            v, colour);
  };
  fx::append_quad_vertices(list, corner(-half_w, half_h, uv.u, uv.v), corner(half_w, half_h, uv.u + uv.w, uv.v),
                           corner(half_w, -half_h, uv.u + uv.w, uv.v + uv.h),
                           corner(-half_w, -half_h, uv.u, uv.v + uv.h));
}

const sf::Texture* rock_texture() { return fx::storm_rock_texture(); }

void build_rift_mesh(float crack, float glow_now, std::uint32_t now) {
  build_rift_mesh(crack, glow_now, now, rift_atlas());
}

// Replaces the cached batches but does not touch mesh_built_ms or mesh_built_crack. draw_rift_3d
// sets those after the call, and its rebuild test depends on them.
void build_rift_mesh(float crack, float glow_now, std::uint32_t now, const RiftAtlas& atlas) {
  RiftState& s = rift_state();
  const fx::WorldFx3d& services = fx::world_fx_3d();
  const RiftGround ground = rift_ground(s, crack);
  const float D = ground.max_depth;
  const bool lit = glow_now > 0.0f;
  const bool patches = lit && usable(atlas);

  // The last build's storage is taken over where kind and texture match; its
  // batches are released with it.
  std::vector<WorldBatch> previous = std::move(s.mesh_batches);
  // A moved-from vector is valid but its content is unspecified, so it is emptied before new
  // batches are pushed.
  s.mesh_batches.clear();
  std::array<WorldBatch, kMeshBatches> local;
  // Indexed by MeshBatch, so the order must match that enum. Without an atlas texture the last two
  // entries look alike, but the patches then have size 0 and claim no storage.
  const std::array<std::pair<std::uint8_t, const sf::Texture*>, kMeshBatches> kinds{{
      {kHoleKind, nullptr},
      {kMaskedKind, rock_texture()},
      {kAdditiveKind, nullptr},
      {kAdditiveKind, atlas.texture},
  }};
  // kWallVertices is 5760: 5376 for the two walls and 384 for the floor. It fits the glow batch
  // too, since the rim adds 64 quads just as the floor does.
  const std::array<std::size_t, kMeshBatches> sizes{kSegments * 6, kWallVertices,
                                                    lit ? kWallVertices : 0, patches ? kPatchSamples.size() * 6 : 0};
  for (std::size_t b = 0; b < local.size(); ++b) {
    local[b].kind = kinds[b].first;
    local[b].texture = kinds[b].second;
    if (sizes[b] == 0) continue;
    for (WorldBatch& old : previous) {
      // The capacity test passes over a batch whose storage was already taken. Clearing keeps the
      // capacity, so the reserve below normally has nothing to allocate.
      if (old.kind == local[b].kind && old.texture == local[b].texture && old.vertices.capacity() > 0) {
        local[b].vertices = std::move(old.vertices);
        local[b].vertices.clear();
        break;
      }
    }
    local[b].vertices.reserve(sizes[b]);
  }
  previous.clear();

  // 1. The hole in the terrain.
  {
    const Color4 none{0, 0, 0, 0};
    // Lifted half a pixel so that the cover does not lie in the same plane as the terrain.
    const auto v = [&](const WorldPoint3& p) { return fx::world_vertex(p.x, p.y, p.z + 0.5f, 0.0f, 0.0f, none); };
    for (std::size_t j = 1; j < static_cast<std::size_t>(kRiftSamples); ++j) {
      fx::append_quad_vertices(local[kHole].vertices, v(ground.up[j - 1]), v(ground.up[j]), v(ground.low[j]),
                               v(ground.low[j - 1]));
    }
  }

  // 2. The walls' corners, each worked out once, and their quads.
  std::array<std::array<WorldVertex, (kRiftWallLevels + 1) * kRiftSamples>, 2> walls;
  // The glow's alpha is kept apart from the corners because the rock vertices themselves are
  // opaque.
  std::array<std::array<float, (kRiftWallLevels + 1) * kRiftSamples>, 2> heat{};
  const auto at = [](int sample, int level) { return static_cast<std::size_t>(sample * (kRiftWallLevels + 1) + level); };
  for (int j = 0; j < 2; ++j) {
    const auto& lip = j == 0 ? ground.up : ground.low;
    float arc = 0.0f;
    for (int sample = 0; sample < kRiftSamples; ++sample) {
      const auto k = static_cast<std::size_t>(sample);
      // The texture runs along the lip's length on the ground plane, not along x, so the rock does
      // not stretch where the lip bends. An arc of 40 is one repeat.
      if (sample > 0) arc += std::hypot(lip[k].x - lip[k - 1].x, lip[k].y - lip[k - 1].y);
      // Where the depth factor is 0 the levels all stay at the lip's height, and lava_light gives
      // 1 for each of them.
      const float full = D * ground.depth[k];
      for (int level = 0; level <= kRiftWallLevels; ++level) {
        const float dep = full * static_cast<float>(level) / static_cast<float>(kRiftWallLevels);
        // Daylight from above: 0.62 just under the lip falls to about 0.23 at a depth of 45. The
        // lip row itself is dimmed to 0.53.
        const float rock = 0.62f * std::exp(-dep / 45.0f) * (level == 0 ? 0.85f : 1.0f);
        const float light = lava_light(full, dep);
        // The wall is not part of this key, so both walls get the same lava pattern, between 0.8
        // and 1.2 of the light.
        const float jitter = fx::hash01(static_cast<std::uint32_t>(sample) * kSampleKey +
                                        static_cast<std::uint32_t>(level) * kLevelKey + kLavaKey);
        const float lava = light * glow_now * 1.4f * (0.8f + 0.4f * jitter);
        const WorldPoint3 p = wall_point(ground, sample, level, j);
        walls[static_cast<std::size_t>(j)][at(sample, level)] = fx::world_vertex(
            p.x, p.y, p.z, arc / kTextureRepeat, dep / kTextureRepeat,
            fx::make_color((0.98f * rock + lava) * 255.0f, (0.9f * rock + 0.45f * lava) * 255.0f,
                           (0.82f * rock + 0.14f * lava) * 255.0f, 1.0f));
        heat[static_cast<std::size_t>(j)][at(sample, level)] = light * glow_now * 0.42f;
      }
    }
  }
  for (std::size_t j = 0; j < 2; ++j) {
    const auto& w = walls[j];
    for (int n = 0; n < kSegments; ++n) {
      for (int level = 0; level < kRiftWallLevels; ++level) {
        const std::size_t a = at(n, level), b = at(n + 1, level), c = at(n + 1, level + 1), d = at(n, level + 1);
        fx::append_quad_vertices(local[kWalls].vertices, w[a], w[b], w[c], w[d]);
        if (!lit) continue;
        // The glow repeats the wall's own corners in another colour, so the two surfaces coincide
        // exactly.
        const auto glow = [&](std::size_t i) { return recoloured(w[i], fx::make_color(255.0f, 110.0f, 30.0f, heat[j][i])); };
        fx::append_quad_vertices(local[kGlow].vertices, glow(a), glow(b), glow(c), glow(d));
      }
    }
  }

  // 3. The lava floor between the walls' bottoms.
  for (int f = 1; f < kRiftSamples; ++f) {
    // The floor reuses the walls' bottom corners, jitter included, so no gap opens between them.
    // Its texture runs by world position because the arcs of the two walls differ.
    const auto corner = [&](int sample, int lip) {
      const WorldVertex& p = walls[static_cast<std::size_t>(lip)][at(sample, kRiftWallLevels)];
      return fx::world_vertex(p.x, p.y, p.z, p.x / kTextureRepeat, p.y / kTextureRepeat,
                              floor_colour(glow_now, now, sample, lip));
    };
    fx::append_quad_vertices(local[kWalls].vertices, corner(f - 1, 0), corner(f, 0), corner(f, 1), corner(f - 1, 1));
  }

  // 4. The rim along the near lip.
  if (lit) {
    const Color4 hot = fx::make_color(255.0f, 150.0f, 70.0f, 0.55f * glow_now);
    const Color4 cold{255, 150, 70, 0};
    const auto inner = [&](std::size_t q) {
      const WorldPoint3& p = ground.low[q];
      const WorldPoint3& m = ground.mid[q];
      // Keeps the division finite where the lip and the middle meet, as in a pinched end. The band
      // is 3 pixels wide: a distance of 12 gives f = 0.25, while 2 gives 1 and stops at the
      // middle.
      const float distance = std::max(std::hypot(m.x - p.x, m.y - p.y), 0.001f);
      const float f = std::min(3.0f / distance, 1.0f);
      return fx::world_vertex(p.x + f * (m.x - p.x), p.y + f * (m.y - p.y), p.z + f * (m.z - p.z) + 0.4f, 0.0f, 0.0f,
                              cold);
    };
    const auto edge = [&](std::size_t q) {
      const WorldPoint3& p = ground.low[q];
      return fx::world_vertex(p.x, p.y, p.z + 0.4f, 0.0f, 0.0f, hot);
    };
    for (std::size_t q = 0; q < static_cast<std::size_t>(kSegments); ++q) {
      fx::append_quad_vertices(local[kGlow].vertices, edge(q), edge(q + 1), inner(q + 1), inner(q));
    }
  }

  // 5. Glow patches on the ground about the rift.
  if (patches) {
    // The patches grow with the opening: crack 0.5 gives 0.75 and half sizes of 112.5 by 46.5,
    // crack 1 gives 150 by 62.
    const float A = 0.5f * crack + 0.5f;
    const TexRect uv = normalised(atlas, atlas.shafts.x, atlas.shafts.y, atlas.shafts.w, atlas.shafts.h);
    const Color4 colour = fx::make_color(255.0f, 92.0f, 26.0f, 0.22f * glow_now);
    for (const int k : kPatchSamples) {
      const float cx = s.origin_x + rift_sample_x(k);
      const float cy = s.origin_y + s.profile.centre[static_cast<std::size_t>(k)];
      const auto corner = [&](float sx, float sy, float u, float v) {
        // Each corner is set on the ground separately, so a patch leans with the slope.
        const WorldPoint3 p = on_ground(services, cx + sx * 150.0f * A, cy + sy * 62.0f * A);
        return fx::world_vertex(p.x, p.y, p.z + 0.6f, u, v, colour);
      };
      fx::append_quad_vertices(local[kPatches].vertices, corner(-1.0f, -1.0f, uv.u, uv.v),
                               corner(1.0f, -1.0f, uv.u + uv.w, uv.v), corner(1.0f, 1.0f, uv.u + uv.w, uv.v + uv.h),
                               corner(-1.0f, 1.0f, uv.u, uv.v + uv.h));
    }
  }

  // 6. Keep what has vertices, each under a new id so the queue re-reads it.
  for (WorldBatch& batch : local) {
    // With no light the glow and patch batches are empty and drop out; the rest keep their order,
    // with the hole first.
    if (batch.vertices.empty()) continue;
    batch.content_id = map3d::next_content_id();
    s.mesh_batches.push_back(std::move(batch));
  }
}

void draw_rift_3d(const RiftEnvelope& envelope, std::uint32_t now) { draw_rift_3d(envelope, now, rift_atlas()); }

void draw_rift_3d(const RiftEnvelope& envelope, std::uint32_t now, const RiftAtlas& atlas) {
  RiftState& s = rift_state();
  const fx::WorldFx3d& services = fx::world_fx_3d();
  const float crack = envelope.crack;
  const float glow_now = pulse(s, envelope.glow, now);

  if (crack > kClosed) {
    // A negative crack means nothing has been built yet. The unsigned difference stays right when
    // the clock wraps: built at 4294967290 and now 10 gives 16. Glow is not tested, so a change in
    // it waits for the next timed rebuild.
    const bool rebuild = s.mesh_built_crack < 0.0f || now - s.mesh_built_ms > kRebuildMs ||
                         std::fabs(crack - s.mesh_built_crack) > kRebuildCrack;
    if (rebuild) {
      build_rift_mesh(crack, glow_now, now, atlas);
      s.mesh_built_ms = now;
      s.mesh_built_crack = crack;
    }
    if (services.submit_batch) {
      for (const WorldBatch& batch : s.mesh_batches) services.submit_batch(batch);
    }
  }

  // Without the atlas no particles are drawn, the untextured debris included.
  if (!usable(atlas)) return;
  // One offset and height, taken at the origin, serve all the particles, so they keep their places
  // relative to each other on uneven ground.
  const float h = ground_value(services, s.origin_x, s.origin_y);
  const float z0 = ground_height(services, s.origin_x, s.origin_y + h);
  const auto place = [&](const RiftParticle& p) {
    return WorldPoint3{s.origin_x + p.x, s.origin_y + p.y + h, z0 + p.z};
  };
  const fx::WorldFxCamera camera = fx::world_fx_camera();
  const auto submit = [&](const WorldBatch& batch) {
    if (!batch.vertices.empty() && services.submit_batch) services.submit_batch(batch);
  };

  // Embers and sparks, added onto what lies behind.
  if (!s.embers.empty() || !s.sparks.empty()) {
    WorldBatch hot;
    hot.kind = kAdditiveKind;
    hot.texture = atlas.texture;
    hot.vertices.reserve(6 * (s.embers.size() + s.sparks.size()));
    const RiftRect& cells = atlas.embers;
    for (const RiftParticle& p : s.embers) {
      const float e = life_share(p);
      // The animation advances 1.6 times through the 64 cells over a lifetime. Halfway through,
      // cell 20 becomes 20 + 51 = 71, which wraps to 7: row 0, column 7. The second modulo keeps a
      // negative start in range, so -3 becomes 61.
      const int c = ((p.cell + static_cast<int>(std::floor(e * 64.0f * 1.6f))) % 64 + 64) % 64;
      const TexRect uv = normalised(atlas, cells.x + static_cast<float>(c % 8) * cells.w / 8.0f,
                                    cells.y + static_cast<float>(c / 8) * cells.h / 8.0f, cells.w / 8.0f,
                                    cells.h / 8.0f);
      const float half = (0.7f * e + 0.5f) * p.size * 0.5f;
      // Fades in over the first fifth of the life, peaks near 0.69 and falls to 0 at the end.
      const float alpha = std::pow(1.0f - e, 1.2f) * std::min(e / 0.2f, 1.0f) * 0.9f;
      push_billboard(hot.vertices, camera, place(p), 0.8f * half, half, p.angle, uv,
                     fx::make_color(255.0f, (0.85f - 0.5f * e) * 255.0f, (0.5f - 0.45f * e) * 255.0f, alpha));
    }
    const RiftRect& f3 = atlas.sparks;
    // Takes the middle fifth of the frame each way, from 40 to 60 percent.
    const TexRect spark = normalised(atlas, f3.x + 0.4f * f3.w, f3.y + 0.4f * f3.h, 0.2f * f3.w, 0.2f * f3.h);
    for (const RiftParticle& p : s.sparks) {
      push_billboard(hot.vertices, camera, place(p), 1.1f, 1.1f, 0.0f, spark,
                     fx::make_color(255.0f, 217.0f, 140.0f, (1.0f - life_share(p)) * 0.9f));
    }
    submit(hot);
  }

  // Dust off the lips.
  if (!s.dust.empty()) {
    WorldBatch dust;
    dust.kind = kAlphaKind;
    dust.texture = atlas.texture;
    dust.vertices.reserve(6 * s.dust.size());
    const TexRect uv = normalised(atlas, atlas.dust.x, atlas.dust.y, atlas.dust.w, atlas.dust.h);
    for (const RiftParticle& p : s.dust) {
      const float e = life_share(p);
      const float half = (0.9f * e + 0.6f) * p.size * 0.5f;
      WorldPoint3 at = place(p);
      // Raised by a quarter of its height so that less of the puff sinks below its point.
      at.z += 0.5f * half;
      const float alpha = std::pow(1.0f - e, 1.5f) * std::min(e / 0.15f, 1.0f) * 0.35f;
      push_billboard(dust.vertices, camera, at, half, half, p.angle, uv, fx::make_color(199.0f, 173.0f, 140.0f, alpha));
    }
    submit(dust);
  }

  // Stone chips tumbling in, untextured.
  if (!s.debris.empty()) {
    WorldBatch debris;
    debris.kind = kAlphaKind;
    debris.vertices.reserve(6 * s.debris.size());
    // A Color4 literal takes alpha as 0..255, while make_color is given 0..1. The chips stay
    // opaque for as long as they are in the list.
    const Color4 stone{52, 44, 36, 255};
    for (const RiftParticle& p : s.debris) {
      push_billboard(debris.vertices, camera, place(p), 0.5f * p.size, 0.5f * p.size, p.angle, TexRect{}, stone);
    }
    submit(debris);
  }
}

}  // namespace qm::client::viderid_fx
