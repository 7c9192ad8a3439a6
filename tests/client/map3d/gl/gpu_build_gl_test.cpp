// The renderer's own GL build of a read map: the load step's stages and
// answers, the floor layer arrays and their batches under a budget, the
// file and mask textures made once, the mesh buffers with their fallback to
// processor memory, and released names deleted on the next start.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "client/map3d/gl/floor_arrays.h"
#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/gl_build.h"
#include "client/map3d/gl/shaders.h"
#include "client/map3d/gl/static_buffers.h"
#include "client/map3d/scene/gpu_build.h"
#include "client/map3d/scene/map_cache.h"
#include "client/map3d/scene/scene.h"
#include "tests/client/map3d/gl/gl_seam.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/m3d_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using map3d::scene_t;

template <class F>
F real(const char* name) {
  return reinterpret_cast<F>(sf::Context::getFunction(name));
}

// Layer copies as the driver received them: the array bound, first layer
// and layer count of every level-0 call.
struct layer_copy {
  GLint array;
  GLint first;
  GLsizei count;
};
std::vector<layer_copy>& copies() {
  static std::vector<layer_copy> seen;
  return seen;
}
void APIENTRY recording_tex_sub_image_3d(GLenum target, GLint level, GLint x, GLint y, GLint z, GLsizei w, GLsizei h,
                                         GLsizei d, GLenum format, GLenum type, const void* pixels) {
  static const auto forward = real<PFNGLTEXSUBIMAGE3DPROC>("glTexSubImage3D");
  // A batch is copied on every mip level; counting level 0 alone gives one record a batch.
  if (level == 0) {
    GLint bound = 0;
    // The call does not name its texture, so the array is read from the binding of the active
    // unit. In the record, z is the first layer and d the number of layers.
    glGetIntegerv(GL_TEXTURE_BINDING_2D_ARRAY, &bound);
    copies().push_back({bound, z, d});
  }
  forward(target, level, x, y, z, w, h, d, format, type, pixels);
}

// The first buffer name asked for comes back 0, as from a driver that ran out.
int& gen_buffer_calls() {
  static int calls = 0;
  return calls;
}
// Asks the driver first and takes the names back on the first call only, so nothing leaks. Every
// call is counted, which lets a test see whether a failed upload is tried again.
void APIENTRY first_gen_fails(GLsizei n, GLuint* names) {
  static const auto forward = real<PFNGLGENBUFFERSPROC>("glGenBuffers");
  forward(n, names);
  // The old value is compared, so only the call that finds the counter at 0 fails.
  if (gen_buffer_calls()++ == 0) {
    static const auto remove = real<PFNGLDELETEBUFFERSPROC>("glDeleteBuffers");
    remove(n, names);
    for (GLsizei i = 0; i < n; ++i) names[i] = 0;
  }
}

map3d::gl_lookup lookup_with(const std::string& missing, const std::string& replaced, void* stand_in) {
  return map3d_test::driver_with({{missing, nullptr}, {replaced, stand_in}});
}

// Every level of `layers` floor layers filled; texel bytes name their layer.
void give_floor_layers(scene_t& scene, int layers) {
  scene.atlas_layers = layers;
  for (int level = 0; level < map3d::kFloorMipLevels; ++level) {
    // Sides halve from 32, at 4 bytes a texel: 4096 bytes a layer on level 0 and 4 on level 5.
    const std::size_t per_layer = (std::size_t{32} >> level) * (std::size_t{32} >> level) * 4;
    std::vector<std::uint8_t>& data = scene.floor_layer_mips[static_cast<std::size_t>(level)];
    data.resize(static_cast<std::size_t>(layers) * per_layer);
    // Byte i belongs to layer i / per_layer. On level 0, byte 262144 is the first of layer 64 and
    // holds 64. The tests stay at 200 layers or fewer, so the number fits a byte.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i / per_layer);
  }
  scene.cell_map_image->create(2, 2, sf::Color::Black);
}

// A clock that moves by `step` on every read.
struct stepping_clock {
  double now = 0.0;
  double step = 0.0;
  // Moves before it answers, so with a step of 1 the first read gives 1.
  double operator()() { return now += step; }
};

// The real build on a clock of the test's: each texture takes 10 ms.
class timed_build final : public map3d::gl_build {
 public:
  // The build asks this for the time, so the budget tests do not depend on the speed of the
  // machine.
  double now_ms() override { return clock; }
  void texture(scene_t& scene, std::size_t index) override {
    // The real upload runs first; only its cost is made up.
    map3d::gl_build::texture(scene, index);
    clock += 10.0;
  }
  double clock = 1000.0;
};

