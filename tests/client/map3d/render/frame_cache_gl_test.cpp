// The still scene's cached picture and the base pass's cached ground, on
// the tiny map of the frame tests, drawn on the direct path (the window
// twice the view): when the picture is made and used, what starts it over,
// what keeps it off, a resize and a failed texture. The occlusion query's
// answer is played by a stand-in for the driver's entry point.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "client/map3d/gl/shaders.h"
#include "client/map3d/map3d.h"
#include "client/map3d/render/frame_cache.h"
#include "client/map3d/render/frame_render.h"
#include "client/map3d/render/later_passes.h"
#include "client/map3d/render/player_visibility.h"
#include "client/map3d/render/supersample.h"
#include "client/map3d/render/world_queue.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/driver_entries.h"
#include "tests/client/map3d/gl/gl_seam.h"
#include "tests/client/map3d/render/floor_colours.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/m3d_writer.h"

namespace {

using map3d::scene_t;
using map3d_test::rgba;

// The full target is 200 * 150 = 30000 pixels, the number the cover cases and the query's answer
// are worked out from.
constexpr int kWidth = 200;
constexpr int kHeight = 150;

// Pixels where two pictures of one size differ.
int differing_pixels(const sf::Image& a, const sf::Image& b) {
  int differing = 0;
  // The loops run over a's size alone and getPixel does not check its bounds, so b must be at
  // least as large. Callers assert equal sizes first.
  for (unsigned y = 0; y < a.getSize().y; ++y) {
    for (unsigned x = 0; x < a.getSize().x; ++x) {
      if (a.getPixel(x, y) != b.getPixel(x, y)) ++differing;
    }
  }
  return differing;
}
// Half the target: the frame takes the direct path.
constexpr float kViewW = 100.0f;
constexpr float kViewH = 75.0f;
constexpr float kScale = 10.0f;
constexpr int kTilesX = 3;
constexpr int kTilesY = 2;
constexpr float kPitch = 10.0f;
// Tile (x, y) takes layer y * 3 + x, so the six tiles use layers 0 to 5. The transparent layer 5
// is tile (2, 1), whose centre the hole tests place at (64, 32). Layer 6 belongs to no tile; SetUp
// fills outside_layers with it.
const std::array<rgba, 7> kLayerColours = {{
    {200, 40, 30, 255},
    {30, 180, 60, 255},
    {40, 60, 220, 255},
    {220, 200, 40, 255},
    {150, 60, 170, 255},
    {90, 90, 90, 0},  // a hole in the ground
    {120, 120, 120, 255},
}};
const sf::Color kBackdrop(0, 128, 0);

// The driver's answer to the cache's query; other queries get the driver's.
struct query_answer {
  bool available = true;
  GLuint samples = 0;
  // Counts each call about the scene cache's query, so asking for availability and then for the
  // samples adds two.
  int reads = 0;
};
// The driver's entry point is a plain function with no room for a fixture pointer, so the answer
// lives in one static that SetUp fills afresh for each test.
query_answer& answer() {
  static query_answer a;
  return a;
}

void APIENTRY answering_get_query(GLuint id, GLenum name, GLuint* out) {
  // GL never hands out 0 as a query name, so an id of 0 must not match a cache whose query field
  // is still 0.
  if (id != 0u && id == map3d::scene_frame_cache().query) {
    ++answer().reads;
    *out = name == GL_QUERY_RESULT_AVAILABLE ? (answer().available ? 1u : 0u) : answer().samples;
    return;
  }
  static const auto forward = map3d_test::real<PFNGLGETQUERYOBJECTUIVPROC>("glGetQueryObjectuiv");
  forward(id, name, out);
}

// A red square standing 20 px over the ground: the scene pass's stand-in,
// recording whether each call drew colour (false) or depth only (true).
struct square_pass {
  std::vector<bool> calls;
  void draw(bool depth_only) {
    // Recorded before any drawing, in call order. The tests compare the whole sequence, so a
    // colour pass after the depth pass would fail as much as a missing one.
    calls.push_back(depth_only);
    // The quad is drawn by the fixed pipeline. With a shader or texture still bound from the
    // ground, the colour on screen would not be the plain red set below.
    sf::Shader::bind(nullptr);
    sf::Texture::bind(nullptr);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    glVertex3f(4.0f, 4.0f, 20.0f);
    glVertex3f(28.0f, 4.0f, 20.0f);
    glVertex3f(28.0f, 28.0f, 20.0f);
    glVertex3f(4.0f, 28.0f, 20.0f);
    glEnd();
  }
};

// What a frame ran: the scene normally, the scene and the cache's picture,
// or the picture alone (then only the depth pass draws the scene).
const std::vector<bool> kNormal{false, true};
// One more colour call than a normal frame: the scene is drawn once for the target and once into
// the cache's picture.
const std::vector<bool> kRendersCache{false, false, true};
const std::vector<bool> kUsesCache{true};

class Map3dFrameCacheGl : public ::testing::Test {
 protected:
  void SetUp() override {
    // 24 depth bits, no stencil, no multisampling. Copying depth between framebuffers needs the
    // same depth format on both sides, and the key test passes the same 24.
    ASSERT_TRUE(target_.create(kWidth, kHeight, sf::ContextSettings(24, 0, 0, 1, 1)));
    ASSERT_TRUE(target_.setActive(true));
    ASSERT_TRUE(map3d::build_shaders());
    // Leaves SetUp before the scene is filled in. The test body is then not run, but TearDown
    // still is, so TearDown has to cope with a half-made fixture.
    if (map3d::shaders().get(map3d::kCachedBlit) == nullptr) GTEST_SKIP() << "no cached_blit program on this driver";
    scene_t& scene = map3d::state();
    scene.name = "still";
    scene.scale = kScale;
    scene.grid_width = kTilesX;
    scene.grid_height = kTilesY;
    scene.ambient.fog_start = 1.0e9f;
    scene.ambient.fog_end = 2.0e9f;
    scene.outside_layers.fill(6.0f);
    // The layers and the cell map must be in the scene before prepare_gpu, which is what puts them
    // on the card.
    map3d_test::give_floor_colours(scene, kLayerColours, kTilesX, kTilesY);
    scene.prepare_gpu(true);
    ASSERT_FALSE(scene.gl_failed);
    // The lambda holds this fixture's address, so TearDown has to take it out again before pass_
    // is destroyed.
    map3d::set_scene_pass_for_tests(
        [this](scene_t&, float, float, float, bool depth_only) { pass_.draw(depth_only); });
    map3d::set_gl_lookup_for_tests(
        map3d_test::driver_with({{"glGetQueryObjectuiv", reinterpret_cast<void*>(&answering_get_query)}}));
    answer() = query_answer{};
    // All 30000 pixels covered, well over a third of the screen, so cover does not keep the
    // picture off unless a test lowers it.
    answer().samples = kWidth * kHeight;
    look(0.0f);
    target_.setView(sf::View(sf::FloatRect(0.0f, 0.0f, kViewW, kViewH)));
    // Confirms the direct path: the target is 200 / 100 = 2 times the view. If this returned a
    // texture, the sizes and picture checks below would be testing the other path.
    ASSERT_EQ(map3d::supersample_target(target_), nullptr);
  }
  void TearDown() override {
    map3d::set_scene_pass_for_tests(nullptr);
    map3d::set_gl_lookup_for_tests(map3d::gl_lookup{});
    // Switched off here too, since a test that stops at a failed assertion never reaches its own
    // reset.
    map3d::force_frame_cache_failure_for_tests(false);
    sf::Shader::bind(nullptr);
    map3d::state().release();
  }

