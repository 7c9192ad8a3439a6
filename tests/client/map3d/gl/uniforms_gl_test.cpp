// Uniform writes on a real program (Xvfb's driver): which path wrote each
// kind under drivers with and without the no-bind entry points (counted at
// the seam), the values read back from the driver, the location cache and
// the objects' per-uniform write skipping.
#include <gtest/gtest.h>

#include <SFML/Graphics/Texture.hpp>

#include <functional>
#include <string>
#include <vector>

#include "tests/client/map3d/gl/gl_seam.h"

namespace {

using map3d_test::calls_of;
using map3d_test::fake_driver;
using map3d_test::floats_of;
using map3d_test::int_of;

// Runs the uniform writers against a real GL program while a fake driver decides which entry
// points can be found and counts the calls made through them. The fixture builds a program for
// each test; the test then installs a driver, writes through the map3d functions and compares call
// counts with values read back. Counts alone would miss a wrong value, and values alone would not
// show which path wrote it. Installing a driver also restarts the counts and the location cache,
// so the numbers in a test hold from its latest install.
constexpr const char* kProgramUniformExt = "GL_ARB_separate_shader_objects";

class Map3dUniformsGl : public map3d_test::GlSeamTest {
 protected:
  void SetUp() override {
    GlSeamTest::SetUp();
    // An ASSERT that fails in the base SetUp returns from that function only, so without this
    // check the program would be built on a setup that failed.
    if (HasFatalFailure()) return;
    program_ = map3d_test::make_program();
    ASSERT_NE(program_, nullptr);
  }
  std::unique_ptr<sf::Shader> program_;
};

GLint current_program() {
  GLint bound = -1;
  glGetIntegerv(0x8B8D /* GL_CURRENT_PROGRAM */, &bound);
  return bound;
}

// One write of each kind, the entry point of its direct path and the
// values the driver must hold afterwards.
struct Write {
  const char* what;
  const char* direct_entry;
  std::function<void(sf::Shader&)> write;
  // For arrays this names the last element, such as fa[2], so a write that sent too few elements
  // leaves it unset and fails the comparison.
  const char* read_name;
  std::vector<float> expected;  // floats read at read_name (empty: an int)
  GLint expected_int;
};

std::vector<Write> writes() {
  // Static storage lets the lambdas below use these arrays without capturing them and keeps them
  // valid after this function has returned.
  static const sf::Glsl::Vec2 v2a[2] = {{1.f, 2.f}, {3.f, 4.f}};
  static const sf::Glsl::Vec3 v3a[2] = {{1.f, 2.f, 3.f}, {4.f, 5.f, 6.f}};
  static const float fa[3] = {0.5f, 1.5f, 2.5f};
  static const float m[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  return {
      {"int", "glProgramUniform1i", [](sf::Shader& p) { map3d::set_uniform(p, "i", std::int32_t{7}); }, "i", {}, 7},
      {"float", "glProgramUniform1f", [](sf::Shader& p) { map3d::set_uniform(p, "f", 1.25f); }, "f", {1.25f}, 0},
      {"vec2", "glProgramUniform2f", [](sf::Shader& p) { map3d::set_uniform(p, "v2", sf::Glsl::Vec2(2.f, 3.f)); },
       "v2", {2.f, 3.f}, 0},
      {"vec3", "glProgramUniform3f",
       [](sf::Shader& p) { map3d::set_uniform(p, "v3", sf::Glsl::Vec3(4.f, 5.f, 6.f)); }, "v3", {4.f, 5.f, 6.f}, 0},
      {"vec4", "glProgramUniform4f",
       [](sf::Shader& p) { map3d::set_uniform(p, "v4", sf::Glsl::Vec4(7.f, 8.f, 9.f, 10.f)); }, "v4",
       {7.f, 8.f, 9.f, 10.f}, 0},
      {"mat4", "glProgramUniformMatrix4fv", [](sf::Shader& p) { map3d::set_uniform(p, "m", sf::Glsl::Mat4(m)); }, "m",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 0},
      {"float array", "glProgramUniform1fv", [](sf::Shader& p) { map3d::set_uniform_array(p, "fa", fa, 3); },
       "fa[2]", {2.5f}, 0},
      {"vec2 array", "glProgramUniform2fv", [](sf::Shader& p) { map3d::set_uniform_array(p, "v2a", v2a, 2); },
       "v2a[1]", {3.f, 4.f}, 0},
      {"vec3 array", "glProgramUniform3fv", [](sf::Shader& p) { map3d::set_uniform_array(p, "v3a", v3a, 2); },
       "v3a[1]", {4.f, 5.f, 6.f}, 0},
  };
}

TEST_F(Map3dUniformsGl, EachKindTakesTheDirectPathOnlyWhereTheDriverAllowsIt) {
  struct Driver {
    const char* what;
    fake_driver driver;
    bool program_uniforms;
    std::set<std::string> through_sfml;  // writes that fall back
  };
  std::set<std::string> every;
  for (const Write& w : writes()) every.insert(w.what);
  // The third row separates the two levels of the choice: the extension is there and
  // program_uniforms stays true, yet the one missing entry point sends the vec2 array through
  // SFML, while the plain vec2, which uses glProgramUniform2f, still goes direct. The second and
  // fourth rows turn the whole feature off, by extension and by lookup.
  const Driver drivers[] = {
      {"the test driver", {{}, false, -1, true, {}}, true, {}},
      {"no program-uniform extension", {{}, false, -1, false, {"GL_ARB_framebuffer_object"}}, false, every},
      {"no glProgramUniform2fv", {{"glProgramUniform2fv"}, false, -1, false, {kProgramUniformExt}}, true,
       {"vec2 array"}},
      {"every lookup null", {{}, true, -1, true, {}}, false, every},
  };
  for (const Driver& d : drivers) {
    SCOPED_TRACE(d.what);
    // A fresh program each time, so no value is left over from the last driver.
    program_ = map3d_test::make_program();
    ASSERT_NE(program_, nullptr);
    map3d_test::install(d.driver);
    EXPECT_EQ(map3d::gl_api().program_uniforms, d.program_uniforms);
    // SFML's setter binds the program for the write and then restores what was bound before, so
    // starting from none is what makes 0 the right answer after a fallback.
    sf::Shader::bind(nullptr);
    for (const Write& w : writes()) {
      SCOPED_TRACE(w.what);
      const bool direct = d.through_sfml.count(w.what) == 0;
      const int before = calls_of(w.direct_entry);
      w.write(*program_);
      EXPECT_EQ(calls_of(w.direct_entry) - before, direct ? 1 : 0);
      // Either path leaves no program bound behind.
      EXPECT_EQ(current_program(), 0);
      if (w.expected.empty()) {
        EXPECT_EQ(int_of(*program_, w.read_name), w.expected_int);
      } else {
        EXPECT_EQ(floats_of(*program_, w.read_name, static_cast<int>(w.expected.size())), w.expected);
      }
    }
  }
}

TEST_F(Map3dUniformsGl, TexturesAlwaysGoThroughSfml) {
  map3d_test::install(fake_driver{});
  ASSERT_TRUE(map3d::gl_api().program_uniforms);
  sf::Texture texture;
  ASSERT_TRUE(texture.create(4, 4));
  map3d::set_uniform(*program_, "tex", texture);
  // A sampler is an int uniform and could be written by this entry point, so the zero shows that
  // the direct path was not taken for it.
  EXPECT_EQ(calls_of("glProgramUniform1i"), 0);
  // SFML hands its textures units from 1 up when the program is bound.
  sf::Shader::bind(program_.get());
  EXPECT_EQ(int_of(*program_, "tex"), 1);
  sf::Shader::bind(nullptr);

  // The current texture is unit 0, also written when the program is bound.
  map3d::set_current_texture_uniform(*program_, "tex");
  EXPECT_EQ(calls_of("glProgramUniform1i"), 0);
  sf::Shader::bind(program_.get());
  // sf::Shader still holds the texture given to `tex` before, but on binding it writes the texture
  // units first and the current texture's 0 last, so 0 is what remains.
  EXPECT_EQ(int_of(*program_, "tex"), 0);
  sf::Shader::bind(nullptr);
}

TEST_F(Map3dUniformsGl, AMissingUniformIsLookedUpOnceAndNeverWritten) {
  map3d_test::install(fake_driver{});
  // One array is used throughout, because the cache goes by address: the same text at another
  // address would cost a second lookup.
  static const char absent[] = "absent";
  const std::uint32_t handle = program_->getNativeHandle();
  EXPECT_EQ(map3d::uniform_location(handle, absent), -1);
  EXPECT_EQ(map3d::uniform_location(handle, absent), -1);
  EXPECT_EQ(calls_of("glGetUniformLocation"), 1);
  map3d::set_uniform(*program_, absent, 1.0f);
  map3d::set_uniform(*program_, absent, sf::Glsl::Vec3(1.f, 2.f, 3.f));
  EXPECT_EQ(calls_of("glGetUniformLocation"), 1);
  // OpenGL silently ignores writes to location -1, so the counts are the way to see that the call
  // is not made at all.
  EXPECT_EQ(calls_of("glProgramUniform1f"), 0);
  EXPECT_EQ(calls_of("glProgramUniform3f"), 0);
}

TEST_F(Map3dUniformsGl, TheCacheKeysOnTheNamesAddressAndTheProgram) {
  map3d_test::install(fake_driver{});
  static const char first[] = "t";
  static const char second[] = "t";
  ASSERT_NE(static_cast<const void*>(first), static_cast<const void*>(second));
  const std::uint32_t handle = program_->getNativeHandle();
  const GLint expected = map3d_test::location_of(*program_, "t");
  ASSERT_GE(expected, 0);
  EXPECT_EQ(map3d::uniform_location(handle, first), expected);
  EXPECT_EQ(map3d::uniform_location(handle, second), expected);
  EXPECT_EQ(calls_of("glGetUniformLocation"), 2);
  EXPECT_EQ(map3d::uniform_location(handle, first), expected);
  EXPECT_EQ(map3d::uniform_location(handle, second), expected);
  EXPECT_EQ(calls_of("glGetUniformLocation"), 2);

  auto other = map3d_test::make_program();
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(map3d::uniform_location(other->getNativeHandle(), first), map3d_test::location_of(*other, "t"));
  EXPECT_EQ(calls_of("glGetUniformLocation"), 3);

  // Writes through either literal land in the one uniform.
  map3d::set_uniform(*program_, first, 2.0f);
  EXPECT_EQ(floats_of(*program_, "t", 1), std::vector<float>{2.0f});
  map3d::set_uniform(*program_, second, 3.0f);
  EXPECT_EQ(floats_of(*program_, "t", 1), std::vector<float>{3.0f});
  EXPECT_EQ(calls_of("glGetUniformLocation"), 3);

  // A new driver starts the cache afresh.
  map3d_test::install(fake_driver{});
  EXPECT_EQ(map3d::uniform_location(handle, first), expected);
  EXPECT_EQ(calls_of("glGetUniformLocation"), 1);
}

TEST_F(Map3dUniformsGl, ObjectUniformsLookUpOncePerProgramAndSkipUnchangedValues) {
  map3d_test::install(fake_driver{});
  // The fast path uses glUniform calls, which write to the program bound at that moment, so the
  // program has to be bound before the first set().
  sf::Shader::bind(program_.get());
  map3d::object_uniforms first(program_.get());
  EXPECT_TRUE(first.fast);
  // The constructor makes these lookups at once, including the one for the absent s_tree; the
  // count is still 11 after the sets below.
  EXPECT_EQ(calls_of("glGetUniformLocation"), 11);
  EXPECT_EQ(first.locations[map3d::kCut], map3d_test::location_of(*program_, "cut"));
  EXPECT_EQ(first.locations[map3d::kColor], map3d_test::location_of(*program_, "color"));
  EXPECT_EQ(first.locations[map3d::kSTree], -1);

  first.set(map3d::kCut, 0.5f);
  first.set(map3d::kCut, 0.5f);
  EXPECT_EQ(calls_of("glUniform1f"), 1);
  EXPECT_EQ(floats_of(*program_, "cut", 1), std::vector<float>{0.5f});
  first.set(map3d::kCut, 0.25f);
  EXPECT_EQ(calls_of("glUniform1f"), 2);
  EXPECT_EQ(floats_of(*program_, "cut", 1), std::vector<float>{0.25f});
  first.set(map3d::kMode, 3.0f);
  EXPECT_EQ(calls_of("glUniform1f"), 3);
  EXPECT_EQ(floats_of(*program_, "mode", 1), std::vector<float>{3.0f});
  // The program has no s_tree: nothing is written for it.
  first.set(map3d::kSTree, 1.0f);
  EXPECT_EQ(calls_of("glUniform1f"), 3);

  first.set_color(1.f, 0.5f, 0.25f);
  first.set_color(1.f, 0.5f, 0.25f);
  EXPECT_EQ(calls_of("glUniform3f"), 1);
  // Green alone differs here and blue alone in the next call, and both are sent, so the comparison
  // covers more than the first component.
  first.set_color(1.f, 0.75f, 0.25f);
  EXPECT_EQ(calls_of("glUniform3f"), 2);
  first.set_color(1.f, 0.75f, 0.5f);
  EXPECT_EQ(calls_of("glUniform3f"), 3);
  EXPECT_EQ(floats_of(*program_, "color", 3), (std::vector<float>{1.f, 0.75f, 0.5f}));

  // A second record takes the locations from the program's entry and, having
  // no last values yet, writes its first value even when it is the same.
  map3d::object_uniforms second(program_.get());
  EXPECT_EQ(calls_of("glGetUniformLocation"), 11);
  EXPECT_EQ(second.locations, first.locations);
  second.set(map3d::kCut, 0.25f);
  // The driver already holds 0.25, yet the fourth call is made: skipping relies on what this
  // record has written, not on the program's state.
  EXPECT_EQ(calls_of("glUniform1f"), 4);
  sf::Shader::bind(nullptr);
}

TEST_F(Map3dUniformsGl, ObjectUniformsWithoutTheFastEntryPointsUseTheProgramsSetter) {
  // One missing entry point is enough to switch off the fast path, so even floats avoid
  // glUniform1f, which is not the missing one. No program needs to be bound for the writes below.
  map3d_test::install(fake_driver{{"glUniform3f"}, false, -1, true, {}});
  map3d::object_uniforms objects(program_.get());
  EXPECT_FALSE(objects.fast);
  objects.set(map3d::kParam, 2.0f);
  objects.set_color(0.1f, 0.2f, 0.3f);
  EXPECT_EQ(calls_of("glUniform1f"), 0);
  EXPECT_EQ(floats_of(*program_, "param", 1), std::vector<float>{2.0f});
  EXPECT_EQ(floats_of(*program_, "color", 3), (std::vector<float>{0.1f, 0.2f, 0.3f}));

  // Changed behind the record's back: an unchanged value is not written again.
  map3d::set_uniform(*program_, "param", 9.0f);
  objects.set(map3d::kParam, 2.0f);
  // The record still remembers 2.0 and skips the write, so 9.0 stays. A uniform written by a
  // record should not be written by another route as well, or the two disagree until a different
  // value comes.
  EXPECT_EQ(floats_of(*program_, "param", 1), std::vector<float>{9.0f});
  objects.set(map3d::kParam, 4.0f);
  EXPECT_EQ(floats_of(*program_, "param", 1), std::vector<float>{4.0f});
}

TEST_F(Map3dUniformsGl, ObjectUniformsBindATextureOnlyWhenItChanges) {
  map3d_test::install(fake_driver{});
  sf::Texture a;
  sf::Texture b;
  ASSERT_TRUE(a.create(4, 4));
  ASSERT_TRUE(b.create(4, 4));
  auto bound = [] {
    GLint name = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return static_cast<unsigned>(name);
  };
  map3d::object_uniforms objects(program_.get());
  objects.bind_texture(&a);
  EXPECT_EQ(bound(), a.getNativeHandle());
  // Binding b directly makes the skip visible: had the record bound a again, the query would
  // return a's handle.
  sf::Texture::bind(&b);
  objects.bind_texture(&a);
  EXPECT_EQ(bound(), b.getNativeHandle());
  objects.bind_texture(nullptr);
  EXPECT_EQ(bound(), 0u);
  objects.bind_texture(&a);
  EXPECT_EQ(bound(), a.getNativeHandle());
}

TEST_F(Map3dUniformsGl, WritersAcceptAProgramThatNeverLinked) {
  map3d_test::install(fake_driver{});
  // No source was loaded, so this shader has no program object; the record built from a null
  // pointer must take writes just as quietly.
  sf::Shader empty;
  map3d::set_uniform(empty, "f", 1.0f);
  map3d::object_uniforms objects(&empty);
  objects.set(map3d::kCut, 1.0f);
  map3d::object_uniforms none(nullptr);
  none.set(map3d::kCut, 1.0f);
  none.set_color(1.f, 1.f, 1.f);
  EXPECT_EQ(calls_of("glProgramUniform1f"), 0);
  EXPECT_EQ(calls_of("glUniform1f"), 0);
}

}  // namespace
