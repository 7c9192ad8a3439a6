// The shared uniform groups written into a small program that uses every
// name they write; the values are read back from the linked program.
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/uniform_groups.h"
#include "client/map3d/render/player_visibility.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/driver_entries.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/m3d_writer.h"
#include "tests/support/net_log_capture.h"

namespace {

using map3d::scene_t;

// The tests never draw; they write uniforms and read them back, so this stage exists to let the
// program link. ftransform() and gl_FragColor both need a context that still has the compatibility
// built-ins.
constexpr const char* kVertex = "#version 130\nvoid main() { gl_Position = ftransform(); }\n";

// Every uniform of the groups, each kept alive by the output.
constexpr const char* kFragment = R"(#version 130
uniform vec3 sun_dir; uniform vec3 eye; uniform vec3 fwd; uniform float pxm; uniform float time;
uniform vec3 fog_color; uniform vec2 fog_range;
uniform float cut_on; uniform vec3 cut_p; uniform float cut_floor; uniform float cut_r;
uniform float cut_pass; uniform float cut_alpha;
uniform sampler2D idx; uniform sampler2DArray t0; uniform sampler2DArray t1; uniform sampler2DArray t2;
uniform sampler2DArray t3; uniform float layers; uniform float outside[24]; uniform vec2 map_size;
uniform sampler2D wmask; uniform float has_wmask; uniform float outside_hole;
uniform float piso_on; uniform sampler2D piso_a; uniform sampler2D piso_b; uniform sampler2DArray piso_t;
uniform float piso_pal; uniform float piso_tint; uniform float piso_sharp; uniform float piso_anti;
uniform float piso_con; uniform float piso_bright; uniform float piso_amt; uniform float piso_dark;
uniform float piso_sc[5]; uniform vec3 piso_gain[5]; uniform vec3 piso_mean[5];
uniform vec3 hemi_sky; uniform vec3 hemi_gnd; uniform vec3 sun_col;
uniform sampler2D smap; uniform mat4 smat; uniform float ssize; uniform float shadows; uniform float shadow_hw;
void main() {
  vec4 s = vec4(sun_dir + eye + fwd + fog_color + cut_p + hemi_sky + hemi_gnd + sun_col,
                pxm + time + fog_range.x + fog_range.y);
  s.x += cut_on + cut_floor + cut_r + cut_pass + cut_alpha + layers + map_size.x + map_size.y;
  s.y += has_wmask + outside_hole + ssize + shadows + shadow_hw;
  for (int i = 0; i < 24; ++i) s.z += outside[i];
  for (int i = 0; i < 5; ++i) s.xyz += vec3(piso_sc[i]) + piso_gain[i] + piso_mean[i];
  s.w += piso_on + piso_pal + piso_tint + piso_sharp + piso_anti + piso_con + piso_bright + piso_amt + piso_dark;
  s += texture(idx, vec2(0.5)) + texture(wmask, vec2(0.5)) + texture(smap, vec2(0.5));
  s += texture(piso_a, vec2(0.5)) + texture(piso_b, vec2(0.5)) + texture(piso_t, vec3(0.5));
  s += texture(t0, vec3(0.5)) + texture(t1, vec3(0.5)) + texture(t2, vec3(0.5)) + texture(t3, vec3(0.5));
  s += smat * vec4(1.0);
  gl_FragColor = s;
}
)";

// Looks an entry point up by its GL name and casts it to the type the caller names. On some
// platforms the lookup needs a current context, so SetUp calls it after target_ is active.
template <class F>
F entry(const char* name) {
  return reinterpret_cast<F>(sf::Context::getFunction(name));
}

// Each test fills scene_, calls one of the group setters on program_, and reads the uniforms back
// through raw GL calls, because sf::Shader can set uniforms but not read them. The values live in
// the program object, so those reads need no draw.
class Map3dUniformGroupsGl : public ::testing::Test {
 protected:
  void SetUp() override {
    // Asking for GL 1.1 avoids a core profile, in which ftransform() would not compile. The target
    // must be active before the entry points are looked up and before any raw GL call below.
    ASSERT_TRUE(target_.create(64, 64, sf::ContextSettings(24, 0, 0, 1, 1)));
    ASSERT_TRUE(target_.setActive(true));
    // The same default-constructed lookup goes in again in TearDown, so one that a test installs
    // does not reach the next test.
    map3d::set_gl_lookup_for_tests(map3d::gl_lookup{});
    ASSERT_TRUE(program_.loadFromMemory(kVertex, kFragment));
    location_ = entry<PFNGLGETUNIFORMLOCATIONPROC>("glGetUniformLocation");
    get_f_ = entry<PFNGLGETUNIFORMFVPROC>("glGetUniformfv");
    get_i_ = entry<PFNGLGETUNIFORMIVPROC>("glGetUniformiv");
    active_texture_ = entry<PFNGLACTIVETEXTUREPROC>("glActiveTexture");
    ASSERT_NE(location_, nullptr);
    cell_map_.create(4, 4);
    // The first four numbers add up to the focus the cut test expects, (320 + 330, 240 + 250), and
    // the fifth is the yaw in degrees. Tests that turn the camera repeat this call with another
    // yaw and leave the rest alone.
    map3d::setup_camera(320.0f, 240.0f, 330.0f, 250.0f, 30.0f, 200.0f, 150.0f, 0.02f, 48.0f, 1.0f, 0.0f);
  }
  void TearDown() override {
    // The members are destroyed after TearDown, so the program is taken out of use before its
    // destructor deletes it.
    sf::Shader::bind(nullptr);
    map3d::set_gl_lookup_for_tests(map3d::gl_lookup{});
  }

