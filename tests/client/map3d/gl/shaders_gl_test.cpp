// The program set under a real driver (Xvfb): built once from trivial bodies,
// a failing core program stopping the build, a failing optional one costing
// only its slot, and the fixed sampler units as the linked programs hold them.
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "client/map3d/gl/shaders.h"
#include "client/map3d/glsl/glsl_library.h"
#include "client/map3d/glsl/program_bodies.h"
#include "tests/support/fresh_statics.h"

namespace {

using map3d::glsl::program_body;

// Bodies that call the library functions and use every fixed sampler, so
// the units written after the build stay active uniforms.
std::string trivial_body(program_body which) {
  using namespace map3d::glsl;
  // The GLSL compiler removes uniforms that do not affect the output, and a removed one has no
  // location to query. A body may therefore be trivial but must let every sampler or uniform the
  // tests ask about reach gl_FragColor.
  switch (which) {
    case kFsObjects:
      return R"(
uniform sampler2D lmap;
varying vec3 v_n;
varying vec2 v_uv1;
varying vec3 v_wp;
void main() {
  if (cut_skip(v_wp)) discard;
  vec3 c = lambert(v_n, v_wp, true) * (1.0 + caustic(v_wp.xy)) * texture2D(lmap, v_uv1).rgb;
  gl_FragColor = vec4(fogged(encode(c), v_wp), cut_out_alpha());
}
)";
    // One body serves all three, since each is asked to draw the tile ground. For the lava it also
    // keeps piso_a active in the full program, which the lean test relies on.
    case kFsGround:
    case kFsTerrain:
    case kFsLava:
      return R"(
in vec3 v_wp;
void main() {
  vec4 g = ground_tile(v_wp);
  gl_FragColor = vec4(fogged(encode(g.rgb), v_wp), g.a);
}
)";
    case kFsGroundMask:
      return R"(
in vec3 v_wp;
void main() { gl_FragColor = vec4(ground_tile_qm(v_wp).a); }
)";
    // The ice uniform is read only when ICE_OFF is not defined. That gives the tests a name that
    // is active in the full water program and absent from the lean one.
    case kFsWater:
      return R"(
uniform float ice;
varying vec3 v_wp;
void main() {
  vec3 c = vec3(time);
#ifndef ICE_OFF
  c += vec3(ice);
#endif
  gl_FragColor = vec4(fogged(encode(c), v_wp), 1.0);
}
)";
    case kFsShadowOverlay:
      return R"(
varying vec3 v_wp;
varying vec3 v_n;
void main() { gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0 - shadow_at(v_wp, v_n)); }
)";
    case kFsDepth:
      return R"(
uniform sampler2D lmap;
varying vec2 v_uv;
void main() { gl_FragColor = texture2D(lmap, v_uv); }
)";
    case kFsMaskLayer:
      return R"(
void main() { gl_FragColor = vec4(encode(fog_color), 1.0); }
)";
    // This body carries its own #version and uses no library function. GLSL demands that the
    // directive come before any other code, so the body has to stand at the head of its source.
    case kFsCachedBlit:
      return R"(#version 130
uniform sampler2D frame;
void main() { gl_FragColor = texelFetch(frame, ivec2(gl_FragCoord.xy), 0); }
)";
    // Writes the two varyings that the grass fragment body reads, so their names and types must
    // stay the same in both.
    case kVsGrass:
      return R"(
varying vec3 v_wp;
varying vec3 v_n;
void main() {
  v_wp = gl_Vertex.xyz;
  v_n = gl_Normal;
  gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
)";
    case kFsGrass:
      return R"(
varying vec3 v_wp;
varying vec3 v_n;
void main() { gl_FragColor = vec4(encode(vec3(shadow_at(v_wp, v_n))), 1.0); }
)";
    // Samples both splat textures and calls lambert, so sp_t, sp_w and the shadow sampler all
    // remain active.
    case kFsSplat:
      return R"(
