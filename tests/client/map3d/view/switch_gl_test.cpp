// The 3D switch with a real renderer (Xvfb): the decision on map enter, the
// driver's load poll with its read and off lines, the once-per-process
// failure line, the rotate cursor and the fade.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "client/core/settings/config_manager.h"
#include "client/map3d/scene/gpu_build.h"
#include "client/map3d/scene/gpu_memory_query.h"
#include "client/map3d/scene/map_cache.h"
#include "client/map3d/view/switch_state.h"
#include "client/render/sfml_renderer.h"
#include "client/map3d/view/camera_input.h"
#include "client/world/map/map_data.h"
#include "tests/client/game_fixture.h"
#include "tests/client/map3d/view/map3d_game_gl.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/m3d_writer.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::shared::render::SFMLRenderer;

// A GL build that reports every map ready, so maps can come on.
class ready_build final : public map3d::gpu_build {
 public:
  double now_ms() override { return 0.0; }
  bool set_active(sf::RenderTarget*) override { return true; }
  void reset_gl_states(sf::RenderTarget*) override {}
  float max_anisotropy() override { return 0.0f; }
  void texture(map3d::scene_t&, std::size_t) override {}
  bool upload_floor_layers(map3d::scene_t&, float, double) override { return true; }
  void finish() override {}
  // Sets the flag without any GL work. The other uploads leave the scene untouched, so a map's
  // coming on depends on its read and this flag and not on the graphics card.
  void prepare_gpu(map3d::scene_t& scene, bool) override { scene.gpu_setup_done = true; }
  void upload_meshes(map3d::scene_t&) override {}
  void build_shadow_map(map3d::scene_t&) override {}
  float camera_yaw() override { return 0.0f; }
  void water_mask_texture(map3d::scene_t&) override {}
  void lava_mask_texture(map3d::scene_t&) override {}
  void chasm_texture(map3d::scene_t&) override {}
};

// Runs the switch through the game's own map enter and frame update, with map files written into
// the test's data folder and the outcome read from the switch state and the log.
class Map3dSwitchGl : public map3d_test::Map3dGameGl {
 protected:
  // Needs the folder made by the fixture and is called before the map is entered, since the switch
  // looks for the file at that moment. The one hidden tile is what the tests later find as one
  // hidden object and one entry in tile_undo.
  void write_map(const std::string& name) {
    qm::test::M3dFile file;
    file.hidden_tiles = {{2, 3}};
    qm::test::write_m3d(dir_.path() / ("mapdata/" + name + ".m3d"), file);
  }
};

TEST_F(Map3dSwitchGl, AReadMapIsBuiltOnTheCardAndComesOnWithBothLines) {
  write_map("hill3d");
  game_.map_key = "hill3d";
  game_.on_map3d_map_enter("hill3d");
  EXPECT_TRUE(map3d::is_loading());
  EXPECT_EQ(map3d::switch_state().fade, 1.0f);
  EXPECT_FALSE(map3d::is_active());
  // The hidden tile is left alone while the map loads.
  EXPECT_TRUE(map3d::switch_state().tile_undo.empty());
  // This enters the same map a second time while it is loading. The single read line below shows
  // that the second enter does not log another read.
  enter_and_wait("hill3d");
  EXPECT_TRUE(map3d::is_on());
  EXPECT_EQ(log_.count("[map3d] hill3d: read in the background in "), 1u);
  EXPECT_EQ(log_.count("(ready) lectura [archivo "), 1u);
  EXPECT_EQ(log_.count("[map3d] hill3d: 3D on (0 models, 1 objects hidden)"), 1u);
  EXPECT_EQ(log_.count("3D off"), 0u);
  EXPECT_EQ(map3d::switch_state().tile_undo.size(), 1u);
}

TEST_F(Map3dSwitchGl, AMapWithoutAFileGoesOffSilently) {
  game_.map_key = "plain";
  game_.on_map3d_map_enter("plain");
  EXPECT_FALSE(map3d::is_loading());
  EXPECT_FALSE(map3d::is_on());
  EXPECT_EQ(log_.count("3D off"), 0u);
}

