// The water program under a real driver: open water from above and at
// grazing angles against the CPU opacity, the water mask, and ice (opaque,
// its glint not divided by the opacity). One table, run on both uniform
// paths.
#include <gtest/gtest.h>

#include <algorithm>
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

// Draws a quad with the water program into a 32 x 16 image and judges the pixels read back. A
// water_case edits default water_inputs in setup() and judges its image in check(). The first test
// draws the table once per uniform path, runs the checks on the direct path's images and requires
// the other path to match them. The second draws the cases without ice with the full and the lean
// program and compares the images exactly. The order of the table matters, because the glint check
// reads the image before its own.
constexpr int kW = 32;
constexpr int kH = 16;
constexpr rgba kClear{10, 20, 30, 40};

struct water_inputs {
  map3d_test::view_inputs view;
  const sf::Texture* nmap = nullptr;
  const sf::Texture* wmask = nullptr;
  sf::Glsl::Vec4 wbox{0, 0, 1, 1};
  float use_mask = 0, waves = 0, ice = 0;
  sf::Glsl::Vec3 shallow{0.2f, 0.5f, 0.4f};
  sf::Glsl::Vec3 deep{0.0f, 0.02f, 0.05f};
  // The same colour as `shallow`, so mixing the two in any proportion gives 0.2, 0.5, 0.4 again,
  // which the case from straight above expects.
  sf::Glsl::Vec3 sky_lin{0.2f, 0.5f, 0.4f};

  // Uniforms keep their values in the program between draws, so the numbers are written again for
  // each case, defaults included; otherwise waves or ice from one case would leak into the next.
  // Textures that a case leaves null keep their previous setting.
  void apply(sf::Shader& p) const {
    view.apply(p);
    if (nmap != nullptr) map3d::set_uniform(p, "nmap", *nmap);
    if (wmask != nullptr) map3d::set_uniform(p, "wmask", *wmask);
    map3d::set_uniform(p, "wbox", wbox);
    map3d::set_uniform(p, "use_mask", use_mask);
    map3d::set_uniform(p, "waves", waves);
    map3d::set_uniform(p, "ice", ice);
    map3d::set_uniform(p, "shallow", shallow);
    map3d::set_uniform(p, "deep", deep);
    map3d::set_uniform(p, "sky_lin", sky_lin);
  }
};

// sf::Shader keeps pointers to the textures it is given, so these must outlive the draws that use
// them. The right half of left_water is 0 in red but 255 in green and blue, so reading the mask
// from a wrong channel shows.
struct textures {
  std::unique_ptr<sf::Texture> flat_normals = map3d_test::flat_texture(sf::Color(128, 128, 255));
  std::unique_ptr<sf::Texture> all_water = map3d_test::flat_texture(sf::Color(255, 0, 0));
  std::unique_ptr<sf::Texture> left_water =
      map3d_test::texture_of(2, 1, [](int x, int) { return x == 0 ? sf::Color(255, 0, 0) : sf::Color(0, 255, 255); });
};