uniform sampler2DArray sp_t;
uniform sampler2D sp_w;
in vec3 v_wp;
in vec3 v_n;
in vec2 v_uv;
void main() {
  if (cut_skip(v_wp)) discard;
  vec3 c = texture(sp_t, vec3(v_uv, 0.0)).rgb * texture(sp_w, v_uv).r * lambert(v_n, v_wp, true);
  gl_FragColor = vec4(encode(c), cut_out_alpha());
}
)";
    default:
      return {};
  }
}

// Plays the bodies' source: records what the build asked for and breaks one
// body on request.
struct body_source {
  // Holds the requests in order, so its size tells whether a build read any body at all.
  std::vector<program_body> asked;
  std::optional<program_body> broken;
  void install() {
    // The hook keeps a pointer to this object, which must therefore stay alive and in place while
    // builds can run. Installing another body_source replaces the hook.
    map3d::glsl::program_bodies_for_tests() = [this](program_body which) {
      asked.push_back(which);
      // The request is recorded before the text is chosen, so a broken body counts as asked too.
      // While broken is empty the comparison is false and every body is good.
      return broken == which ? std::string("void main() { this is not glsl; }") : trivial_body(which);
    };
  }
  bool was_asked(program_body which) const { return std::find(asked.begin(), asked.end(), which) != asked.end(); }
};

// The body each core slot reads, in slot order.
constexpr std::array<program_body, map3d::kCoreShaderSlots> kCoreBodies = {
    map3d::glsl::kFsObjects, map3d::glsl::kFsGround,         map3d::glsl::kFsGroundMask, map3d::glsl::kFsTerrain,
    map3d::glsl::kFsWater,   map3d::glsl::kFsShadowOverlay, map3d::glsl::kFsDepth,      map3d::glsl::kFsLava};

const char* slot_name(int slot) {
  // The order must follow the slot numbers, the eight core slots first and the optional ones after
  // them. The names appear only in failure messages, and the index is not checked.
  static const std::array<const char*, map3d::kShaderSlots> kNames = {
      "objects", "ground", "ground_mask", "terrain", "water", "shadow_overlay",
      "depth",   "lava",   "mask_layer",  "grass",   "splat", "cached_blit"};
  return kNames[static_cast<std::size_t>(slot)];
}

class Map3dShadersGl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(target_.create(32, 32, sf::ContextSettings(24, 0, 0, 1, 1)));
    ASSERT_TRUE(target_.setActive(true));
    if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shaders on this system";
    // Looked up after the target is active, because the lookup needs a current context.
    get_location_ = reinterpret_cast<PFNGLGETUNIFORMLOCATIONPROC>(sf::Context::getFunction("glGetUniformLocation"));
    get_int_ = reinterpret_cast<PFNGLGETUNIFORMIVPROC>(sf::Context::getFunction("glGetUniformiv"));
    ASSERT_NE(get_location_, nullptr);
    ASSERT_NE(get_int_, nullptr);
  }

  // The integer a linked program holds for a sampler; -1 when inactive.
  int sampler_unit(map3d::shader_slot slot, const char* name) { return sampler_unit(map3d::shaders().get(slot), name); }
  // Asks the linked program itself for the stored value, not the code that wrote it. An empty slot
  // and an inactive sampler both give -1, which is none of the expected units, so either one fails
  // the comparison.
  int sampler_unit(sf::Shader* program, const char* name) {
    if (program == nullptr) return -1;
    const GLuint handle = program->getNativeHandle();
    const GLint location = get_location_(handle, name);
    if (location < 0) return -1;
    GLint value = -1;
    get_int_(handle, location, &value);
    return value;
  }

  void expect_fixed_unit(map3d::shader_slot slot, const char* name, int unit) {
    EXPECT_EQ(sampler_unit(slot, name), unit) << slot_name(slot) << " " << name;
  }

  qm::test::FreshStatics fresh_;
  sf::RenderTexture target_;
  body_source bodies_;
  PFNGLGETUNIFORMLOCATIONPROC get_location_ = nullptr;
  PFNGLGETUNIFORMIVPROC get_int_ = nullptr;
};

