// The card portrait places the figure's frame top 10e below the square's top
// and its middle on the square's, whatever the sheet's pivot: the head shows.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "client/windows/profile/profile_card.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"

namespace {

using qm::test::RecordingSprite;

// The pivots differ widely, yet the expected position never mentions them. The portrait has to
// cancel each sheet's own offset, otherwise the figure would slide out of the square.
TEST(CardPortrait, TheFramesTopAndMiddleMeetTheSquareForAnyPivot) {
  struct Case {
    const char* what;
    int width, height;
    std::int16_t pivot_x, pivot_y;
  };
  const Case cases[] = {
      {"the development world's doll", 96, 182, -145, -183},
      {"a doll drawn at its origin", 342, 522, -171, -261},
      {"a small frame far off", 40, 60, 12, 30},
  };
  constexpr int kX = 10;
  constexpr int kY = 20;
  constexpr int kSize = 62;
  // One design unit of a 140-unit square. At 62 px it is about 0.443, so the figure's scale is
  // about 1.188.
  const float e = static_cast<float>(kSize) / 140.0f;
  const float s = 2.6825f * e;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built afresh for each case, so no sprite or recorded draw carries over.
    qm::test::SettingsHome home;
    qm::test::TestGame game;
    qm::test::RecordingRendererScope renderer{std::make_shared<qm::test::CallRecord>()};
    auto* body = new RecordingSprite(3, c.width, c.height);
    body->set_frame_offset(c.pivot_x, c.pivot_y);
    game.sprites.set(200, body);
    auto* hair = new RecordingSprite(8, c.width, c.height);
    hair->set_frame_offset(c.pivot_x, c.pivot_y);
    game.sprites.set(218, hair);
    draw_card_portrait(&game, kX, kY, kSize, 1, std::array<std::uint8_t, 68>{}, 0);
    ASSERT_EQ(body->draws().size(), 1u);
    const RecordingSprite::Draw& d = body->draws()[0];
    EXPECT_NEAR(d.y, kY + 10.0f * e, 1.5f) << "the frame's top";
    // The middle is worked out from the left edge plus half the scaled width. It should lie two
    // units right of the square's centre, at about 41.9. The tolerance leaves room for whole-pixel
    // placement.
    EXPECT_NEAR(d.x + c.width * s / 2.0f, kX + kSize / 2.0f + 2.0f * e, 1.5f) << "the frame's middle";
    EXPECT_NEAR(d.scale(), s, 1e-4f);
  }
}

}  // namespace
