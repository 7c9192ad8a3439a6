// The poisoned look through the real renderer (Xvfb): a poisoned body reads
// back green beside an untouched one, the poisonous monster's body layer is
// tinted while others stay plain, bubbles show as green, and a forced shader
// failure declines.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "client/assets/clock.h"
#include "client/assets/sfml_sprite.h"
#include "client/effects/shaders/poison_fx.h"
#include "client/render/sfml_renderer.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/render/object_overlays.h"
#include "tests/client/game_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::shared::render::SFMLRenderer;

// Draws poisoned bodies, a monster layer and bubbles into an off-screen scene and judges them by
// the pixels read back. The fixture holds the renderer, the scene and one poisoned object, and
// puts its own clock, g_now, behind the client's time source. A test steps g_now, calls into the
// effect with scene_ pushed as the render target, and then reads the scene. Strength depends on
// the time since the effect first met the object, so g_now has to move on before a tint can show.
std::int64_t g_now = 1000;
const sf::Color kGround(10, 10, 10);
const sf::Color kGrey(128, 128, 128);

class PoisonFxGl : public ::testing::Test {
 protected:
  // game_ only borrows the renderer that renderer_ owns. g_now is set back to 1000 because it
  // outlives the fixture and keeps the last test's time.
  void SetUp() override {
    renderer_ = std::make_unique<SFMLRenderer>();
    ASSERT_TRUE(renderer_->create_render_textures());
    renderer_->begin_frame();
    game_.renderer = renderer_.get();
    g_now = 1000;
    qm::shared::set_time_ms_source([] { return g_now; });
    ASSERT_TRUE(scene_.create(400, 300));
    // The view maps one unit to one pixel, so the coordinates given to a draw are the ones
    // getPixel is asked for later.
    scene_.setView(sf::View(sf::FloatRect(0.0f, 0.0f, 400.0f, 300.0f)));
    scene_.clear(kGround);
    rs_.object_id = 5;
    rs_.owner_type = 1;
    rs_.status_icons_a = status_icon_bits::kIcon81;
  }
  // Undoes the process-wide settings, the forced failure and the clock, so that later tests do not
  // inherit them. game_ drops its pointer before the renderer is destroyed.
  void TearDown() override {
    poison_fx::force_unavailable_for_tests(false);
    qm::shared::set_time_ms_source({});
    game_.renderer = nullptr;
    renderer_.reset();
  }

  // A grey 20 x 40 block standing on (x, y) in the current target.
  static void block(SFMLRenderer& renderer, int x, int y) {
    // Standing on (100, 200) the block covers x 90 to 109 and y 160 to 199. That makes (100, 180)
    // a body pixel, and (60, 180) and (100, 120) bare ground.
    sf::RectangleShape shape(sf::Vector2f(20.0f, 40.0f));
    shape.setFillColor(kGrey);
    shape.setPosition(static_cast<float>(x - 10), static_cast<float>(y - 40));
    renderer.current_target()->draw(shape);
  }

  bool draw(int x, int y) {
    SFMLRenderer& r = *renderer_;
    r.push_render_target(&scene_);
    // The callback draws at the position it is handed and into whichever target is current by
    // then, so the body need not go straight to scene_.
    const bool drawn = poison_fx::draw_body(
        game_, rs_, x, y, false,
        [&r](int bx, int by, const CEntityRenderState&) { block(r, bx, by); }, [] {});
    r.pop_render_target();
    return drawn;
  }

