// The stowed items on a real renderer (Xvfb): the dye shader's tint from the
// frame's top to its bottom and its discarded clear texels, the items cut
// away where the body is opaque, and the once-only warnings when the shader
// or the canvases cannot be had; in the 3D map view the items go where the
// body goes, whichever way the view is turned.
#include <gtest/gtest.h>

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/effects/character/weapon_stow.h"
#include "client/effects/character/weapon_stow_config.h"
#include "client/effects/character/weapon_stow_draw.h"
#include "client/effects/character/weapon_stow_slices.h"
#include "client/assets/sfml_sprite.h"
#include "client/render/sfml_renderer.h"
#include "client/render/view_projection.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "client/world/render/entity_render_state.h"
#include "tests/client/game_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace WeaponStow;
using qm::shared::render::SFMLRenderer;

constexpr int kBlue = 21;
constexpr int kGreen = 22;
constexpr int kBody = 500;
const char kNoShader[] = "[WeaponStow] sin shader: las armas de la espalda van sin el tinte";
const char kNoCanvas[] =
    "[WeaponStow] sin lienzo: con la espalda que no da a la camara no se dibuja lo de la espalda";
const sf::Color kItem(230, 30, 230);
const sf::Color kTorso(40, 200, 40);

// The item's picture: 8 x 32 mid grey, the pack atlas's frame 0.
void add_item_picture(CGame& game, SFMLRenderer& renderer, const std::filesystem::path& folder,
                      std::int16_t display_id) {
  sf::Image image;
  image.create(8, 32, sf::Color(128, 128, 128, 255));
  const std::filesystem::path png = folder / "item.png";
  ASSERT_TRUE(image.saveToFile(png.string()));
  std::ifstream in(png, std::ios::binary);
  qm::test::TestSprite sprite;
  sprite.image = qm::test::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  sprite.rects.push_back({0, 0, 8, 32, 0, 0});
  const std::filesystem::path archive = folder / "items.pak";
  qm::test::write_bytes(archive, qm::test::make_plain_archive({sprite}));
  game.item_sprites.set(2, new qm::shared::sprite::SFMLSprite(&renderer, archive.string(), 0, false));
  qm::test::write_text(folder / "meta.json", "[{\"id\": " + std::to_string(display_id) +
                                                 ", \"inventory_frame_index\": 0}]");
  ASSERT_TRUE(ItemSpriteMetadata::load(ItemSpriteMetadata::instance(), (folder / "meta.json").string()));
}

// One slice covering (0, 0)..(8, 32) with the texture 1:1.
StowSlices card() {
  StowSlices s;
  const StowSliceVertex corners[6] = {{0, 0, 0, 0, 255},  {8, 0, 8, 0, 255},  {0, 32, 0, 32, 255},
                                      {0, 32, 0, 32, 255}, {8, 0, 8, 0, 255}, {8, 32, 8, 32, 255}};
  for (int i = 0; i < 6; ++i) s.vertices[static_cast<std::size_t>(i)] = corners[i];
  s.vertex_count = 6;
  s.slice_count = 1;
  return s;
}

class WeaponStowGl : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer_ = std::make_unique<SFMLRenderer>();
    ASSERT_TRUE(renderer_->create_render_textures());
    renderer_->begin_frame();
    game_.renderer = renderer_.get();
    game_.palette[kBlue] = {0, 0, 255, 0};
    game_.palette[kGreen] = {0, 255, 0, 0};

    // A grey card: columns 0..3 opaque, 4..7 all but clear (alpha 2/255).
    sf::Image grey;
    grey.create(8, 32, sf::Color(128, 128, 128, 255));
    for (unsigned y = 0; y < 32; ++y) {
      for (unsigned x = 4; x < 8; ++x) grey.setPixel(x, y, sf::Color(128, 128, 128, 2));
    }
    ASSERT_TRUE(texture_.loadFromImage(grey));
    ASSERT_TRUE(target_.create(16, 40));

    config_.enabled = true;
    config_.ppu_m = 40.0f;
    StowAnchorTable& table = config_.anchors_m[0];
    for (auto& slot : table) slot = {0.0f, 0.0f, 0.0f, true};
    for (int d = 1; d <= 8; ++d) game_.sprites.set(kBody + d - 1, new qm::test::RecordingSprite(8));
    state_.owner_type = 1;
    state_.direction = 5;
  }
  void TearDown() override {
    ItemSpriteMetadata::instance().clear();
    game_.item_sprites.clear();
    game_.sprites.clear();
    game_.renderer = nullptr;
    renderer_.reset();
  }

  sf::Image painted(const StowDye& dye, const sf::BlendMode& blend) {
    target_.clear(sf::Color::Black);
    paint_slices(target_, card(), texture_, dye, sf::RenderStates(blend));
    target_.display();
    return target_.getTexture().copyToImage();
  }

  // The items: a block 56 x 50 about the canvas's draw point; the body: the
  // block's left half and more.
  void draw_behind(int x, int y, int* item_calls = nullptr, int* body_calls = nullptr) {
    draw_behind_body(
        game_, config_, state_, kBody + 4, x, y, 0, kRightHand,
        [&](int bx, int by) {
          if (body_calls != nullptr) ++*body_calls;
          sf::RectangleShape torso({28.0f, 70.0f});
          torso.setPosition(static_cast<float>(bx - 28), static_cast<float>(by - 60));
          torso.setFillColor(kTorso);
          renderer_->current_target()->draw(torso);
        },
        [&](const StowItemPlacement& p) {
          if (item_calls != nullptr) ++*item_calls;
          sf::RectangleShape block({56.0f, 50.0f});
          block.setPosition(p.anchor_x - 28.0f, p.anchor_y - 40.0f);
          block.setFillColor(kItem);
          renderer_->current_target()->draw(block);
        });
  }
  sf::Image screen() {
    sf::RenderTexture* back = renderer_->back_buffer();
    back->display();
    return back->getTexture().copyToImage();
  }

  qm::test::FreshStatics fresh_;
  qm::test::TempDir dir_;
  qm::test::LogCapture log_;
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  std::unique_ptr<SFMLRenderer> renderer_;
  sf::Texture texture_;
  sf::RenderTexture target_;
  WeaponStowConfig config_;
  CEntityRenderState state_;
};