// Light adds up in linear values, not in sRGB bytes, so the glint is measured after this
// conversion. Byte 10 is 0.039 and takes the straight part, giving 0.0030; byte 128 is 0.502 and
// gives about 0.216.
double linear_of(std::uint8_t byte) {
  const double s = byte / 255.0;
  return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

// Ice is probed over a wider stretch, so its cracks and frost vary.
constexpr float kIcePxm = 2.0f;
// The sun this far from the zenith (radians) gives ice seen from above a
// glint of ice_glint() (before the frost takes its share).
constexpr double kGlintSun = 0.1856;
double ice_glint() {
  // The eye is at the zenith, so the half vector lies midway to the sun, 0.0928 from the normal,
  // with cosine 0.9957. The two terms come to about 0.124 and 0.077, together 0.20.
  const double nh = std::cos(kGlintSun / 2);
  return 6.0 * std::pow(nh, 900.0) + 0.1 * std::pow(nh, 60.0);
}

struct water_case {
  std::string name;
  std::function<void(water_inputs&, const textures&)> setup;
  // Sees the whole table's images: the ice glint compares two of them.
  std::function<void(const std::vector<probe_image>&, std::size_t, const map3d_test::fragment_probe&)> check;
};

// Elevation counts from the horizon, so half pi is straight above the quad's middle at 16, 8.
// sun_dir is overwritten here, so a case with its own sun sets it after this call.
void look_from(water_inputs& in, float elevation) {
  // Far away, so the view direction is the same over the whole quad.
  const float far = 1e6f;
  in.view.eye = {16 + far * std::cos(elevation), 8, far * std::sin(elevation)};
  in.view.fwd = {0, 0, -1};
  in.view.sun_dir = {0, 1, 0};  // at the horizon, square to the view: no glint
}

std::vector<water_case> water_cases() {
  std::vector<water_case> cases;
  const float kHalfPi = 1.5707963f;

  cases.push_back({"open water from straight above",
                   [kHalfPi](water_inputs& in, const textures& t) {
                     in.nmap = t.flat_normals.get();
                     look_from(in, kHalfPi);
                   },
                   [](const std::vector<probe_image>& all, std::size_t i, const map3d_test::fragment_probe&) {
                     const rgba want{map3d::glsl::encode(0.2f), map3d::glsl::encode(0.5f), map3d::glsl::encode(0.4f),
                                     128};
                     for (int y = 0; y < kH; y += 3) {
                       for (int x = 0; x < kW; x += 3) {
                         EXPECT_TRUE(map3d_test::near(all[i].at(x, y), want, 2)) << all[i].at(x, y) << " want " << want;
                       }
                     }
                   }});

  // Opacity grows toward grazing angles, as the CPU computes it.
  for (float elevation : {1.2f, 0.785f, 0.3f, 0.01f}) {
    cases.push_back({"open water at elevation " + std::to_string(elevation),
                     [elevation](water_inputs& in, const textures& t) {
                       in.nmap = t.flat_normals.get();
                       look_from(in, elevation);
                     },
                     [elevation](const std::vector<probe_image>& all, std::size_t i, const map3d_test::fragment_probe&) {
                       const float alpha = map3d::glsl::water_alpha(std::sin(elevation));
                       const int want = static_cast<int>(std::lround(alpha * 255.0f));
                       EXPECT_NEAR(all[i].at(kW / 2, kH / 2).a, want, 2);
                       // Holds for the 0.01 case alone. 247 of 255 is about 0.97, a fixed floor
                       // that does not depend on the CPU function being right.
                       if (elevation < 0.05f) {
                         EXPECT_GE(all[i].at(kW / 2, kH / 2).a, 247);
                       }
                     }});
  }

  cases.push_back({"water mask",
                   [kHalfPi](water_inputs& in, const textures& t) {
                     in.nmap = t.flat_normals.get();
                     in.wmask = t.left_water.get();
                     in.use_mask = 1;
                     // y-up metres: the mask's u runs along x.
                     in.wbox = {0, 0, 1.0f / (kW * in.view.pxm), 1.0f / (kH * in.view.pxm)};
                     look_from(in, kHalfPi);
                   },
                   [](const std::vector<probe_image>& all, std::size_t i, const map3d_test::fragment_probe&) {
                     for (int x = 0; x < kW; x += 3) {
                       // The quad is 32 x 0.05 = 1.6 metres wide, so wbox scales by 0.625 and u
                       // passes 0.5 at pixel 16. From there on the mask is 0 and the clear colour
                       // must be left as it was.
                       EXPECT_EQ(all[i].at(x, kH / 2) == kClear, x >= kW / 2) << "x " << x;
                     }
                   }});

  // Ice from above, without and with a glint from a sun near the zenith.
  for (bool glint : {false, true}) {
    // The low sun has to come directly before the high sun, whose check takes all[i - 1] as the
    // same ice without glint.
    cases.push_back({glint ? "ice under a high sun" : "ice under a low sun",
                     [glint, kHalfPi](water_inputs& in, const textures& t) {
                       in.nmap = t.flat_normals.get();
                       in.wmask = t.all_water.get();
                       in.ice = 1;
                       in.sky_lin = {0, 0, 0};
                       in.view.pxm = kIcePxm;
                       // The eye is 1e6 pixels away, which at 2 metres a pixel is 2e6 metres, the
                       // far end of the default fog range; the wider range keeps fog out of the
                       // ice.
                       in.view.fog_range = {1e8f, 2e8f};
                       look_from(in, kHalfPi);
                       if (glint) {
                         in.view.sun_dir = {static_cast<float>(std::sin(kGlintSun)), 0,
                                            static_cast<float>(std::cos(kGlintSun))};
                       }
                     },
                     [glint](const std::vector<probe_image>& all, std::size_t i, const map3d_test::fragment_probe&) {
                       const probe_image& image = all[i];
                       for (int y = 0; y < kH; ++y) {
                         for (int x = 0; x < kW; ++x) ASSERT_EQ(image.at(x, y).a, 255) << x << "," << y;
                       }
                       if (!glint) return;
                       // The glint adds at most its own size (frost dims it),
                       // and its full size where there is no frost.
                       const probe_image& dark = all[i - 1];
                       // The glint's colour: dividing by it brings the three channels to the same
                       // scale, so one limit fits them.
                       const double tint[3] = {1.0, 0.98, 0.94};
                       double most = 0;
                       for (int y = 0; y < kH; ++y) {
                         for (int x = 0; x < kW; ++x) {
                           const rgba lit = image.at(x, y);
                           const rgba unlit = dark.at(x, y);
                           const std::uint8_t lit_c[3] = {lit.r, lit.g, lit.b};
                           const std::uint8_t unlit_c[3] = {unlit.r, unlit.g, unlit.b};
                           for (int c = 0; c < 3; ++c) {
                             // Near 255 a channel may be clipped and would show less than was
                             // added, so it says nothing about the glint's size.
                             if (lit_c[c] >= 250) continue;
                             const double added = (linear_of(lit_c[c]) - linear_of(unlit_c[c])) / tint[c];
                             EXPECT_LE(added, ice_glint() + 0.02) << x << "," << y;
                             most = std::max(most, added);
                           }
                         }
                       }
                       // Fails too if no pixel was measured, since `most` is then still 0 and the
                       // expected value is about 0.20.
                       EXPECT_NEAR(most, ice_glint(), 0.02);
                     }});
  }
  return cases;
}

TEST(Map3dWaterBodyGl, ProbesMatchTheReferenceOnBothUniformPaths) {
  qm::test::FreshStatics fresh;
  map3d_test::fragment_probe probe;
  ASSERT_TRUE(probe.create(kW, kH));
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shaders on this system";
  ASSERT_TRUE(map3d_test::build_program_set());
  sf::Shader* program = map3d::shaders().get(map3d::kWater);
  ASSERT_NE(program, nullptr);
  probe.set_window(0, 0, kW, kH);

  const textures tex;
  const std::vector<water_case> cases = water_cases();
  const auto run_table = [&] {
    std::vector<probe_image> images;
    for (const water_case& c : cases) {
      water_inputs in;
      c.setup(in, tex);
      in.apply(*program);
      probe.clear(kClear);
      probe.draw(*program, map3d_test::flat_quad(0, 0, kW, kH, 0));
      images.push_back(probe.read());
    }
    return images;
  };
  // The table runs twice with the same textures and inputs, so a difference between the runs
  // points to the way the uniforms were written.
  const map3d_test::two_runs runs = map3d_test::run_both_paths(run_table);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    names.push_back(cases[i].name);
    cases[i].check(runs.direct, i, probe);
  }
  map3d_test::expect_same_pixels(runs, names);
}