  // A uniform that the linker dropped has location -1. The check is not fatal and -1 is still
  // returned; the GL read then fails and leaves the caller's buffer as it was, so floats() gives
  // zeros and integer() gives -7.
  GLint where(const char* name) {
    const GLint at = location_(program_.getNativeHandle(), name);
    EXPECT_GE(at, 0) << name << " is not active in the test program";
    return at;
  }
  std::vector<float> floats(const char* name, std::size_t n) {
    // glGetUniformfv writes the whole uniform whatever the caller wants of it, up to 16 floats for
    // smat, so the buffer has room for a mat4 and is cut to n afterwards. For an array, the bare
    // name reads element 0 alone.
    std::vector<float> v(16, 0.0f);
    get_f_(program_.getNativeHandle(), where(name), v.data());
    v.resize(n);
    return v;
  }
  float value(const char* name) { return floats(name, 1)[0]; }
  GLint integer(const char* name) {
    // -7 is no texture unit, so a read that failed cannot pass for unit 0 or for one of the fixed
    // units.
    GLint v = -7;
    get_i_(program_.getNativeHandle(), where(name), &v);
    return v;
  }
  // The GL texture bound on the unit the sampler was given at the last bind.
  GLint texture_behind(const char* sampler) {
    // sf::Shader keeps a texture given to setUniform aside and assigns its unit when the shader is
    // bound. Callers must therefore run sf::Shader::bind(&program_) after the setter and before
    // this, or the unit read here is out of date.
    const GLint unit = integer(sampler);
    active_texture_(GL_TEXTURE0 + static_cast<GLenum>(unit));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    // Unit 0 is made active again because SFML and the plain glBindTexture calls in these tests
    // expect to work on it.
    active_texture_(GL_TEXTURE0);
    return bound;
  }

  // Members are destroyed in reverse order, so the scene's textures and the program go before
  // target_, and fresh_, built first, outlasts them all.
  qm::test::FreshStatics fresh_;
  sf::RenderTexture target_;
  sf::Shader program_;
  sf::Texture cell_map_;
  scene_t scene_;
  PFNGLGETUNIFORMLOCATIONPROC location_ = nullptr;
  PFNGLGETUNIFORMFVPROC get_f_ = nullptr;
  PFNGLGETUNIFORMIVPROC get_i_ = nullptr;
  PFNGLACTIVETEXTUREPROC active_texture_ = nullptr;
};

void expect_near(const std::vector<float>& got, const std::vector<float>& want, const char* what) {
  // The fatal check leaves this helper, not the calling test, and keeps the loop from indexing
  // past the shorter vector.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << what << "[" << i << "]";
}

TEST_F(Map3dUniformGroupsGl, ViewGroupTurnsTheSunWithTheCameraAndCarriesTheMapsFog) {
  scene_.scale = 0.025f;
  scene_.ambient.fog_colour = {0.1f, 0.2f, 0.3f};
  scene_.ambient.fog_start = 120.0f;
  scene_.ambient.fog_end = 480.0f;
  // The yaws include a negative one and one past 180, so an angle that is not wrapped must still
  // give the right direction.
  for (const float yaw : {0.0f, 90.0f, -45.0f, 200.0f}) {
    map3d::setup_camera(320.0f, 240.0f, 330.0f, 250.0f, yaw, 200.0f, 150.0f, 0.02f, 48.0f, 1.0f, 0.0f);
    map3d::set_view_uniforms(program_, scene_, true, 3.5f);
    // The sun stands 72 degrees round from the camera's yaw and 44 degrees up. At yaw 0 that is
    // (sin 72 * cos 44, cos 72 * cos 44, sin 44), about (0.684, 0.222, 0.695), a vector of length
    // 1.
    const float az = (yaw + 72.0f) * 3.14159265f / 180.0f;
    const float el = 44.0f * 3.14159265f / 180.0f;
    expect_near(floats("sun_dir", 3), {std::sin(az) * std::cos(el), std::cos(az) * std::cos(el), std::sin(el)},
                "sun_dir");
    const map3d::camera_t& cam = map3d::camera();
    expect_near(floats("eye", 3), {cam.eye[0], cam.eye[1], cam.eye[2]}, "eye");
    expect_near(floats("fwd", 3), {cam.forward[0], cam.forward[1], cam.forward[2]}, "fwd");
  }
  EXPECT_FLOAT_EQ(value("pxm"), 0.025f);
  EXPECT_FLOAT_EQ(value("time"), 3.5f);
  expect_near(floats("fog_color", 3), {0.1f, 0.2f, 0.3f}, "fog_color");
  expect_near(floats("fog_range", 2), {120.0f, 480.0f}, "fog_range");
}

