// The shadow-map writer, the ground's shadow overlay and the cached ground
// copy under a real driver: one probe table per program, each run on both
// uniform paths.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/map3d/glsl/reference.h"
#include "tests/client/map3d/gl/fragment_probe.h"
#include "tests/client/map3d/gl/view_inputs.h"
#include "tests/support/fresh_statics.h"

namespace {

using map3d_test::probe_image;
using map3d_test::rgba;

// Draws quads through one shader program at a time into a small image and checks the pixels. A
// case pairs a setup, which sets the uniforms, with a check of the image. run_cases draws its
// whole table on both uniform paths, checks the direct images and then requires the other run to
// match them. The program keeps its uniforms from one draw to the next, so a setup must set what
// its check depends on. The blit test follows the same steps by hand with a larger image.
constexpr int kW = 32;
constexpr int kH = 16;
// Four different values, none of them 0 or 255, so an untouched pixel stands out from what the
// cases draw.
constexpr rgba kClear{10, 20, 30, 40};

// The checks run after both runs have been drawn, so whatever setup and check capture by reference
// must outlive run_cases.
struct probe_case {
  std::string name;
  std::function<void(sf::Shader&)> setup;
  float z = 0;  // height of the quad
  std::function<void(const probe_image&)> check;
};

// Draws each case's quad through one program, on both uniform paths, and
// checks the images of the first run.
void run_cases(map3d::shader_slot slot, const std::vector<probe_case>& cases) {
  // Declared before the probe, so it is destroyed after it.
  qm::test::FreshStatics fresh;
  map3d_test::fragment_probe probe;
  ASSERT_TRUE(probe.create(kW, kH));
  // Skipping returns from run_cases alone, which is enough because the tests call it as their last
  // step.
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shaders on this system";
  ASSERT_TRUE(map3d_test::build_program_set());
  sf::Shader* program = map3d::shaders().get(slot);
  ASSERT_NE(program, nullptr);
  probe.set_window(0, 0, kW, kH);
  // The cases share one target, so an image is read back before the next case clears it.
  const auto run_table = [&] {
    std::vector<probe_image> images;
    for (const probe_case& c : cases) {
      c.setup(*program);
      probe.clear(kClear);
      probe.draw(*program, map3d_test::flat_quad(0, 0, kW, kH, c.z));
      images.push_back(probe.read());
    }
    // Empties the light map's unit, so a texture from this table is not still bound when the next
    // run starts.
    map3d_test::fragment_probe::bind_on_unit(map3d::kLightMapUnit, nullptr);
    return images;
  };
  const map3d_test::two_runs runs = map3d_test::run_both_paths(run_table);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    names.push_back(cases[i].name);
    cases[i].check(runs.direct[i]);
  }
  map3d_test::expect_same_pixels(runs, names);
}

// Samples every third pixel in both directions and stops at the first one that was drawn on.
void expect_nothing_drawn(const probe_image& image) {
  for (int y = 0; y < kH; y += 3) {
    for (int x = 0; x < kW; x += 3) ASSERT_EQ(image.at(x, y), kClear) << x << "," << y;
  }
}

struct depth_textures {
  // Alpha is 100 in the left half and 255 in the right, so the cut-out limit has to lie between
  // them.
  std::unique_ptr<sf::Texture> half_cut = map3d_test::texture_of(
      2, 1, [](int x, int) { return x == 0 ? sf::Color(255, 255, 255, 100) : sf::Color(255, 255, 255, 255); });
  // Grey 40 counts as lit and the 12 below as inside the rock, so the light map's limit lies
  // between the two.
  std::unique_ptr<sf::Texture> lit = map3d_test::flat_texture(sf::Color(40, 40, 40));
  std::unique_ptr<sf::Texture> rock_inside = map3d_test::flat_texture(sf::Color(12, 12, 12));
};

struct depth_inputs {
  const sf::Texture* tex = nullptr;
  float cut = 0, clip_ground = 0, lm_gain = 0;
  const sf::Texture* lmap = nullptr;
  void apply(sf::Shader& p) const {
    // Without a texture the sampler keeps what an earlier case gave it. That does not matter in
    // the light-map cases, where cut stays 0.
    if (tex != nullptr) map3d::set_uniform(p, "tex", *tex);
    map3d::set_uniform(p, "cut", cut);
    map3d::set_uniform(p, "clip_ground", clip_ground);
    map3d::set_uniform(p, "lm_gain", lm_gain);
    // A null light map empties the unit, so one from an earlier case is not carried over.
    map3d_test::fragment_probe::bind_on_unit(map3d::kLightMapUnit, lmap);
  }
};

