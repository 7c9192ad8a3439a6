// The frozen look through a real renderer (Xvfb): the body drawn through the
// freeze shader reads back iced, the canvas follows the render scale, and a
// forced failure leaves every draw to the classic look.
#include "client/effects/shaders/character_canvas.h"
#include "client/effects/shaders/freeze_fx.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/effects/shaders/character_shader_fx.h"
#include "client/effects/shaders/freeze_fx_resources.h"
#include "client/render/sfml_renderer.h"
#include "client/world/render/entity_render_state.h"
#include "tests/client/game_fixture.h"

namespace {

using qm::shared::render::SFMLRenderer;

const sf::Color kBackground(0, 80, 0);
const sf::Color kBody(200, 120, 60);

CEntityRenderState frozen_player(std::uint16_t id) {
  CEntityRenderState s;
  s.object_id = id;
  s.owner_type = 2;
  s.frozen = 1;
  return s;
}

class FreezeFxGl : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    qm::shared::set_time_ms_source([this] { return now; });
    renderer = std::make_unique<SFMLRenderer>();
    ASSERT_TRUE(renderer->create_render_textures());
    game.renderer = renderer.get();
    // The per-frame tick has counted at least one frame before any draw.
    freeze_fx::frame_counter() = 1;
  }
  void TearDown() override {
    game.renderer = nullptr;
    qm::shared::set_time_ms_source({});
    qm::shared::reset_process_statics();
  }
  // A 20 x 60 block standing on the given feet point, drawn where the
  // renderer draws now.
  freeze_fx::DrawLayers block_layers() {
    return [this](int x, int y, const CEntityRenderState& s) {
      layer_calls.push_back({x, y, s.frozen});
      sf::RectangleShape block(sf::Vector2f(20.0f, 60.0f));
      block.setPosition(static_cast<float>(x - 10), static_cast<float>(y - 60));
      block.setFillColor(kBody);
      renderer->current_target()->draw(block);
    };
  }
  bool draw(const CEntityRenderState& s, int x, int y) {
    return freeze_fx::draw_body(game, s, x, y, false, block_layers(), [this] { ++extra_calls; });
  }
  sf::Image read_back() {
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }
  sf::Color at(const sf::Image& image, int x, int y) {
    const int s = renderer->render_scale();
    return image.getPixel(static_cast<unsigned>(x * s), static_cast<unsigned>(y * s));
  }

  struct LayerCall {
    int x;
    int y;
    int frozen;
  };
  std::vector<LayerCall> layer_calls;
  int extra_calls = 0;
  std::int64_t now = 20000;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::unique_ptr<SFMLRenderer> renderer;
};

class FreezeFxBodyGl : public FreezeFxGl, public ::testing::WithParamInterface<int> {};

