// The static-mesh program under a real driver: each case draws one flat
// quad with fixed inputs and reads the pixels back; the table runs once with
// uniforms written into the program and once through SFML's setters.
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

// The probe window and the quad share this size, so pixel columns run 0 to 31 and rows 0 to 15.
// Several checks are built on it: the half-and-half textures meet at column 16, and the cut
// capsule stands at (16, 8), the middle of the quad.
constexpr int kW = 32;
constexpr int kH = 16;
// A pixel that still has exactly this value counts as not drawn. Its alpha of 40 differs from the
// 255 and 102 that the checks expect of drawn pixels, so the two cannot be mixed up there.
constexpr rgba kClear{10, 20, 30, 40};

// The defaults describe a plain quad without texture, mask, light map or sand, and a case changes
// just the fields it is about. The texture pointers are borrowed, so whatever they point to has to
// live until the draw is done.
struct objects_inputs {
  map3d_test::view_inputs view;
  map3d_test::shadow_inputs shadow;
  map3d_test::light_inputs light;
  map3d_test::cut_inputs cut_in;
  const sf::Texture* tex = nullptr;
  const sf::Texture* wmask = nullptr;
  const sf::Texture* lmap = nullptr;
  sf::Glsl::Vec4 wbox{0, 0, 1, 1};
  float cut = 0, use_vcol = 0, mode = 0, param = 0, receive = 0, lm_gain = 0;
  sf::Glsl::Vec3 color{0.8f, 0.8f, 0.8f};
  float s_amt = 0, s_gz = 0, s_tree = 0, s_base = 0, s_roof = 0, s_noise = 0, s_edge = 0, s_opac = 0, s_grain = 0,
        s_scale = 10;
  sf::Glsl::Vec3 s_col{0, 0, 0};

  // A linked GLSL program keeps its uniform values between draws, so the plain values are all
  // written each time, defaults included. A value left out here would carry over from the case
  // before and make the result depend on the order of the table.
  void apply(sf::Shader& p) const {
    view.apply(p);
    shadow.apply(p);
    light.apply(p);
    cut_in.apply(p);
    // A null texture is skipped because the setter needs an object to refer to. The sampler then
    // keeps its earlier binding, and has_tex below is what tells the program that this draw has no
    // texture.
    if (tex != nullptr) map3d::set_uniform(p, "tex", *tex);
    if (wmask != nullptr) map3d::set_uniform(p, "wmask", *wmask);
    // The light map goes straight onto its fixed unit instead of through a uniform. The call is
    // made for null too, which takes the previous case's light map off the unit.
    map3d_test::fragment_probe::bind_on_unit(map3d::kLightMapUnit, lmap);
    map3d::set_uniform(p, "wbox", wbox);
    // Derived from the pointer, so the flag and the texture set above cannot disagree.
    map3d::set_uniform(p, "has_tex", tex != nullptr ? 1.0f : 0.0f);
    map3d::set_uniform(p, "cut", cut);
    map3d::set_uniform(p, "color", color);
    map3d::set_uniform(p, "use_vcol", use_vcol);
    map3d::set_uniform(p, "mode", mode);
    map3d::set_uniform(p, "param", param);
    map3d::set_uniform(p, "receive", receive);
    map3d::set_uniform(p, "lm_gain", lm_gain);
    map3d::set_uniform(p, "s_amt", s_amt);
    map3d::set_uniform(p, "s_gz", s_gz);
    map3d::set_uniform(p, "s_tree", s_tree);
    map3d::set_uniform(p, "s_base", s_base);
    map3d::set_uniform(p, "s_roof", s_roof);
    map3d::set_uniform(p, "s_noise", s_noise);
    map3d::set_uniform(p, "s_edge", s_edge);
    map3d::set_uniform(p, "s_opac", s_opac);
    map3d::set_uniform(p, "s_grain", s_grain);
    map3d::set_uniform(p, "s_scale", s_scale);
    map3d::set_uniform(p, "s_col", s_col);
  }
};