class Map3dGpuBuildGl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(target_.create(64, 64, sf::ContextSettings(24, 0, 0, 1, 1)));
    ASSERT_TRUE(target_.setActive(true));
    // An empty lookup puts the driver's own entry points back, whatever an earlier test replaced.
    map3d::set_gl_lookup_for_tests(map3d::gl_lookup{});
    // The record and the counter are function statics and would carry over from the test before.
    copies().clear();
    gen_buffer_calls() = 0;
  }
  void TearDown() override {
    // A build installed by a test is a local object there, so the pointer must not outlive the
    // test.
    map3d::set_gpu_build(nullptr);
    map3d::set_gl_lookup_for_tests(map3d::gl_lookup{});
  }
  // Sets the flags without compiling anything, so a build gets past the wait for the shader
  // programs. A test that loads a map calls it before the load.
  static void pretend_programs_ready() {
    map3d::shaders().built = true;
    map3d::shaders().ready = true;
  }
  // Null here means that the entry point table is not filled, and the tests that need it skip
  // themselves.
  static bool table_fills() { return map3d::gl_api().glTexSubImage3D != nullptr; }

  // Calls load_map, as a game loop would, until it answers something other than "working". The map
  // has to be requested first. After 20 seconds the last answer is returned, so a stuck load fails
  // the caller's check instead of hanging.
  int load(const std::string& name) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int answer = map3d::kLoadWorking;
    while (answer == map3d::kLoadWorking && std::chrono::steady_clock::now() < deadline) {
      answer = map3d::load_map(name, &target_, 30.0f);
      // Gives other threads a turn between two polls.
      std::this_thread::yield();
    }
    return answer;
  }
  // Leaves nothing bound on this target, so a caller that needs a binding has to make it again.
  GLint texture_parameter(GLenum target, GLuint name, GLenum parameter) {
    GLint value = 0;
    glBindTexture(target, name);
    glGetTexParameteriv(target, parameter, &value);
    glBindTexture(target, 0);
    return value;
  }
  GLint level_parameter(GLenum target, GLuint name, GLenum parameter) {
    GLint value = 0;
    glBindTexture(target, name);
    glGetTexLevelParameteriv(target, 0, parameter, &value);
    glBindTexture(target, 0);
    return value;
  }

  // Declared before the target, so it is built first and destroyed last.
  qm::test::FreshStatics fresh_;
  sf::RenderTexture target_;
};

TEST_F(Map3dGpuBuildGl, AReadMapBuildsToReadyWithEveryStageNamed) {
  if (!table_fills()) GTEST_SKIP() << "the entry point table is not filled in this build";
  qm::test::TempDir dir;
  // The map is written under mapdata/ in a temporary directory, which becomes the working
  // directory so that the loader's relative path finds it.
  qm::test::ScopedWorkingDir here(dir.path());
  qm::test::M3dFile file;
  file.textures.push_back({0, qm::test::tga_image(4, 4, std::array<std::uint8_t, 4>{20, 200, 10, 255})});
  file.textures.push_back({2, qm::test::tga_image(2, 2, std::array<std::uint8_t, 4>{1, 2, 3, 255})});
  qm::test::write_m3d(dir.path() / "mapdata/ready3d.m3d", file);
  pretend_programs_ready();

  map3d::request_map("ready3d");
  // ASSERT, because the checks below read a finished scene.
  ASSERT_EQ(load("ready3d"), map3d::kLoadReady);
  const scene_t& scene = map3d::state();
  EXPECT_FALSE(scene.gl_failed);
  EXPECT_TRUE(std::regex_match(map3d::last_build_timing(),
                               std::regex("textures \\d+, ground \\d+, buffers \\d+, shadow \\d+, masks \\d+")))
      << map3d::last_build_timing();
  ASSERT_EQ(scene.floor_array_textures.size(), 1u);
  EXPECT_EQ(scene.floor_layers_uploaded, 1);
  // Once the layers are on the card their copies in memory are given up; the same holds for the
  // cell map's image and the texture files below.
  for (const auto& level : scene.floor_layer_mips) EXPECT_TRUE(level.empty());
  ASSERT_NE(scene.cell_map_texture, nullptr);
  // The cell map holds numbers, not a picture: smoothing or an sRGB decode would change the values
  // the shader reads.
  EXPECT_FALSE(scene.cell_map_texture->isSmooth());
  EXPECT_FALSE(scene.cell_map_texture->isSrgb());
  EXPECT_EQ(scene.cell_map_image.peek(), nullptr);
  for (const map3d::texture_t& t : scene.textures) {
    EXPECT_TRUE(t.uploaded);
    EXPECT_NE(t.texture, nullptr);
    EXPECT_TRUE(t.data.empty());
  }
  // Ready stays ready on later calls.
  EXPECT_EQ(map3d::load_map("ready3d", &target_, 30.0f), map3d::kLoadReady);
}