TEST_F(Map3dSwitchGl, ACachedMapComesOnAtOnceAndAGpuFailureIsLoggedOncePerProcess) {
  ready_build build;
  map3d::set_gpu_build(&build);
  // With room for one visited map, entering beta keeps alpha, so the return to alpha below needs
  // no new read.
  map3d::kept_visited_maps() = 1;
  write_map("alpha");
  write_map("beta");
  write_map("gamma");
  enter_and_wait("alpha");
  ASSERT_TRUE(map3d::is_on());
  EXPECT_EQ(log_.count("[map3d] alpha: 3D on (0 models, 1 objects hidden)"), 1u);
  // Being on is the decision for the map; the view becomes active when the driver next runs a
  // frame for it.
  game_.update_map3d();
  EXPECT_TRUE(map3d::is_active());
  enter_and_wait("beta");
  ASSERT_TRUE(map3d::is_on());

  // Back to alpha: from the cache, on at once, no fade and no read line.
  game_.map_key = "alpha";
  game_.on_map3d_map_enter("alpha");
  EXPECT_TRUE(map3d::is_on());
  EXPECT_FALSE(map3d::is_loading());
  EXPECT_EQ(map3d::switch_state().fade, 0.0f);
  EXPECT_EQ(log_.count("[map3d] alpha: read in the background"), 1u);

  // The failure flag belongs to the scene and takes effect at the next driver update, which
  // switches the map off and writes the line.
  map3d::state().gl_failed = true;
  game_.update_map3d();
  EXPECT_FALSE(map3d::is_on());
  EXPECT_EQ(log_.count("3D off (the graphics card could not set it up: GLSL 1.30 or texture arrays)"), 1u);

  // Alpha's failure does not carry over, so gamma comes on. Its own failure switches it off too,
  // but the count stays at 1 because the line was already written.
  enter_and_wait("gamma");
  ASSERT_TRUE(map3d::is_on());
  map3d::state().gl_failed = true;
  game_.update_map3d();
  EXPECT_FALSE(map3d::is_on());
  EXPECT_EQ(log_.count("could not set it up"), 1u);
  // The build is a local object, so the pointer to it is taken back before it goes out of scope.
  map3d::set_gpu_build(nullptr);
}

TEST_F(Map3dSwitchGl, TheRotateCursorShowsOnlyWhileDraggingAtTheCursorScale) {
  sf::RenderTexture* target = renderer_->back_buffer();
  ASSERT_NE(target, nullptr);
  EXPECT_FALSE(game_.draw_rotate_cursor(100, 100));
  map3d::set_camera_dragging(true);
  for (int percent : {100, 200}) {
    ConfigManager::get().display.cursorScalePct = percent;
    target->clear(sf::Color::Black);
    ASSERT_TRUE(game_.draw_rotate_cursor(200, 150));
    // SFML updates the texture of a render target in display(), so the copy below would miss the
    // cursor without it.
    target->display();
    const sf::Image shot = target->getTexture().copyToImage();
    // The lit pixels span the cursor's width at its scale, centred on the point.
    int left = 10000;
    int right = -1;
    for (unsigned y = 0; y < shot.getSize().y; ++y) {
      for (unsigned x = 0; x < shot.getSize().x; ++x) {
        if (shot.getPixel(x, y).r > 128) {
          left = std::min(left, static_cast<int>(x));
          right = std::max(right, static_cast<int>(x));
        }
      }
    }
    const int width = right - left + 1;
    // The cursor is 27 pixels wide at 100 percent and 54 at 200. The tolerance grows with the
    // scale, from 3 to 5 pixels, since soft edges may fall on either side of the brightness limit.
    EXPECT_NEAR(width, 27 * percent / 100, 2 * percent / 100 + 1) << percent;
    EXPECT_NEAR((left + right) / 2, 200, 2) << percent;
  }
  map3d::set_camera_dragging(false);
}

TEST_F(Map3dSwitchGl, AFullFadeBlacksTheScreen) {
  sf::RenderTexture* target = renderer_->back_buffer();
  ASSERT_NE(target, nullptr);
  // A bright start colour means that black at the sampled points can come only from the overlay.
  target->clear(sf::Color(200, 180, 60));
  // draw_fade() takes no arguments and reaches the renderer through the game held in the switch
  // state, so that is set first.
  map3d::switch_state().game = &game_;
  map3d::switch_state().fade = 1.0f;
  map3d::draw_fade();
  // The overlay has to be flushed to the target before display(), or the copied picture could
  // still show the start colour.
  renderer_->flush_sprites();
  target->display();
  const sf::Image shot = target->getTexture().copyToImage();
  // The middle and two points near opposite corners show that the overlay covers the 800 by 600
  // screen and not just a part of it.
  for (const auto& [x, y] : {std::pair{5u, 5u}, std::pair{400u, 300u}, std::pair{790u, 590u}}) {
    EXPECT_EQ(shot.getPixel(x, y), sf::Color::Black) << x << "," << y;
  }
}

}  // namespace