// encode() in [0, 1], unrounded.
double srgb(double linear) {
  // Clamping comes first, so -1 counts as 0 and 3 as 1, and the power below gets no value outside
  // that range.
  const double c = std::fmin(std::fmax(linear, 0.0), 1.0);
  // The short linear piece serves values below 0.0031308 and the power curve the rest. For example
  // 0.16 gives 1.055 * 0.466 - 0.055, about 0.437.
  return c < 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

// The clamp has to come before the cast: 1.2 would scale to 306, which does not fit in a byte.
// Inside the range the value is rounded to the nearest step, so 0.393 becomes 100.
std::uint8_t byte_of(double unit) { return static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(unit, 0.0), 1.0) * 255.0)); }

// Takes linear colour and returns the bytes the program should write. Alpha is already a byte and
// does not pass through the curve.
rgba encoded(double r, double g, double b, std::uint8_t a = 255) {
  return {map3d::glsl::encode(static_cast<float>(r)), map3d::glsl::encode(static_cast<float>(g)),
          map3d::glsl::encode(static_cast<float>(b)), a};
}

// Owns the textures that the cases borrow through get(). One instance serves both runs of the
// table, so it has to outlive them.
struct textures {
  // Texel (0.2, 0.4, 0.6), opaque.
  std::unique_ptr<sf::Texture> tinted = map3d_test::flat_texture(sf::Color(51, 102, 153, 255));
  // Left texel nearly transparent, right texel opaque.
  std::unique_ptr<sf::Texture> half_cut = map3d_test::texture_of(
      2, 1, [](int x, int) { return x == 0 ? sf::Color(200, 200, 200, 100) : sf::Color(200, 200, 200, 255); });
  // Lake bed on the left half only.
  std::unique_ptr<sf::Texture> left_bed =
      map3d_test::texture_of(2, 1, [](int x, int) { return x == 0 ? sf::Color(0, 255, 0) : sf::Color(255, 0, 255); });
  // Green is 0 as well, so in mode 6 this mask marks no lake bed at all. The light map cases use
  // that to show that the mask is not consulted there.
  std::unique_ptr<sf::Texture> no_water = map3d_test::flat_texture(sf::Color(0, 0, 0, 0));
  // 153 / 255 is 0.6, the factor in the baked colours expected below.
  std::unique_ptr<sf::Texture> light_map = map3d_test::flat_texture(sf::Color(153, 153, 153));
  // 10 / 255 is about 0.039, just under the 0.05 limit.
  std::unique_ptr<sf::Texture> rock_inside = map3d_test::flat_texture(sf::Color(10, 10, 10));
  // Four zero bytes unpack to depth 0, the nearest there is, so the quad lies behind it and counts
  // as shadowed where it receives shadow.
  std::unique_ptr<sf::Texture> depth_zero = map3d_test::flat_texture(sf::Color(0, 0, 0, 0));
};

// One row of the table. The setup runs once for each run of the table and so must give the same
// inputs every time; the check runs later, on a stored image, when other cases have already been
// drawn with the same program.
struct objects_case {
  std::string name;
  std::function<void(objects_inputs&, const textures&)> setup;
  std::function<void(const probe_image&, const map3d_test::fragment_probe&)> check;
};

// Meant for cases whose colour is the same all over the quad. With the clear colour and tolerance
// 0 it proves that nothing was drawn.
void expect_every_pixel(const probe_image& image, rgba want, int tolerance) {
  int wrong = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // The counter moves only on a mismatch, because && stops before it otherwise. A quad that is
      // wrong in all 512 pixels therefore prints three messages instead of 512.
      if (!map3d_test::near(image.at(x, y), want, tolerance) && wrong++ < 3) {
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << image.at(x, y) << ", want " << want;
      }
    }
  }
}

// The comparison with the clear colour is exact, so any change to any channel counts as drawn,
// whatever the colour is.
void expect_drawn(const probe_image& image, int x, int y, bool drawn) {
  EXPECT_EQ(!(image.at(x, y) == kClear), drawn) << "pixel " << x << "," << y << " is " << image.at(x, y);
}