TEST_F(Map3dUniformGroupsGl, ViewGroupWithoutSunOrTimeKeepsTheProgramsOwn) {
  scene_.scale = 0.02f;
  map3d::set_view_uniforms(program_, scene_, true, 7.0f);
  // This is the sun for the yaw of 30 from SetUp. The camera then turns to 150, so a sun written
  // by the second call would differ from it.
  const std::vector<float> sun = floats("sun_dir", 3);
  map3d::setup_camera(320.0f, 240.0f, 330.0f, 250.0f, 150.0f, 200.0f, 150.0f, 0.02f, 48.0f, 1.0f, 0.0f);
  scene_.scale = 0.03f;
  // False leaves sun_dir alone and a negative time leaves time alone. The scale and the camera
  // vectors are still written, which the pxm and fwd checks confirm.
  map3d::set_view_uniforms(program_, scene_, false, -1.0f);
  expect_near(floats("sun_dir", 3), sun, "sun_dir");
  EXPECT_FLOAT_EQ(value("time"), 7.0f);
  EXPECT_FLOAT_EQ(value("pxm"), 0.03f);
  const map3d::camera_t& cam = map3d::camera();
  expect_near(floats("fwd", 3), {cam.forward[0], cam.forward[1], cam.forward[2]}, "fwd");
  // A time of exactly 0 is a time, not "keep".
  map3d::set_view_uniforms(program_, scene_, false, 0.0f);
  EXPECT_FLOAT_EQ(value("time"), 0.0f);
}

TEST_F(Map3dUniformGroupsGl, CutGroupOnAMapWithoutCutDataWritesOnlyCutOff) {
  // Each uniform gets its own value first, so a write that should not happen shows as a change.
  // Zeros would not do, since a fresh program already holds zeros.
  program_.setUniform("cut_on", 5.0f);
  program_.setUniform("cut_p", sf::Glsl::Vec3(1.0f, 2.0f, 3.0f));
  program_.setUniform("cut_floor", 4.0f);
  program_.setUniform("cut_r", 6.0f);
  program_.setUniform("cut_pass", 8.0f);
  program_.setUniform("cut_alpha", 9.0f);
  // A scale of 0 must give the same early answer as a usable one, with no length worked out from
  // it.
  for (const float scale : {0.02f, 0.0f}) {
    scene_.scale = scale;
    // The pass before left cut_on at 0, so without this reset the second pass would succeed even
    // if nothing were written.
    program_.setUniform("cut_on", 5.0f);
    EXPECT_FALSE(map3d::set_cut_uniforms(program_, scene_));
    EXPECT_EQ(value("cut_on"), 0.0f);
    expect_near(floats("cut_p", 3), {1.0f, 2.0f, 3.0f}, "cut_p");
    EXPECT_EQ(value("cut_floor"), 4.0f);
    EXPECT_EQ(value("cut_r"), 6.0f);
    EXPECT_EQ(value("cut_pass"), 8.0f);
    EXPECT_EQ(value("cut_alpha"), 9.0f);
  }
}