  static void look(float shift) {
    // With shift 0 the corner is (32 - 50, 16 - 37.5) = (-18, -21.5), which centres the 100 x 75
    // view on map point (32, 16). A shift moves only the corner's x, enough to change the cache's
    // key.
    map3d::setup_camera(32.0f - 0.5f * kViewW + shift, 16.0f - 0.5f * kViewH, 0.5f * kViewW, 0.5f * kViewH, 0.0f,
                        kViewW, kViewH, kScale, kPitch, 0.6f, 0.0f);
  }

  // One game frame into `target`; what the scene pass was asked for.
  std::vector<bool> frame(sf::RenderTexture& target) {
    // Cleared per frame, so the result holds this frame's passes alone and can be compared with
    // the three constants above.
    pass_.calls.clear();
    EXPECT_TRUE(target.setActive(true));
    // The backdrop wipes the last frame, so a frame that draws nothing cannot pass by showing old
    // pixels.
    target.clear(kBackdrop);
    map3d::render_frame(target, 1.0f);
    // Drawing a frame can make other textures current, so the target is made current again before
    // the wait and before anything reads from it.
    EXPECT_TRUE(target.setActive(true));
    glFinish();
    return pass_.calls;
  }
  std::vector<bool> frame() { return frame(target_); }

  // Frames until the picture is used; false when it never is in `limit`.
  bool runs_into_cache(int limit) {
    // From a new key the earliest success is the fourth frame: store, count, render, use. A
    // smaller limit would return false even with a working cache.
    for (int i = 0; i < limit; ++i) {
      if (frame() == kUsesCache) return true;
    }
    return false;
  }

  sf::Image picture() {
    // SFML wants display() before the texture is read. The image's rows run from the top, unlike
    // GL's.
    target_.display();
    return target_.getTexture().copyToImage();
  }