TEST_F(Map3dGpuBuildGl, MapsThatCannotBeDrawnAreNotAvailable) {
  if (!table_fills()) GTEST_SKIP() << "the entry point table is not filled in this build";
  struct failing_case {
    const char* name;
    int layers;
    int layer_limit;  // 0: the driver's
  };
  // No layers at all leaves nothing to draw the floor with. Five layers at one an array need five
  // arrays, while the ground shader has samplers for four.
  const failing_case cases[] = {
      {"nolayers3d", 0, 0},
      {"toomany3d", 5, 1},  // five arrays of one layer
  };
  for (const failing_case& c : cases) {
    // A fresh set of statics for each pass, so the first failed map leaves no state for the
    // second.
    qm::test::FreshStatics fresh;
    map3d::set_gl_lookup_for_tests(map3d::gl_lookup{});
    qm::test::TempDir dir;
    qm::test::ScopedWorkingDir here(dir.path());
    qm::test::M3dFile file;
    file.atlas_layers = c.layers;
    // At least one column, so the atlas pictures are never zero pixels wide; five layers give 160
    // x 32.
    file.atlas_columns = std::max(1, c.layers);
    file.atlas_colour = qm::test::tga_image(32 * file.atlas_columns, 32, std::array<std::uint8_t, 4>{90, 90, 90, 255});
    file.atlas_alpha = qm::test::tga_image(32 * file.atlas_columns, 32, std::array<std::uint8_t, 4>{255, 255, 255, 255});
    qm::test::write_m3d(dir.path() / "mapdata" / (std::string(c.name) + ".m3d"), file);
    pretend_programs_ready();
    map3d::set_floor_layer_limit_for_tests(c.layer_limit);

    map3d::request_map(c.name);
    EXPECT_EQ(load(c.name), map3d::kLoadNotAvailable) << c.name;
    EXPECT_TRUE(map3d::state().gl_failed) << c.name;
    // There is no "buffers" entry in this list: a scene that failed at the ground stage gets no
    // mesh buffers, while the later stages are still timed.
    const std::string stages = "textures \\d+, ground \\d+, shadow \\d+, masks \\d+";
    EXPECT_TRUE(std::regex_match(map3d::last_build_timing(), std::regex(stages)))
        << c.name << ": " << map3d::last_build_timing();
    EXPECT_FALSE(map3d::build_pending()) << c.name;
    // The answer is final: asking again neither restarts the build nor goes back to "working".
    EXPECT_EQ(map3d::load_map(c.name, &target_, 30.0f), map3d::kLoadNotAvailable) << c.name;
  }
}