TEST_F(Map3dShadersGl, TrivialBodiesBuildEveryProgramWithItsFixedSamplerUnits) {
  bodies_.install();
  EXPECT_TRUE(map3d::build_shaders());
  const map3d::shader_set& set = map3d::shaders();
  EXPECT_TRUE(set.built);
  EXPECT_TRUE(set.ready);
  for (int slot = 0; slot < map3d::kShaderSlots; ++slot) {
    EXPECT_NE(set.slots[static_cast<std::size_t>(slot)], nullptr) << slot_name(slot);
  }
  // The fixed units are all different: 7, 8, 9 and 14. GL refuses to draw when samplers of
  // different types share a unit, as the array sampler sp_t and the plain sp_w would if both were
  // left at 0.
  expect_fixed_unit(map3d::kGrass, "smap_hw", 14);
  expect_fixed_unit(map3d::kObjects, "smap_hw", 14);
  expect_fixed_unit(map3d::kShadowOverlay, "smap_hw", 14);
  expect_fixed_unit(map3d::kObjects, "lmap", 9);
  expect_fixed_unit(map3d::kDepth, "lmap", 9);
  expect_fixed_unit(map3d::kSplat, "smap_hw", 14);
  expect_fixed_unit(map3d::kSplat, "sp_t", 7);
  expect_fixed_unit(map3d::kSplat, "sp_w", 8);
}

TEST_F(Map3dShadersGl, TheLeanProgramsComeWithTheSetAndGoWithIt) {
  bodies_.install();
  ASSERT_TRUE(map3d::build_shaders());
  sf::Shader* lean = map3d::shaders().objects_lean.get();
  ASSERT_NE(lean, nullptr);
  // The lean program has to be an object of its own beside the full one and not a second pointer
  // to it.
  EXPECT_NE(lean, map3d::shaders().get(map3d::kObjects));
  EXPECT_EQ(sampler_unit(lean, "smap_hw"), 14);
  EXPECT_EQ(sampler_unit(lean, "lmap"), 9);
  // Only the full program still reads the packed map.
  EXPECT_GE(get_location_(map3d::shaders().get(map3d::kObjects)->getNativeHandle(), "smap"), 0);
  EXPECT_EQ(get_location_(lean->getNativeHandle(), "smap"), -1);
  sf::Shader* lean_grass = map3d::shaders().grass_lean.get();
  ASSERT_NE(lean_grass, nullptr);
  EXPECT_EQ(sampler_unit(lean_grass, "smap_hw"), 14);
  EXPECT_GE(get_location_(map3d::shaders().get(map3d::kGrass)->getNativeHandle(), "smap"), 0);
  EXPECT_EQ(get_location_(lean_grass->getNativeHandle(), "smap"), -1);
  sf::Shader* lean_overlay = map3d::shaders().shadow_overlay_lean.get();
  ASSERT_NE(lean_overlay, nullptr);
  EXPECT_EQ(sampler_unit(lean_overlay, "smap_hw"), 14);
  EXPECT_GE(get_location_(map3d::shaders().get(map3d::kShadowOverlay)->getNativeHandle(), "smap"), 0);
  EXPECT_EQ(get_location_(lean_overlay->getNativeHandle(), "smap"), -1);
  // Open water's build leaves the ice out.
  sf::Shader* lean_water = map3d::shaders().water_lean.get();
  ASSERT_NE(lean_water, nullptr);
  // The full program is asked first in every such pair. If the name were inactive there too, the
  // -1 from the lean program would prove nothing.
  EXPECT_GE(get_location_(map3d::shaders().get(map3d::kWater)->getNativeHandle(), "ice"), 0);
  EXPECT_EQ(get_location_(lean_water->getNativeHandle(), "ice"), -1);
  // The lava's build over the tile ground alone reads no real-texture ground.
  sf::Shader* lean_lava = map3d::shaders().lava_lean.get();
  ASSERT_NE(lean_lava, nullptr);
  EXPECT_GE(get_location_(map3d::shaders().get(map3d::kLava)->getNativeHandle(), "piso_a"), 0);
  EXPECT_EQ(get_location_(lean_lava->getNativeHandle(), "piso_a"), -1);
  // The pointers taken above are not used after this call; the checks go back to the set to see
  // that the lean programs went with it.
  map3d::reset_shaders_for_tests();
  EXPECT_EQ(map3d::shaders().objects_lean, nullptr);
  EXPECT_EQ(map3d::shaders().grass_lean, nullptr);
  EXPECT_EQ(map3d::shaders().shadow_overlay_lean, nullptr);
  EXPECT_EQ(map3d::shaders().water_lean, nullptr);
  EXPECT_EQ(map3d::shaders().lava_lean, nullptr);
}

