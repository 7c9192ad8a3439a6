// The hero aura's quads, built without drawing from a sprite set filled by
// hand and particles placed by hand.
#include "client/effects/world_fx/hero_aura_batches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "client/effects/world_fx/hero_aura.h"

namespace {

namespace effects = qm::shared::effects;
using effects::AuraBatches;
using effects::AuraParticle;
using effects::AuraShape;
using effects::AuraState;

// The two offsets differ from each other and from zero, so a missing or swapped camera axis shifts
// the expected box.
constexpr float kCameraX = 5.0f;
constexpr float kCameraY = 7.0f;

struct Box {
  float left, top, right, bottom;
};

// Finds the bounding box of a run of vertices, six for each quad, so the tests do not depend on
// the order of the corners. The starting values lie far outside any position, so the first vertex
// replaces them; an empty run would return them inverted.
Box positions(const sf::VertexArray& array, std::size_t first, std::size_t count) {
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (std::size_t i = first; i < first + count; ++i) {
    b.left = std::min(b.left, array[i].position.x);
    b.top = std::min(b.top, array[i].position.y);
    b.right = std::max(b.right, array[i].position.x);
    b.bottom = std::max(b.bottom, array[i].position.y);
  }
  return b;
}

// The same search over texture coordinates, which are in atlas pixels: frame 3 starts at x 192.
Box tex_coords(const sf::VertexArray& array, std::size_t first, std::size_t count) {
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (std::size_t i = first; i < first + count; ++i) {
    b.left = std::min(b.left, array[i].texCoords.x);
    b.top = std::min(b.top, array[i].texCoords.y);
    b.right = std::max(b.right, array[i].texCoords.x);
    b.bottom = std::max(b.bottom, array[i].texCoords.y);
  }
  return b;
}

void expect_box(const Box& got, const Box& want, const std::string& what) {
  EXPECT_NEAR(got.left, want.left, 1e-3f) << what;
  EXPECT_NEAR(got.top, want.top, 1e-3f) << what;
  EXPECT_NEAR(got.right, want.right, 1e-3f) << what;
  EXPECT_NEAR(got.bottom, want.bottom, 1e-3f) << what;
}

// Age is left at its default, so tests see the start of the life unless they set it. The anchor is
// 20 pixels below the particle, as if its body ended there.
AuraParticle particle(float x, float y) {
  AuraParticle p;
  p.x = p.anchor_x = x;
  p.y = y;
  p.anchor_y = y + 20.0f;
  p.life = 1.0f;
  p.size = 0.5f;
  return p;
}

// Fills the shared sprite set by hand, with frame rectangles but no textures, since building quads
// reads only the rectangles and trim boxes. Teardown clears it because the set outlives the test.
class HeroAuraQuads : public ::testing::Test {
 protected:
  void SetUp() override {
    effects::HeroAura::reset_sprite_set(true);
    effects::HeroAuraSpriteSet& set = effects::HeroAura::sprite_set();
    // The builder produces nothing for a set that is not marked as loaded, so this flag stands for
    // a finished load.
    set.loaded = true;
    // Frame n is a 64 x 64 square at (64 n, 0) of a wide atlas.
    for (int n = 0; n < effects::kAtlasFrames; ++n) {
      set.atlas_rects[static_cast<std::size_t>(n)] = {static_cast<std::uint16_t>(64 * n), 0, 64, 64, 0, 0};
    }
  }
  void TearDown() override { effects::HeroAura::reset_sprite_set(true); }

  // The draw point (300, 200) is already in screen pixels, while particles are in world pixels and
  // have the camera subtracted. The glow test relies on this: an offset of (-10, -40) lands at
  // (290, 160).
  void build(int kind, std::uint32_t now = 0, float a = 1.0f) {
    effects::build_aura_arrays(state, kind, shape, 300, 200, now, a, kCameraX, kCameraY, out);
  }