// The lambdas capture by value because they run after this function has returned, when the loop
// variables and local colours are gone. A capture by reference would dangle.
std::vector<objects_case> objects_cases() {
  std::vector<objects_case> cases;

  // Baked light: shadow, sun and mode play no part; the light map scales
  // the encoded colour.
  const double baked = std::fmin(srgb(0.8 * 0.2) * 0.6 * 1.5, 1.0);
  // The gain and the map apply after encoding, which is why the unrounded curve is needed here.
  // Red: 0.8 * 0.2 = 0.16 encodes to 0.437, times 0.6 * 1.5 = 0.9 gives 0.393, byte 100. Green
  // comes to 138 and blue to 166.
  const rgba baked_px{byte_of(baked), byte_of(std::fmin(srgb(0.8 * 0.4) * 0.6 * 1.5, 1.0)),
                      byte_of(std::fmin(srgb(0.8 * 0.6) * 0.6 * 1.5, 1.0)), 255};
  // Mode 6 is in the list on purpose: with a mask that has no green it would draw no bed, yet
  // under a light map the whole quad has to appear in the same colour as in the other modes.
  for (float mode : {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 6.0f, 7.0f}) {
    cases.push_back({"light map, mode " + std::to_string(int(mode)),
                     [mode](objects_inputs& in, const textures& t) {
                       in.tex = t.tinted.get();
                       in.lmap = t.light_map.get();
                       in.wmask = t.no_water.get();
                       in.lm_gain = 1.5f;
                       in.mode = mode;
                       in.param = 0.5f;
                       in.receive = 1;
                       in.shadow = {1, t.depth_zero.get()};
                       // The sun is strong and the shadow is switched on, so if either took part
                       // the pixels would move far more than the tolerance of 2.
                       in.light = {0.3f, {5, 5, 5}};
                     },
                     [baked_px](const probe_image& image, const map3d_test::fragment_probe&) {
                       expect_every_pixel(image, baked_px, 2);
                     }});
  }
  cases.push_back({"light map darker than 0.05 is rock inside",
                   [](objects_inputs& in, const textures& t) {
                     in.lmap = t.rock_inside.get();
                     // A gain of 1 leaves the map's 0.039 as it is, so the case does not depend on
                     // whether the limit is compared before or after the gain.
                     in.lm_gain = 1;
                   },
                   [](const probe_image& image, const map3d_test::fragment_probe&) {
                     expect_every_pixel(image, kClear, 0);
                   }});

  // Without a light map the same shadow takes the sun away.
  for (float receive : {0.0f, 1.0f}) {
    // Ambient light alone is 0.3. The unshadowed sun of strength 2 adds 2 / pi, about 0.637, with
    // no cosine factor, so it is taken to shine squarely onto the quad. Times the colour 0.5 this
    // gives linear 0.468 in the sun and 0.15 in the shadow.
    const double light = 0.3 + (receive > 0.5f ? 0.0 : 2.0 / map3d_test::kPi);
    cases.push_back({receive > 0.5f ? "shadowed sun" : "sun without shadow",
                     [receive](objects_inputs& in, const textures& t) {
                       // The shadow map is the same in both cases. What decides whether it counts
                       // is this value alone.
                       in.receive = receive;
                       in.shadow = {1, t.depth_zero.get()};
                       in.light = {0.3f, {2, 2, 2}};
                       in.color = {0.5f, 0.5f, 0.5f};
                     },
                     [light](const probe_image& image, const map3d_test::fragment_probe&) {
                       const double c = 0.5 * light;
                       expect_every_pixel(image, encoded(c, c, c), 2);
                     }});
  }

  // Mode 2 washes the texel 60 % toward white; mode 4 is unlit.
  struct tint_case {
    // The colour is linear and already lit; the check encodes it.
    float mode;
    double r, g, b;
  };
  const double wash = 0.6;
  // With ambient 0.5 and no sun, red in mode 0 is 0.5 * 0.2 = 0.1. In mode 2 the wash lifts the
  // texel to 0.2 + 0.8 * 0.6 = 0.68 before lighting, giving 0.34. In mode 4 the texel's 0.2 comes
  // through without the light, so the three modes cannot pass for one another.
  for (const tint_case& c : {tint_case{0, 0.5 * 0.2, 0.5 * 0.4, 0.5 * 0.6},
                             tint_case{2, 0.5 * (0.2 + (1 - 0.2) * wash), 0.5 * (0.4 + (1 - 0.4) * wash),
                                       0.5 * (0.6 + (1 - 0.6) * wash)},
                             tint_case{4, 0.2, 0.4, 0.6}}) {
    cases.push_back({"texel in mode " + std::to_string(int(c.mode)),
                     [c](objects_inputs& in, const textures& t) {
                       in.tex = t.tinted.get();
                       in.color = {1, 1, 1};
                       in.mode = c.mode;
                       in.light = {0.5f, {0, 0, 0}};
                     },
                     [c](const probe_image& image, const map3d_test::fragment_probe&) {
                       expect_every_pixel(image, encoded(c.r, c.g, c.b), 2);
                     }});
  }

  // Cut-out texels below alpha 0.5 leave no fragment, only with `cut` set.
  for (float cut : {0.0f, 1.0f}) {
    // The left texel's alpha is 100 / 255, about 0.39, and falls under the limit; the right one is
    // opaque and has to stay in both cases.
    cases.push_back({cut > 0.5f ? "cut-out texel" : "texel without cut-out",
                     [cut](objects_inputs& in, const textures& t) {
                       in.tex = t.half_cut.get();
                       in.cut = cut;
                     },
                     [cut](const probe_image& image, const map3d_test::fragment_probe&) {
                       // Columns 2 and 29 lie well inside the two texels, away from column 16
                       // where they meet.
                       expect_drawn(image, 2, kH / 2, cut < 0.5f);
                       expect_drawn(image, kW - 3, kH / 2, true);
                     }});
  }

  // Mode 6 draws the lake bed only inside the mask's green channel.
  cases.push_back({"lake bed",
                   [](objects_inputs& in, const textures& t) {
                     // The right half of this mask has full red and blue but no green, so a
                     // program that read the wrong channel would draw bed there and fail.
                     in.wmask = t.left_bed.get();
                     in.mode = 6;
                     // The last two values are one over the quad's size in mask space, which
                     // stretches the mask exactly once across the quad. Its green half then covers
                     // columns 0 to 15.
                     in.wbox = {0, 0, 1.0f / (kW * in.view.pxm), 1.0f / (kH * in.view.pxm)};
                   },
                   [](const probe_image& image, const map3d_test::fragment_probe&) {
                     for (int y = 0; y < kH; ++y) {
                       // Steps of 3 reach columns 15 and 18, on either side of the seam, and pass
                       // over 16 and 17.
                       for (int x = 0; x < kW; x += 3) expect_drawn(image, x, y, x < kW / 2);
                     }
                   }});

  // An upward face fully under sand takes the sand colour.
  const std::array<float, 3> sand{0.6f, 0.45f, 0.25f};
  cases.push_back({"sand on an upward face",
                   [sand](objects_inputs& in, const textures&) {
                     in.s_amt = 1;
                     in.s_roof = 1;
                     in.s_opac = 1;
                     // The check hands the same 0.5 to sand_colour as its last argument, so the
                     // two have to change together.
                     in.s_grain = 0.5f;
                     in.s_gz = -1000;
                     in.s_col = {sand[0], sand[1], sand[2]};
                   },
                   [sand](const probe_image& image, const map3d_test::fragment_probe& probe) {
                     int wrong = 0;
                     for (int y = 0; y < kH; ++y) {
                       for (int x = 0; x < kW; ++x) {
                         // Sand colour varies with the world position, so the expected value is
                         // worked out for each pixel from the CPU function. That is also why
                         // expect_every_pixel, which takes a single colour, does not fit here.
                         const auto c = map3d::glsl::sand_colour(probe.world_x(x), probe.world_y(y), 0, 1, sand, 0.5f);
                         const rgba want = encoded(c[0], c[1], c[2]);
                         if (!map3d_test::near(image.at(x, y), want, 2) && wrong++ < 3) {
                           ADD_FAILURE() << "pixel " << x << "," << y << " is " << image.at(x, y) << ", want " << want;
                         }
                       }
                     }
                   }});

  // The cut capsule rising from just under (16, 8) toward the eye: the
  // normal pass drops what lies in it, the cut pass keeps only that, faded.
  for (float pass : {0.0f, 1.0f}) {
    // The two passes are complements: what one draws the other has to leave out. The same three
    // pixels are checked in both with the answers reversed.
    cases.push_back({pass > 0.5f ? "cut pass" : "normal pass with a cut",
                     [pass](objects_inputs& in, const textures&) {
                       in.cut_in.cut_on = 1;
                       // The quad lies at height 0, one unit above this end, so the capsule passes
                       // through it on its way to the eye.
                       in.cut_in.cut_p = {16, 8, -1};
                       in.cut_in.cut_r = 4;
                       in.cut_in.cut_pass = pass;
                       in.cut_in.cut_alpha = 0.4f;
                     },
                     [pass](const probe_image& image, const map3d_test::fragment_probe&) {
                       const bool cut_pass = pass > 0.5f;
                       // This pixel is at the capsule's centre. The other two, (1, 1) and (30,
                       // 14), are about 16.6 and 15.2 pixels away, far beyond the radius of 4.
                       expect_drawn(image, 16, 8, cut_pass);
                       expect_drawn(image, 1, 1, !cut_pass);
                       expect_drawn(image, kW - 2, kH - 2, !cut_pass);
                       // The alpha has to be read where this pass draws. The other pixel would
                       // still show the clear colour's 40.
                       const rgba kept = cut_pass ? image.at(16, 8) : image.at(1, 1);
                       // The cut pass fades to 0.4 * 255 = 102, while the normal pass stays
                       // opaque.
                       EXPECT_EQ(kept.a, cut_pass ? 102 : 255);
                     }});
  }
  return cases;
}