  // Members are built in this order and destroyed in reverse, so fresh_ is there before the target
  // and outlives it.
  qm::test::FreshStatics fresh_;
  sf::RenderTexture target_;
  square_pass pass_;
};

TEST_F(Map3dFrameCacheGl, AStillCameraDrawsTwiceRendersTheCacheThirdAndUsesItOnceTheAnswerIsIn) {
  EXPECT_EQ(frame(), kNormal) << "frame 1 stores the key";
  EXPECT_EQ(frame(), kNormal) << "frame 2 counts";
  // Taken after the second frame, before any picture exists, so it shows the scene as truly drawn
  // and can serve as the reference.
  const sf::Image drawn = picture();
  EXPECT_EQ(frame(), kRendersCache) << "frame 3 draws normally and renders the cache";
  // Set after the frame that renders the picture and starts the query, so the next frame finds a
  // picture but no answer and has to fall back to drawing.
  answer().available = false;
  EXPECT_EQ(frame(), kNormal) << "a late answer: drawn normally, never waited for";
  EXPECT_EQ(answer().reads, 1);
  answer().available = true;
  EXPECT_EQ(frame(), kUsesCache);
  const sf::Image cached = picture();
  EXPECT_EQ(frame(), kUsesCache) << "the answer is read once";
  // One read on the late frame, two on the frame that first uses the picture, none on the second
  // cached frame: 1 + 2 + 0 = 3.
  EXPECT_EQ(answer().reads, 3) << "availability, then the count, once";
  ASSERT_EQ(drawn.getSize(), cached.getSize());
  EXPECT_EQ(differing_pixels(drawn, cached), 0) << "the cached frame looks as the drawn one";
}

// The view as large as the window: the frame draws at twice the size, and
// the picture is kept at that size.
class Map3dFrameCacheSupersampledGl : public Map3dFrameCacheGl {
 protected:
  void SetUp() override {
    Map3dFrameCacheGl::SetUp();
    // A skip or a fatal failure in the base SetUp returns only from that function, so each derived
    // SetUp has to check before it goes on.
    if (IsSkipped() || HasFatalFailure()) return;
    target_.setView(sf::View(sf::FloatRect(0.0f, 0.0f, kWidth, kHeight)));
    ASSERT_NE(map3d::supersample_target(target_), nullptr);
    // The camera must be set up again for the larger view: the corner is now (32 - 100, 16 - 75) =
    // (-68, -59), with the same map point at the centre.
    map3d::setup_camera(32.0f - 0.5f * kWidth, 16.0f - 0.5f * kHeight, 0.5f * kWidth, 0.5f * kHeight, 0.0f,
                        static_cast<float>(kWidth), static_cast<float>(kHeight), kScale, kPitch, 0.6f, 0.0f);
  }
};

TEST_F(Map3dFrameCacheSupersampledGl, AStillCameraUsesThePictureAtTheSupersampledSize) {
  EXPECT_EQ(frame(), kNormal);
  EXPECT_EQ(frame(), kNormal);
  const sf::Image drawn = picture();
  EXPECT_EQ(frame(), kRendersCache);
  ASSERT_TRUE(map3d::scene_frame_cache().target);
  EXPECT_EQ(map3d::scene_frame_cache().target->getSize(), sf::Vector2u(2 * kWidth, 2 * kHeight));
  EXPECT_EQ(frame(), kUsesCache);
  const sf::Image cached = picture();
  ASSERT_EQ(drawn.getSize(), cached.getSize());
  EXPECT_EQ(differing_pixels(drawn, cached), 0) << "the cached frame looks as the drawn one";
  // look() sets the camera up for the 100 x 75 view, so more than the half pixel changes here. The
  // depth test at this size calls setup_camera itself to keep the view the same.
  look(0.5f);
  EXPECT_EQ(frame(), kNormal) << "a move starts over";
}

TEST_F(Map3dFrameCacheGl, WithSnowGrassOrAbyssThePictureMustCoverAThirdOfTheScreen) {
  struct cover_case {
    const char* name;
    bool snow;
    bool grass;
    double share;
    bool used;
  };
  const cover_case cases[] = {
      {"no snow, 20 % covered", false, false, 0.2, true},
      {"snow, 20 % covered", true, false, 0.2, false},
      {"grass, 20 % covered", false, true, 0.2, false},
      {"snow, 40 % covered", true, false, 0.4, true},
  };
  for (const cover_case& c : cases) {
    // A new cache per case. Otherwise the picture and the answer of the case before would still be
    // valid, since the camera does not move between cases.
    map3d::scene_frame_cache() = map3d::frame_cache{};
    scene_t& scene = map3d::state();
    scene.snow.snow = c.snow;
    scene.grass.present = c.grass;
    // 20 % is 6000 samples and 40 % is 12000, either side of a third of 30000, which is 10000.
    // Without snow or grass even 6000 is enough.
    answer().samples = static_cast<GLuint>(c.share * kWidth * kHeight);
    // Ten frames are well past the fourth, so a false result means the picture was refused and not
    // merely late.
    EXPECT_EQ(runs_into_cache(10), c.used) << c.name;
    scene.snow.snow = false;
    scene.grass.present = false;
  }
}

// Snow over a picture that covers too little of the screen: the picture is
// not copied, but its depth stands in for the ground's, and the scene drawn
// over it looks as it did before there was a picture.
void expect_drawn_over_the_pictures_depth(const std::function<std::vector<bool>()>& frame,
                                          const std::function<sf::Image()>& picture, const std::function<void()>& move) {
  // The frame, the picture and the camera move come in as functions, so one body serves both the
  // direct and the supersampled fixture, each moving the camera at its own view size.
  scene_t& scene = map3d::state();
  scene.snow.snow = true;
  // 6000 of 30000 samples with snow on: the picture is rendered and then judged not worth copying,
  // which is the case under test.
  answer().samples = static_cast<GLuint>(0.2 * kWidth * kHeight);
  EXPECT_EQ(frame(), kNormal);
  EXPECT_EQ(map3d::scene_depth_framebuffer(), 0u) << "no picture yet";
  EXPECT_EQ(frame(), kNormal);
  const sf::Image drawn = picture();
  EXPECT_EQ(frame(), kRendersCache);
  // Two frames, because the first still has to read the query's answer while the second runs with
  // the answer already known.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(frame(), kNormal) << "frame " << i << " after the picture: drawn, not copied";
    EXPECT_NE(map3d::scene_depth_framebuffer(), 0u) << "frame " << i << ": the picture's depth is this frame's";
    const sf::Image over = picture();
    ASSERT_EQ(drawn.getSize(), over.getSize());
    EXPECT_EQ(differing_pixels(drawn, over), 0)
        << "frame " << i << ": drawn over the picture's depth, the frame looks the same";
  }
  move();
  // The depth belongs to the old view. Used after a move, it would hide or show parts of the scene
  // at the wrong pixels, so it must be dropped in the very first frame.
  EXPECT_EQ(frame(), kNormal);
  EXPECT_EQ(map3d::scene_depth_framebuffer(), 0u) << "a moved camera has no picture's depth";
  scene.snow.snow = false;
}

