// The crusade's start banner in the generated world: "/dev crusade" shows the
// banner on the client's game screen, and the picture and fanfare it names
// are there, read the client's way: a crimson plate in a gold frame and a
// tone that keeps the banner up for its own length.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <fstream>
#include <iterator>
#include <vector>

#include "client/ui/hud/screen_notice.h"
#include "client/world/screen/screen_on_game.h"
#include "platform/audio.h"
#include "tests/support/fresh_statics.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/art_event_banner.h"

namespace {

namespace dw = qm::dev_world;

class EventBannerArt : public dw::test_world::ClientWithBag {
 protected:
  qm::test::FreshStatics statics;
};

TEST_F(EventBannerArt, DevCrusadeShowsTheGeneratedBannerWithItsTone) {
  ASSERT_FALSE(chat("/dev crusade").messages.empty());
  const Screen_OnGame* screen = get_game_screen();
  ASSERT_NE(screen, nullptr);
  const ScreenNotice& banner = screen->event_banner;
  ASSERT_EQ(banner.shown, 1);

  sf::Image image;
  ASSERT_TRUE(image.loadFromFile((dir.path() / banner.image).string())) << banner.image;
  ASSERT_EQ(image.getSize(), sf::Vector2u(dw::kEventBannerWidth, dw::kEventBannerHeight));
  const dw::Rgb8 plate = dw::kEventBannerPlate;
  const dw::Rgb8 frame = dw::kEventBannerFrame;
  EXPECT_EQ(image.getPixel(dw::kEventBannerWidth / 2, dw::kEventBannerHeight / 2),
            sf::Color(plate.r, plate.g, plate.b));
  EXPECT_EQ(image.getPixel(2, 2), sf::Color(frame.r, frame.g, frame.b));

  std::ifstream in(dir.path() / banner.sound, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  platform::audio::DecodedSound sound;
  ASSERT_TRUE(platform::audio::decode_to_float(bytes.data(), bytes.size(), &sound)) << banner.sound;
  const float seconds = static_cast<float>(sound.frames) / static_cast<float>(sound.sample_rate);
  EXPECT_NEAR(seconds, dw::kEventBannerSoundSeconds, 0.01);
  EXPECT_FLOAT_EQ(screen_notice_seconds(seconds), 4.0f) << "the tone sets the banner's time";
}

}  // namespace