TEST_F(WeaponStowGl, DyeTintsTheFrameFromTopToBottomAndDropsClearTexels) {
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shaders on this driver";
  const StowDye dye = stow_dye(game_, kBlue, kGreen, 0.0f, 32.0f, 32.0f);
  EXPECT_FLOAT_EQ(dye.gradient, 1.0f);
  const sf::Image out = painted(dye, sf::BlendAlpha);
  ASSERT_EQ(dye_shader_state(), DyeShaderState::kReady);
  const sf::Color top = out.getPixel(1, 1);
  const sf::Color bottom = out.getPixel(1, 30);
  EXPECT_GT(top.b, top.g + 60) << int(top.r) << "," << int(top.g) << "," << int(top.b);
  EXPECT_GT(bottom.g, bottom.b + 60) << int(bottom.r) << "," << int(bottom.g) << "," << int(bottom.b);
  EXPECT_LT(top.r, 60);
  EXPECT_LT(bottom.r, 60);

  // One colour alone dyes the whole frame alike.
  const sf::Image single = painted(stow_dye(game_, 0, kGreen, 0.0f, 32.0f, 32.0f), sf::BlendAlpha);
  EXPECT_EQ(single.getPixel(1, 1), single.getPixel(1, 30));
  EXPECT_GT(single.getPixel(1, 1).g, single.getPixel(1, 1).b + 60);

  // Written without blending, a texel below 0.01 alpha leaves the target as
  // it was, whereas the undyed path writes it.
  const sf::Image dyed = painted(dye, sf::BlendNone);
  EXPECT_EQ(dyed.getPixel(5, 10), sf::Color::Black);
  const sf::Image plain = painted(StowDye{}, sf::BlendNone);
  EXPECT_EQ(plain.getPixel(5, 10).a, 2);
  EXPECT_EQ(plain.getPixel(1, 10), sf::Color(128, 128, 128, 255));
  EXPECT_EQ(log_.count(kNoShader), 0u);
}

TEST_F(WeaponStowGl, AStowedSwordIsDrawnFromItsPictureAndDyed) {
  constexpr std::int16_t kPicture = 31;
  add_item_picture(game_, *renderer_, dir_.path(), kPicture);
  config_.profiles["espada"] = StowProfile{0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.1f, 0.0f, 0.0f};
  config_.items[static_cast<std::uint16_t>(kPicture)] = StowItem{"sword", 0.0f, 0.5f, 0.5f, 1.0f, 0.0f};
  state_.direction = 1;
  state_.equipment[kPairRightHand] = {5, kPicture};
  sf::RenderTexture canvas;
  ASSERT_TRUE(canvas.create(128, 128));

  const auto draw_on_canvas = [&] {
    canvas.clear(sf::Color::Transparent);
    renderer_->push_render_target(&canvas);
    draw_over(game_, config_, state_, kBody, 64, 100, 0, kRightHand);
    renderer_->pop_render_target();
    canvas.display();
    return canvas.getTexture().copyToImage();
  };
  // Undyed: the card stands 20 pixels long (ppu 40 x 0.5) on the anchor,
  // grey and, facing away from the camera with the painted side, at full light.
  const sf::Image plain = draw_on_canvas();
  int covered = 0;
  for (unsigned y = 0; y < 128; ++y) {
    for (unsigned x = 0; x < 128; ++x) covered += plain.getPixel(x, y).a > 0 ? 1 : 0;
  }
  EXPECT_GT(covered, 40);
  EXPECT_LT(covered, 200);
  const sf::Color centre = plain.getPixel(64, 100);
  EXPECT_EQ(centre, sf::Color(128, 128, 128, 255));

  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shaders on this driver";
  state_.colours[kColourRightHand] = kBlue;
  const sf::Color dyed = draw_on_canvas().getPixel(64, 100);
  EXPECT_GT(dyed.b, dyed.g + 60);
  EXPECT_EQ(dye_shader_state(), DyeShaderState::kReady);
}

