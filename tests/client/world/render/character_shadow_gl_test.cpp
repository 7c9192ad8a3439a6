// A character's ground shadow while a map is drawn in 3D (Xvfb): the game
// switches the map on and runs its frame driver, the world pass anchors the
// character and the body's shadow layer is drawn into the back buffer. The
// shadow must lie at the character's feet in the 3D view, leaning as the flat
// map's does, however the view is turned.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "client/assets/sfml_sprite.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/switch_state.h"
#include "client/render/sfml_renderer.h"
#include "client/world/map/map_data.h"
#include "client/world/render/world_pass.h"
#include "tests/client/game_fixture.h"
#include "tests/client/map3d/view/map3d_game_gl.h"
#include "tests/support/asset_writer.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/m3d_writer.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::shared::render::SFMLRenderer;

constexpr int kBody = 17001;
// An ordinary player character: its body casts a shadow.
constexpr int kPlayerType = 1;
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 42;
const sf::Color kGround(200, 200, 200);

struct Box {
  int left = 100000, top = 100000, right = -1, bottom = -1, pixels = 0;
};

// Where the drawn shadow darkened the cleared back buffer.
Box dark_box(const sf::Image& shot) {
  Box box;
  for (unsigned y = 0; y < shot.getSize().y; ++y) {
    for (unsigned x = 0; x < shot.getSize().x; ++x) {
      if (shot.getPixel(x, y).r >= 150) continue;
      box.left = std::min(box.left, static_cast<int>(x));
      box.right = std::max(box.right, static_cast<int>(x));
      box.top = std::min(box.top, static_cast<int>(y));
      box.bottom = std::max(box.bottom, static_cast<int>(y));
      ++box.pixels;
    }
  }
  return box;
}

class CharacterShadowGl : public map3d_test::Map3dGameGl {
 protected:
  void SetUp() override {
    Map3dGameGl::SetUp();
    if (set_up_failed()) return;
    game_.sprites.set(kBody, body_sheet());
  }
  void TearDown() override {
    game_.sprites.clear();
    Map3dGameGl::TearDown();
  }

  // One frame, a solid column standing on its pivot.
  qm::shared::sprite::ISprite* body_sheet() {
    sf::Image column;
    column.create(kFrameWidth, kFrameHeight, sf::Color::White);
    const auto png = dir_.path() / "column.png";
    EXPECT_TRUE(column.saveToFile(png.string()));
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite sprite;
    sprite.image = qm::test::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    sprite.rects = {{0, 0, kFrameWidth, kFrameHeight, -kFrameWidth / 2, -kFrameHeight}};
    const auto archive = dir_.path() / "bodies.pak";
    qm::test::write_bytes(archive, qm::test::make_plain_archive({sprite}));
    return new qm::shared::sprite::SFMLSprite(renderer_.get(), archive.string(), 0, false);
  }

  // A flat 3D copy of the map, switched on and driven for one frame.
  void enter_3d_map() {
    qm::test::M3dFile file;
    file.width = 40;
    file.height = 40;
    qm::test::write_m3d(dir_.path() / "mapdata/flat3d.m3d", file);
    game_.map_key = "flat3d";
    game_.on_map3d_map_enter("flat3d");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (map3d::is_loading() && std::chrono::steady_clock::now() < deadline) {
      game_.update_map3d();
      std::this_thread::yield();
    }
    ASSERT_TRUE(map3d::is_on());
  }

  void turn_view(float yaw) {
    map3d::view_state_t& view = map3d::view_state();
    view.yaw = view.target_yaw = yaw;
    view.rotating = false;
    game_.update_map3d();
    ASSERT_TRUE(map3d::is_active());
    ASSERT_FLOAT_EQ(map3d::camera().yaw, yaw);
  }

  // The character's shadow layer, anchored at its feet as the world pass
  // anchors every living object, alone on the cleared back buffer.
  sf::Image draw_shadow_at(int x, int y) {
    sf::RenderTexture* buffer = renderer_->back_buffer();
    buffer->clear(kGround);
    // The 3D map's background pass leaves the depth buffer cleared for the
    // world drawn over it.
    EXPECT_TRUE(buffer->setActive(true));
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    {
      const WorldAnchorScope anchor(static_cast<float>(x), static_cast<float>(y), true);
      game_.draw_optional_sprite_layer(kBody, x, y, 0, false, kPlayerType);
    }
    renderer_->flush_sprites();
    buffer->display();
    return buffer->getTexture().copyToImage();
  }
};

TEST_F(CharacterShadowGl, LiesAtTheFeetTheThreeDViewShowsAndLeansAsOnTheFlatMap) {
  enter_3d_map();
  if (HasFatalFailure()) return;
  // Far from the view's focus, where the 3D view and the flat map put the
  // character in clearly different places.
  const int x = 200;
  const int y = 180;
  for (const float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
    SCOPED_TRACE(yaw);
    turn_view(yaw);
    if (HasFatalFailure()) return;
    float foot_x = 0.0f;
    float foot_y = 0.0f;
    float depth = 0.0f;
    ASSERT_TRUE(map3d::project_point(map3d::camera().view_x + x, map3d::camera().view_y + y, 0.0f,
                                     foot_x, foot_y, depth));
    ASSERT_GT(std::abs(foot_x - x) + std::abs(foot_y - y), 40.0f) << "the test needs the two places apart";

    const Box box = dark_box(draw_shadow_at(x, y));
    ASSERT_GT(box.pixels, 40);
    // Its foot end stands under the character's feet in the 3D view...
    EXPECT_NEAR(box.bottom, foot_y, 3.0f);
    EXPECT_NEAR(box.right, foot_x, 5.0f);
    // ...and it leans up to the left, flattened, as on the flat map.
    EXPECT_LT(box.left, foot_x - 12.0f);
    EXPECT_LT(box.top, foot_y - 2.0f);
    EXPECT_GT(box.right - box.left, 2 * (box.bottom - box.top));
  }
}

TEST_F(CharacterShadowGl, IsDrawnFlatWhereTheMapIsFlat) {
  // No 3D copy: the shadow is the flat map's, sheared from the feet.
  game_.map_key = "plain";
  game_.on_map3d_map_enter("plain");
  game_.update_map3d();
  ASSERT_FALSE(map3d::is_active());
  const Box box = dark_box(draw_shadow_at(200, 180));
  ASSERT_GT(box.pixels, 40);
  // The frame's foot row lies in rows 166 to 179, leaning one pixel left per
  // row; the first and last rows' pixel centres stand 1.5 pixels into the
  // lean from the frame's corners (192, 180) and (208, 180).
  EXPECT_EQ(box.bottom, 179);
  EXPECT_EQ(box.top, 180 - kFrameHeight / 3);
  EXPECT_EQ(box.right, 205);
  EXPECT_EQ(box.left, 151);
}

}  // namespace