TEST(Map3dDepthBodyGl, PackedDepthRoundTripsAndClippedFragmentsAreDropped) {
  const depth_textures t;
  std::vector<probe_case> cases;
  // The quad's depth in the window is 0.5 + z / (2 x the probe's range).
  for (float z : {-900.0f, -333.3f, 0.0f, 123.45f, 777.7f, 990.0f}) {
    const double depth = 0.5 + z / (2.0 * map3d_test::fragment_probe::kDepthRange);
    cases.push_back({"depth " + std::to_string(depth), [&t](sf::Shader& p) { depth_inputs{t.lit.get()}.apply(p); }, z,
                     [depth](const probe_image& image) {
                       const rgba c = image.at(kW / 2, kH / 2);
                       EXPECT_NEAR(map3d::glsl::unpack_depth(c.r, c.g, c.b, c.a), depth, 1e-6) << c;
                       // Bytes a and b are compared directly, within 1. r and g are covered by the
                       // unpacked value above, whose tolerance of 1e-6 is far finer than one step
                       // of a single 8-bit channel, about 0.004.
                       const auto want = map3d::glsl::pack_depth(static_cast<float>(depth));
                       EXPECT_NEAR(c.a, want[3], 1) << c;
                       EXPECT_NEAR(c.b, want[2], 1) << c;
                       // The whole quad lies at one depth.
                       EXPECT_EQ(image.at(1, 1), image.at(kW - 2, kH - 2));
                     }});
  }
  struct clip_case {
    const char* name;
    float z;
    float clip_ground;
    bool drawn;
  };
  // The clip height lies between -0.6 and -0.4, not at 0. The third row repeats -0.6 with clipping
  // off, which shows that the height alone does not drop the quad.
  for (const clip_case& c : {clip_case{"below the ground, clipped", -0.6f, 1, false},
                             clip_case{"just above the clip", -0.4f, 1, true},
                             clip_case{"below the ground, unclipped", -0.6f, 0, true}}) {
    cases.push_back({c.name,
                     [&t, c](sf::Shader& p) {
                       depth_inputs in{t.lit.get()};
                       in.clip_ground = c.clip_ground;
                       in.apply(p);
                     },
                     c.z,
                     [c](const probe_image& image) {
                       if (!c.drawn) return expect_nothing_drawn(image);
                       EXPECT_NE(image.at(kW / 2, kH / 2), kClear);
                     }});
  }
  struct light_map_case {
    const char* name;
    bool dark;
    float lm_gain;
    bool drawn;
  };
  // The gain works as the switch: the same dark map drops the quad at gain 1 and is ignored at
  // gain 0.
  for (const light_map_case& c : {light_map_case{"inside the rock", true, 1.0f, false},
                                  light_map_case{"lit by the light map", false, 1.0f, true},
                                  light_map_case{"dark light map unused", true, 0.0f, true}}) {
    cases.push_back({c.name,
                     [&t, c](sf::Shader& p) {
                       depth_inputs in;
                       in.lm_gain = c.lm_gain;
                       in.lmap = c.dark ? t.rock_inside.get() : t.lit.get();
                       in.apply(p);
                     },
                     0.0f,
                     [c](const probe_image& image) {
                       if (!c.drawn) return expect_nothing_drawn(image);
                       EXPECT_NE(image.at(kW / 2, kH / 2), kClear);
                     }});
  }
  for (float cut : {0.0f, 1.0f}) {
    cases.push_back({cut > 0.5f ? "cut-out texel" : "no cut-out",
                     [&t, cut](sf::Shader& p) {
                       depth_inputs in{t.half_cut.get()};
                       in.cut = cut;
                       in.apply(p);
                     },
                     0.0f,
                     [cut](const probe_image& image) {
                       // Columns 2 and 29 lie well inside the two halves, away from the seam at
                       // 16. With cut on, the left one keeps the clear colour and the right one is
                       // drawn.
                       EXPECT_EQ(image.at(2, kH / 2) == kClear, cut > 0.5f);
                       EXPECT_NE(image.at(kW - 3, kH / 2), kClear);
                     }});
  }
  run_cases(map3d::kDepth, cases);
}

struct overlay_textures {
  // A depth map of zeros puts the whole quad in shadow once `shadows` is 1.
  std::unique_ptr<sf::Texture> depth_zero = map3d_test::flat_texture(sf::Color(0, 0, 0, 0));
  // Red is full on the left and 0 on the right while green and blue are the reverse, so reading
  // the wrong channel would darken the wrong half.
  std::unique_ptr<sf::Texture> left_platform =
      map3d_test::texture_of(2, 1, [](int x, int) { return x == 0 ? sf::Color(255, 0, 0) : sf::Color(0, 255, 255); });
};