TEST_F(Map3dUniformGroupsGl, CutGroupOpensWithTheHiddenPlayerFadeAtTheViewCentre) {
  scene_.name = "pueblo";
  scene_.scale = 0.02f;
  scene_.height_grid.samples = {0};
  // The first update runs while the player is still visible. The flag is then set, and the two
  // later updates cover 0.125 s, which brings the fade to 0.5. The times are sums of powers of
  // two, so the float steps are exact.
  map3d::update_hidden_player_fade(scene_, 1.0f);
  map3d::hidden_player().hidden = true;
  map3d::update_hidden_player_fade(scene_, 1.0625f);
  map3d::update_hidden_player_fade(scene_, 1.125f);
  ASSERT_NEAR(map3d::hidden_player_fade(scene_), 0.5f, 1e-5f);
  program_.setUniform("cut_pass", 8.0f);
  EXPECT_TRUE(map3d::set_cut_uniforms(program_, scene_));
  EXPECT_EQ(value("cut_on"), 1.0f);
  // The camera's focus counts from the view's corner: (320 + 330, 240 + 250)
  // on flat ground, the axis one metre up.
  expect_near(floats("cut_p", 3), {650.0f, 490.0f, 50.0f}, "cut_p");
  // At a scale of 0.02 one metre is 1 / 0.02 = 50 map units. The floor of 100 is then two metres
  // and the radius of 450 is nine.
  EXPECT_NEAR(value("cut_floor"), 100.0f, 1e-3f);
  EXPECT_NEAR(value("cut_r"), 450.0f, 1e-2f);
  EXPECT_EQ(value("cut_pass"), 0.0f);
  // The alpha falls from 1 as the fade grows: at 0.5 it is 1 - 0.345 = 0.655, and a full fade
  // would leave 0.31.
  EXPECT_NEAR(value("cut_alpha"), 1.0f - 0.69f * 0.5f, 1e-5f);

  // Another map's fade does not open this one's cut.
  scene_.name = "desierto";
  // The camera, scale and heights are unchanged, so the new name alone closes the cut: the fade
  // belongs to the map it was updated for. A refused cut must also write cut_on, or the 1 from the
  // call above would stay in the program.
  EXPECT_FALSE(map3d::set_cut_uniforms(program_, scene_));
  EXPECT_EQ(value("cut_on"), 0.0f);
}

TEST_F(Map3dUniformGroupsGl, TileGroupCarriesTheMapsLayersOutsidePatternSizeAndUnits) {
  scene_.cell_map_texture = std::make_unique<sf::Texture>();
  ASSERT_TRUE(scene_.cell_map_texture->create(7, 5));
  scene_.layers_per_array = 2048;
  // Width and height differ so that swapping them in map_size would show.
  scene_.grid_width = 7;
  scene_.grid_height = 5;
  std::vector<float> outside(24);
  // The pattern runs 1, 4, 7 up to 70 with no repeats, so a shifted or swapped element is caught.
  // The same value goes into the scene and into the expected list.
  for (std::size_t i = 0; i < 24; ++i) outside[i] = scene_.outside_layers[i] = 3.0f * static_cast<float>(i) + 1.0f;
  map3d::set_tile_ground_uniforms(program_, scene_, false);
  EXPECT_EQ(value("layers"), 2048.0f);
  EXPECT_EQ(floats("outside", 1)[0], 1.0f);
  std::vector<float> read(24);
  // glGetUniformfv returns one array element per call, so each element is looked up by its own
  // indexed name.
  for (int i = 0; i < 24; ++i) {
    const std::string name = "outside[" + std::to_string(i) + "]";
    get_f_(program_.getNativeHandle(), where(name.c_str()), &read[static_cast<std::size_t>(i)]);
  }
  expect_near(read, outside, "outside");
  expect_near(floats("map_size", 2), {7.0f, 5.0f}, "map_size");
  // The four array samplers hold their fixed units before any bind, so the setter writes these
  // numbers itself instead of leaving them to sf::Shader.
  EXPECT_EQ(integer("t0"), 10);
  EXPECT_EQ(integer("t1"), 11);
  EXPECT_EQ(integer("t2"), 12);
  EXPECT_EQ(integer("t3"), 13);
  EXPECT_EQ(value("outside_hole"), 0.0f);
  // No water mask: the flag says so and the sampler gets no texture.
  EXPECT_EQ(value("has_wmask"), 0.0f);
  sf::Shader::bind(&program_);
  EXPECT_EQ(texture_behind("idx"), static_cast<GLint>(scene_.cell_map_texture->getNativeHandle()));
  // sf::Shader hands out units from 1 upward, so a sampler that was given a texture reads above 0.
  // A sampler that nobody set keeps the 0 it had after linking, which is what the wmask check
  // relies on.
  EXPECT_GT(integer("idx"), 0);
  EXPECT_EQ(integer("wmask"), 0);
}

TEST_F(Map3dUniformGroupsGl, TileGroupBindsTheWaterMaskWhenTheMapHasOne) {
  scene_.cell_map_texture = std::make_unique<sf::Texture>();
  ASSERT_TRUE(scene_.cell_map_texture->create(2, 2));
  scene_.water_mask_tex = std::make_unique<sf::Texture>();
  ASSERT_TRUE(scene_.water_mask_tex->create(8, 8));
  map3d::set_tile_ground_uniforms(program_, scene_, false);
  EXPECT_EQ(value("has_wmask"), 1.0f);
  sf::Shader::bind(&program_);
  EXPECT_EQ(texture_behind("wmask"), static_cast<GLint>(scene_.water_mask_tex->getNativeHandle()));
}

