// The guide's soft bar drawn by the real renderer (Xvfb): read back, it is
// brightest in the middle and fades out toward both ends.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <memory>

#include "client/assets/clock.h"
#include "client/render/sfml_renderer.h"
#include "client/windows/tutorial/navi.h"
#include "tests/client/game_fixture.h"

namespace {

namespace navi = qm::client::navi;
constexpr qm::shared::render::RgbaColor kWhite{255, 255, 255, 255};

// Members are destroyed in reverse order, so the renderer goes before the game that points to it.
// TearDown clears that pointer first.
class BubbleGl : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer = std::make_unique<qm::shared::render::SFMLRenderer>();
    ASSERT_TRUE(renderer->create_render_textures());
    renderer->begin_frame();
    game.renderer = renderer.get();
  }
  void TearDown() override { game.renderer = nullptr; }
  // Finishes the pending drawing with display() and then copies the texture into an image. The
  // copy is independent, so a frame taken earlier keeps its pixels while later drawing changes the
  // buffer.
  sf::Image frame() {
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::unique_ptr<qm::shared::render::SFMLRenderer> renderer;
};

TEST_F(BubbleGl, SoftBarFadesOutAtBothEnds) {
  constexpr int x = 100, y = 200, w = 300, h = 6;
  const sf::Image before = frame();
  // A pixel well away from the bar gives the cleared colour. Lifts are measured against it, so the
  // test does not depend on the ground being black.
  const sf::Color ground = before.getPixel(50, 50);
  navi::draw_soft_bar(game, x, y, w, h, 255, 255, 255, 1.0f);
  const sf::Image img = frame();
  // Samples the row through the bar's middle, y 203 for a bar covering rows 200 to 205.
  const auto lift = [&](int px) { return static_cast<int>(img.getPixel(px, y + h / 2).g) - ground.g; };

  // Full strength in the middle, nothing outside the bar.
  EXPECT_GE(lift(x + w / 2), 250 - ground.g);
  EXPECT_EQ(lift(x - 3), 0);
  EXPECT_EQ(lift(x + w + 3), 0);
  EXPECT_EQ(static_cast<int>(img.getPixel(x + w / 2, y - 2).g), ground.g);
  EXPECT_EQ(static_cast<int>(img.getPixel(x + w / 2, y + h + 1).g), ground.g);

  // The fade spans 14 % of the width at each end and rises steadily into it.
  const int edge = w * 14 / 100;
  // The edge is 42 pixels wide here. The steps run 3, 9, 15, 21, 27 and 33, so the last comparison
  // reaches pixel 39 and stays inside the fade.
  EXPECT_LT(lift(x + 1), 20);
  EXPECT_LT(lift(x + w - 2), 20);
  for (int step = 3; step + 6 <= edge; step += 6) {
    SCOPED_TRACE(step);
    EXPECT_LT(lift(x + step), lift(x + step + 6));
    EXPECT_LT(lift(x + w - 1 - step), lift(x + w - 1 - step - 6));
  }
  EXPECT_LT(lift(x + edge / 2), lift(x + w / 2));
  EXPECT_LT(lift(x + w - edge / 2), lift(x + w / 2));
}

TEST_F(BubbleGl, ARunningStepsBubbleShowsOnTheFrame) {
  navi::state() = navi::NaviState{};
  navi::state().loaded = true;
  navi::state().steps.push_back({});
  navi::state().steps.back().id = "hello";
  navi::state().steps.back().text = "Hello there.";
  navi::state().progress_known = true;
  navi::state().finished = false;
  // Starting the step two seconds in the past on the real clock puts the frame beyond the bubble's
  // opening delay.
  navi::state().step_start_ms = static_cast<std::uint32_t>(qm::shared::get_time_ms() - 2000);
  // On a white ground a translucent dark backdrop shows as a lower red value.
  renderer->fill_rect(0, 0, 800, 600, &kWhite);
  const sf::Image before = frame();
  navi::draw_overlay(game);
  const sf::Image img = frame();
  const navi::BubbleLayout l = navi::bubble_layout(game);
  ASSERT_GT(l.w, 0);
  const sf::Color centre = img.getPixel(l.x + l.w / 2, l.y + l.h / 2);
  EXPECT_LT(centre.r, before.getPixel(l.x + l.w / 2, l.y + l.h / 2).r) << "the bubble's backdrop darkens the frame";
  // The guide's state is shared by the whole process, so it is put back for the next test.
  navi::state() = navi::NaviState{};
}

}  // namespace
