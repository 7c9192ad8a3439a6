// The enter-game veil's end rule and the centring of interface sprites.
#include <gtest/gtest.h>

#include "client/assets/null_sprite.h"
#include "client/render/screen_layout.h"
#include "client/ui/enter_game_veil.h"
#include "tests/client/game_fixture.h"

namespace {

TEST(EnterGameVeil, EndsWhenItsStageRunsOut) {
  struct Case {
    const char* what;
    std::int32_t mount;
    bool second_stage;
    std::uint32_t second_stage_at;  // after the start
    std::uint32_t first_check_at;   // first end check after the start
    std::uint32_t check_at;         // the check whose answer is tested
    bool still_on;
  };
  // The 420 ms run from the first end check, not from the start of stage two: a check at 200 puts
  // the end at 620, although the stage began at 100. With a mount the veil outlasts that 620 and
  // is still on at 1299. In the last row 5600 + 420 would be 6020, but the 6000 ms limit comes
  // first.
  const Case cases[] = {
      {"first stage before 6000 ms", 0, false, 0, 5999, 5999, true},
      {"first stage at 6000 ms", 0, false, 0, 6000, 6000, false},
      {"second stage 419 ms after the first check", 0, true, 100, 200, 619, true},
      {"second stage 420 ms after the first check", 0, true, 100, 200, 620, false},
      {"mount grace keeps the 6000 ms rule", 5, true, 100, 200, 1299, true},
      {"mount grace over: 420 ms after the first check", 5, true, 100, 200, 1300, false},
      {"mount grace still ends at 6000 ms", 5, true, 5500, 5600, 6000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A start other than zero shows that the limits count from the start and not from clock zero.
    const std::uint32_t start = 100000;
    start_enter_game_veil(start, c.mount);
    if (c.second_stage) start_enter_game_veil_second_stage(start + c.second_stage_at);
    // The answer is dropped on purpose; what matters is that this call sets the moment the 420 ms
    // count from.
    end_enter_game_veil_when_due(start + c.first_check_at);
    EXPECT_EQ(end_enter_game_veil_when_due(start + c.check_at), c.still_on);
    EXPECT_EQ(enter_game_veil().active, c.still_on);
  }
}

TEST(EnterGameVeil, StartingAgainForgetsTheLastSecondStage) {
  start_enter_game_veil(0, 0);
  start_enter_game_veil_second_stage(10);
  end_enter_game_veil_when_due(20);
  start_enter_game_veil(1000, 0);
  EXPECT_FALSE(enter_game_veil().second_stage);
  EXPECT_FALSE(enter_game_veil().second_stage_checked);
  // Had the check at 20 been remembered, its 420 ms would be long over and the veil would end
  // here.
  EXPECT_TRUE(end_enter_game_veil_when_due(1500));
  start_enter_game_veil_second_stage(1600);  // stage two only for a veil that is on
  EXPECT_TRUE(enter_game_veil().second_stage);
}

class SizedSprite : public qm::shared::sprite::NullSprite {
 public:
  SizedSprite(bool loaded, std::uint16_t width, std::uint16_t height)
      : loaded_(loaded), width_(width), height_(height) {}
  // Two frames make index 1 the last valid one, so frame 5 in the test below is out of range.
  int frame_count() const override { return 2; }
  qm::shared::sprite::FrameRect frame_rect(int) const override {
    qm::shared::sprite::FrameRect rect;
    rect.width = width_;
    rect.height = height_;
    return rect;
  }
  bool is_loaded() const override { return loaded_; }

 private:
  bool loaded_;
  std::uint16_t width_;
  std::uint16_t height_;
};

TEST(CentredSprites, CentreOnTheLogicalScreen) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  qm::shared::render::set_screen_layout(800, 600);
  game.sprites.set(10, new SizedSprite(true, 301, 100));
  game.sprites.set(11, new SizedSprite(false, 301, 100));
  qm::test::RecordingScreen screen(&game, std::make_shared<qm::test::RecordingScreen::Log>());
  struct Case {
    int id;
    int frame;
    int x;
    int y;
  };
  // Halving comes after the subtraction: (800 - 301) / 2 is 249, where 400 - 301 / 2 would give
  // 250. An unloaded sprite, an id with no sprite and a frame out of range all fall back to the
  // screen's middle, 400, 300.
  for (const Case& c : {Case{10, 1, 249, 250}, Case{11, 0, 400, 300}, Case{12, 0, 400, 300},
                        Case{10, 5, 400, 300}}) {
    const ScreenPoint point = screen.centre_ui_sprite(c.id, c.frame);
    EXPECT_EQ(point.x, c.x) << c.id << "/" << c.frame;
    EXPECT_EQ(point.y, c.y) << c.id << "/" << c.frame;
  }
}

}  // namespace