TEST_F(Map3dUniformGroupsGl, OutsideIsCutOpenOnlyWhereTheMapContinuesAndTheProgramDoesNotFillIt) {
  struct hole_case {
    bool lava_outside;
    bool outside_level_on;
    bool fill_outside;
    float hole;
  };
  // The hole is open when lava or the outside level continues the map and fill_outside is false.
  // With lava alone the value is 1; the same scene with fill_outside true gives 0.
  const hole_case cases[] = {
      {false, false, false, 0.0f}, {true, false, false, 1.0f}, {false, true, false, 1.0f},
      {true, true, false, 1.0f},   {true, false, true, 0.0f},  {false, true, true, 0.0f},
      {false, false, true, 0.0f},
  };
  for (const hole_case& c : cases) {
    scene_.lava.outside = c.lava_outside;
    scene_.ground.outside_level_on = c.outside_level_on;
    map3d::set_tile_ground_uniforms(program_, scene_, c.fill_outside);
    EXPECT_EQ(value("outside_hole"), c.hole)
        << "lava " << c.lava_outside << " level " << c.outside_level_on << " fill " << c.fill_outside;
  }
}

TEST_F(Map3dUniformGroupsGl, GroundGroupWithoutRealGroundPointsItsWeightsAtTheTileIndex) {
  scene_.cell_map_texture = std::make_unique<sf::Texture>();
  ASSERT_TRUE(scene_.cell_map_texture->create(3, 3));
  scene_.layers_per_array = 512;
  // With no real ground the material settings are not written, so this value must survive the
  // call.
  program_.setUniform("piso_pal", 42.0f);
  map3d::set_ground_uniforms(program_, scene_, true);
  EXPECT_EQ(value("layers"), 512.0f);  // the tile group came first
  EXPECT_EQ(value("piso_on"), 0.0f);
  // GL does not allow a draw while samplers of different types share a unit. Left unset, piso_t
  // would sit on unit 0 with other samplers, so it needs its own unit even when piso_on is 0; the
  // weights get the tile index for a valid 2D texture.
  EXPECT_EQ(integer("piso_t"), 15);
  EXPECT_EQ(value("piso_pal"), 42.0f);
  sf::Shader::bind(&program_);
  const auto idx = static_cast<GLint>(scene_.cell_map_texture->getNativeHandle());
  EXPECT_EQ(texture_behind("piso_a"), idx);
  EXPECT_EQ(texture_behind("piso_b"), idx);
}

