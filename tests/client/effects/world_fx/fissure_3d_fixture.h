// A fake 3D world for the fissure drawing tests: a sloped ground that
// counts its queries, a recorder of submitted batches, no storm rock file;
// the program's services come back afterwards. A lens-shaped fissure, and a
// comparison of two builds.
#pragma once

#include <gtest/gtest.h>

#include <SFML/Graphics/Texture.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "client/assets/install_layout.h"
#include "client/effects/world_fx/fissure_3d.h"
#include "client/effects/world_fx/hero_aura.h"
#include "client/effects/world_fx/world_fx_map3d.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/temp_dir.h"

namespace qm::test {

namespace effects = qm::shared::effects;

// A lens: both edges meet at the ends, the widest and deepest in the middle.
inline effects::FissureRecord lens(int points, bool simplified) {
  effects::FissureRecord f;
  f.x = 500.0f;
  f.y = 300.0f;
  f.scale = 1.0f;
  f.depth = 60.0f;
  f.depth_steps = simplified ? 3 : 6;
  f.simplified = simplified;
  // At least two points are needed: with one, this is 0 and the division below gives no usable
  // position.
  const float last = static_cast<float>(points - 1);
  for (int i = 0; i < points; ++i) {
    const float s = static_cast<float>(i) / last;
    // Half a sine wave: 0 at the ends and 1 in the middle, where the edges lie 14 to either side
    // of the centre line. A quarter of the way along it is about 0.707, so the edges are about 9.9
    // out.
    const float bulge = std::sin(std::numbers::pi_v<float> * s);
    const float x = -60.0f + 120.0f * s;
    // The four lists grow together, so index i is the same cross-section in each of them.
    f.upper.push_back({x, -14.0f * bulge});
    f.lower.push_back({x, 14.0f * bulge});
    f.centre.push_back({x, 0.0f});
    f.widths.push_back(bulge);
  }
  for (int c = 0; c < 2; ++c) {
    effects::FissureCrack crack;
    crack.width = 3.0f;
    const float dir = c == 0 ? -1.0f : 1.0f;
    // A crack starts at a tip of the lens, x = -60 or 60, and runs outward in nine points to -92
    // or 92 while y climbs to 16.
    for (int k = 0; k < 9; ++k) crack.points.push_back({dir * (60.0f + 4.0f * k), 2.0f * k});
    f.cracks.push_back(crack);
  }
  f.stones.push_back({10.0f, 30.0f, 4.0f, 0.7f, 1.0f});
  f.stones.push_back({-20.0f, -28.0f, 3.0f, -1.2f, 0.9f});
  return f;
}

// Whether two builds hold the same batches, bit for bit.
inline void expect_same_batches(const effects::FissureRecord& a, const effects::FissureRecord& b) {
  // The loop indexes both lists by the first one's size, so unequal counts must stop here. The
  // assertion leaves only this helper; the calling test goes on.
  ASSERT_EQ(a.mesh_batches.size(), b.mesh_batches.size());
  for (std::size_t i = 0; i < a.mesh_batches.size(); ++i) {
    const effects::WorldBatch& x = a.mesh_batches[i];
    const effects::WorldBatch& y = b.mesh_batches[i];
    EXPECT_EQ(x.kind, y.kind) << i;
    EXPECT_EQ(x.texture, y.texture) << i;
    ASSERT_EQ(x.vertices.size(), y.vertices.size()) << i;
    // Comparing bytes is stricter than comparing floats, since 0 and -0 differ. The content ids
    // are not compared.
    EXPECT_EQ(std::memcmp(x.vertices.data(), y.vertices.data(),
                          x.vertices.size() * sizeof(effects::WorldVertex)),
              0)
        << "batch " << i;
  }
}

// A fully open, opaque fissure; burn is the one value a test can vary.
inline effects::FissureState open_state(float burn = 1.0f) {
  effects::FissureState s;
  s.age = 2000;
  s.open = 1.0f;
  s.burn = burn;
  s.alpha = 1.0f;
  return s;
}

// Replaces the 3D services with callbacks that read the fixture's members at each call, so a test
// can change the ground, abyss or mesh_ground at any point and the next query sees it. TearDown
// must restore the services, as the callbacks capture the fixture.
class Fissure3d : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sprite set, the frame metrics and the layout cache are shared by the whole process, so
    // they are cleared before and after each test.
    effects::HeroAura::reset_sprite_set(true);
    effects::HeroAura::reset_frame_metrics();
    qm::shared::data::reset_packaged_layout_cache();
    effects::WorldFx3d& fx = effects::world_fx_3d();
    fx.ground_height = [this](float x, float y) {
      ++ground_calls;
      return ground(x, y);
    };
    fx.has_abyss = [this] { return abyss; };
    fx.ground_is_mesh = [this] { return mesh_ground; };
    fx.camera = [] {
      effects::WorldFxCamera c;
      c.y = -1000.0f;
      c.z = 400.0f;
      return c;
    };
    // Batches are stored as copies, in the order they were submitted, so they can still be
    // examined after the draw.
    fx.submit_batch = [this](const effects::WorldBatch& b) { submitted.push_back(b); };
  }
  void TearDown() override {
    effects::world_fx_3d() = effects::map3d_world_fx();
    effects::HeroAura::reset_sprite_set(true);
    effects::HeroAura::reset_frame_metrics();
    qm::shared::data::reset_packaged_layout_cache();
  }

  void load_atlas() {
    effects::HeroAura::reset_frame_metrics();
    effects::HeroAuraSpriteSet& set = effects::HeroAura::sprite_set();
    // The texture has no pixels. The size and three of the rectangles are filled in by hand and
    // the set is marked as loaded, so no image file is needed.
    set.atlas = std::make_unique<sf::Texture>();
    set.atlas_width = 256;
    set.atlas_height = 256;
    set.atlas_rects[0] = {0, 0, 128, 128, 0, 0};
    set.atlas_rects[3] = {128, 0, 64, 64, 0, 0};
    set.atlas_rects[5] = {128, 128, 64, 64, 0, 0};
    set.loaded = true;
  }

  std::vector<std::uint64_t> ids() const {
    std::vector<std::uint64_t> out;
    for (const effects::WorldBatch& b : submitted) out.push_back(b.content_id);
    return out;
  }
  // The ids one draw at `now` submits.
  std::vector<std::uint64_t> draw(effects::FissureRecord& f, std::uint32_t now,
                                  const effects::FissureState& s) {
    // Drops what earlier draws recorded, so the result holds this draw's ids alone.
    submitted.clear();
    effects::draw_fissure_3d(f, s, now);
    return ids();
  }
  // Reads the batches kept in the record itself, not those that were submitted.
  static std::vector<std::uint8_t> kinds(const effects::FissureRecord& f) {
    std::vector<std::uint8_t> out;
    for (const effects::WorldBatch& b : f.mesh_batches) out.push_back(b.kind);
    return out;
  }

  // No storm rock file where the data is looked for.
  qm::test::TempDir dir;
  // Must follow dir, whose path it takes. Being destroyed first, it is gone before the directory
  // object is.
  qm::test::ScopedWorkingDir cwd{dir.path()};
  qm::test::FreshStatics fresh;
  // The slope differs in x and y, so mixed-up axes change the height: at the lens's place (500,
  // 300) it is 5 - 6 + 5 = 4.
  std::function<float(float, float)> ground = [](float x, float y) {
    return 0.01f * x - 0.02f * y + 5.0f;
  };
  int ground_calls = 0;
  bool abyss = false;
  bool mesh_ground = false;
  std::vector<effects::WorldBatch> submitted;
};

}  // namespace qm::test
