// A monster effect file with a real page picture, drawn by the started
// game's renderer (Xvfb) and read back: its slice adds the page's colour to
// the dark frame at the monster's point and nowhere beside it; on a 3D map
// a house between the camera and the effect hides it.
#include "client/effects/sprite_fx/monster_fx_playback.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <SFML/Graphics/RenderTexture.hpp>

#include <array>
#include <cmath>
#include <filesystem>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/core/game_mode_manager.h"
#include "client/map3d/gl/shaders.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/switch_state.h"
#include "client/render/renderer.h"
#include "client/render/view_projection.h"
#include "tests/client/map3d/view/map3d_game_gl.h"
#include "tests/client/started_game_gl.h"
#include "tests/support/asset_writer.h"
#include "tests/support/m3d_writer.h"

namespace {

constexpr std::int64_t kNow = 500000;
const sf::Color kPage(200, 120, 40);
const qm::shared::render::RgbaColor kDark{10, 10, 10, 255};

class MonsterFxDrawingGl : public qm::test::StartedGameGl {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    qm::shared::set_time_ms_source([] { return kNow; });
    start_game();
  }
  void TearDown() override {
    monster_fx::clear_playback();
    monster_fx::clear_effect_files();
    GameModeManager::instance().reset();
    stop_game();
    qm::shared::set_time_ms_source({});
    qm::shared::reset_process_statics();
  }
};

TEST_F(MonsterFxDrawingGl, ASliceAddsItsPagesColourAtTheMonster) {
  const std::filesystem::path effects = folder.path() / "sprites/effects";
  std::filesystem::create_directories(effects);
  sf::Image image;
  image.create(16, 16, kPage);
  ASSERT_TRUE(image.saveToFile((effects / "page.png").string()));
  qm::test::write_text(effects / "m2fx_test.json", R"({"type_id": 12, "pages": ["page.png"],
    "attack": {"ms": 1000, "dirs": [[],[],[],[],[[0,0,0,16,16,0,0]],[],[],[]]}})");
  monster_fx::scan_effect_files(effects);
  const monster_fx::EffectDef* def = monster_fx::find(12);
  ASSERT_NE(def, nullptr);
  ASSERT_EQ(def->pages.size(), 1u);
  ASSERT_NE(def->pages[0], nullptr);

  game.camera.x = 0;
  game.camera.y = 0;
  monster_fx::start(def, &def->attack, 12, 5, 10, 10, 10, 11, static_cast<std::int32_t>(kNow));  // screen (320, 320)

  renderer->begin_frame();
  renderer->fill_rect(0, 0, renderer->logical_width(), renderer->logical_height(), &kDark);
  monster_fx::draw_all(&game);
  const sf::Image frame = read_back();

  const unsigned k = frame.getSize().x / static_cast<unsigned>(renderer->logical_width());
  ASSERT_GE(k, 1u);
  const sf::Color lit = frame.getPixel(328 * k, 328 * k);
  EXPECT_NEAR(lit.r, 210, 6);
  EXPECT_NEAR(lit.g, 130, 6);
  EXPECT_NEAR(lit.b, 50, 6);
  const sf::Color beside = frame.getPixel(300 * k, 328 * k);
  EXPECT_NEAR(beside.r, 10, 3);
  EXPECT_NEAR(beside.g, 10, 3);
}

// The program's frame on a 3D map: the map read and built, the frame
// driver's steps on the renderer's back buffer, then the monster effects as
// the game screen draws them after the world.
class MonsterFxDepthGl : public map3d_test::Map3dGameGl {
 protected:
  void SetUp() override {
    Map3dGameGl::SetUp();
    if (set_up_failed()) return;
    qm::test::M3dFile file;
    file.width = 24;
    file.height = 24;
    file.atlas_colour = qm::test::tga_image(32, 32, std::array<std::uint8_t, 4>{30, 30, 30, 255});
    qm::test::write_m3d(dir_.path() / "mapdata/fx3d.m3d", file);

    const std::filesystem::path effects = dir_.path() / "sprites/effects";
    std::filesystem::create_directories(effects);
    sf::Image image;
    image.create(16, 16, kPage);
    ASSERT_TRUE(image.saveToFile((effects / "page.png").string()));
    // One 16 x 16 slice centred on the monster, shown for a long while.
    qm::test::write_text(effects / "m2fx_test.json", R"({"type_id": 12, "pages": ["page.png"],
      "attack": {"ms": 100000, "dirs": [[],[],[],[],[[0,0,0,16,16,-8,-8]],[],[],[]]}})");
    monster_fx::scan_effect_files(effects);
  }
  void TearDown() override {
    monster_fx::clear_playback();
    monster_fx::clear_effect_files();
    Map3dGameGl::TearDown();
  }

  static std::array<float, 2> ground_under(float sx, float sy) {
    std::array<float, 3> origin{};
    std::array<float, 3> direction{};
    map3d::screen_ray(sx, sy, origin, direction);
    const float t = direction[2] != 0.0f ? -origin[2] / direction[2] : 0.0f;
    return {origin[0] + t * direction[0], origin[1] + t * direction[1]};
  }

  // A flat red roof of a house, `half` map pixels to each side of (x, y),
  // `height` over the ground: drawn by the scene pass in colour and depth.
  static void add_roof(float x, float y, float half, float height) {
    map3d::baked_chunk chunk;
    chunk.colour = {1.0f, 0.0f, 0.0f};
    chunk.positions = {x - half, y - half, height, x + half, y - half, height,
                       x + half, y + half, height, x - half, y + half, height};
    chunk.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    chunk.texcoords = {0, 0, 1, 0, 1, 1, 0, 1};
    chunk.indices = {0, 1, 2, 0, 2, 3};
    chunk.update_bounds();
    map3d::state().baked_chunks.push_back(std::move(chunk));
  }

  // The back buffer's pixel at a view point.
  sf::Color pixel_at(const sf::Image& frame, float sx, float sy) const {
    const sf::Vector2f view = renderer_->back_buffer()->getView().getSize();
    const float kx = static_cast<float>(frame.getSize().x) / view.x;
    const float ky = static_cast<float>(frame.getSize().y) / view.y;
    return frame.getPixel(static_cast<unsigned>(sx * kx), static_cast<unsigned>(sy * ky));
  }
};