  // A sheet of `frames` solid w x h frames standing on their feet.
  qm::shared::sprite::ISprite* solid_sheet(const std::string& name, int w, int h, sf::Color colour,
                                           int frames, bool centred) {
    sf::Image image;
    image.create(static_cast<unsigned>(w), static_cast<unsigned>(h), colour);
    const std::filesystem::path png = dir_.path() / (name + ".png");
    EXPECT_TRUE(image.saveToFile(png.string()));
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite sprite;
    sprite.image =
        qm::test::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    for (int i = 0; i < frames; ++i) {
      // The last two numbers are the offset from the draw point: a 20 x 40 frame gets (-10, -40)
      // and stands on it, a centred 16 x 16 frame gets (-8, -8). The frames all share one
      // rectangle of the image.
      sprite.rects.push_back({0, 0, static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h),
                              static_cast<std::int16_t>(-w / 2),
                              static_cast<std::int16_t>(centred ? -h / 2 : -h)});
    }
    const std::filesystem::path archive = dir_.path() / (name + ".pak");
    qm::test::write_bytes(archive, qm::test::make_plain_archive({sprite}));
    return new qm::shared::sprite::SFMLSprite(renderer_.get(), archive.string(), 0, false);
  }

  sf::Image read() {
    // An SFML render texture is only up to date for reading after display, so the copy must come
    // second.
    scene_.display();
    return scene_.getTexture().copyToImage();
  }

  qm::test::TempDir dir_;
  qm::test::FreshStatics fresh_;
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  std::unique_ptr<SFMLRenderer> renderer_;
  sf::RenderTexture scene_;
  CEntityRenderState rs_;
};

TEST_F(PoisonFxGl, APoisonedBodyReadsBackGreenBesideAnUntouchedOne) {
  poison_fx::tick();
  // The first frame of the poison has no strength yet: the plain body.
  EXPECT_FALSE(draw(100, 200));
  // A full second after the start is past the 600 ms rise, so the tint has its full strength.
  g_now = 2000;
  poison_fx::tick();
  ASSERT_TRUE(draw(100, 200));
  EXPECT_TRUE(poison_fx::drawn_this_frame(5));
  renderer_->push_render_target(&scene_);
  // The control block bypasses draw_body on the same scene. If the effect left its shader or
  // target behind, this block would change too.
  block(*renderer_, 250, 200);
  renderer_->pop_render_target();

  const sf::Image image = read();
  const sf::Color body = image.getPixel(100, 180);
  // The three channels start equal in the grey block, so a lead of more than 25 has to come from
  // the tint.
  EXPECT_GT(body.g, body.r + 25) << int(body.r) << "," << int(body.g) << "," << int(body.b);
  EXPECT_GT(body.g, body.b + 25);
  EXPECT_EQ(image.getPixel(250, 180), kGrey);
  // Outside the silhouette the canvas leaves the scene as it was.
  EXPECT_EQ(image.getPixel(60, 180), kGround);
  EXPECT_EQ(image.getPixel(100, 120), kGround);

  // The next frame the classic overlay may draw again until the body does.
  poison_fx::tick();
  EXPECT_FALSE(poison_fx::drawn_this_frame(5));
}

TEST_F(PoisonFxGl, TheRiderCompositeGetsTheTintWhilePoisonedOrFading) {
  poison_fx::tick();
  // The rider counts as poisoned from the first moment, although there is no shader until the
  // strength has left zero.
  EXPECT_TRUE(poison_fx::rider_poisoned(game_, rs_));
  EXPECT_EQ(poison_fx::composite_shader(game_, rs_, 100, 200), nullptr);  // no strength yet
  g_now = 2000;
  EXPECT_NE(poison_fx::composite_shader(game_, rs_, 100, 200), nullptr);
  EXPECT_TRUE(poison_fx::drawn_this_frame(5));
  // Losing the icon starts the 500 ms fall at 2000, the time of the next call. At 2200 it is still
  // running; at 2600 it is over.
  rs_.status_icons_a = 0;
  EXPECT_NE(poison_fx::composite_shader(game_, rs_, 100, 200), nullptr);  // fading out
  g_now = 2200;
  EXPECT_TRUE(poison_fx::rider_poisoned(game_, rs_));
  g_now = 2600;
  EXPECT_FALSE(poison_fx::rider_poisoned(game_, rs_));
  EXPECT_EQ(poison_fx::composite_shader(game_, rs_, 100, 200), nullptr);
}