TEST_F(Map3dUniformGroupsGl, GroundGroupWithRealGroundWritesTheMaterialsAndWeights) {
  scene_.cell_map_texture = std::make_unique<sf::Texture>();
  ASSERT_TRUE(scene_.cell_map_texture->create(3, 3));
  map3d::piso_t& piso = scene_.piso;
  piso.present = true;
  // With tried set, the setter takes the ground as made and does not start from the pictures,
  // which are empty here.
  piso.tried = true;  // already on the card
  // Nothing is drawn or read from the material array, so any nonzero name will do. The weights
  // need real textures because their handles are compared below.
  piso.material_array = 77u;
  piso.weight_a = std::make_unique<sf::Texture>();
  piso.weight_b = std::make_unique<sf::Texture>();
  ASSERT_TRUE(piso.weight_a->create(4, 4));
  ASSERT_TRUE(piso.weight_b->create(4, 4));
  // The order is that of the names array below: 0.1 is piso_pal and the last one, 0.7, is
  // piso_amt.
  piso.values = {0.1f, 0.2f, 0.3f, 0.4f, 1.5f, 1.25f, 0.7f};
  for (std::size_t i = 0; i < map3d::kPisoLayers; ++i) {
    const float f = static_cast<float>(i);
    piso.layers[i].scale = 2.0f + f;
    piso.layers[i].gain = {1.0f + f, 0.5f, 0.25f};
    piso.layers[i].mean = {0.1f * f, 0.2f, 0.3f};
  }
  struct dark_case {
    bool grass;
    float darkening;
    float dark;
  };
  // Without grass the factor is 1 whatever the setting says. With grass it is 1 - 0.6 * darkening,
  // so 0.5 gives 0.7 and 1.0 gives 0.4.
  for (const dark_case& c : {dark_case{false, 0.5f, 1.0f}, dark_case{true, 0.5f, 0.7f}, dark_case{true, 1.0f, 0.4f}}) {
    scene_.grass.present = c.grass;
    scene_.grass.settings[3] = c.darkening;
    map3d::set_ground_uniforms(program_, scene_, false);
    EXPECT_NEAR(value("piso_dark"), c.dark, 1e-6f) << "grass " << c.grass << " darkening " << c.darkening;
  }
  EXPECT_EQ(value("piso_on"), 1.0f);
  const char* const names[] = {"piso_pal", "piso_tint", "piso_sharp", "piso_anti",
                               "piso_con", "piso_bright", "piso_amt"};
  for (std::size_t i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(value(names[i]), piso.values[i]) << names[i];
  // Scale, the first gain component and the first mean component change with the layer, so
  // materials written in the wrong order fail here.
  for (int i = 0; i < map3d::kPisoLayers; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const std::string at = "[" + std::to_string(i) + "]";
    float sc = 0.0f;
    std::array<float, 3> gain{};
    std::array<float, 3> mean{};
    get_f_(program_.getNativeHandle(), where(("piso_sc" + at).c_str()), &sc);
    get_f_(program_.getNativeHandle(), where(("piso_gain" + at).c_str()), gain.data());
    get_f_(program_.getNativeHandle(), where(("piso_mean" + at).c_str()), mean.data());
    EXPECT_FLOAT_EQ(sc, piso.layers[k].scale) << at;
    expect_near({gain.begin(), gain.end()}, {piso.layers[k].gain.begin(), piso.layers[k].gain.end()}, "gain");
    expect_near({mean.begin(), mean.end()}, {piso.layers[k].mean.begin(), piso.layers[k].mean.end()}, "mean");
  }
  sf::Shader::bind(&program_);
  EXPECT_EQ(texture_behind("piso_a"), static_cast<GLint>(piso.weight_a->getNativeHandle()));
  EXPECT_EQ(texture_behind("piso_b"), static_cast<GLint>(piso.weight_b->getNativeHandle()));
}

TEST_F(Map3dUniformGroupsGl, LightGroupCarriesTheMapsThreeColours) {
  scene_.ambient.hemi_sky = {0.5f, 0.6f, 0.7f};
  scene_.ambient.hemi_ground = {0.1f, 0.05f, 0.02f};
  // Two components are above 1, so the colour must reach the program without being clamped.
  scene_.ambient.sun_colour = {2.0f, 1.5f, 1.0f};
  map3d::set_light_uniforms(program_, scene_);
  expect_near(floats("hemi_sky", 3), {0.5f, 0.6f, 0.7f}, "hemi_sky");
  expect_near(floats("hemi_gnd", 3), {0.1f, 0.05f, 0.02f}, "hemi_gnd");
  expect_near(floats("sun_col", 3), {2.0f, 1.5f, 1.0f}, "sun_col");
}

class Map3dShadowGroupGl : public Map3dUniformGroupsGl {
 protected:
  void SetUp() override {
    Map3dUniformGroupsGl::SetUp();
    // Creating a render texture makes its own context the active one, so target_ is activated
    // again before the raw GL calls that follow.
    scene_.shadow_target = std::make_unique<sf::RenderTexture>();
    ASSERT_TRUE(scene_.shadow_target->create(32, 32));
    ASSERT_TRUE(target_.setActive(true));
    scene_.shadow_size = 32;
    // The 32 floats hold two 4 x 4 matrices: 1 to 16 is the first and 17 to 32 the second. A
    // setter that picks the wrong one is caught by its values.
    for (std::size_t i = 0; i < 32; ++i) scene_.sun_matrices[i] = static_cast<float>(i) + 1.0f;
    program_.setUniform("smat", sf::Glsl::Mat4(std::array<float, 16>{}.data()));
    // No size or flag is ever -1, so a value that is still -1 proves the setter left that uniform
    // alone.
    program_.setUniform("ssize", -1.0f);
    program_.setUniform("shadow_hw", -1.0f);
    program_.setUniform("shadows", -1.0f);
  }
  void expect_only_shadows_off() {
    EXPECT_EQ(value("shadows"), 0.0f);
    EXPECT_EQ(value("ssize"), -1.0f);
    EXPECT_EQ(value("shadow_hw"), -1.0f);
    expect_near(floats("smat", 16), std::vector<float>(16, 0.0f), "smat");
    sf::Shader::bind(&program_);
    // After the bind a sampler with a texture would have a unit above 0, so 0 means the shadow map
    // was not handed over.
    EXPECT_EQ(integer("smap"), 0);
  }
};

TEST_F(Map3dShadowGroupGl, ShadowQualityZeroWritesOnlyShadowsOff) {
  // A depth texture is present and its binding is asked for, yet quality 0 must still win over
  // both.
  scene_.depth_texture = 5u;
  map3d::set_render_options(0, false);
  map3d::set_shadow_uniforms(program_, scene_, true);
  expect_only_shadows_off();
}

TEST_F(Map3dShadowGroupGl, AMapWithoutShadowTargetWritesOnlyShadowsOff) {
  scene_.shadow_target.reset();
  map3d::set_render_options(2, false);
  map3d::set_shadow_uniforms(program_, scene_, false);
  expect_only_shadows_off();
}

TEST_F(Map3dShadowGroupGl, ShadowGroupWritesTheMapMatrixSizeAndComparisonFlag) {
  for (const int level : {1, 2}) {
    // The comparison flag follows from whether depth_texture is nonzero. The 9 is a made-up name,
    // which works because the last argument is false and the setter does not bind it.
    for (const std::uint32_t depth : {0u, 9u}) {
      scene_.depth_texture = depth;
      map3d::set_render_options(level, false);
      map3d::set_shadow_uniforms(program_, scene_, false);
      EXPECT_EQ(value("shadows"), 1.0f);
      EXPECT_EQ(value("ssize"), 32.0f);
      EXPECT_EQ(value("shadow_hw"), depth != 0u ? 1.0f : 0.0f) << "depth " << depth;
      std::vector<float> smat(16);
      // The expected values start at 17 because the program gets the second matrix, floats 16 to
      // 31 of sun_matrices. Both shadow levels write the same things.
      for (std::size_t i = 0; i < 16; ++i) smat[i] = static_cast<float>(i) + 17.0f;
      expect_near(floats("smat", 16), smat, "smat");
    }
  }
  scene_.depth_texture = 0u;
  sf::Shader::bind(&program_);
  // The last write had a depth texture set, and smap still gets the colour texture of the shadow
  // target. The depth copy travels apart from it, on unit 14.
  EXPECT_EQ(texture_behind("smap"), static_cast<GLint>(scene_.shadow_target->getTexture().getNativeHandle()));
}

TEST_F(Map3dShadowGroupGl, TheDepthCopyGoesOnTheComparisonUnitOnlyWhenAsked) {
  if (map3d::gl_api().glActiveTexture == nullptr) GTEST_SKIP() << "the entry point table is not filled in this build";
  GLuint depth = 0;
  glGenTextures(1, &depth);
  // A generated name becomes a texture object once it is bound. It is unbound again so that a
  // later binding can come from the setter alone.
  glBindTexture(GL_TEXTURE_2D, depth);
  glBindTexture(GL_TEXTURE_2D, 0);
  scene_.depth_texture = depth;
  map3d::set_render_options(2, false);
  // Reads what is bound on unit 14, then clears it, so the second check cannot see a binding left
  // from the first. It ends on unit 0.
  const auto on_unit_14 = [&] {
    active_texture_(GL_TEXTURE0 + 14);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, 0);
    active_texture_(GL_TEXTURE0);
    return bound;
  };
  map3d::set_shadow_uniforms(program_, scene_, false);
  EXPECT_EQ(on_unit_14(), 0);
  map3d::set_shadow_uniforms(program_, scene_, true);
  GLint active = 0;
  // This has to be read before on_unit_14 runs, because the lambda selects unit 0 itself and would
  // hide a setter that left unit 14 active.
  glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
  EXPECT_EQ(active, GL_TEXTURE0);
  EXPECT_EQ(on_unit_14(), static_cast<GLint>(depth));
  glDeleteTextures(1, &depth);
}

}  // namespace

