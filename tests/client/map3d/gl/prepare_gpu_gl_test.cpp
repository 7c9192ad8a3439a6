// A map's start on the card: the deferred deletions on every call, the
// once-per-scene capability test and what makes it fail, and the load step
// running it for a read map.
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/prepare_gpu.h"
#include "client/map3d/gl/shaders.h"
#include "client/map3d/scene/map_cache.h"
#include "client/map3d/scene/scene.h"
#include "tests/client/map3d/gl/gl_seam.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/m3d_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using map3d::scene_t;

// The caller picks the function type to match the name, and nothing checks that the two agree. A
// context must be active for the lookup, and a name the driver lacks comes back null.
template <class F>
F entry(const char* name) {
  return reinterpret_cast<F>(sf::Context::getFunction(name));
}

// The context's own lookup with the named entry points missing.
map3d::gl_lookup lookup_without(const std::vector<std::string>& missing) {
  std::map<std::string, void*> stand_ins;
  // Mapping a name to null makes the lookup answer as a driver without that function would.
  for (const std::string& m : missing) stand_ins[m] = nullptr;
  return map3d_test::driver_with(stand_ins);
}

// The buffer functions are taken from the context directly and not from the module's own table.
// That way a test can cripple the table and still create, inspect and delete real buffers.
class Map3dPrepareGpuGl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(target_.create(32, 32, sf::ContextSettings(24, 0, 0, 1, 1)));
    // The context has to be active before the lookups below and before the plain GL calls in the
    // tests.
    ASSERT_TRUE(target_.setActive(true));
    map3d::set_gl_lookup_for_tests(map3d::gl_lookup{});
    gen_buffers_ = entry<PFNGLGENBUFFERSPROC>("glGenBuffers");
    bind_buffer_ = entry<PFNGLBINDBUFFERPROC>("glBindBuffer");
    is_buffer_ = entry<PFNGLISBUFFERPROC>("glIsBuffer");
    delete_buffers_ = entry<PFNGLDELETEBUFFERSPROC>("glDeleteBuffers");
    // Just the two flags are saved, since some tests overwrite them without building a program.
    // TearDown puts them back; a built flag left at true would make a later build_shaders compile
    // nothing.
    const map3d::shader_set& set = map3d::shaders();
    built_ = set.built;
    ready_ = set.ready;
  }
  void TearDown() override {
    map3d::shaders().built = built_;
    map3d::shaders().ready = ready_;
    map3d::set_gl_lookup_for_tests(map3d::gl_lookup{});
  }

  // glGenTextures merely reserves a name, and glIsTexture stays false until the name is first
  // bound. Without the bind, the tests' checks for deleted textures would pass even if nothing had
  // been deleted.
  GLuint make_texture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
  }
  // The bind is needed for the same reason: glIsBuffer reports false for a name that was generated
  // but not yet bound.
  GLuint make_buffer() {
    GLuint name = 0;
    gen_buffers_(1, &name);
    bind_buffer_(GL_ARRAY_BUFFER, name);
    bind_buffer_(GL_ARRAY_BUFFER, 0);
    return name;
  }
  // Sets the state of a finished build without compiling anything, so the program slots may still
  // be empty. It suits tests that ask whether a map can start, not ones that draw.
  static void pretend_programs_ready() {
    map3d::shaders().built = true;
    map3d::shaders().ready = true;
  }
  // Floor layers with every level filled and a cell map image, as the
  // loading thread leaves them.
  static void give_floor_layers(scene_t& scene, int layers) {
    scene.atlas_layers = layers;
    for (int level = 0; level < map3d::kFloorMipLevels; ++level) {
      const std::size_t side = std::size_t{32} >> level;
      // Every level holds all layers at four bytes a texel, and the side halves from one level to
      // the next. Two layers need 2 * 32 * 32 * 4 = 8192 bytes at level 0 and 2048 at level 1;
      // with 0 layers the levels stay empty.
      scene.floor_layer_mips[static_cast<std::size_t>(level)].assign(static_cast<std::size_t>(layers) * side * side * 4,
                                                                     128);
    }
    scene.cell_map_image->create(2, 2, sf::Color::Black);
  }
  // Whether the entry point table of this build fills from the context.
  static bool table_fills() { return map3d::gl_api().glMultiDrawElements != nullptr; }

  qm::test::FreshStatics fresh_;
  sf::RenderTexture target_;
  // Declared after the render target, so the scene is destroyed first, while the target still
  // exists.
  scene_t scene_;
  PFNGLGENBUFFERSPROC gen_buffers_ = nullptr;
  PFNGLBINDBUFFERPROC bind_buffer_ = nullptr;
  PFNGLISBUFFERPROC is_buffer_ = nullptr;
  PFNGLDELETEBUFFERSPROC delete_buffers_ = nullptr;
  // The defaults matter if SetUp stops early: TearDown still runs and then writes false into both
  // flags.
  bool built_ = false;
  bool ready_ = false;
};