TEST_F(Map3dGpuBuildGl, SixtyFiveLayersOfSixtyFourPerArrayPutOneInTheSecondArray) {
  map3d::set_gl_lookup_for_tests(lookup_with("", "glTexSubImage3D", reinterpret_cast<void*>(&recording_tex_sub_image_3d)));
  if (!table_fills()) GTEST_SKIP() << "the entry point table is not filled in this build";
  map3d::set_floor_layer_limit_for_tests(64);
  scene_t scene;
  give_floor_layers(scene, 65);
  // A generous budget: both batches in one call.
  stepping_clock clock{0.0, 1.0};
  // Wrapped by reference because passing the clock itself would hand over a copy, and the original
  // would stand still.
  const auto now = [&clock] { return clock(); };
  EXPECT_TRUE(scene.upload_floor_layers(1000.0f, 0.0, now));
  EXPECT_EQ(scene.layers_per_array, 64);
  EXPECT_EQ(scene.floor_layers_uploaded, 65);
  ASSERT_EQ(scene.floor_array_textures.size(), 2u);
  EXPECT_EQ(level_parameter(GL_TEXTURE_2D_ARRAY, scene.floor_array_textures[0], GL_TEXTURE_DEPTH), 64);
  // The last array is only as deep as the layers left over: 65 - 64 = 1.
  EXPECT_EQ(level_parameter(GL_TEXTURE_2D_ARRAY, scene.floor_array_textures[1], GL_TEXTURE_DEPTH), 1);
  EXPECT_EQ(level_parameter(GL_TEXTURE_2D_ARRAY, scene.floor_array_textures[0], GL_TEXTURE_INTERNAL_FORMAT),
            GL_SRGB8_ALPHA8);
  // Level 5 is the 1 x 1 level, so 32, 16, 8, 4, 2 and 1 make a complete chain of six.
  EXPECT_EQ(texture_parameter(GL_TEXTURE_2D_ARRAY, scene.floor_array_textures[0], GL_TEXTURE_MAX_LEVEL), 5);
  ASSERT_EQ(copies().size(), 2u);
  for (const layer_copy& copy : copies()) {
    // The arrays differ in depth, so the limit depends on which one was bound when the batch was
    // copied.
    const GLint size = copy.array == static_cast<GLint>(scene.floor_array_textures[0]) ? 64 : 1;
    EXPECT_LE(copy.first + copy.count, size) << "a batch crossed an array's end";
  }
  // The last layer landed in layer 0 of the second array, on every level.
  for (int level = 0; level < map3d::kFloorMipLevels; ++level) {
    const int side = 32 >> level;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side * side * 4), 0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, scene.floor_array_textures[1]);
    // This reads a whole level of the array. The second array is one layer deep, so side * side *
    // 4 bytes are enough for it.
    glGetTexImage(GL_TEXTURE_2D_ARRAY, level, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    // Layers count from 0, so the 65th carries the number 64 in its first and last byte.
    EXPECT_EQ(pixels[0], 64) << "level " << level;
    EXPECT_EQ(pixels.back(), 64) << "level " << level;
  }
  for (const auto& level : scene.floor_layer_mips) EXPECT_TRUE(level.empty());
}

TEST_F(Map3dGpuBuildGl, ABudgetOfNothingStillCopiesOneBatch) {
  map3d::set_gl_lookup_for_tests(lookup_with("", "glTexSubImage3D", reinterpret_cast<void*>(&recording_tex_sub_image_3d)));
  if (!table_fills()) GTEST_SKIP() << "the entry point table is not filled in this build";
  scene_t scene;
  give_floor_layers(scene, 200);
  stepping_clock clock{0.0, 1.0};
  const auto now = [&clock] { return clock(); };
  // 200 layers in batches of 64 take four calls, the last with the remaining 8.
  for (int expected : {64, 128, 192, 200}) {
    // The start time is the clock's present value and each read adds 1 ms, so a budget of 0 is
    // used up at the first look. A batch is copied all the same, or a slow machine would never
    // finish.
    const bool done = scene.upload_floor_layers(0.0f, clock.now, now);
    EXPECT_EQ(scene.floor_layers_uploaded, expected);
    EXPECT_EQ(done, expected == 200);
  }
  EXPECT_EQ(copies().size(), 4u);
  EXPECT_TRUE(scene.floor_layer_mips[0].empty()) << "the levels go with the last batch";
}

TEST_F(Map3dGpuBuildGl, FloorArraysFailTheSceneWithoutTheirEntryPointsOrData) {
  struct array_case {
    const char* missing;
    int layers;
    bool clear_level0;
    bool failed;
  };
  const array_case cases[] = {
      {"", 3, false, false},
      {"glTexImage3D", 3, false, true},
      {"glTexSubImage3D", 3, false, true},
      {"", 0, false, true},
      {"", 3, true, true},
  };
  for (const array_case& c : cases) {
    map3d::set_gl_lookup_for_tests(lookup_with(c.missing, "", nullptr));
    // Cases that rely on the driver's own entries cannot be judged without a filled table; those
    // that take an entry away hold either way.
    if (std::string(c.missing).empty() && !table_fills()) continue;
    scene_t scene;
    give_floor_layers(scene, c.layers);
    if (c.clear_level0) scene.floor_layer_mips[0].clear();
    // True means there is nothing left to do, not that it worked: a failure ends the step too, and
    // gl_failed tells the two apart.
    EXPECT_TRUE(scene.upload_floor_layers(30.0f, 0.0, [] { return 0.0; })) << c.missing << " " << c.layers;
    EXPECT_EQ(scene.gl_failed, c.failed) << c.missing << " " << c.layers;
    EXPECT_EQ(scene.floor_array_textures.empty(), c.failed) << c.missing << " " << c.layers;
  }
}