TEST_F(Map3dFrameCacheGl, APictureNotWorthCopyingStillGivesTheSceneItsDepth) {
  expect_drawn_over_the_pictures_depth(
      [this] { return frame(); }, [this] { return picture(); }, [] { look(0.5f); });
}

TEST_F(Map3dFrameCacheSupersampledGl, APictureNotWorthCopyingStillGivesTheSceneItsDepth) {
  expect_drawn_over_the_pictures_depth(
      [this] { return frame(); }, [this] { return picture(); },
      [] {
        // Half a pixel to the right of the fixture's camera, with the same 200 x 150 view, so the
        // move is the only difference.
        map3d::setup_camera(32.5f - 0.5f * kWidth, 16.0f - 0.5f * kHeight, 0.5f * kWidth, 0.5f * kHeight, 0.0f,
                            static_cast<float>(kWidth), static_cast<float>(kHeight), kScale, kPitch, 0.6f, 0.0f);
      });
}

TEST_F(Map3dFrameCacheGl, AMoveAShadowRebuildOrAnotherContextStartsOver) {
  struct change_case {
    const char* name;
    std::function<void()> change;
  };
  // Declared outside the loop so the context lives to the end of the test. An sf::Context becomes
  // current when it is made, and the frames after it run there, as the changed context in the key
  // shows.
  std::unique_ptr<sf::Context> other;
  const change_case cases[] = {
      {"the camera moves a hundredth of a pixel", [] { look(0.01f); }},
      {"the shadow map is rendered again", [] { ++map3d::state().scene_generation; }},
      {"another GL context is current", [&other] { other = std::make_unique<sf::Context>(); }},
  };
  for (const change_case& c : cases) {
    // The first case needs four frames to get here. Later cases begin with the picture of the case
    // before still in use, so their first frame is already a cached one.
    ASSERT_TRUE(runs_into_cache(6)) << c.name;
    const std::uint64_t context = map3d::scene_frame_cache().key.context;
    c.change();
    EXPECT_EQ(frame(), kNormal) << c.name << ": the first frame of the new key";
    EXPECT_EQ(frame(), kNormal) << c.name;
    EXPECT_EQ(frame(), kRendersCache) << c.name;
    EXPECT_EQ(frame(), kUsesCache) << c.name;
    // Framebuffer objects are not shared between GL contexts, so a framebuffer name kept from the
    // old context would make the depth copy fail here.
    EXPECT_FALSE(map3d::scene_frame_cache().broken) << c.name << ": the depth copy works in this context too";
    if (other) {
      EXPECT_NE(map3d::scene_frame_cache().key.context, context) << c.name;
    }
  }
}

TEST_F(Map3dFrameCacheGl, AResizeMakesTheCacheAgainAtTheNewSize) {
  ASSERT_TRUE(runs_into_cache(6));
  sf::RenderTexture resized;
  ASSERT_TRUE(resized.create(180, 136, sf::ContextSettings(24, 0, 0, 1, 1)));
  resized.setView(sf::View(sf::FloatRect(0.0f, 0.0f, kViewW, kViewH)));
  // 180 / 100 is 1.8, still on the direct path, so only the size of the picture changes and not
  // the way the frame is drawn.
  ASSERT_EQ(map3d::supersample_target(resized), nullptr);
  // The count of still frames survives a resize. The new size costs one frame that renders again,
  // not the two normal frames a new key needs.
  EXPECT_EQ(frame(resized), kRendersCache) << "the same key at another size renders again";
  const map3d::frame_cache& cache = map3d::scene_frame_cache();
  ASSERT_TRUE(cache.target);
  EXPECT_EQ(cache.target->getSize(), sf::Vector2u(180, 136));
  // The depth copy reads from the framebuffer of the texture made now.
  ASSERT_TRUE(cache.target->setActive(true));
  // setActive has just bound the texture's own framebuffer, so the current binding is the name the
  // cache should have stored when it made the texture again.
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  EXPECT_EQ(cache.framebuffer, static_cast<std::uint32_t>(bound));
  EXPECT_EQ(frame(resized), kUsesCache);
}

TEST_F(Map3dFrameCacheGl, ReleasedWithTheRendererThePictureGoesAndTheNextStillFrameStartsOver) {
  // Store, count, render and use take four frames, so the check below sees the second cached one.
  for (int i = 0; i < 4; ++i) frame();
  ASSERT_EQ(frame(), kUsesCache);
  ASSERT_TRUE(map3d::scene_frame_cache().target);
  map3d::release_frame_caches();
  EXPECT_FALSE(map3d::scene_frame_cache().target);
  EXPECT_FALSE(map3d::ground_frame_cache().target);
  // The camera has not moved, yet the count starts at one again: the release drops the key along
  // with the textures.
  EXPECT_EQ(frame(), kNormal);
  EXPECT_EQ(frame(), kNormal);
  EXPECT_EQ(frame(), kRendersCache);
}

TEST_F(Map3dFrameCacheGl, ATextureThatCannotBeMadeBreaksTheCacheForGood) {
  map3d::force_frame_cache_failure_for_tests(true);
  // Four frames are just enough for a working cache to be used, so false here comes from the
  // forced failure.
  EXPECT_FALSE(runs_into_cache(4));
  EXPECT_TRUE(map3d::scene_frame_cache().broken);
  map3d::force_frame_cache_failure_for_tests(false);
  // The switch is off and the camera still, so a cache that tried again would render by the third
  // of these frames. The broken flag has to hold it off.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(frame(), kNormal) << "frame " << i;
}