TEST(Map3dObjectBodyGl, ProbesMatchTheReferenceOnBothUniformPaths) {
  // Declared first and so destroyed last, after the probe and the textures.
  qm::test::FreshStatics fresh;
  map3d_test::fragment_probe probe;
  ASSERT_TRUE(probe.create(kW, kH));
  // A driver without shaders skips the test, whereas a probe that could not be created has already
  // failed it above.
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shaders on this system";
  ASSERT_TRUE(map3d_test::build_program_set());
  sf::Shader* program = map3d::shaders().get(map3d::kObjects);
  ASSERT_NE(program, nullptr);
  probe.set_window(0, 0, kW, kH);

  // The cases hold plain pointers into this object through the inputs, so it is made before the
  // runs and lives until the end of the test.
  const textures tex;
  const std::vector<objects_case> cases = objects_cases();
  // Draws the whole table and returns the images in the order of the cases, which is what lets
  // index i below name both a case and its image.
  const auto run_table = [&] {
    std::vector<probe_image> images;
    for (const objects_case& c : cases) {
      objects_inputs in;
      c.setup(in, tex);
      in.apply(*program);
      // Clearing before every draw makes a dropped fragment show the clear colour and not the
      // previous case's pixel.
      probe.clear(kClear);
      probe.draw(*program, map3d_test::flat_quad(0, 0, kW, kH, 0));
      images.push_back(probe.read());
    }
    // Leaves the light map unit empty, so the last case's texture does not stay bound after the
    // run.
    map3d_test::fragment_probe::bind_on_unit(map3d::kLightMapUnit, nullptr);
    return images;
  };
  const map3d_test::two_runs runs = map3d_test::run_both_paths(run_table);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    names.push_back(cases[i].name);
    // Expected values are checked on the directly written run alone. The other run is then
    // compared with it below, so a mistake in one of the two uniform paths shows up as a
    // difference between the images.
    cases[i].check(runs.direct[i], probe);
  }
  map3d_test::expect_same_pixels(runs, names);
}

}  // namespace