TEST_F(Map3dGpuBuildGl, TexturesAreMadeOneAtATimeWithinTheBudget) {
  struct budget_case {
    float budget_ms;
    std::uint64_t per_call;
  };
  // At 10 ms a texture, a new one is started while the time spent has not passed the budget. With
  // 30 ms, three textures take exactly 30, so a fourth is made and 40 ends the call. With 12 ms
  // the second ends it at 20. Even a budget of 0 gets one.
  const budget_case cases[] = {{30.0f, 4}, {12.0f, 2}, {2.0f, 1}, {0.0f, 1}};
  for (const budget_case& c : cases) {
    qm::test::FreshStatics fresh;
    map3d::set_gl_lookup_for_tests(map3d::gl_lookup{});
    timed_build build;
    map3d::set_gpu_build(&build);
    scene_t scene;
    scene.name = "budget3d";
    // Nine, so that two calls of four still leave one and the second answer is "working" too.
    for (int i = 0; i < 9; ++i) {
      map3d::texture_t t;
      t.data = qm::test::tga_image(2, 2, std::array<std::uint8_t, 4>{10, 20, 30, 255});
      scene.textures.push_back(std::move(t));
    }
    // The scene is put in place by hand with the build marked as pending, so no file is read; the
    // name must match the one passed to load_map.
    map3d::state() = std::move(scene);
    map3d::build_pending() = true;
    EXPECT_EQ(map3d::load_map("budget3d", &target_, c.budget_ms), map3d::kLoadWorking) << c.budget_ms;
    EXPECT_EQ(map3d::textures_uploaded(), c.per_call) << c.budget_ms;
    EXPECT_EQ(map3d::load_map("budget3d", &target_, c.budget_ms), map3d::kLoadWorking) << c.budget_ms;
    // The count runs on across calls, so the second check expects twice the first.
    EXPECT_EQ(map3d::textures_uploaded(), 2 * c.per_call) << c.budget_ms;
    for (std::size_t i = 0; i < map3d::state().textures.size(); ++i) {
      // Textures are made in index order, so exactly the first 2 * per_call entries have one.
      EXPECT_EQ(map3d::state().textures[i].texture != nullptr, i < 2 * c.per_call) << c.budget_ms << " " << i;
    }
    // The build is a local of this pass, so the pointer goes before the object does.
    map3d::set_gpu_build(nullptr);
  }
}