  AuraState state;
  AuraShape shape;
  AuraBatches out;
};

TEST_F(HeroAuraQuads, SparksAreOnePixelDotsAtTheRoundedScreenPoint) {
  for (int kind : {1, 2, 3}) {
    // A fresh state for each kind leaves exactly one spark, so the six vertices can belong to
    // nothing else.
    state = AuraState{};
    state.particles.lists[2].push_back(particle(105.3f, 207.6f));
    build(kind);
    ASSERT_EQ(out.additive.getVertexCount(), 6u) << kind;
    EXPECT_EQ(out.first_alpha.getVertexCount() + out.last_alpha.getVertexCount(), 0u) << kind;
    // Screen (100.3, 200.6): the pixel at (100, 201).
    expect_box(positions(out.additive, 0, 6), {100.0f, 201.0f, 101.0f, 202.0f}, "kind " + std::to_string(kind));
    // The middle 2 x 2 pixels of frame 3.
    expect_box(tex_coords(out.additive, 0, 6), {64 * 3 + 31.0f, 31.0f, 64 * 3 + 33.0f, 33.0f},
               "kind " + std::to_string(kind));
  }
  // Kind 1's dot colour (1, 0.85, 0.55); alpha 0.6 x 0.9 at the start of its life.
  state = AuraState{};
  state.particles.lists[2].push_back(particle(105.3f, 207.6f));
  build(1);
  // Colours are scaled to 255 and rounded: 0.85 gives 216.75, so 217; 0.55 gives 140.25, so 140;
  // alpha 0.54 gives 137.7, so 138.
  EXPECT_EQ(out.additive[0].color, sf::Color(255, 217, 140, 138));
}

// List 3 is the one whose layer depends on the kind: additive for kinds 1 and 2, but the last
// alpha layer for kind 3. List 1 goes beneath everything in the first alpha layer.
TEST_F(HeroAuraQuads, EachListGoesToItsBlendLayer) {
  const struct {
    int kind;
    int list;
    int layer;  // 0 first alpha, 1 additive, 2 last alpha
  } cases[] = {
      {1, 1, 0}, {1, 4, 1}, {1, 0, 1}, {1, 3, 1}, {2, 3, 1}, {3, 3, 2}, {3, 0, 1}, {3, 2, 1},
  };
  for (const auto& c : cases) {
    state = AuraState{};
    AuraParticle p = particle(150.0f, 120.0f);
    p.age = 0.3f;
    state.particles.lists[static_cast<std::size_t>(c.list)].push_back(p);
    build(c.kind);
    // The order here must match the layer numbers in the table, because the loop uses them as
    // indexes.
    const std::size_t counts[] = {out.first_alpha.getVertexCount(), out.additive.getVertexCount(),
                                  out.last_alpha.getVertexCount()};
    for (int layer = 0; layer < 3; ++layer) {
      // Checking all three layers also catches a quad that is added to the right layer and to
      // another one.
      EXPECT_EQ(counts[layer], layer == c.layer ? 6u : 0u)
          << "kind " << c.kind << " list " << c.list << " layer " << layer;
    }
  }
}

TEST_F(HeroAuraQuads, AFlameQuadKeepsToItsCellsTrimBox) {
  effects::HeroAuraSpriteSet& set = effects::HeroAura::sprite_set();
  // The box covers the middle half of the cell across and its lower half down, so all four sides
  // can be told apart from an untrimmed cell except the bottom.
  set.trim[0][10] = {0.25f, 0.5f, 0.75f, 1.0f};
  AuraParticle p = particle(105.0f, 107.0f);  // screen (100, 100)
  p.cell = 10;                                // t 0: cell 10, column 2, row 1
  p.size = 1.0f;
  state.particles.lists[0].push_back(p);
  // Kind 1: size curve 0.47 at t 0, draw scale 1.45, width 0.5, height 2.2.
  const float q = 0.47f * 1.0f * effects::kAuraBodyUnit * 0.5f * 1.45f;
  const float w = q * 0.5f;
  const float h = q * 2.2f;

  build(1);
  ASSERT_EQ(out.additive.getVertexCount(), 6u);
  // The 64-pixel frame holds 8 x 8 cells of 8 pixels, so cell 10 starts at (16, 8). Trim 0.25 to
  // 0.75 gives x 18 to 22, and 0.5 to 1 gives y 12 to 16.
  expect_box(tex_coords(out.additive, 0, 6), {16.0f + 2.0f, 8.0f + 4.0f, 16.0f + 6.0f, 16.0f}, "trimmed cell");
  // The quad shrinks with its texture so the picture keeps its place: a trim of 0.25 maps to -0.5
  // of the half width, 0.5 to the centre line and 1 to the lower edge.
  expect_box(positions(out.additive, 0, 6), {100.0f - 0.5f * w, 100.0f + 0.0f * h, 100.0f + 0.5f * w, 100.0f + h},
             "trimmed quad");

  // The trim box stays stored but must be ignored once the switch is off.
  set.trim_on = false;
  build(1);
  ASSERT_EQ(out.additive.getVertexCount(), 6u);
  expect_box(tex_coords(out.additive, 0, 6), {16.0f, 8.0f, 24.0f, 16.0f}, "whole cell");
  expect_box(positions(out.additive, 0, 6), {100.0f - w, 100.0f - h, 100.0f + w, 100.0f + h}, "whole quad");
}

// Each quad carries at most an intensity of 1 and the rest goes to the next: about 1.304 gives a
// full 255 and then 0.304 x 255, near 78. At 0.42 one quad of 107 is enough. A faint or zero
// intensity gives none.
TEST_F(HeroAuraQuads, RegionGlowsStackQuadsWhileTheIntensityLasts) {
  // At time 0 the left hand's wave is sin(2.1) sin(1): I = (0.25 x 0.726 + 0.75) x intensity x factor.
  const struct {
    const char* name;
    int kind;
    int region;
    float a;
    std::vector<sf::Uint8> shades;  // one quad each, in order
  } cases[] = {
      {"kind 1 hand, I 1.30", 1, effects::kRegionLeftHand, 1.0f, {255, 78}},
      {"kind 2 hand, I 0.42", 2, effects::kRegionLeftHand, 1.0f, {107}},
      {"kind 1 feet, factor 0", 1, effects::kRegionFeet, 1.0f, {}},
      {"kind 1 hand, faint", 1, effects::kRegionLeftHand, 0.005f, {}},
  };
  for (const auto& c : cases) {
    shape = AuraShape{};
    shape.regions[static_cast<std::size_t>(c.region)] = {{-10.0f, -40.0f}};
    shape.centroids[static_cast<std::size_t>(c.region)] = {-10.0f, -40.0f};
    build(c.kind, 0, c.a);
    // An ASSERT, because the loop below indexes vertices and would read past the end if quads were
    // missing.
    ASSERT_EQ(out.additive.getVertexCount(), 6 * c.shades.size()) << c.name;
    for (std::size_t i = 0; i < c.shades.size(); ++i) {
      const sf::Color got = out.additive[6 * i].color;
      EXPECT_NEAR(got.r, c.shades[i], 1) << c.name << " quad " << i;
      // The strength of the glow is carried by the colour, so alpha stays full even on the dimmer
      // second quad.
      EXPECT_EQ(got.a, 255) << c.name;
      // Centred on the region's centroid beside the draw point, glow frame 5 or 7.
      const Box at = positions(out.additive, 6 * i, 6);
      EXPECT_NEAR((at.left + at.right) / 2, 290.0f, 1e-3f) << c.name;
      EXPECT_NEAR((at.top + at.bottom) / 2, 160.0f, 1e-3f) << c.name;
      const Box tex = tex_coords(out.additive, 6 * i, 6);
      // Kind 1 uses glow frame 5, starting at x 320, and kind 2 uses frame 7, at 448.
      EXPECT_FLOAT_EQ(tex.left, 64.0f * (c.kind == 2 ? 7 : 5)) << c.name;
    }
  }
}

TEST_F(HeroAuraQuads, NothingIsBuiltFromEmptyListsOrWithoutTheSet) {
  // Both the lists and the shape are at their defaults, so there are neither particles nor regions
  // to glow.
  build(1);
  EXPECT_EQ(out.additive.getVertexCount() + out.first_alpha.getVertexCount() + out.last_alpha.getVertexCount(), 0u);

  // The arrays are emptied by every call, and nothing comes of an unloaded set.
  state.particles.lists[0].push_back(particle(50.0f, 50.0f));
  build(1);
  EXPECT_EQ(out.additive.getVertexCount(), 6u);
  // The particle is still in its list, so an empty array now comes from the flag alone, and the
  // quad of the build before must be gone too.
  effects::HeroAura::sprite_set().loaded = false;
  build(1);
  EXPECT_EQ(out.additive.getVertexCount(), 0u);
}

}  // namespace
