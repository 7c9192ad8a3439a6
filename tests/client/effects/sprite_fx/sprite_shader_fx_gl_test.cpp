// The shock look through the real renderer (Xvfb): shocked monsters and
// players read back tinted blue beside plain ones, the draws that must
// decline do, and without shaders every path declines while sparks still fly.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/sfml_sprite.h"
#include "client/effects/shaders/character_shader_fx.h"
#include "client/effects/sprite_fx/sprite_shader_fx.h"
#include "client/render/sfml_renderer.h"
#include "client/windows/mounts/mount_queries.h"
#include "client/world/render/character_draw.h"
#include "tests/client/game_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using qm::shared::render::SFMLRenderer;

constexpr int kSheet = 900;
constexpr std::uint16_t kShocked = 7;
constexpr std::uint16_t kPlain = 8;
constexpr std::int64_t kStart = 10000;
const sf::Color kGround(0, 0, 0);
const sf::Color kGrey(128, 128, 128);

// Every test starts with one object under the shock look and reads real pixels back. The clock is
// a member, so a test picks the moment within the look by setting now_.
class ShockLookGl : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer_ = std::make_unique<SFMLRenderer>();
    ASSERT_TRUE(renderer_->create_render_textures());
    renderer_->begin_frame();
    game_.renderer = renderer_.get();
    game_.sprites.set(kSheet, body_sheet());
    // The time source must be in place before start(), so that the look begins at kStart; now_ is
    // moved on afterwards.
    qm::shared::set_time_ms_source([this] { return now_; });
    SpriteShaderFx::begin_frame();
    SpriteShaderFx::start(kShocked);
    now_ = kStart + 1500;  // full strength, between flashes
  }
  void TearDown() override {
    // This switch is static and would otherwise stay on for the next test, which would then see no
    // shaders.
    SpriteShaderFx::force_unavailable_for_tests(false);
    qm::shared::set_time_ms_source({});
    // The sheet holds a pointer to the renderer, so the sprites have to go before the renderer is
    // reset.
    game_.sprites.clear();
    game_.renderer = nullptr;
    renderer_.reset();
  }

  // A grey body 20 wide and 40 high standing on the draw point.
  qm::shared::sprite::ISprite* body_sheet() {
    sf::Image image;
    image.create(20, 40, kGrey);
    const fs::path png = dir_.path() / "body.png";
    EXPECT_TRUE(image.saveToFile(png.string()));
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite s;
    s.image = qm::test::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The offsets put the draw point at the middle of the feet: drawn at 100, 200 the body covers
    // x 90 to 109 and y 160 to 199. The four equal rectangles make frames 0 to 3 look alike.
    for (int i = 0; i < 4; ++i) s.rects.push_back({0, 0, 20, 40, -10, -40});
    const fs::path archive = dir_.path() / "body.pak";
    qm::test::write_bytes(archive, qm::test::make_plain_archive({s}));
    return new qm::shared::sprite::SFMLSprite(renderer_.get(), archive.string(), 0, false);
  }

  CEntityRenderState object(std::uint16_t id, int kind) {
    CEntityRenderState state;
    state.object_id = id;
    state.owner_type = kind;
    state.direction = 1;
    return state;
  }
  void draw_monster(const CEntityRenderState& state, int x, int y) {
    EquipmentIndices indices;
    indices.body = kSheet;
    game_.draw_monster_body(indices, state, x, y, false);
  }
  // The player layers stand-in: the grey body at the given point.
  bool draw_player(const CEntityRenderState& state, int x, int y, int* shadows = nullptr) {
    // The result tells whether the shock look took the draw. On false the caller still has to draw
    // the plain body itself. The second callback just counts shadow passes.
    return tint_effect_draw(
        game_, state, x, y, false,
        [this](int bx, int by, const CEntityRenderState&) {
          game_.sprites.get(kSheet)->draw(bx, by, 0, nullptr);
        },
        [shadows](int, int) {
          if (shadows != nullptr) ++*shadows;
        });
  }

  void clear_screen() { renderer_->back_buffer()->clear(kGround); }
  sf::Image screen() {
    // Sprites are batched, so they must be flushed into the buffer, and display() called, before
    // its texture can be copied.
    renderer_->flush_sprites();
    sf::RenderTexture& buffer = *renderer_->back_buffer();
    buffer.display();
    return buffer.getTexture().copyToImage();
  }
  sf::Color at(const sf::Image& image, int x, int y) {
    // Tests give game coordinates, while the buffer is larger by the render scale; the factor
    // picks the matching pixel.
    const int k = renderer_->render_scale();
    return image.getPixel(static_cast<unsigned>(x * k), static_cast<unsigned>(y * k));
  }
  // Untouched grey has equal red and blue, so a lead of more than 15 for blue means the tint was
  // applied.
  static bool blue_tinted(sf::Color c) { return c.b > c.r + 15 && c.b > 100; }
  static bool plain_grey(sf::Color c) {
    // Each channel may stray 17 from 128, but red and blue must stay equal, so even a faint tint
    // fails.
    return c.r > 110 && c.r < 146 && c.b > 110 && c.b < 146 && c.r == c.b;
  }

  qm::test::FreshStatics fresh_;
  qm::test::TempDir dir_;
  qm::test::SettingsHome home_;
  qm::test::LogCapture log_;
  qm::test::TestGame game_;
  std::unique_ptr<SFMLRenderer> renderer_;
  std::int64_t now_ = kStart;
};