TEST_F(Map3dGpuBuildGl, ATextureIsTriedOnceWithItsColourAndWrapFromTheFlags) {
  struct flag_case {
    std::uint8_t flags;
    GLint internal_format;
    GLint wrap;
  };
  // Bit 2 turns the sRGB format off and bit 4 clamps at the edges; the two act independently, as 6
  // shows.
  const flag_case cases[] = {
      {0, GL_SRGB8_ALPHA8, GL_REPEAT},
      {2, GL_RGBA, GL_REPEAT},  // the library's plain format,
      {4, GL_SRGB8_ALPHA8, GL_CLAMP_TO_EDGE},
      {6, GL_RGBA, GL_CLAMP_TO_EDGE},
      {1, GL_SRGB8_ALPHA8, GL_REPEAT},  // the cut-out bit changes neither
  };
  scene_t scene;
  for (const flag_case& c : cases) {
    map3d::texture_t t;
    t.flags = c.flags;
    t.data = qm::test::tga_image(4, 4, std::array<std::uint8_t, 4>{200, 100, 50, 255});
    scene.textures.push_back(std::move(t));
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const int index = static_cast<int>(i);
    sf::Texture* made = scene.texture(index);
    ASSERT_NE(made, nullptr) << int{cases[i].flags};
    // The second call returns the texture already made.
    EXPECT_EQ(scene.texture(index), made);
    EXPECT_TRUE(made->isSmooth());
    EXPECT_TRUE(scene.textures[i].data.empty());
    EXPECT_EQ(scene.textures[i].image.peek(), nullptr);
    const GLuint name = made->getNativeHandle();
    EXPECT_EQ(level_parameter(GL_TEXTURE_2D, name, GL_TEXTURE_INTERNAL_FORMAT), cases[i].internal_format)
        << int{cases[i].flags};
    EXPECT_EQ(texture_parameter(GL_TEXTURE_2D, name, GL_TEXTURE_WRAP_S), cases[i].wrap) << int{cases[i].flags};
    // This filter reads mipmaps, so a level chain has to exist, or the texture would be incomplete
    // and sample as black.
    EXPECT_EQ(texture_parameter(GL_TEXTURE_2D, name, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
  }
  EXPECT_EQ(scene.texture(-1), nullptr);
  // The index one past the end, here 5, is refused just as a negative one is.
  EXPECT_EQ(scene.texture(static_cast<int>(std::size(cases))), nullptr);
}

TEST_F(Map3dGpuBuildGl, AFailedTextureStaysNullAndItsBytesAreGone) {
  scene_t scene;
  map3d::texture_t broken;
  broken.data = {1, 2, 3, 4, 5};
  scene.textures.push_back(std::move(broken));
  EXPECT_EQ(scene.texture(0), nullptr);
  // "Uploaded" means tried, not succeeded; a null texture beside it marks the failure.
  EXPECT_TRUE(scene.textures[0].uploaded);
  EXPECT_TRUE(scene.textures[0].data.empty());
  // Good bytes arriving later are not looked at: the entry was tried.
  scene.textures[0].data = qm::test::tga_image(2, 2, std::array<std::uint8_t, 4>{1, 1, 1, 255});
  EXPECT_EQ(scene.texture(0), nullptr);
  // The later bytes are still there, which shows that the call returned before touching them.
  EXPECT_FALSE(scene.textures[0].data.empty());
}

TEST_F(Map3dGpuBuildGl, UndecodedBytesClaimingAHugePictureAreRefusedOnTheMainThread) {
  GLint max_size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
  // On a driver with a smaller limit the refusal could come from the driver itself and would prove
  // nothing about the check on the picture's size.
  if (max_size < 9000) GTEST_SKIP() << "the driver's textures are too small to tell";
  scene_t scene;
  // One row high, so even the wide picture needs little memory. 8192 is accepted and 9000 is not.
  for (const int width : {9000, 8192}) {
    map3d::texture_t t;
    t.data = qm::test::tga_image(width, 1, std::array<std::uint8_t, 4>{5, 5, 5, 255});
    scene.textures.push_back(std::move(t));
  }
  EXPECT_EQ(scene.texture(0), nullptr) << "wider than a map's picture may be";
  ASSERT_NE(scene.texture(1), nullptr);
  EXPECT_EQ(scene.texture(1)->getSize().x, 8192u);
}

TEST_F(Map3dGpuBuildGl, AMaskThatYieldsNoTextureSwitchesItsFeatureOff) {
  struct mask_case {
    const char* what;
    bool lava;
    int source;  // 0 none, 1 broken bytes, 2 good bytes, 3 decoded image
    bool made;
  };
  const mask_case cases[] = {
      {"water, nothing", false, 0, false}, {"water, broken", false, 1, false},
      {"water, bytes", false, 2, true},    {"water, image", false, 3, true},
      {"lava, nothing", true, 0, false},   {"lava, broken", true, 1, false},
      {"lava, bytes", true, 2, true},      {"lava, image", true, 3, true},
  };
  // Water and lava go through the same checks; the references below pick the flag, the bytes and
  // the image of the one in question.
  for (const mask_case& c : cases) {
    scene_t scene;
    bool& flag = c.lava ? scene.lava.has_lava : scene.water.has_water;
    std::vector<std::uint8_t>& bytes = c.lava ? scene.lava.mask : scene.water.mask;
    map3d::image_slot& image = c.lava ? scene.lava.mask_image : scene.water_mask_image;
    // Switched on beforehand, so the check below sees whether a mask that fails switches it off.
    flag = true;
    if (c.source == 1) bytes = {9, 9, 9};
    if (c.source == 2) bytes = qm::test::tga_image(4, 4, std::array<std::uint8_t, 4>{255, 0, 0, 255});
    if (c.source == 3) image->create(4, 4, sf::Color::Red);
    sf::Texture* made = c.lava ? scene.lava_mask_texture() : scene.water_mask_texture();
    EXPECT_EQ(made != nullptr, c.made) << c.what;
    EXPECT_EQ(flag, c.made) << c.what;
    // Bytes and image are given up whether or not a texture came of them, so a broken mask is not
    // decoded again.
    EXPECT_TRUE(bytes.empty()) << c.what;
    EXPECT_EQ(image.peek(), nullptr) << c.what;
    if (made != nullptr) {
      EXPECT_TRUE(made->isSmooth()) << c.what;
      // A mask holds amounts, not colours, so it must not be decoded from sRGB.
      EXPECT_FALSE(made->isSrgb()) << c.what;
      EXPECT_EQ(c.lava ? scene.lava_mask_texture() : scene.water_mask_texture(), made) << c.what;
    }
  }
  scene_t dry;
  dry.water.mask = qm::test::tga_image(4, 4, std::array<std::uint8_t, 4>{255, 0, 0, 255});
  EXPECT_EQ(dry.water_mask_texture(), nullptr) << "a scene without water makes no mask";
  // With the feature off the call leaves at once and does not use up the bytes.
  EXPECT_FALSE(dry.water.mask.empty());
}

TEST_F(Map3dGpuBuildGl, TheChasmTextureNeedsExactlyOneByteATile) {
  struct chasm_case {
    bool abyss;
    std::size_t bytes;
    bool made;
  };
  // The grid is 4 x 3, so 12 bytes fit: one short and one over are both refused, and so is the
  // right number when the abyss is off.
  const chasm_case cases[] = {{true, 12, true}, {true, 11, false}, {true, 13, false}, {false, 12, false}};
  for (const chasm_case& c : cases) {
    scene_t scene;
    scene.grid_width = 4;
    scene.grid_height = 3;
    scene.ground.abyss_on = c.abyss;
    // Steps of 20 give each tile its own grey; the thirteenth byte is 240, so none wraps.
    for (std::size_t i = 0; i < c.bytes; ++i) scene.ground.chasm_mask.push_back(static_cast<std::uint8_t>(i * 20));
    sf::Texture* made = scene.chasm_texture();
    EXPECT_EQ(made != nullptr, c.made) << c.bytes;
    if (made == nullptr) continue;
    EXPECT_EQ(scene.chasm_texture(), made);
    EXPECT_FALSE(made->isSmooth());
    EXPECT_EQ(scene.ground.chasm_mask.size(), c.bytes) << "other code reads the bytes";
    const sf::Image pixels = made->copyToImage();
    // Rows run along x: tile (1, 2) is byte 9, and 9 * 20 = 180, spread over red, green and blue
    // with full alpha.
    EXPECT_EQ(pixels.getPixel(1, 2), sf::Color(180, 180, 180, 255));  // byte 2 * 4 + 1
    EXPECT_EQ(pixels.getPixel(0, 0), sf::Color(0, 0, 0, 255));
  }
}

TEST_F(Map3dGpuBuildGl, AMeshWhoseVertexBufferFailsIsDrawnFromMemoryAndNeverRetried) {
  map3d::set_gl_lookup_for_tests(lookup_with("", "glGenBuffers", reinterpret_cast<void*>(&first_gen_fails)));
  if (map3d::gl_api().glGenBuffers == nullptr) GTEST_SKIP() << "the entry point table is not filled in this build";
  map3d::ground_mesh_t mesh;
  mesh.vertices.resize(3);
  mesh.indices = {0, 1, 2};
  // The vertex buffer is asked for first and gets 0, then the index buffer gets a real name. A
  // mesh is drawn from buffers only when it has both, so the good name is dropped and the arrays
  // stay in memory.
  map3d::mesh_buffers::upload_once(mesh);
  // Set on failure too; this is what makes the second upload_once below return without asking the
  // driver.
  EXPECT_TRUE(mesh.buffers.uploaded);
  for (const auto& name : mesh.buffers.names) EXPECT_EQ(name, 0u);
  EXPECT_EQ(mesh.vertices.size(), 3u);
  EXPECT_EQ(mesh.indices.size(), 3u);
  EXPECT_EQ(map3d::buffer_delete_queue().size(), 1u) << "the index buffer that was made waits for deletion";
  map3d::mesh_buffers::upload_once(mesh);
  // Two requests from the first upload, one for vertices and one for indices, and none from the
  // second.
  EXPECT_EQ(gen_buffer_calls(), 2);
}

TEST_F(Map3dGpuBuildGl, MeshRecordsGetBothBuffersAndLetTheirArraysGo) {
  if (map3d::gl_api().glGenBuffers == nullptr) GTEST_SKIP() << "the entry point table is not filled in this build";
  const auto is_buffer = real<PFNGLISBUFFERPROC>("glIsBuffer");
  scene_t scene;
  scene.model_vertices.resize(4);
  scene.model_indices = {0, 1, 2, 2, 3, 0};
  map3d::grass_batch_t batch;
  batch.vertices.resize(2);
  batch.indices = {0, 1, 1};
  map3d::mesh_buffers::upload_once(scene);
  map3d::mesh_buffers::upload_once(batch);
  // Slot 0 holds the vertex buffer and slot 4 the index buffer. glIsBuffer is true only for a name
  // that has been bound, so this also shows that the buffers were really filled in and not just
  // reserved.
  for (const map3d::buffer_block* block : {&scene.mesh_buffers, &batch.buffers}) {
    EXPECT_TRUE(block->uploaded);
    EXPECT_TRUE(is_buffer(block->names[0]));
    EXPECT_TRUE(is_buffer(block->names[4]));
    EXPECT_EQ(block->names[1], 0u);
  }
  EXPECT_TRUE(scene.model_vertices.empty());
  EXPECT_TRUE(scene.model_indices.empty());
  EXPECT_TRUE(batch.vertices.empty());
  // A record with nothing to hold keeps its (empty) arrays and no buffer.
  map3d::ground_mesh_t empty;
  map3d::mesh_buffers::upload_once(empty);
  // Marked as done although nothing was made, so an empty mesh is not looked at again.
  EXPECT_TRUE(empty.buffers.uploaded);
  EXPECT_EQ(empty.buffers.names[0], 0u);
}

TEST_F(Map3dGpuBuildGl, StaticBuffersNeedBytesAndEveryBufferEntryPoint) {
  const std::uint32_t data[] = {1, 2, 3};
  if (map3d::gl_api().glGenBuffers == nullptr) GTEST_SKIP() << "the entry point table is not filled in this build";
  // Zero bytes give the name 0, which callers take as "no buffer".
  EXPECT_EQ(map3d::make_static_buffer(GL_ARRAY_BUFFER, data, 0), 0u);
  const std::uint32_t made = map3d::make_static_buffer(GL_ARRAY_BUFFER, data, sizeof data);
  EXPECT_NE(made, 0u);
  // The delete call counts as well: without it a buffer could be made but never given back.
  for (const char* missing : {"glGenBuffers", "glBindBuffer", "glBufferData", "glDeleteBuffers"}) {
    map3d::set_gl_lookup_for_tests(lookup_with(missing, "", nullptr));
    EXPECT_EQ(map3d::make_static_buffer(GL_ARRAY_BUFFER, data, sizeof data), 0u) << missing;
  }
  // The last pass of the loop took glDeleteBuffers away, so the driver's entries have to return
  // before the delete below.
  map3d::set_gl_lookup_for_tests(map3d::gl_lookup{});
  const GLuint name = made;
  map3d::gl_api().glDeleteBuffers(1, &name);
}

TEST_F(Map3dGpuBuildGl, NamesQueuedByAReleaseAreGoneAfterTheNextStart) {
  if (!table_fills()) GTEST_SKIP() << "the entry point table is not filled in this build";
  const auto is_buffer = real<PFNGLISBUFFERPROC>("glIsBuffer");
  pretend_programs_ready();
  scene_t built;
  give_floor_layers(built, 3);
  // Puts the floor layers into an array texture, which gives the release below a texture name to
  // queue.
  built.prepare_gpu(false);
  ASSERT_FALSE(built.gl_failed);
  built.ground.ground_mesh.vertices.resize(3);
  built.ground.ground_mesh.indices = {0, 1, 2};
  // The mesh adds a buffer name, so both delete queues are tested.
  map3d::mesh_buffers::upload_once(built.ground.ground_mesh);
  ASSERT_EQ(built.floor_array_textures.size(), 1u);
  const GLuint array = built.floor_array_textures[0];
  const GLuint vertices = built.ground.ground_mesh.buffers.names[0];
  // Checked before the release, so that the later "gone" results cannot come from names that never
  // existed.
  ASSERT_TRUE(glIsTexture(array));
  ASSERT_TRUE(is_buffer(vertices));
  // Only queues the names; the GL objects live on until a later prepare_gpu call deletes them with
  // a context current.
  built.release();
  EXPECT_TRUE(glIsTexture(array)) << "a release deletes nothing itself";
  scene_t next;
  // This scene has nothing of its own to upload: starting it is enough to empty the queues left by
  // the one before.
  next.prepare_gpu(false);
  EXPECT_FALSE(glIsTexture(array));
  EXPECT_FALSE(is_buffer(vertices));
  EXPECT_TRUE(map3d::texture_delete_queue().empty());
  EXPECT_TRUE(map3d::buffer_delete_queue().empty());
}

}  // namespace