// Both queues are shared by all scenes and hold plain GL names. Besides the empty queues, the test
// asks the driver about each name, since a queue could also be emptied without deleting anything.
TEST_F(Map3dPrepareGpuGl, QueuedTexturesAndBuffersAreDeletedAndTheQueuesEmptied) {
  if (!table_fills()) GTEST_SKIP() << "the entry point table is not filled in this build";
  const GLuint textures[] = {make_texture(), make_texture()};
  const GLuint buffers[] = {make_buffer(), make_buffer(), make_buffer()};
  map3d::texture_delete_queue().assign(std::begin(textures), std::end(textures));
  map3d::buffer_delete_queue().assign(std::begin(buffers), std::end(buffers));
  scene_.prepare_gpu(false);
  EXPECT_TRUE(map3d::texture_delete_queue().empty());
  EXPECT_TRUE(map3d::buffer_delete_queue().empty());
  for (const GLuint t : textures) EXPECT_FALSE(glIsTexture(t)) << t;
  for (const GLuint b : buffers) EXPECT_FALSE(is_buffer_(b)) << b;
}

// The buffer names are dropped even though the buffer itself survives, so a later call does not
// come back to them. The texture queue must work as usual in the same call.
TEST_F(Map3dPrepareGpuGl, WithoutGlDeleteBuffersTheBufferQueueIsStillEmptied) {
  map3d::set_gl_lookup_for_tests(lookup_without({"glDeleteBuffers"}));
  // Confirms that the replaced lookup has reached the table; otherwise the rest would be testing
  // an ordinary deletion.
  ASSERT_EQ(map3d::gl_api().glDeleteBuffers, nullptr);
  const GLuint texture = make_texture();
  const GLuint buffer = make_buffer();
  map3d::texture_delete_queue() = {texture};
  map3d::buffer_delete_queue() = {buffer};
  scene_.prepare_gpu(false);
  EXPECT_TRUE(map3d::buffer_delete_queue().empty());
  EXPECT_TRUE(is_buffer_(buffer));  // nothing could delete it
  EXPECT_TRUE(map3d::texture_delete_queue().empty());
  EXPECT_FALSE(glIsTexture(texture));
  // The pointer fetched in SetUp does not depend on the replaced lookup, so the test can remove
  // the surviving buffer itself.
  delete_buffers_(1, &buffer);
}

TEST_F(Map3dPrepareGpuGl, TheQueuesAreDrainedOnEveryCallAfterTheSetUpToo) {
  scene_.prepare_gpu(false);
  ASSERT_TRUE(scene_.gpu_setup_done);
  // With the set-up already done, the queues still have to drain both for a working scene and for
  // one marked as failed. An early return placed before the draining would fail here.
  for (const bool failed : {false, true}) {
    scene_.gl_failed = failed;
    const GLuint texture = make_texture();
    map3d::texture_delete_queue() = {texture};
    // This test does not require a filled entry point table, so it looks at the buffer queue alone
    // and not at whether the buffer is gone.
    map3d::buffer_delete_queue() = {make_buffer()};
    scene_.prepare_gpu(true);
    EXPECT_TRUE(map3d::texture_delete_queue().empty()) << "failed " << failed;
    EXPECT_TRUE(map3d::buffer_delete_queue().empty()) << "failed " << failed;
    EXPECT_FALSE(glIsTexture(texture));
  }
}

TEST_F(Map3dPrepareGpuGl, TheSetUpRunsOncePerScene) {
  scene_.atlas_layers = 3;
  // Built but not ready is the state a failed build leaves behind, and it makes the capability
  // test fail on the first call.
  map3d::shaders().built = true;
  map3d::shaders().ready = false;
  scene_.prepare_gpu(false);
  EXPECT_TRUE(scene_.gpu_setup_done);
  EXPECT_TRUE(scene_.gl_failed);
  // The test is not repeated: a cleared failure stays cleared.
  scene_.gl_failed = false;
  scene_.prepare_gpu(true);
  EXPECT_FALSE(scene_.gl_failed);
  EXPECT_TRUE(scene_.gpu_setup_done);
}

TEST_F(Map3dPrepareGpuGl, AMapFailsWhenTheProgramsAreNotReady) {
  map3d::shaders().built = true;
  map3d::shaders().ready = false;
  // The layer count is above zero, so it cannot be the reason for the failure.
  scene_.atlas_layers = 4;
  scene_.prepare_gpu(false);
  EXPECT_TRUE(scene_.gl_failed);
}