TEST_F(ShockLookGl, AShockedMonsterReadsBackBlueBesideAPlainOne) {
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shaders here";
  clear_screen();
  draw_monster(object(kShocked, 20), 100, 200);
  draw_monster(object(kPlain, 20), 200, 200);
  const sf::Image image = screen();
  EXPECT_TRUE(blue_tinted(at(image, 100, 180)));
  EXPECT_TRUE(plain_grey(at(image, 200, 180)));
  EXPECT_EQ(at(image, 100, 205), kGround);  // nothing under the feet
  EXPECT_TRUE(SpriteShaderFx::drawn_this_frame(kShocked));
  EXPECT_FALSE(SpriteShaderFx::drawn_this_frame(kPlain));
  // The shocked body is still the box the mouse picks.
  draw_monster(object(kShocked, 20), 100, 200);
  // The plain monster was drawn last before, so the shocked one is drawn again to refresh the
  // rectangle: 100 - 10 = 90 and 200 - 40 = 160.
  EXPECT_EQ(game_.last_drawn_rect.x, 90);
  EXPECT_EQ(game_.last_drawn_rect.y, 160);
  EXPECT_EQ(game_.last_drawn_rect.width, 20);
  EXPECT_EQ(game_.last_drawn_rect.height, 40);
  // The draw over the body built its arcs.
  EXPECT_EQ(SpriteShaderFx::state_of(kShocked)->arcs.size(), 3u);
}

TEST_F(ShockLookGl, AShockedPlayerReadsBackBlueThroughItsCanvas) {
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shaders here";
  clear_screen();
  int shadows = 0;
  EXPECT_TRUE(draw_player(object(kShocked, 1), 100, 200, &shadows));
  EXPECT_EQ(shadows, 1);
  EXPECT_FALSE(draw_player(object(kPlain, 1), 200, 200));
  // The declined draw above left nothing on screen for the plain player, so the comparison body is
  // drawn here.
  game_.sprites.get(kSheet)->draw(200, 200, 0, nullptr);  // the plain look
  const sf::Image image = screen();
  EXPECT_TRUE(blue_tinted(at(image, 100, 180)));
  EXPECT_TRUE(plain_grey(at(image, 200, 180)));
  EXPECT_EQ(at(image, 100, 205), kGround);
  // x 115 lies beside the body, which ends at 109, so the canvas must not paint its empty area
  // over the ground.
  EXPECT_EQ(at(image, 115, 180), kGround);
  EXPECT_TRUE(SpriteShaderFx::drawn_this_frame(kShocked));
}

TEST_F(ShockLookGl, EachDrawTakesOnlyItsOwnKindOfObject) {
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shaders here";
  // A player kind is never drawn as a monster, a monster never as a player.
  EXPECT_FALSE(SpriteShaderFx::draw_npc(game_, object(kShocked, 3), kSheet, 100, 200, 0));
  EXPECT_FALSE(draw_player(object(kShocked, 20), 100, 200));
  EXPECT_EQ(SpriteShaderFx::bind_for_canvas(kShocked, 20, 320, 300, 160, 230, 1), nullptr);
  EXPECT_FALSE(SpriteShaderFx::is_active_for(game_, object(kShocked, 20)));
  // Checked after the refused calls, because a refusal must not mark the object as drawn in this
  // frame.
  EXPECT_FALSE(SpriteShaderFx::drawn_this_frame(kShocked));

  // A mounted player is left to the mount's canvas.
  CEntityRenderState rider = object(kShocked, 1);
  rider.kind_a = 4;
  ASSERT_NE(mount_id_of(rider), 0);
  EXPECT_FALSE(draw_player(rider, 100, 200));
  // The look is still active for the rider although the player draw declined. The mount's canvas
  // asks for the shader through bind_for_canvas, and that call marks the object as drawn.
  EXPECT_TRUE(SpriteShaderFx::is_active_for(game_, rider));
  EXPECT_NE(SpriteShaderFx::bind_for_canvas(kShocked, 1, 320, 300, 160, 230, 1), nullptr);
  EXPECT_TRUE(SpriteShaderFx::drawn_this_frame(kShocked));

  // Once the look is over nothing takes it.
  now_ = kStart + 9400;
  // The look began at kStart, and 9400 ms later both the monster path and the canvas path refuse
  // it.
  EXPECT_FALSE(SpriteShaderFx::draw_npc(game_, object(kShocked, 20), kSheet, 100, 200, 0));
  EXPECT_EQ(SpriteShaderFx::bind_for_canvas(kShocked, 1, 320, 300, 160, 230, 1), nullptr);
}

TEST_F(ShockLookGl, WithoutShadersEveryPathDeclinesAndOnlySparksFly) {
  // Forcing this lets the test run with or without shader support, so unlike the others it needs
  // no skip.
  SpriteShaderFx::force_unavailable_for_tests(true);
  now_ = kStart + 100;  // within the first burst
  clear_screen();
  const CEntityRenderState monster = object(kShocked, 20);
  EXPECT_FALSE(SpriteShaderFx::draw_npc(game_, monster, kSheet, 100, 200, 0));
  EXPECT_FALSE(draw_player(object(kShocked, 1), 100, 200));
  EXPECT_EQ(SpriteShaderFx::bind_for_canvas(kShocked, 1, 320, 300, 160, 230, 1), nullptr);
  EXPECT_FALSE(SpriteShaderFx::is_active_for(game_, object(kShocked, 1)));

  // The body falls back to the plain draw, but the same call still feeds the effects over it:
  // twelve sparks from the burst at 100 ms, and no arcs.
  draw_monster(monster, 100, 200);  // the plain body, then the arcs and sparks
  const sf::Image image = screen();
  EXPECT_TRUE(plain_grey(at(image, 100, 180)));
  EXPECT_FALSE(SpriteShaderFx::drawn_this_frame(kShocked));
  const ShockState* state = SpriteShaderFx::state_of(kShocked);
  EXPECT_TRUE(state->arcs.empty());
  EXPECT_EQ(state->sparks.size(), 12u);
}

}  // namespace