TEST_F(WeaponStowGl, ItemsBehindAreErasedWhereTheBodyIsOpaque) {
  sf::RenderTexture* back = renderer_->back_buffer();
  ASSERT_NE(back, nullptr);
  back->clear(sf::Color::Black);
  int items = 0;
  int bodies = 0;
  draw_behind(300, 250, &items, &bodies);
  EXPECT_EQ(items, 1);
  EXPECT_EQ(bodies, 1);
  const sf::Image out = screen();
  // The block spans x 272..328, y 210..260; the body x 272..300 from y 190.
  EXPECT_EQ(out.getPixel(285, 230), sf::Color::Black);  // behind the body
  EXPECT_EQ(out.getPixel(315, 230), kItem);              // beside it
  EXPECT_EQ(out.getPixel(315, 205), sf::Color::Black);   // outside the block
  EXPECT_EQ(out.getPixel(265, 230), sf::Color::Black);   // the body is not drawn here

  // The canvases are kept: a second character draws the same way elsewhere.
  back->clear(sf::Color::Black);
  draw_behind(100, 120);
  const sf::Image again = screen();
  EXPECT_EQ(again.getPixel(85, 100), sf::Color::Black);
  EXPECT_EQ(again.getPixel(115, 100), kItem);
  EXPECT_FALSE(stow_canvas_unavailable());
  EXPECT_EQ(log_.count(kNoCanvas), 0u);
}

TEST_F(WeaponStowGl, AtRenderScaleTwoTheCanvasesAreRemadeAndTheCutStaysInPlace) {
  draw_behind(300, 250);  // the pair made at scale 1
  renderer_->set_render_scale(2);
  sf::RenderTexture* back = renderer_->back_buffer();
  ASSERT_NE(back, nullptr);
  back->clear(sf::Color::Black);
  draw_behind(300, 250);
  const sf::Image out = screen();
  ASSERT_EQ(out.getSize().x, 2u * static_cast<unsigned>(renderer_->logical_width()));
  EXPECT_EQ(out.getPixel(2 * 285, 2 * 230), sf::Color::Black);
  EXPECT_EQ(out.getPixel(2 * 315, 2 * 230), kItem);
  EXPECT_EQ(out.getPixel(2 * 327 + 1, 2 * 259 + 1), kItem);  // the block's last pixel, sharp
  EXPECT_EQ(out.getPixel(2 * 328, 2 * 230), sf::Color::Black);
  EXPECT_FALSE(stow_canvas_unavailable());
}

TEST_F(WeaponStowGl, ForcedFailuresWarnOnceAndDropOnlyWhatNeedsThem) {
  force_stow_failures(true, true);
  const StowDye dye = stow_dye(game_, kBlue, kGreen, 0.0f, 32.0f, 32.0f);
  const sf::Image first = painted(dye, sf::BlendAlpha);
  const sf::Image second = painted(dye, sf::BlendAlpha);
  EXPECT_EQ(dye_shader_state(), DyeShaderState::kUnavailable);
  EXPECT_EQ(log_.count(kNoShader), 1u);
  // Undyed: the grey card as it is.
  EXPECT_EQ(first.getPixel(1, 1), sf::Color(128, 128, 128, 255));
  EXPECT_EQ(second.getPixel(1, 30), sf::Color(128, 128, 128, 255));

  sf::RenderTexture* back = renderer_->back_buffer();
  ASSERT_NE(back, nullptr);
  back->clear(sf::Color::Black);
  int items = 0;
  int bodies = 0;
  draw_behind(300, 250, &items, &bodies);
  draw_behind(300, 250, &items, &bodies);
  EXPECT_TRUE(stow_canvas_unavailable());
  EXPECT_EQ(log_.count(kNoCanvas), 1u);
  EXPECT_EQ(items, 0);
  EXPECT_EQ(bodies, 0);
  EXPECT_EQ(screen().getPixel(315, 230), sf::Color::Black);

  // Facing away, the items still go straight onto the target.
  state_.direction = 1;
  int over = 0;
  draw_over(game_, config_, state_, kBody, 300, 250, 0, kRightHand,
            [&](const StowItemPlacement&) { ++over; });
  EXPECT_EQ(over, 1);
}