TEST_F(PoisonFxGl, OnlyThePoisonousMonstersBodyLayerIsTinted) {
  game_.sprites.set(700, solid_sheet("monster", 20, 40, kGrey, 1, false));
  renderer_->push_render_target(&scene_);
  // No poison status is set here. The two draws differ only in x and in the type, so the type
  // alone brings the tint.
  game_.draw_body_layer(700, 100, 200, 0, false, poison_fx::kPoisonousType, false, false, false,
                        false, 0);
  // Copied at once, because the second draw may overwrite last_drawn_rect.
  const DrawnRect tinted = game_.last_drawn_rect;
  game_.draw_body_layer(700, 250, 200, 0, false, poison_fx::kPoisonousType - 1, false, false, false,
                        false, 0);
  renderer_->pop_render_target();
  // The tinted draw still leaves the box the mouse picks.
  EXPECT_EQ(tinted.width, 20);
  EXPECT_EQ(tinted.height, 40);

  const sf::Image image = read();
  const sf::Color monster = image.getPixel(100, 180);
  EXPECT_GT(monster.g, monster.r + 25) << int(monster.r) << "," << int(monster.g);
  EXPECT_GT(monster.g, monster.b + 25);
  const sf::Color plain = image.getPixel(250, 180);
  EXPECT_LT(std::abs(int(plain.g) - int(plain.r)), 10);
  // The sheet was made with this renderer, and TearDown destroys the renderer before game_ itself
  // goes, so the table is emptied while the renderer still exists.
  game_.sprites.clear();
}

TEST_F(PoisonFxGl, BubblesInFrontShowAsGreenShapes) {
  // The sheet is white, so any green in the result is added by the effect.
  game_.effect_sprites.set(78, solid_sheet("bubble", 16, 16, sf::Color::White, 16, true));
  poison_fx::tick();
  poison_fx::touch(game_, rs_, 100, 200, 1000, false);
  // touch has to come first: at throws for an object without an entry.
  poison_fx::state_t& st = poison_fx::registry().at(5);
  poison_fx::bubble_t b;
  b.x = 0.0f;
  // An offset from the feet: (0, -60) on (100, 200) shows at (100, 140), the pixel read below.
  b.y = -60.0f;
  b.age_ms = 600.0f;
  b.life_ms = 3000.0f;
  b.scale = 2.0f;
  st.bubbles.push_back(b);
  // push_back stored a copy, so the same variable can become the second bubble, whose place would
  // be (160, 140).
  b.behind = 1;
  b.x = 60.0f;
  st.bubbles.push_back(b);
  renderer_->push_render_target(&scene_);
  poison_fx::draw_front_bubbles(game_, 5, 100, 200);
  renderer_->pop_render_target();

  const sf::Image image = read();
  const sf::Color front = image.getPixel(100, 140);
  EXPECT_GT(front.g, front.r + 20) << int(front.r) << "," << int(front.g) << "," << int(front.b);
  EXPECT_GT(front.g, kGround.g + 40);
  // The bubble behind the body waits for the body's own draw.
  EXPECT_EQ(image.getPixel(160, 140), kGround);
  game_.effect_sprites.clear();
}

TEST_F(PoisonFxGl, AForcedShaderFailureDeclinesAndLeavesTheScene) {
  poison_fx::force_unavailable_for_tests(true);
  poison_fx::tick();
  EXPECT_FALSE(draw(100, 200));
  // By now the strength would be full, so this refusal comes from the forced failure. The one
  // before could also be explained by zero strength.
  g_now = 2000;
  EXPECT_FALSE(draw(100, 200));
  EXPECT_FALSE(poison_fx::drawn_this_frame(5));
  EXPECT_EQ(poison_fx::composite_shader(game_, rs_, 100, 200), nullptr);
  EXPECT_FALSE(poison_fx::rider_poisoned(game_, rs_));
  EXPECT_EQ(read().getPixel(100, 180), kGround);
}

}  // namespace