TEST_F(MonsterFxDepthGl, AnEffectBehindAHouseIsHiddenByItAndOneBesideItShows) {
  ASSERT_TRUE(renderer_->back_buffer()->setActive(true));
  ASSERT_TRUE(map3d::build_shaders());
  enter_and_wait("fx3d");
  ASSERT_TRUE(map3d::is_on());
  game_.update_map3d();
  ASSERT_TRUE(map3d::is_active());
  const monster_fx::EffectDef* def = monster_fx::find(12);
  ASSERT_NE(def, nullptr);
  ASSERT_EQ(def->pages.size(), 1u);

  // Two monsters on the ground near the view's centre, four tiles apart;
  // a roof 2.5 m up stands on the line from the eye to the first.
  const sf::Vector2f view = renderer_->back_buffer()->getView().getSize();
  const std::array<float, 2> centre = ground_under(0.5f * view.x, 0.5f * view.y);
  const int tx = static_cast<int>(std::lround(centre[0] / 32.0f));
  const int ty = static_cast<int>(std::lround(centre[1] / 32.0f));
  const float gx = static_cast<float>(tx) * 32.0f;
  const float gy = static_cast<float>(ty) * 32.0f;
  const qm::shared::render::ViewProjectionState& eye = qm::shared::render::view_projection_state();
  ASSERT_GT(eye.eye_z, 200.0f);
  constexpr float kRoofHeight = 120.0f;
  const float k = kRoofHeight / eye.eye_z;
  add_roof(gx + (eye.eye_x - gx) * k, gy + (eye.eye_y - gy) * k, 40.0f, kRoofHeight);

  sf::RenderTexture* buffer = renderer_->back_buffer();
  buffer->clear(sf::Color::Black);
  game_.update_map3d();
  game_.draw_map3d_objects();
  game_.draw_map3d();
  if (map3d::state().triangle_count == 0) GTEST_SKIP() << "needs the scene pass's drawing of baked chunks";

  const auto now = static_cast<std::int32_t>(qm::shared::get_time_ms());
  monster_fx::start(def, &def->attack, 12, 5, tx, ty, tx, ty + 1, now);
  monster_fx::start(def, &def->attack, 12, 5, tx + 4, ty, tx + 4, ty + 1, now);
  monster_fx::draw_all(&game_);
  buffer->display();
  const sf::Image frame = buffer->getTexture().copyToImage();

  float hx = 0.0f, hy = 0.0f, hd = 0.0f, ox = 0.0f, oy = 0.0f, od = 0.0f;
  ASSERT_TRUE(map3d::project_point(gx, gy, 0.0f, hx, hy, hd));
  ASSERT_TRUE(map3d::project_point(gx + 128.0f, gy, 0.0f, ox, oy, od));
  const sf::Color hidden = pixel_at(frame, hx, hy);
  const sf::Color open = pixel_at(frame, ox, oy);
  // The roof's red alone where the first stands; the page's orange added
  // to the dark ground at the second.
  EXPECT_GT(hidden.r, 60) << "the roof covers the first monster";
  EXPECT_LT(hidden.g, 60) << "behind the roof: " << int(hidden.r) << ", " << int(hidden.g) << ", " << int(hidden.b);
  EXPECT_GT(open.g, 110) << "beside it: " << int(open.r) << ", " << int(open.g) << ", " << int(open.b);
  EXPECT_GT(open.r, 180);
}

}  // namespace