TEST_F(Map3dShadersGl, SecondBuildCompilesNothing) {
  bodies_.install();
  ASSERT_TRUE(map3d::build_shaders());
  std::array<const sf::Shader*, map3d::kShaderSlots> first{};
  for (int slot = 0; slot < map3d::kShaderSlots; ++slot) first[slot] = map3d::shaders().get(map3d::shader_slot(slot));
  const std::size_t asked = bodies_.asked.size();
  // The lean variants are built as well, yet the number of requests equals the number of bodies,
  // so they cause no further requests.
  EXPECT_EQ(asked, static_cast<std::size_t>(map3d::glsl::kProgramBodyCount));

  EXPECT_TRUE(map3d::build_shaders());
  // The unchanged request count is the stronger proof. Equal addresses alone could also come from
  // new programs placed where the old ones had been.
  EXPECT_EQ(bodies_.asked.size(), asked);
  for (int slot = 0; slot < map3d::kShaderSlots; ++slot) {
    EXPECT_EQ(map3d::shaders().get(map3d::shader_slot(slot)), first[slot]) << slot_name(slot);
  }
}

TEST_F(Map3dShadersGl, AFailedBuildLeavesTheSetNotReadyAndIsNotRetried) {
  body_source failing;
  // The objects program is the first one built, so its failure leaves every slot empty.
  failing.broken = map3d::glsl::kFsObjects;
  failing.install();
  EXPECT_FALSE(map3d::build_shaders());
  // A reference to the live set, so the checks after the second attempt see its current state.
  const map3d::shader_set& set = map3d::shaders();
  EXPECT_TRUE(set.built);
  EXPECT_FALSE(set.ready);
  for (int slot = 0; slot < map3d::kShaderSlots; ++slot) {
    EXPECT_EQ(set.slots[static_cast<std::size_t>(slot)], nullptr) << slot_name(slot);
  }
  // Good bodies arriving later change nothing: the build is not retried.
  bodies_.install();
  EXPECT_FALSE(map3d::build_shaders());
  EXPECT_TRUE(bodies_.asked.empty());
  EXPECT_EQ(set.get(map3d::kObjects), nullptr);
  EXPECT_EQ(set.objects_lean, nullptr);
}

TEST_F(Map3dShadersGl, FailingCoreProgramStopsTheBuildThere) {
  for (int failing = 0; failing < map3d::kCoreShaderSlots; ++failing) {
    SCOPED_TRACE(slot_name(failing));
    // A failed build is remembered, so without the reset the second round would get the old answer
    // and ask for no body at all.
    map3d::reset_shaders_for_tests();
    bodies_ = body_source{};
    bodies_.broken = kCoreBodies[static_cast<std::size_t>(failing)];
    bodies_.install();

    EXPECT_FALSE(map3d::build_shaders());
    const map3d::shader_set& set = map3d::shaders();
    EXPECT_FALSE(set.ready);
    for (int slot = 0; slot < map3d::kShaderSlots; ++slot) {
      // Programs built before the failure stay in their slots and the rest are empty. When water
      // fails, slot 4, slots 0 to 3 are filled and 4 to 11 are null.
      EXPECT_EQ(set.get(map3d::shader_slot(slot)) != nullptr, slot < failing) << slot_name(slot);
    }
    for (int later = failing + 1; later < map3d::kCoreShaderSlots; ++later) {
      EXPECT_FALSE(bodies_.was_asked(kCoreBodies[static_cast<std::size_t>(later)])) << slot_name(later);
    }
    // The optional programs come after the core ones, so a core failure means that they are not
    // reached.
    EXPECT_FALSE(bodies_.was_asked(map3d::glsl::kFsGrass));
    EXPECT_FALSE(bodies_.was_asked(map3d::glsl::kFsSplat));

    const std::size_t asked = bodies_.asked.size();
    EXPECT_FALSE(map3d::build_shaders());
    EXPECT_EQ(bodies_.asked.size(), asked);
  }
}

