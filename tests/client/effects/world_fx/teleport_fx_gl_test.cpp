// The teleport effect through a real renderer (Xvfb): the canvas follows the
// render scale, and a generated body sinking through the portal surface at
// half progress keeps its lower part and loses its upper part.
#include "client/effects/world_fx/teleport_fx.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <memory>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/effects/world_fx/teleport_fx_resources.h"
#include "client/effects/world_fx/teleport_fx_state.h"
#include "client/render/sfml_renderer.h"
#include "client/world/render/entity_render_state.h"
#include "tests/client/game_fixture.h"

namespace {

namespace tfx = qm::client::teleport_fx;
using qm::shared::render::SFMLRenderer;

// Draws the teleport effect with an actual renderer and checks the resulting pixels. The fixture
// supplies a clock the test sets by hand and lends its renderer to the game. One test changes the
// render scale and looks at the size of the canvas. The other places an entry straight into the
// effect's state, lets draw_character call back for the body, and reads the back buffer. Both skip
// where shaders are not available, since the effect cannot be drawn there.
const sf::Color kBackground(0, 0, 0);
const sf::Color kBody(200, 120, 60);

class TeleportFxGl : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    // The lambda reads the fixture's field at each call, so it holds a pointer to the fixture and
    // has to be replaced in TearDown before the fixture goes away.
    qm::shared::set_time_ms_source([this] { return now; });
    renderer = std::make_unique<SFMLRenderer>();
    ASSERT_TRUE(renderer->create_render_textures());
    game.renderer = renderer.get();
  }
  void TearDown() override {
    // The game holds a plain pointer here. Members are destroyed in reverse order, so the renderer
    // goes before the game, and the pointer is dropped first.
    game.renderer = nullptr;
    qm::shared::set_time_ms_source({});
    qm::shared::reset_process_statics();
  }
  sf::Color at(const sf::Image& image, int x, int y) {
    // Takes game pixels and reads the image at the scaled position; a scale of 0 counts as 1.
    const int s = std::max(renderer->render_scale(), 1);
    return image.getPixel(static_cast<unsigned>(x * s), static_cast<unsigned>(y * s));
  }

  std::int64_t now = 50000;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::unique_ptr<SFMLRenderer> renderer;
};

TEST_F(TeleportFxGl, TheCanvasIs220By200GamePixelsAtTheRenderScale) {
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shaders here";
  struct Case {
    int scale;
    unsigned width;
    unsigned height;
  };
  // Scale 0 behaves as 1. At 3 the texture grows to 660 x 600 while the view stays 220 x 200, so
  // drawing code keeps working in game pixels.
  for (const Case c : {Case{0, 220, 200}, Case{1, 220, 200}, Case{3, 660, 600}}) {
    renderer->set_render_scale(c.scale);
    tfx::TeleportFxResources* res = tfx::resources(renderer.get());
    ASSERT_NE(res, nullptr) << c.scale;
    ASSERT_NE(res->canvas, nullptr);
    EXPECT_EQ(res->canvas->getSize().x, c.width) << c.scale;
    EXPECT_EQ(res->canvas->getSize().y, c.height) << c.scale;
    EXPECT_EQ(res->canvas->getView().getSize(), sf::Vector2f(220.0f, 200.0f));
  }
  const tfx::TeleportFxResources* res = tfx::resources(renderer.get());
  EXPECT_EQ(res->glow.getSize(), sf::Vector2u(64, 64));
  EXPECT_TRUE(res->glow.isSmooth());
}

TEST_F(TeleportFxGl, ABodySinkingAtHalfProgressKeepsItsFeetAndLosesItsHead) {
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shaders here";
  renderer->begin_frame();
  sf::RenderTarget* screen = renderer->current_target();
  ASSERT_NE(screen, nullptr);
  screen->clear(kBackground);
  constexpr std::uint16_t kId = 12;
  CEntityRenderState s;
  s.object_id = kId;
  s.owner_type = 2;
  // The start lies 700 ms back, half of the 1400 ms run, so progress is 0.5.
  tfx::state().entries[kId] = tfx::TeleportFxEntry{4, static_cast<std::uint32_t>(now - 700), false, 0, 0, false};
  int layer_calls = 0;
  int extra_calls = 0;
  const CharacterBodyDraw body = [&](int x, int y, const CEntityRenderState&) {
    ++layer_calls;
    // The body is asked for in canvas coordinates, not at the screen's 300, 300: the middle of the
    // 220 width and 35 above the bottom edge.
    EXPECT_EQ(x, 110);
    EXPECT_EQ(y, 165);
    // A 20 x 80 block standing on the feet.
    sf::RectangleShape block(sf::Vector2f(20.0f, 80.0f));
    block.setPosition(static_cast<float>(x - 10), static_cast<float>(y - 80));
    block.setFillColor(kBody);
    renderer->current_target()->draw(block);
  };
  ASSERT_TRUE(tfx::draw_character(game, s, 300, 300, false, body, [&](int, int) { ++extra_calls; }));
  EXPECT_EQ(layer_calls, 1);
  EXPECT_EQ(extra_calls, 0) << "left out from the middle of the effect on";
  EXPECT_TRUE(tfx::find_entry(kId)->drawn);

  // A render texture must be displayed before its texture is read, or the copy may miss the latest
  // drawing.
  renderer->back_buffer()->display();
  const sf::Image image = renderer->back_buffer()->getTexture().copyToImage();
  // Half way, the body has slid down 0.5^1.2 x 97 = 42 game pixels: its
  // head is gone, what is left of it stands above the surface and nothing
  // shows below the feet.
  const sf::Color head = at(image, 300, 300 - 75);
  // Unmoved, the block would cover y 220 to 300. Slid down by 42 its top is at 262, so 225 is bare
  // and 275 still lies on the body.
  EXPECT_EQ(head, kBackground) << int(head.r) << "," << int(head.g) << "," << int(head.b);
  const sf::Color waist = at(image, 300, 300 - 25);
  EXPECT_GT(int(waist.r), 60) << int(waist.r) << "," << int(waist.g) << "," << int(waist.b);
  const sf::Color below = at(image, 300, 300 + 5);
  EXPECT_EQ(below, kBackground);
  // Near the surface the body takes the liquid's colour (76, 217, 255).
  const sf::Color wet = at(image, 300, 300 - 4);
  EXPECT_GT(int(wet.b), int(kBody.b) + 40) << int(wet.r) << "," << int(wet.g) << "," << int(wet.b);
}

}  // namespace