namespace {

using Rgba = std::array<std::uint8_t, 4>;

// A real-texture ground fresh from the file: five 2 x 2 materials and two
// weight pictures, all still compressed.
void give_compressed_piso(scene_t& scene) {
  map3d::piso_t& piso = scene.piso;
  piso.present = true;
  for (int i = 0; i < map3d::kPisoLayers; ++i) {
    // The red value is 0, 40, 80, 120 and 160 for the five materials, which keeps them apart and
    // within a byte. Slots 0 to 4 hold the materials, 5 and 6 the weights.
    piso.images[static_cast<std::size_t>(i)] =
        qm::test::tga_image(2, 2, Rgba{static_cast<std::uint8_t>(40 * i), 90, 30, 255});
  }
  piso.images[5] = qm::test::tga_image(4, 4, Rgba{255, 0, 0, 0});
  piso.images[6] = qm::test::tga_image(4, 4, Rgba{128, 128, 128, 0});
}

bool pictures_gone(const map3d::piso_t& piso) {
  // Both forms have to be gone: the compressed bytes from the file and the images decoded from
  // them.
  for (const auto& bytes : piso.images) {
    if (!bytes.empty()) return false;
  }
  for (const auto& image : piso.decoded) {
    if (image.peek() != nullptr) return false;
  }
  return true;
}

}  // namespace