TEST_F(Map3dShadersGl, FailingOptionalProgramCostsOnlyItsSlot) {
  struct optional_case {
    program_body broken;
    map3d::shader_slot slot;
  };
  // Grass is listed twice because it has a vertex and a fragment body, and breaking either one has
  // to cost that same slot.
  const optional_case cases[] = {
      {map3d::glsl::kFsMaskLayer, map3d::kMaskLayer}, {map3d::glsl::kFsCachedBlit, map3d::kCachedBlit},
      {map3d::glsl::kVsGrass, map3d::kGrass},         {map3d::glsl::kFsGrass, map3d::kGrass},
      {map3d::glsl::kFsSplat, map3d::kSplat},
  };
  for (const optional_case& c : cases) {
    SCOPED_TRACE(slot_name(c.slot));
    map3d::reset_shaders_for_tests();
    bodies_ = body_source{};
    bodies_.broken = c.broken;
    bodies_.install();

    EXPECT_TRUE(map3d::build_shaders());
    const map3d::shader_set& set = map3d::shaders();
    EXPECT_TRUE(set.ready);
    for (int slot = 0; slot < map3d::kShaderSlots; ++slot) {
      // The equality works in both directions: the slot of the broken program must be empty and
      // all the others must be filled.
      EXPECT_EQ(set.get(map3d::shader_slot(slot)) == nullptr, slot == c.slot) << slot_name(slot);
    }
    // The units are checked again here because a failed optional program must not keep the core
    // ones from getting theirs.
    expect_fixed_unit(map3d::kObjects, "smap_hw", 14);
    expect_fixed_unit(map3d::kShadowOverlay, "smap_hw", 14);
    expect_fixed_unit(map3d::kObjects, "lmap", 9);
    expect_fixed_unit(map3d::kDepth, "lmap", 9);
  }
}

TEST_F(Map3dShadersGl, BuildProgramReplacesOneSlotAndEmptiesItOnFailure) {
  // build_program receives complete source, so the library text that the body relies on is put in
  // front by hand.
  const std::string good = std::string(map3d::glsl::glsl_view) + "void main() { gl_FragColor = vec4(encode(eye), 1.0); }";
  ASSERT_TRUE(map3d::build_program(map3d::kWater, map3d::glsl::vs_object, good));
  const sf::Shader* first = map3d::shaders().get(map3d::kWater);
  ASSERT_NE(first, nullptr);
  // GL uses 0 for no program, so a handle other than 0 shows that one was really created.
  EXPECT_NE(first->getNativeHandle(), 0u);

  ASSERT_TRUE(map3d::build_program(map3d::kWater, map3d::glsl::vs_object, good));
  // The address is not compared with the first one, because a replacement may be placed at the
  // same address.
  EXPECT_NE(map3d::shaders().get(map3d::kWater), nullptr);

  // The slot held a working program until now. A failed build must clear it instead of leaving the
  // old program in use.
  EXPECT_FALSE(map3d::build_program(map3d::kWater, map3d::glsl::vs_object, "void main() { broken }"));
  EXPECT_EQ(map3d::shaders().get(map3d::kWater), nullptr);
  // Building a slot is not building the set.
  EXPECT_FALSE(map3d::shaders().built);
}

TEST_F(Map3dShadersGl, ResetForgetsTheSetSoTheNextBuildStartsAgain) {
  body_source failing;
  // Water is the fifth core program, so the reset meets a set with four programs already in place
  // and not an empty one.
  failing.broken = map3d::glsl::kFsWater;
  failing.install();
  EXPECT_FALSE(map3d::build_shaders());
  map3d::reset_shaders_for_tests();
  EXPECT_FALSE(map3d::shaders().built);
  bodies_.install();
  EXPECT_TRUE(map3d::build_shaders());
  EXPECT_TRUE(map3d::shaders().ready);
}

}  // namespace