TEST_P(FreezeFxBodyGl, AFrozenBodyReadsBackIcedWhereDrawnAndUntouchedBeside) {
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shaders here";
  renderer->set_render_scale(GetParam());
  renderer->begin_frame();
  sf::RenderTarget* screen = renderer->current_target();
  ASSERT_NE(screen, nullptr);
  screen->clear(kBackground);
  const CEntityRenderState s = frozen_player(11);
  EXPECT_FALSE(draw(s, 300, 200));  // strength 0: plain
  EXPECT_FALSE(freeze_fx::drawn_this_frame(11));
  now += 900;
  ASSERT_TRUE(draw(s, 300, 200));
  EXPECT_TRUE(freeze_fx::drawn_this_frame(11));
  ASSERT_EQ(layer_calls.size(), 1u);
  EXPECT_EQ(layer_calls[0].x, 100);
  EXPECT_EQ(layer_calls[0].y, 145);
  EXPECT_EQ(layer_calls[0].frozen, 0);
  EXPECT_EQ(s.frozen, 1);  // the caller's state is left as it was
  EXPECT_EQ(extra_calls, 1);

  const sf::Image image = read_back();
  // High on the body, above the frost: cooled and a little greyed.
  const sf::Color chest = at(image, 300, 200 - 55);
  EXPECT_LT(chest.r, kBody.r - 15) << int(chest.r) << "," << int(chest.g) << "," << int(chest.b);
  EXPECT_GT(chest.b, kBody.b + 40) << int(chest.r) << "," << int(chest.g) << "," << int(chest.b);
  // At the feet the frost covers it: pale and bluish.
  const sf::Color feet = at(image, 300, 200 - 4);
  EXPECT_GT(feet.b, 170) << int(feet.r) << "," << int(feet.g) << "," << int(feet.b);
  EXPECT_GE(feet.b, feet.r);
  // Beside the body the scene is untouched.
  for (const auto& [x, y] : {std::pair{280, 170}, std::pair{320, 170}, std::pair{300, 120}}) {
    EXPECT_EQ(at(image, x, y), kBackground) << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(RenderScales, FreezeFxBodyGl, ::testing::Values(1, 2));

TEST_F(FreezeFxGl, ThePlayerLayerPassesRimPathDrawsTheFrozenBodyWithItsShadow) {
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shaders here";
  renderer->begin_frame();
  const CEntityRenderState s = frozen_player(15);
  std::vector<std::pair<int, int>> shadows;
  const CharacterShadowDraw shadow = [&](int x, int y) { shadows.emplace_back(x, y); };
  EXPECT_FALSE(rim_effect_draw(game, s, 300, 200, false, block_layers(), shadow));
  now += 450;
  EXPECT_FALSE(rim_effect_draw(game, s, 300, 200, true, block_layers(), shadow));
  EXPECT_TRUE(rim_effect_draw(game, s, 300, 200, false, block_layers(), shadow));
  EXPECT_EQ(layer_calls.size(), 1u);
  EXPECT_EQ(shadows, (std::vector<std::pair<int, int>>{{300, 200}}));
  EXPECT_TRUE(freeze_fx::drawn_this_frame(15));
}

// The looks share one canvas, made again at a new render scale.
TEST_F(FreezeFxGl, ChangingTheRenderScaleRebuildsTheCanvas) {
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shaders here";
  renderer->set_render_scale(1);
  ASSERT_NE(freeze_fx::resources(renderer.get()), nullptr);
  qm::effects::CharacterCanvas canvas = qm::effects::character_canvas(*renderer);
  ASSERT_NE(canvas.texture, nullptr);
  EXPECT_EQ(canvas.texture->getSize(), sf::Vector2u(200, 180));
  EXPECT_EQ(canvas.scale, 1);
  renderer->set_render_scale(2);
  ASSERT_NE(freeze_fx::resources(renderer.get()), nullptr);
  canvas = qm::effects::character_canvas(*renderer);
  ASSERT_NE(canvas.texture, nullptr);
  EXPECT_EQ(canvas.texture->getSize(), sf::Vector2u(400, 360));
  EXPECT_EQ(canvas.scale, 2);
  EXPECT_EQ(canvas.texture->getView().getSize(), sf::Vector2f(200.0f, 180.0f));
  EXPECT_FALSE(canvas.texture->isSmooth());
  renderer->set_render_scale(1);
  EXPECT_EQ(qm::effects::character_canvas(*renderer).texture->getSize(), sf::Vector2u(200, 180));
  EXPECT_EQ(freeze_fx::resources(nullptr), nullptr);
}

TEST_F(FreezeFxGl, TheGeneratedTexturesHaveTheirSizes) {
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shaders here";
  freeze_fx::resources_t* res = freeze_fx::resources(renderer.get());
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(res->frost_large.getSize(), sf::Vector2u(130, 130));  // ceil(2.4 * 54)
  EXPECT_EQ(res->frost_small.getSize(), sf::Vector2u(34, 34));    // ceil(2.4 * 14)
  const sf::Image soft = res->glow_disc.copyToImage();
  const sf::Image hard = res->snow_disc.copyToImage();
  EXPECT_GT(soft.getPixel(16, 16).a, 240);
  EXPECT_EQ(soft.getPixel(0, 0).a, 0);
  // Half-way out the hard disc is solid, the soft one half faded.
  EXPECT_EQ(hard.getPixel(23, 16).a, 255);
  EXPECT_NEAR(soft.getPixel(23, 16).a, 0.53 * 255, 6);
  // The frost patch is brightest at its middle and clear at its corner.
  const sf::Image frost = res->frost_large.copyToImage();
  EXPECT_EQ(frost.getPixel(0, 0).a, 0);
  EXPECT_GT(frost.getPixel(65, 65).a, 100);
}

TEST_F(FreezeFxGl, AFrozenRiderIsLeftToTheCompositionWithTheMountedLook) {
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shaders here";
  renderer->begin_frame();
  CEntityRenderState s = frozen_player(12);
  s.kind_a = 4;  // riding
  // Frozen by the flag alone, before any entry exists, and not touched.
  EXPECT_TRUE(freeze_fx::rider_frozen(game, s));
  EXPECT_TRUE(freeze_fx::registry().empty());
  now += 900;
  EXPECT_FALSE(draw(s, 300, 200));
  EXPECT_TRUE(layer_calls.empty());
  EXPECT_TRUE(freeze_fx::registry().empty());

  // Frozen this very frame: the composite still gets the shader.
  sf::Shader* shader = freeze_fx::composite_shader(game, s, 300, 200, 320, 300, 160, 230, 1);
  EXPECT_NE(shader, nullptr);
  EXPECT_TRUE(freeze_fx::drawn_this_frame(12));
  ASSERT_EQ(freeze_fx::registry().count(12), 1u);
  EXPECT_EQ(freeze_fx::registry().at(12).mounted, 1);

  // Thawed: frozen for 150 ms more, then plain.
  s.frozen = 0;
  EXPECT_NE(freeze_fx::composite_shader(game, s, 300, 200, 320, 300, 160, 230, 1), nullptr);
  now += 100;
  EXPECT_TRUE(freeze_fx::rider_frozen(game, s));
  now += 100;
  EXPECT_FALSE(freeze_fx::rider_frozen(game, s));
  EXPECT_EQ(freeze_fx::composite_shader(game, s, 300, 200, 320, 300, 160, 230, 1), nullptr);

  // A character that was never frozen is no frozen rider.
  CEntityRenderState other = s;
  other.object_id = 13;
  EXPECT_FALSE(freeze_fx::rider_frozen(game, other));
  other.frozen = 1;
  other.owner_type = 40;
  EXPECT_FALSE(freeze_fx::rider_frozen(game, other));
  EXPECT_EQ(freeze_fx::composite_shader(game, other, 300, 200, 320, 300, 160, 230, 1), nullptr);
}

TEST_F(FreezeFxGl, AForcedFailureDeclinesEveryDraw) {
  freeze_fx::force_unavailable_for_tests(true);
  renderer->begin_frame();
  const CEntityRenderState s = frozen_player(14);
  EXPECT_FALSE(draw(s, 300, 200));
  now += 900;
  EXPECT_FALSE(draw(s, 300, 200));
  EXPECT_TRUE(layer_calls.empty());
  EXPECT_EQ(freeze_fx::resources(renderer.get()), nullptr);
  EXPECT_EQ(freeze_fx::composite_shader(game, s, 300, 200, 320, 300, 160, 230, 1), nullptr);
  EXPECT_FALSE(freeze_fx::rider_frozen(game, s));
  EXPECT_FALSE(freeze_fx::drawn_this_frame(14));
  // The entry still exists: the particles and thaw follow it.
  EXPECT_EQ(freeze_fx::registry().count(14), 1u);
  // The switch is a test's own: the reset puts the effect back.
  qm::shared::reset_process_statics();
  if (sf::Shader::isAvailable()) {
    EXPECT_NE(freeze_fx::resources(renderer.get()), nullptr);
  }
}

}  // namespace
