// The open rift on the program's own renderer (Xvfb): the server's notice
// through the game's message entry, the frame through the game screen's
// animated-ground step, and the crack read back glowing with the ground
// around it left as it was.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cmath>
#include <cstdint>

#include "client/core/game.h"
#include "client/effects/sprite_fx/viderid_rift.h"
#include "client/net/messages.h"
#include "client/world/screen/render_pass_calls.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/message_builder.h"

namespace {

namespace fx = qm::client::viderid_fx;

constexpr std::uint16_t kRiftNotice = 3144;
constexpr std::uint8_t kOpen = 2;
// Where the rift's tile corner should land on the 800 x 600 screen.
constexpr int kScreenX = 400;
constexpr int kScreenY = 300;

using RiftGl = qm::test::FreshGameScreenGl;

bool orange(const sf::Color& c) { return c.r >= 90 && c.r >= c.g + 30 && c.g >= c.b; }
int brightness(const sf::Color& c) { return c.r + c.g + c.b; }

TEST_F(RiftGl, TheOpenRiftGlowsOrangeInsideItsCrackAndLeavesTheGroundAroundIt) {
  const int tile_x = (game.camera.x + kScreenX) / 32;
  const int tile_y = (game.camera.y + kScreenY) / 32;
  const qm::test::MessageBuilder notice =
      qm::test::MessageBuilder(qm::shared::net::kMsgNotify, kRiftNotice)
          .i16(6, static_cast<std::int16_t>(tile_x))
          .i16(8, static_cast<std::int16_t>(tile_y))
          .u8(10, kOpen)
          .u8(11, 5)
          .length(12);
  game.on_game_message(notice.size(), notice.data());
  ASSERT_TRUE(fx::rift_state().active);
  ASSERT_EQ(fx::rift_state().kind, fx::kRiftOpen);

  // Fully open and calm: the dust of the opening has settled.
  now += 3500;
  Screen_OnGame* screen = get_game_screen();
  ASSERT_NE(screen, nullptr);
  const sf::Image shot =
      shot_drawing(0, 0, [&] { RenderPassCalls(*screen).call(RenderCall::kAnimatedGroundEffects); });

  const fx::RiftState& s = fx::rift_state();
  ASSERT_TRUE(s.active);
  const float ox = static_cast<float>(tile_x * 32 - game.camera.x);
  const float oy = static_cast<float>(tile_y * 32 - game.camera.y);
  const float crack = s.envelope.crack;
  ASSERT_GT(crack, 0.99f);
  // Near the lower lip, where the glow from below is strongest, at the
  // middle and halfway to either end.
  for (const int i : {16, 32, 48}) {
    const float up = fx::rift_upper_lip(s.profile, crack, i);
    const float low = fx::rift_lower_lip(s.profile, crack, i);
    const int x = static_cast<int>(std::lround(ox + fx::rift_sample_x(i)));
    const int y = static_cast<int>(std::lround(oy + up + 0.93f * (low - up)));
    const sf::Color inside = pixel_at(shot, x, y);
    EXPECT_TRUE(orange(inside)) << "sample " << i << " at " << x << "," << y << ": " << int(inside.r) << " "
                                << int(inside.g) << " " << int(inside.b);
    // Below the near lip nothing was drawn.
    EXPECT_EQ(brightness(pixel_at(shot, x, static_cast<int>(std::lround(oy + low)) + 40)), 0) << "sample " << i;
  }
  // Past both ends of the rift the ground is untouched.
  const int row = static_cast<int>(std::lround(oy + s.profile.centre[32]));
  EXPECT_EQ(brightness(pixel_at(shot, static_cast<int>(ox) - 300, row)), 0);
  EXPECT_EQ(brightness(pixel_at(shot, static_cast<int>(ox) + 300, row)), 0);
}

}  // namespace