TEST(Map3dShadowOverlayBodyGl, DarkensShadowedGroundBy42PercentTowardTheFog) {
  const overlay_textures t;
  struct overlay_case {
    const char* name;
    float shadows;
    bool far_away;
    bool plat;
  };
  std::vector<probe_case> cases;
  for (const overlay_case& c : {overlay_case{"shadowed", 1, false, false}, overlay_case{"lit", 0, false, false},
                                overlay_case{"shadowed in the fog", 1, true, false},
                                overlay_case{"shadowed platform half", 1, false, true}}) {
    cases.push_back({c.name,
                     [&t, c](sf::Shader& p) {
                       map3d_test::view_inputs view;
                       view.fog_color = {0.2f, 0.4f, 0.6f};
                       // A range this near puts the quad fully in the fog, where the overlay takes
                       // the fog's colour.
                       if (c.far_away) view.fog_range = {10, 20};
                       view.apply(p);
                       map3d_test::shadow_inputs{c.shadows, t.depth_zero.get()}.apply(p);
                       map3d::set_uniform(p, "use_plat", c.plat ? 1.0f : 0.0f);
                       map3d::set_uniform(p, "plat", *t.left_platform);
                       // Tiles of 32 pixels: the quad spans the middle of a 2 x 1 map.
                       map3d::set_uniform(p, "map_size", sf::Glsl::Vec2(2, 1));
                     },
                     0.0f,
                     [c](const probe_image& image) {
                       if (c.shadows < 0.5f) return expect_nothing_drawn(image);
                       const std::uint8_t fog[3] = {51, 102, 153};
                       // 0.42 * 255 = 107.1, so alpha is 107 in both cases: fog changes the colour
                       // laid on the ground, not its strength. These are the program's own values,
                       // not blended over kClear.
                       const rgba want = c.far_away ? rgba{fog[0], fog[1], fog[2], 107} : rgba{0, 0, 0, 107};
                       for (int x = 0; x < kW; x += 3) {
                         const rgba px = image.at(x, kH / 2);
                         // The platform texture changes halfway across the map, which is x = 16 on
                         // the quad. From there on nothing may be drawn.
                         if (c.plat && x >= kW / 2) {
                           EXPECT_EQ(px, kClear) << x;
                         } else {
                           EXPECT_TRUE(map3d_test::near(px, want, 1)) << x << ": " << px << " want " << want;
                         }
                       }
                     }});
  }
  run_cases(map3d::kShadowOverlay, cases);
}

TEST(Map3dCachedBlitBodyGl, CopiesTheImagePixelForPixelWhereItHasGround) {
  constexpr int kBlitW = 64;
  constexpr int kBlitH = 48;
  qm::test::FreshStatics fresh;
  map3d_test::fragment_probe probe;
  ASSERT_TRUE(probe.create(kBlitW, kBlitH));
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shaders on this system";
  ASSERT_TRUE(map3d_test::build_program_set());
  sf::Shader* program = map3d::shaders().get(map3d::kCachedBlit);
  ASSERT_NE(program, nullptr);

  // Every pixel differs from its neighbours; alpha crosses one half often,
  // 127 and 128 included.
  const auto pixel = [](int x, int y) {
    // At x = 4, y = 0 alpha is 148 and the pixel is ground. At x = 4, y = 3 it would be 181, but
    // the sum of 7 sets it to 127, just under the limit.
    const auto a = static_cast<std::uint8_t>((x * 37 + y * 11) % 256);
    return sf::Color(static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 5),
                     static_cast<std::uint8_t>((x * 7 + y * 13) % 256), (x + y) % 7 == 0 ? 127 : a);
  };
  const std::unique_ptr<sf::Texture> cached = map3d_test::texture_of(kBlitW, kBlitH, pixel);
  const auto run_table = [&] {
    // Set inside the run, so that both uniform paths hand over the texture themselves.
    map3d::set_uniform(*program, "cached", *cached);
    probe.clear(kClear);
    probe.draw_clip_rect(*program);
    return std::vector<probe_image>{probe.read()};
  };
  const map3d_test::two_runs runs = map3d_test::run_both_paths(run_table);
  const probe_image& image = runs.direct[0];
  int wrong = 0;
  int copied = 0;
  for (int y = 0; y < kBlitH; ++y) {
    for (int x = 0; x < kBlitW; ++x) {
      const sf::Color c = pixel(x, y);
      // 128 is the first 8-bit alpha above one half, which is 127.5.
      const bool ground = c.a >= 128;
      copied += ground ? 1 : 0;
      const rgba want = ground ? rgba{c.r, c.g, c.b, c.a} : kClear;
      // `wrong` goes up for bad pixels alone, since && stops at a match. After five reports the
      // rest are counted without being printed.
      if (!(image.at(x, y) == want) && wrong++ < 5) {
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << image.at(x, y) << ", want " << want;
      }
    }
  }
  // Of 3072 pixels, more than 768 and fewer than 2304 must be ground. This guards the pattern
  // itself: an image that was nearly all ground or all holes would test one side only.
  EXPECT_GT(copied, kBlitW * kBlitH / 4);
  EXPECT_LT(copied, kBlitW * kBlitH * 3 / 4);
  map3d_test::expect_same_pixels(runs, {"blit"});
}

}  // namespace