TEST_F(Map3dFrameCacheGl, WithoutFramebufferBlitsOrQueriesTheSceneIsDrawnEveryFrame) {
  for (const char* name : {"glBindFramebuffer", "glBlitFramebuffer", "glBeginQuery"}) {
    // Starts each entry point with a clean cache, so a broken flag set for the one before cannot
    // make the next pass by itself.
    map3d::scene_frame_cache() = map3d::frame_cache{};
    map3d::set_gl_lookup_for_tests(map3d_test::driver_with(
        {{name, nullptr}, {"glGetQueryObjectuiv", reinterpret_cast<void*>(&answering_get_query)}}));
    EXPECT_FALSE(runs_into_cache(6)) << "without " << name;
  }
}

// What animates inside the scene pass keeps the picture off while it lasts.
TEST_F(Map3dFrameCacheGl, WhatAnimatesInTheScenePassKeepsThePictureOff) {
  scene_t& scene = map3d::state();
  struct still_case {
    const char* name;
    std::function<void()> set;
    bool used;
  };
  // The chunk carries no geometry. Its kind and whether it belongs to the base pass are enough to
  // decide, as the two kind 1 cases with opposite results show.
  auto chunk = [&scene](std::uint8_t kind, bool in_base_pass) {
    map3d::baked_chunk c;
    c.kind = kind;
    c.in_base_pass = in_base_pass;
    scene.baked_chunks.push_back(std::move(c));
  };
  auto queue = [](std::uint8_t kind, std::uint64_t vertices) {
    map3d::world_batch batch;
    batch.kind = kind;
    batch.vertices.resize(vertices);
    map3d::submit_batch(batch);
  };
  const still_case cases[] = {
      {"nothing", [] {}, true},
      {"a highlighted instance",
       [&scene] {
         scene.model_index["crate"] = 0;
         // This instance stays in the scene after its case, since the clean-up only clears the
         // highlight. Later cases that still get the picture show that a plain instance does not
         // keep it off.
         scene.instances.emplace_back();
         ASSERT_EQ(map3d::set_highlight("crate", 0.0f, 0.0f, 10.0f, 1.0f, 0.5f, 0.5f), 0);
       },
       false},
      {"an animated chunk of kind 1", [&] { chunk(1, false); }, false},
      {"an animated chunk of kind 6", [&] { chunk(6, false); }, false},
      {"a kind 1 chunk of the base pass", [&] { chunk(1, true); }, true},
      {"an opaque world batch of kind 0", [&] { queue(0, 6); }, false},
      {"an opaque world batch of kind 1", [&] { queue(1, 6); }, false},
      {"an empty world batch of kind 0", [&] { queue(0, 0); }, true},
      {"a blended world batch", [&] { queue(2, 6); }, true},
      {"a hidden player's fade",
       [&scene] {
         scene.height_grid.width = scene.height_grid.height = 1;
         scene.height_grid.samples = {0};
         // The fade is tied to a map by name, so it gets this scene's name to count for the frame.
         map3d::hidden_player().map_name = scene.name;
         map3d::hidden_player().fade = 0.25f;
       },
       false},
      {"a flagged occluder", [&scene] { scene.player_occluded = true; }, false},
  };
  for (const still_case& c : cases) {
    map3d::scene_frame_cache() = map3d::frame_cache{};
    c.set();
    pass_.calls.clear();
    bool used = false;
    std::uint32_t framebuffer = 0;
    // The frame's own order: the question first, with the target active.
    for (int i = 0; i < 6 && !used; ++i) {
      ASSERT_TRUE(target_.setActive(true));
      // Called directly, without render_frame around it, so the only scene pass that can be
      // recorded is the one that renders the picture. It returns null while the frame would have
      // to be drawn.
      used = scene.try_cached_frame(target_, kViewW, kViewH, 1.0f, framebuffer) != nullptr;
    }
    EXPECT_EQ(used, c.used) << c.name;
    EXPECT_EQ(pass_.calls.size(), c.used ? 1u : 0u) << c.name << ": the picture is rendered only when usable";
    // Undoes whatever any of the cases may have set, as the next case must differ from a still
    // scene by its own change alone.
    map3d::clear_highlight();
    scene.baked_chunks.clear();
    map3d::clear_world_queue();
    scene.height_grid = map3d::height_grid_t{};
    map3d::hidden_player() = map3d::hidden_player_t{};
    scene.player_occluded = false;
  }
}