// The build without the ice draws every open-water case of the table, and
// ripples seen at an angle, pixel for pixel as the full program does.
TEST(Map3dWaterBodyGl, TheOpenWaterBuildDrawsWhatTheFullProgramDraws) {
  qm::test::FreshStatics fresh;
  map3d_test::fragment_probe probe;
  ASSERT_TRUE(probe.create(kW, kH));
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shaders on this system";
  ASSERT_TRUE(map3d_test::build_program_set());
  sf::Shader* full = map3d::shaders().get(map3d::kWater);
  sf::Shader* lean = map3d::shaders().water_lean.get();
  ASSERT_NE(full, nullptr);
  ASSERT_NE(lean, nullptr);
  probe.set_window(0, 0, kW, kH);

  const textures tex;
  // Red and green change from texel to texel, so the normals tilt. In the last column 40 x 7 = 280
  // wraps to 24; both programs sample the same picture, so no particular values are relied on.
  const std::unique_ptr<sf::Texture> ripples = map3d_test::texture_of(
      8, 8, [](int x, int y) { return sf::Color(static_cast<sf::Uint8>(40 * x), static_cast<sf::Uint8>(30 * y), 255); });
  std::vector<water_case> cases = water_cases();
  cases.push_back({"ripples at an angle",
                   [&ripples](water_inputs& in, const textures&) {
                     in.nmap = ripples.get();
                     in.waves = 0.85f;
                     in.view.time = 3.5f;
                     look_from(in, 0.6f);
                     in.view.sun_dir = {0.3f, -0.8f, 0.5f};
                   },
                   nullptr});
  int compared = 0;
  for (const water_case& c : cases) {
    SCOPED_TRACE(c.name);
    water_inputs in;
    c.setup(in, tex);
    if (in.ice > 0.5f) continue;
    std::vector<probe_image> images;
    for (sf::Shader* program : {full, lean}) {
      in.apply(*program);
      probe.clear(kClear);
      probe.draw(*program, map3d_test::flat_quad(0, 0, kW, kH, 0));
      images.push_back(probe.read());
    }
    EXPECT_TRUE(images[0] == images[1]);
    ++compared;
  }
  // Guards against a loop that skips everything. Seven cases get this far: straight above, four
  // elevations, the mask and the ripples.
  EXPECT_GT(compared, 0);
}

}  // namespace