// Both the capability function and the full call are asked, and they have to agree. Four layers
// and one layer both suffice, while none makes the map fail even with a complete driver.
TEST_F(Map3dPrepareGpuGl, AMapIsDrawableOnlyWithEveryEntryPointAndSomeFloorLayers) {
  if (!table_fills()) GTEST_SKIP() << "the entry point table is not filled in this build";
  struct capability_case {
    const char* missing;
    int floor_layers;
    bool failed;
  };
  const capability_case cases[] = {
      {"", 4, false},
      {"glActiveTexture", 4, true},
      {"glBindBuffer", 4, true},
      {"glMultiDrawElements", 4, true},
      {"", 0, true},
      {"glBlitFramebuffer", 1, false},  // not needed to start a map
  };
  for (const capability_case& c : cases) {
    // Lookup, flags and scene are all set anew for each case. A new scene is essential, because
    // the set-up runs once per scene and a reused one would keep the first case's answer.
    map3d::set_gl_lookup_for_tests(lookup_without({c.missing}));
    pretend_programs_ready();
    scene_t scene;
    give_floor_layers(scene, c.floor_layers);
    // Asked before prepare_gpu, so the answer comes from the inputs and not from anything the
    // set-up has changed in the scene.
    EXPECT_EQ(!map3d::drawable_in_3d(map3d::gl_api(), scene), c.failed)
        << "missing '" << c.missing << "' layers " << c.floor_layers;
    scene.prepare_gpu(false);
    EXPECT_EQ(scene.gl_failed, c.failed) << "missing '" << c.missing << "' layers " << c.floor_layers;
    EXPECT_TRUE(scene.gpu_setup_done);
  }
}

TEST_F(Map3dPrepareGpuGl, ACapableMapStartsWithItsFloorArraysAndTileIndexTexture) {
  if (!table_fills()) GTEST_SKIP() << "the entry point table is not filled in this build";
  struct start_case {
    const char* name;
    bool layer_data;
    bool index_image;
    bool failed;
  };
  const start_case cases[] = {
      {"layers and index image", true, true, false},
      {"no floor layer pixels", false, true, true},
      {"no tile-index image", true, false, true},
  };
  for (const start_case& c : cases) {
    SCOPED_TRACE(c.name);
    pretend_programs_ready();
    scene_t scene;
    give_floor_layers(scene, 2);
    // Only level 0 loses its pixels, while the layer count stays at 2. The count alone would pass,
    // so the failure has to come from the absent data.
    if (!c.layer_data) scene.floor_layer_mips[0].clear();
    // Drops the 2 by 2 image that give_floor_layers made. The last case then has none, and in the
    // others the 3 by 2 size proves that the texture came from the image created here.
    scene.cell_map_image.reset();
    if (c.index_image) scene.cell_map_image->create(3, 2, sf::Color(1, 0, 255, 255));
    scene.prepare_gpu(false);
    EXPECT_EQ(scene.gl_failed, c.failed);
    if (!c.failed) {
      // Two layers fit into a single array texture.
      EXPECT_EQ(scene.floor_array_textures.size(), 1u);
      ASSERT_NE(scene.cell_map_texture, nullptr);
      EXPECT_EQ(scene.cell_map_texture->getSize(), sf::Vector2u(3, 2));
      // The texels are indices and not colours. Smoothing would blend neighbours into an index
      // that belongs to neither tile.
      EXPECT_FALSE(scene.cell_map_texture->isSmooth());
      EXPECT_TRUE(scene.cell_map_image.empty()) << "the image's pixels stay after the upload";
    }
    // The second prepare_gpu drains the deletion queues, so names that release puts there are gone
    // before the next case starts.
    scene.release();
    scene.prepare_gpu(false);
  }
}

TEST_F(Map3dPrepareGpuGl, TheLoadStepRunsTheSetUpOfAReadMap) {
  qm::test::TempDir dir;
  // The map is requested by its bare name, so the folder written below is found through the
  // working directory. Being declared after the temporary folder, this object is destroyed before
  // it.
  qm::test::ScopedWorkingDir here(dir.path());
  qm::test::M3dFile file;
  file.textures.push_back({0, qm::test::tga_image(2, 2, std::array<std::uint8_t, 4>{20, 200, 10, 255})});
  qm::test::write_m3d(dir.path() / "mapdata/setup3d.m3d", file);
  // Queued before the load, so its disappearance at the end shows that the load step itself ran
  // the deletions.
  const GLuint queued = make_texture();
  map3d::texture_delete_queue() = {queued};

  map3d::request_map("setup3d");
  ASSERT_NE(map3d::current_job(), nullptr);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int answer = map3d::kLoadWorking;
  // Reading goes on in the background, so load_map is polled until it answers something other than
  // working. After 20 seconds the loop gives up, and the check for ready below fails instead of
  // the test hanging.
  while (answer == map3d::kLoadWorking && std::chrono::steady_clock::now() < deadline) {
    answer = map3d::load_map("setup3d", &target_, 30.0f);
    std::this_thread::yield();
  }
  // The programs are built and ready, the floor is on the card and the
  // queued deletions ran.
  EXPECT_TRUE(map3d::shaders().built);
  EXPECT_TRUE(map3d::shaders().ready);
  EXPECT_EQ(answer, map3d::kLoadReady);
  EXPECT_FALSE(map3d::state().gl_failed);
  EXPECT_TRUE(map3d::texture_delete_queue().empty());
  EXPECT_FALSE(glIsTexture(queued));
}

}  // namespace