TEST_F(Map3dFrameCacheGl, KeyMatchesFromItsThirdFrameAndAnyChangeStartsOver) {
  // A cache of its own, with no frame drawn, to watch the counting in key_matches by itself. The
  // third matching call also makes the texture, as the size check below shows.
  map3d::frame_cache cache;
  map3d::frame_key key = map3d::current_frame_key(kViewW, kViewH, 4, 9);
  const sf::Vector2u size(kWidth, kHeight);
  EXPECT_FALSE(cache.key_matches(key, size, 24));
  EXPECT_FALSE(cache.key_matches(key, size, 24));
  EXPECT_TRUE(cache.key_matches(key, size, 24));
  ASSERT_TRUE(cache.target);
  EXPECT_EQ(cache.target->getSize(), size);
  // Set by hand in place of a rendered picture, to see which calls keep it and which clear it.
  cache.rendered = true;
  EXPECT_TRUE(cache.key_matches(key, size, 24));
  EXPECT_TRUE(cache.rendered) << "the same key at the same size keeps the picture";

  struct change_case {
    const char* name;
    std::function<void(map3d::frame_key&)> change;
  };
  const change_case cases[] = {
      {"projection", [](map3d::frame_key& k) { k.projection[5] = std::nextafter(k.projection[5], 10.0f); }},
      {"generation", [](map3d::frame_key& k) { ++k.generation; }},
      {"context", [](map3d::frame_key& k) { ++k.context; }},
      {"sand", [](map3d::frame_key& k) { ++k.sand_revision; }},
  };
  // The changes pile up in one key, so each case differs from the last stored key in one field and
  // needs its own three calls to settle.
  for (const change_case& c : cases) {
    c.change(key);
    EXPECT_FALSE(cache.key_matches(key, size, 24)) << c.name;
    EXPECT_FALSE(cache.rendered) << c.name;
    EXPECT_FALSE(cache.key_matches(key, size, 24)) << c.name;
    EXPECT_TRUE(cache.key_matches(key, size, 24)) << c.name;
  }
  const sf::Vector2u smaller(120, 90);
  cache.rendered = true;
  // A new size with the same key answers true at once: the count is kept, but the texture is made
  // again and the old picture is marked as gone.
  EXPECT_TRUE(cache.key_matches(key, smaller, 24));
  EXPECT_FALSE(cache.rendered) << "a new size needs a new picture";
  EXPECT_EQ(cache.target->getSize(), smaller);

  // A NaN is unequal to itself when compared as a float, so every call looks like a new key and
  // the count never reaches three. Comparing the raw bytes instead would let it match.
  key.projection[0] = std::numeric_limits<float>::quiet_NaN();
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(cache.key_matches(key, size, 24)) << "a NaN never matches";
}

// The base pass's ground picture, on the same direct-path view.
class Map3dGroundCacheGl : public Map3dFrameCacheGl {
 protected:
  void draw() {
    ASSERT_TRUE(target_.setActive(true));
    map3d::draw_scene_base(target_, 1.0f);
    ASSERT_TRUE(target_.setActive(true));
    glFinish();
  }
  // Paints the cached ground one colour, so a frame that takes the picture
  // shows it.
  static void paint_cached_ground() {
    map3d::frame_cache& cache = map3d::ground_frame_cache();
    ASSERT_TRUE(cache.target);
    // Magenta is none of the layer colours, so it can only reach the target by way of the cached
    // picture.
    cache.target->clear(sf::Color::Magenta);
    cache.target->display();
  }
  sf::Color centre() {
    const sf::Image image = picture();
    return image.getPixel(kWidth / 2, kHeight / 2);
  }
};

TEST_F(Map3dGroundCacheGl, TheGroundComesFromThePictureFromTheThirdStillFrame) {
  draw();
  const sf::Color ground = centre();
  draw();
  EXPECT_FALSE(map3d::ground_frame_cache().rendered);
  draw();
  EXPECT_TRUE(map3d::ground_frame_cache().rendered) << "the third still frame makes the picture";
  EXPECT_EQ(centre(), ground) << "and looks as the ground drawn";
  paint_cached_ground();
  draw();
  EXPECT_EQ(centre(), sf::Color::Magenta) << "later frames copy it";

  look(0.5f);
  draw();
  EXPECT_FALSE(map3d::ground_frame_cache().rendered) << "a move starts over";
  EXPECT_NE(centre(), sf::Color::Magenta);
}

TEST_F(Map3dGroundCacheGl, AMovingCameraOrNoBlitProgramDrawsTheGroundEveryFrame) {
  for (int i = 0; i < 5; ++i) {
    // Each frame has its own key and so is always the first of its count. The picture would need
    // three frames alike.
    look(static_cast<float>(i));
    draw();
    EXPECT_FALSE(map3d::ground_frame_cache().rendered) << "frame " << i;
  }
  // An empty slot stands for a driver without the blit program. The camera then stays where the
  // last move left it, so the next five frames are still ones that would otherwise make the
  // picture.
  map3d::shaders().slots[map3d::kCachedBlit].reset();
  for (int i = 0; i < 5; ++i) {
    draw();
    EXPECT_FALSE(map3d::ground_frame_cache().target) << "frame " << i << ": no picture is ever made";
  }
}

}  // namespace

// The same ground with the view as large as the window: the base pass draws
// at twice the size and composes down.
class Map3dGroundCacheSupersampledGl : public Map3dGroundCacheGl {
 protected:
  void SetUp() override {
    Map3dGroundCacheGl::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    target_.setView(sf::View(sf::FloatRect(0.0f, 0.0f, kWidth, kHeight)));
    ASSERT_NE(map3d::supersample_target(target_), nullptr);
    map3d::setup_camera(32.0f - 0.5f * kWidth, 16.0f - 0.5f * kHeight, 0.5f * kWidth, 0.5f * kHeight, 0.0f,
                        static_cast<float>(kWidth), static_cast<float>(kHeight), kScale, kPitch, 0.6f, 0.0f);
  }
  // Whether the target pixel (x from the left, y from the top) lies in a
  // box the pass draws again.
  static bool in_hole_box(unsigned x, unsigned y) {
    const map3d::frame_cache& cache = map3d::ground_frame_cache();
    // The boxes are in the picture's own pixels, counted from the bottom, and the picture must
    // already exist. Here the factor is 400 / 200 = 2, so target pixel (10, 149) becomes GL row 0
    // and is tested as (20, 0).
    const int factor = static_cast<int>(cache.target->getSize().x) / kWidth;
    const int gl_y = kHeight - 1 - static_cast<int>(y);
    for (const map3d::pixel_box& b : cache.holes) {
      const int bx = static_cast<int>(x) * factor;
      const int by = gl_y * factor;
      // Boxes are half open: one at x 20 and 4 wide covers 20 to 23, which is target columns 10
      // and 11. One corner stands for the whole 2 x 2 block, which holds while box edges fall on
      // even pixels.
      if (bx >= b.x && bx < b.x + b.w && by >= b.y && by < b.y + b.h) return true;
    }
    return false;
  }
};

