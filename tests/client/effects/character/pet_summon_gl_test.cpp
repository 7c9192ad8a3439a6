// The pet reveal drawn through the real renderer (Xvfb): at its start only
// the rows below the rising line show, with the soft edge between.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "client/assets/clock.h"
#include "client/effects/character/pet_summon_fx.h"
#include "client/render/sfml_renderer.h"
#include "client/world/render/character_draw.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"

namespace {

using qm::shared::render::SFMLRenderer;

constexpr int kX = 300;
constexpr int kY = 320;
// The pet's canvas puts the feet at (128, 184).
constexpr int kCanvasTop = kY - 184;
constexpr int kProbeX = kX - 60;
const sf::Color kGround(10, 10, 10);

class PetSummonGl : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::set_time_ms_source([this] { return now; });
    renderer_ = std::make_unique<SFMLRenderer>();
    ASSERT_TRUE(renderer_->create_render_textures());
    renderer_->begin_frame();
    game_.renderer = renderer_.get();
    state_.object_id = 12000;
    state_.owner_type = 55;
    const char key[] = {4, 3, 2, 1, 4};
    std::copy(std::begin(key), std::end(key), state_.name.begin());
    PetSummonFx::clear();
  }
  void TearDown() override {
    PetSummonFx::clear();
    game_.renderer = nullptr;
    qm::shared::set_time_ms_source({});
  }
  // A white body 136 wide from canvas row 100 to 220, as the NPC drawing
  // would draw it into whatever target is current.
  bool draw() {
    return PetSummonFx::draw(game_, -1, state_, kX, kY, [this](int x, int y) {
      ++normal_draws_;
      sf::RectangleShape body({136.0f, 120.0f});
      body.setPosition(static_cast<float>(x - 68), static_cast<float>(y - 84));
      body.setFillColor(sf::Color::White);
      renderer_->current_target()->draw(body);
    });
  }
  sf::Image screen() {
    renderer_->flush_sprites();
    sf::RenderTexture& buffer = *renderer_->back_buffer();
    buffer.display();
    return buffer.getTexture().copyToImage();
  }

  qm::test::FreshStatics fresh_;
  qm::test::SettingsHome home_;
  std::int64_t now = 70000;
  qm::test::TestGame game_;
  std::unique_ptr<SFMLRenderer> renderer_;
  CEntityRenderState state_;
  int normal_draws_ = 0;
};

TEST_F(PetSummonGl, ARevealingPetShowsRowsBelowTheLineOnly) {
  const std::string key = PetSummonFx::key_of(std::string(state_.name.data(), 5));
  EXPECT_FALSE(draw()) << "not revealing yet";
  EXPECT_EQ(normal_draws_, 0);
  PetSummonFx::note_appeared(key);
  PetSummonFx::start(key);
  renderer_->back_buffer()->clear(kGround);
  ASSERT_TRUE(draw());
  EXPECT_EQ(normal_draws_, 1);
  const sf::Image image = screen();
  const auto at = [&](int canvas_row) {
    return image.getPixel(kProbeX, static_cast<unsigned>(kCanvasTop + canvas_row));
  };
  for (int row = 100; row < 177; ++row) EXPECT_EQ(at(row), kGround) << row;
  for (int row = 191; row < 220; ++row) EXPECT_EQ(at(row), sf::Color::White) << row;
  // The soft edge climbs from dark to light across the line.
  EXPECT_LT(at(178).r, at(184).r);
  EXPECT_LT(at(184).r, at(190).r);
  EXPECT_EQ(at(225), kGround) << "below the body nothing is drawn";

  // Once the second is over the pet is drawn normally again.
  now += 1001;
  EXPECT_FALSE(draw());
}

}  // namespace