// The first ground drawn with a map's real-texture ground puts it on the
// card: the materials and weights are bound from then on, the pictures gone.
TEST_F(Map3dUniformGroupsGl, GroundGroupMakesTheRealGroundOnFirstUseAndFreesItsPictures) {
  // The materials go into a texture array, which is uploaded through glTexImage3D, so without that
  // entry point there is nothing to test.
  if (map3d::gl_api().glTexImage3D == nullptr) GTEST_SKIP() << "no texture arrays in this context";
  qm::test::LogCapture log;
  scene_.name = "Quarry";
  scene_.cell_map_texture = std::make_unique<sf::Texture>();
  ASSERT_TRUE(scene_.cell_map_texture->create(3, 3));
  give_compressed_piso(scene_);
  scene_.piso.values = {0.1f, 0.2f, 0.3f, 0.4f, 1.5f, 1.25f, 0.7f};

  map3d::set_ground_uniforms(program_, scene_, false);
  const map3d::piso_t& piso = scene_.piso;
  EXPECT_EQ(value("piso_on"), 1.0f);
  EXPECT_FLOAT_EQ(value("piso_amt"), 0.7f);
  EXPECT_NE(piso.material_array, 0u);
  ASSERT_NE(piso.weight_a, nullptr);
  ASSERT_NE(piso.weight_b, nullptr);
  EXPECT_TRUE(pictures_gone(piso));
  sf::Shader::bind(&program_);
  EXPECT_EQ(texture_behind("piso_a"), static_cast<GLint>(piso.weight_a->getNativeHandle()));
  EXPECT_EQ(texture_behind("piso_b"), static_cast<GLint>(piso.weight_b->getNativeHandle()));
  EXPECT_EQ(log.count("[map3d] Quarry: piso con texturas reales (5 materiales)"), 1u) << log.text();

  // Later frames use what is on the card, and say nothing more.
  const std::uint32_t materials = piso.material_array;
  // An unchanged array name and a log count still at 1 show that the second call did not build the
  // ground again.
  map3d::set_ground_uniforms(program_, scene_, true);
  EXPECT_EQ(value("piso_on"), 1.0f);
  EXPECT_EQ(piso.material_array, materials);
  EXPECT_EQ(log.count("piso con texturas reales"), 1u) << log.text();
  // The scene is released while target_ is still active, ahead of the fixture's own teardown.
  scene_.release();
}

// A map whose real-texture pictures fail the bounded decode is drawn on its
// tile ground, said once in the log.
TEST_F(Map3dUniformGroupsGl, GroundGroupKeepsTheTileGroundWhenTheRealGroundsPicturesFail) {
  struct spoiled_case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*spoil)(map3d::piso_t&);
  };
  const spoiled_case cases[] = {
      {"a material that does not decode", [](map3d::piso_t& p) { p.images[2] = {9, 9, 9}; }},
      {"a weight that does not decode", [](map3d::piso_t& p) { p.images[6] = {1, 2}; }},
      {"a material claiming a picture past the bound",
       [](map3d::piso_t& p) {
         p.images[0] = qm::test::tga_image(2, 2, Rgba{1, 2, 3, 255});
         // A TGA header stores the width in bytes 12 and 13, low byte first: 0x28 + 0x23 * 256 =
         // 40 + 8960 = 9000. The data behind it is still that of a 2 x 2 picture.
         p.images[0][12] = 0x28;  // 9000 wide
         p.images[0][13] = 0x23;
       }},
  };
  for (const spoiled_case& c : cases) {
    qm::test::LogCapture log;
    // A failure clears present and empties the pictures, so each case needs its own scene, and its
    // own log for the counts to start at 0.
    scene_t scene;
    scene.name = "Quarry";
    scene.cell_map_texture = std::make_unique<sf::Texture>();
    ASSERT_TRUE(scene.cell_map_texture->create(3, 3));
    give_compressed_piso(scene);
    c.spoil(scene.piso);
    // Three frames show that the failure is final: the ground stays off and the log line is not
    // repeated for each frame.
    for (int frame = 0; frame < 3; ++frame) {
      map3d::set_ground_uniforms(program_, scene, false);
      EXPECT_EQ(value("piso_on"), 0.0f) << c.what;
    }
    sf::Shader::bind(&program_);
    const auto idx = static_cast<GLint>(scene.cell_map_texture->getNativeHandle());
    EXPECT_EQ(texture_behind("piso_a"), idx) << c.what;
    EXPECT_FALSE(scene.piso.present) << c.what;
    EXPECT_TRUE(pictures_gone(scene.piso)) << c.what;
    // The match stops at the bracket because the reason after it differs from case to case.
    EXPECT_EQ(log.count("[map3d] Quarry: piso con texturas reales apagado ("), 1u) << c.what << "\n" << log.text();
    EXPECT_EQ(log.count("se dibuja el suelo de baldosas"), 1u) << c.what;
    EXPECT_EQ(log.count("piso con texturas reales (5 materiales)"), 0u) << c.what;
  }
}