// The 3D map view as its camera sets it each frame: looking down at 48
// degrees on map point (500, 200) from 600 map pixels, turned by `yaw`
// degrees, with the world pass drawing in it.
void look_at_turned(float yaw) {
  constexpr float kDegrees = 3.14159265f / 180.0f;
  qm::shared::render::ViewProjectionState& v = qm::shared::render::view_projection_state();
  v = qm::shared::render::ViewProjectionState{};
  const float t = yaw * kDegrees;
  const float p = 48.0f * kDegrees;
  const float hx = std::sin(t);
  const float hy = -std::cos(t);
  v.forward = {hx * std::cos(p), hy * std::cos(p), -std::sin(p)};
  v.right = {std::cos(t), std::sin(t), 0.0f};
  v.up = {hx * std::sin(p), hy * std::sin(p), std::cos(p)};
  v.eye_x = 500.0f - 600.0f * v.forward.x;
  v.eye_y = 200.0f - 600.0f * v.forward.y;
  v.eye_z = -600.0f * v.forward.z;
  v.view_active = true;
  v.drawing_in_view = true;
}

// Where the sword's grey lies on the black back buffer (shaded by its
// facing): the mean of its pixels, and how many there are.
struct GreySpot {
  float x = 0.0f;
  float y = 0.0f;
  int pixels = 0;
};
GreySpot grey_spot(const sf::Image& image) {
  GreySpot spot;
  for (unsigned y = 0; y < image.getSize().y; ++y) {
    for (unsigned x = 0; x < image.getSize().x; ++x) {
      const sf::Color c = image.getPixel(x, y);
      if (c.r < 20 || c.r != c.g || c.g != c.b) continue;
      spot.x += static_cast<float>(x);
      spot.y += static_cast<float>(y);
      ++spot.pixels;
    }
  }
  if (spot.pixels > 0) {
    spot.x /= static_cast<float>(spot.pixels);
    spot.y /= static_cast<float>(spot.pixels);
  }
  return spot;
}

TEST_F(WeaponStowGl, InTheThreeDViewTheStowedSwordGoesWhereTheBodyGoesAsTheViewTurns) {
  constexpr std::int16_t kPicture = 31;
  add_item_picture(game_, *renderer_, dir_.path(), kPicture);
  config_.profiles["espada"] = StowProfile{0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.1f, 0.0f, 0.0f};
  config_.items[static_cast<std::uint16_t>(kPicture)] = StowItem{"sword", 0.0f, 0.5f, 0.5f, 1.0f, 0.0f};
  state_.equipment[kPairRightHand] = {5, kPicture};
  constexpr int kFeetX = 300;
  constexpr int kFeetY = 250;
  sf::RenderTexture* back = renderer_->back_buffer();
  ASSERT_NE(back, nullptr);

  struct Case {
    float yaw;
    int direction;  // 1: drawn over the body, 5: behind it through the canvases
  };
  const Case cases[] = {{0.0f, 1}, {90.0f, 1}, {200.0f, 1}, {0.0f, 5}, {90.0f, 5}, {200.0f, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE("yaw " + std::to_string(c.yaw) + ", direction " + std::to_string(c.direction));
    look_at_turned(c.yaw);
    // The body's sprite is placed by the projection of its draw point.
    qm::shared::render::ViewProjection body;
    ASSERT_TRUE(qm::shared::render::project_world_point(kFeetX, kFeetY, body));
    ASSERT_TRUE(body.valid);
    const float feet_x = body.map_x(kFeetX, kFeetY);
    const float feet_y = body.map_y(kFeetX, kFeetY);
    ASSERT_GT(std::hypot(feet_x - kFeetX, feet_y - kFeetY), 60.0f) << "the view moves the body";

    state_.direction = c.direction;
    back->clear(sf::Color::Black);
    if (c.direction == 1) {
      draw_over(game_, config_, state_, kBody, kFeetX, kFeetY, 0, kRightHand);
    } else {
      draw_behind_body(game_, config_, state_, kBody + 4, kFeetX, kFeetY, 0, kRightHand, [](int, int) {});
    }
    const GreySpot sword = grey_spot(screen());
    ASSERT_GT(sword.pixels, 20);
    // The card is a few pixels long about the anchor on the draw point.
    EXPECT_NEAR(sword.x, feet_x, 12.0f);
    EXPECT_NEAR(sword.y, feet_y, 12.0f);
  }
  qm::shared::render::view_projection_state() = qm::shared::render::ViewProjectionState{};
}

}  // namespace
