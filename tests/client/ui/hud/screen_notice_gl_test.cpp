// The event banner under a real OpenGL context (Xvfb): the crusade's start
// shows its picture, read from the data folder, drawn through the frame's
// banner step into the renderer's target, centred at 60 % of the view's
// width and read back; a missing or broken picture draws nothing.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <filesystem>

#include "client/assets/clock.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/sfml_renderer.h"
#include "client/world/notify/world_notice_state.h"
#include "client/world/screen/render_pass_calls.h"
#include "tests/client/world/notify/world_notice_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::shared::render::RgbaColor;
using qm::shared::render::SFMLRenderer;

constexpr char kCrusadeImage[] = "sprites/royalpass/crusade_active.png";
const sf::Color kLeft(200, 30, 30);
const sf::Color kRight(30, 60, 210);

class ScreenNoticeGl : public qm::test::WorldNoticeTest {
 protected:
  void SetUp() override {
    qm::test::WorldNoticeTest::SetUp();
    world_notice_state() = WorldNoticeState{};
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    ASSERT_TRUE(qm::shared::render::create_renderer(0));
    renderer = qm::shared::render::sfml_renderer();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->create_render_textures());
    player().player_type = 2;
    player().citizen = 0;
  }
  void TearDown() override {
    // The banner's texture goes before the context it lives in.
    screen->event_banner = ScreenNotice{};
    qm::shared::render::destroy_renderer();
    qm::shared::set_time_ms_source({});
  }
  // A 100 x 50 picture, red on its left half and blue on its right.
  void write_picture() {
    sf::Image image;
    image.create(100, 50, kLeft);
    for (unsigned y = 0; y < 50; ++y) {
      for (unsigned x = 50; x < 100; ++x) image.setPixel(x, y, kRight);
    }
    std::filesystem::create_directories(dir.path() / "sprites/royalpass");
    ASSERT_TRUE(image.saveToFile((dir.path() / kCrusadeImage).string()));
  }
  // A black frame with the banner step `at_ms` after the start, read back.
  sf::Image frame_at(std::int64_t at_ms) {
    now = start + at_ms;
    renderer->begin_frame();
    const RgbaColor black{0, 0, 0, 255};
    renderer->fill_rect(0, 0, 800, 600, &black);
    RenderPassCalls(*screen).call(RenderCall::kEventBanner);
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }
  static void expect_colour(const sf::Image& image, unsigned x, unsigned y, sf::Color want) {
    const sf::Color got = image.getPixel(x, y);
    EXPECT_NEAR(got.r, want.r, 3) << x << "," << y;
    EXPECT_NEAR(got.g, want.g, 3) << x << "," << y;
    EXPECT_NEAR(got.b, want.b, 3) << x << "," << y;
  }

  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir in_dir{dir.path()};
  SFMLRenderer* renderer = nullptr;
  std::int64_t now = 50000;
  std::int64_t start = now;
};

TEST_F(ScreenNoticeGl, TheCrusadesBannerIsDrawnCentredAtSixtyPercentOfTheWidth) {
  write_picture();
  world(message(2964).i32(6, 1).i32(10, 2));
  frame_at(0);
  const sf::Image image = frame_at(3000);  // fully faded in, zoom done
  ASSERT_EQ(image.getSize(), sf::Vector2u(800, 600));
  // 4.8 times the picture: 480 x 240 at (160, 180).
  expect_colour(image, 300, 300, kLeft);
  expect_colour(image, 500, 300, kRight);
  expect_colour(image, 170, 190, kLeft);
  expect_colour(image, 630, 410, kRight);
  expect_colour(image, 150, 300, sf::Color::Black);
  expect_colour(image, 650, 300, sf::Color::Black);
  expect_colour(image, 400, 170, sf::Color::Black);
  expect_colour(image, 400, 430, sf::Color::Black);
  EXPECT_EQ(screen->event_banner.shown, 1);
}

TEST_F(ScreenNoticeGl, HalfWayThroughTheFadeTheCentreIsHalfThePicture) {
  write_picture();
  world(message(2964).i32(6, 1).i32(10, 2));
  const sf::Color half = frame_at(750).getPixel(300, 300);
  EXPECT_NEAR(half.r, kLeft.r / 2, 4);
  EXPECT_NEAR(half.g, kLeft.g / 2, 4);
}

TEST_F(ScreenNoticeGl, AMissingOrBrokenPictureDrawsNothingAndEndsTheBanner) {
  world(message(2964).i32(6, 1).i32(10, 2));
  expect_colour(frame_at(3000), 400, 300, sf::Color::Black);
  EXPECT_EQ(screen->event_banner.shown, 0);

  qm::test::write_bytes(dir.path() / "broken.png", qm::test::to_bytes("not a picture"));
  start = now;
  screen->event_banner.show("broken.png", "");
  expect_colour(frame_at(3000), 400, 300, sf::Color::Black);
  EXPECT_EQ(screen->event_banner.shown, 0);
}

}  // namespace