TEST_F(Map3dGroundCacheSupersampledGl, TheStillGroundLooksAsDrawnAndOnlyItsHolesAreDrawnAgain) {
  draw();
  const sf::Image drawn = picture();
  draw();
  draw();
  const map3d::frame_cache& cache = map3d::ground_frame_cache();
  ASSERT_TRUE(cache.rendered) << "the third still frame makes the picture, at the drawn size";
  ASSERT_TRUE(cache.target);
  EXPECT_EQ(cache.target->getSize(), sf::Vector2u(2 * kWidth, 2 * kHeight));
  ASSERT_TRUE(cache.composed);
  ASSERT_FALSE(cache.holes.empty()) << "the hole tile and the sky beyond the map";
  draw();
  const sf::Image cached = picture();
  ASSERT_EQ(drawn.getSize(), cached.getSize());
  int differing = 0;
  int boxed = 0;
  for (unsigned y = 0; y < drawn.getSize().y; ++y) {
    for (unsigned x = 0; x < drawn.getSize().x; ++x) {
      if (drawn.getPixel(x, y) != cached.getPixel(x, y)) ++differing;
      if (in_hole_box(x, y)) ++boxed;
    }
  }
  EXPECT_EQ(differing, 0) << "the picture is the pass's own";
  // Boxes over the whole target would also give an identical picture, so this makes sure something
  // is really spared.
  EXPECT_LT(boxed, kWidth * kHeight) << "the opaque ground is not drawn again";

  // Only the composed copy, at the target's size, is painted. Magenta on the target then proves
  // that later frames take the ground from it and not from the large picture.
  cache.composed->clear(sf::Color::Magenta);
  cache.composed->display();
  draw();
  const sf::Image painted = picture();
  int wrong = 0;
  for (unsigned y = 0; y < painted.getSize().y; ++y) {
    for (unsigned x = 0; x < painted.getSize().x; ++x) {
      // Inside a box the real drawing must have replaced the magenta; outside it the magenta must
      // be untouched. This catches both a box left undrawn and drawing that spills out of its box.
      const sf::Color want = in_hole_box(x, y) ? drawn.getPixel(x, y) : sf::Color::Magenta;
      if (painted.getPixel(x, y) != want) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << "the copy stands for the opaque ground, the boxes are drawn again";
}

// What shows through the hole: water over a lake bed on its left half, lava
// on its right, the real-texture ground over the tiles (so the lava is drawn
// by two programs), at a scale that takes the ground far past the view.
class Map3dGroundHolesGl : public Map3dGroundCacheSupersampledGl {
 protected:
  static constexpr float kHoleScale = 0.25f;

  void SetUp() override {
    Map3dGroundCacheSupersampledGl::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    scene_t& scene = map3d::state();
    scene.scale = kHoleScale;
    scene.water.has_water = true;
    // Water and bed (red and green) left of x = 64 px, dry ground right.
    scene.water_mask_image->create(2, 1, sf::Color::Black);
    scene.water_mask_image->setPixel(0, 0, sf::Color(255, 255, 0));
    // The last two values turn scene units into mask coordinates. Map x 64 is 64 * 0.25 = 16
    // units, and 16 / 32 = 0.5, the border between the mask's two texels, right through the hole
    // tile's centre.
    scene.water.box = {0.0f, 0.0f, 1.0f / (128.0f * kHoleScale), 1.0f / (96.0f * kHoleScale)};
    // Water at -0.5 and its bed at -2.0 scene units both lie under the ground, so they can be seen
    // only where the ground is open.
    scene.water.height = -2.0f * kHoleScale;
    scene.water.bed_height = -8.0f * kHoleScale;
    scene.water.bed_colour = {0.3f, 0.25f, 0.2f};
    scene.water.shallow_colour = {0.0f, 0.6f, 0.2f};
    scene.water.deep_colour = {0.0f, 0.3f, 0.4f};
    scene.lava.has_lava = true;
    scene.lava.level = 12.0f * kHoleScale;
    scene.lava.mask_image->create(kTilesX, kTilesY, sf::Color::Black);
    map3d::piso_t& piso = scene.piso;
    piso.present = true;
    for (int i = 0; i < map3d::kPisoLayers; ++i) {
      // Red and blue step with the index, so neighbouring layers differ and a pixel taken from the
      // wrong one shows up in the comparison.
      const std::array<std::uint8_t, 4> colour{static_cast<std::uint8_t>(40 * i), 90,
                                               static_cast<std::uint8_t>(200 - 30 * i), 255};
      piso.images[static_cast<std::size_t>(i)] = qm::test::tga_image(4, 2, colour);
    }
    piso.images[5] = qm::test::tga_image(3, 3, std::array<std::uint8_t, 4>{255, 128, 0, 255});
    piso.images[6] = qm::test::tga_image(3, 3, std::array<std::uint8_t, 4>{128, 128, 128, 255});
    piso.values[6] = 1.0f;  // the materials replace the tile colours
  }

  // A camera over a view of view_w x view_h map pixels, its corner at
  // (view_x, view_y).
  static void look_at(float view_x, float view_y, float view_w, float view_h) {
    map3d::setup_camera(view_x, view_y, 0.5f * view_w, 0.5f * view_h, 0.0f, view_w, view_h, kHoleScale, kPitch,
                        0.6f, 0.0f);
  }

  // For a hole at the view's edge, in its middle and out of view: the
  // frame that counts what each box shows and the next, which leaves out
  // what none showed, look as the first frame, which drew the pass whole.
  void boxes_look_as_drawn_whole(float view_w, float view_h);
};

void Map3dGroundHolesGl::boxes_look_as_drawn_whole(float view_w, float view_h) {
  struct view_case {
    const char* name;
    float view_x;
    float view_y;
    bool holes;
    bool lava;  // lava shows in full, drawn by the two programs
  };
  // The view corner that puts the hole tile's centre (64, 32) on the view's
  // right edge: the screen moves linearly with the corner.
  const float y = 32.0f - 0.5f * view_h;
  // Returns the screen column of the hole's centre for a given corner. It leaves the camera at
  // that corner, so every view has to be set again before it is drawn.
  const auto hole_column = [y, view_w, view_h](float view_x) {
    look_at(view_x, y, view_w, view_h);
    float sx = 0.0f;
    float sy = 0.0f;
    float depth = 0.0f;
    EXPECT_TRUE(map3d::project_point(64.0f, 32.0f, 0.0f, sx, sy, depth));
    return sx;
  };
  const float a = hole_column(0.0f);
  const float b = hole_column(100.0f);
  // Inverts the line through the two samples. If corner 0 gives column 64 and corner 100 gives
  // -36, column 100 needs corner (100 - 64) * 100 / -100 = -36.
  const auto corner_for = [a, b](float column) { return (column - a) * 100.0f / (b - a); };
  const view_case views[] = {
      {"the hole cut by the view's right edge", corner_for(view_w), y, true, false},
      {"the hole in the middle", corner_for(0.5f * view_w), y, true, true},
      // The hole and the water a quarter of the view left of it.
      {"no hole in view", corner_for(-0.25f * view_w), y, false, false},
  };
  // The masks are made on the first frame that draws them.
  look_at(-1000.0f, y, view_w, view_h);
  // This corner is none of the cases' own, so the first case still begins with a moved camera and
  // a new key.
  draw();
  for (const view_case& v : views) {
    SCOPED_TRACE(v.name);
    look_at(v.view_x, v.view_y, view_w, view_h);
    draw();
    const sf::Image drawn = picture();
    const map3d::frame_cache& cache = map3d::ground_frame_cache();
    EXPECT_FALSE(cache.rendered) << "a moved camera draws the pass whole";
    // Second and third frame of this key. The third makes the picture and counts what each box
    // shows; the fourth, drawn further down, is the first to leave layers out.
    draw();
    draw();
    ASSERT_TRUE(cache.rendered);
    EXPECT_EQ(cache.holes.empty(), !v.holes);
    const sf::Image probed = picture();
    draw();
    const sf::Image boxed = picture();
    ASSERT_EQ(cache.hole_layers.size(), cache.holes.size()) << "every box knows what it shows";
    if (v.holes) {
      bool left_out = false;
      bool split = false;
      for (const std::uint8_t layers : cache.hole_layers) {
        // The low six bits stand for one layer each, a clear bit meaning the box skips it, and
        // 0x40 marks lava drawn by two programs. So 0x3D leaves one layer out, while 0x7F draws
        // all six with the lava split.
        left_out = left_out || (layers & 0x3F) != 0x3F;
        split = split || (layers & 0x40) != 0;
      }
      EXPECT_TRUE(left_out) << "some box leaves a layer out";
      if (v.lava) {
        EXPECT_TRUE(split) << "a box draws its lava by the two programs";
      }
    }
    int probed_differs = 0;
    int boxed_differs = 0;
    int non_ground = 0;
    for (unsigned row = 0; row < drawn.getSize().y; ++row) {
      for (unsigned column = 0; column < drawn.getSize().x; ++column) {
        const sf::Color want = drawn.getPixel(column, row);
        if (probed.getPixel(column, row) != want) ++probed_differs;
        if (boxed.getPixel(column, row) != want) ++boxed_differs;
        // Opaque ground has alpha 255. Counted on the reference, this shows that the case really
        // has something in its hole; without it, two equal pictures of plain ground would pass.
        if (want.a != 255) ++non_ground;
      }
    }
    EXPECT_EQ(probed_differs, 0) << "the frame that counts draws as the whole pass";
    EXPECT_EQ(boxed_differs, 0) << "the boxes draw what the whole pass drew";
    if (v.holes) {
      EXPECT_GT(non_ground, 0) << "the water shows through the hole";
    }
  }
}

TEST_F(Map3dGroundHolesGl, SupersampledBoxesThatLeaveLayersOutLookAsThePassDrawnWhole) {
  boxes_look_as_drawn_whole(static_cast<float>(kWidth), static_cast<float>(kHeight));
}

TEST_F(Map3dGroundHolesGl, DirectBoxesThatLeaveLayersOutLookAsThePassDrawnWhole) {
  // Half the target: no supersampling.
  target_.setView(sf::View(sf::FloatRect(0.0f, 0.0f, kViewW, kViewH)));
  // The fixture's SetUp chose the supersampled view, so the switch is checked here. The camera
  // needs no reset, since the shared body sets its own for every view.
  ASSERT_EQ(map3d::supersample_target(target_), nullptr);
  boxes_look_as_drawn_whole(kViewW, kViewH);
}
