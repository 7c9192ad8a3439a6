#include "client/render/sfml_input.h"

#include <gtest/gtest.h>

namespace {

using qm::shared::render::SFMLInput;

TEST(Input, EdgesAreCountedPerFrame) {
  SFMLInput input;
  input.feed_key_down(65);
  input.feed_key_down(65);  // auto-repeat within the frame
  EXPECT_TRUE(input.is_key_down(65));
  EXPECT_TRUE(input.was_key_pressed(65));

  input.begin_frame();
  input.feed_key_down(65);  // auto-repeat in a later frame
  EXPECT_FALSE(input.was_key_pressed(65));
  EXPECT_TRUE(input.is_key_down(65));

  input.begin_frame();
  input.feed_key_up(65);
  EXPECT_TRUE(input.was_key_released(65));
  EXPECT_FALSE(input.is_key_down(65));

  input.begin_frame();
  input.feed_mouse_down(1);
  input.feed_mouse_up(1);  // pressed and released within one frame
  EXPECT_FALSE(input.is_mouse_down(1));
  EXPECT_TRUE(input.was_mouse_pressed(1));
  EXPECT_TRUE(input.was_mouse_released(1));
  input.begin_frame();
  EXPECT_FALSE(input.was_mouse_pressed(1));
  EXPECT_FALSE(input.was_mouse_released(1));
}

TEST(Input, OutOfRangeKeysAndButtonsAreIgnored) {
  SFMLInput input;
  for (int key : {-1, 256, 1000}) {
    input.feed_key_down(key);
    EXPECT_FALSE(input.is_key_down(key));
    EXPECT_FALSE(input.was_key_pressed(key));
  }
  for (int button : {-1, 3}) {
    input.feed_mouse_down(button);
    EXPECT_FALSE(input.is_mouse_down(button));
  }
  for (int button : {0, 1, 2}) EXPECT_FALSE(input.is_mouse_down(button));
}

TEST(Input, SuppressionHidesStateWithoutLosingIt) {
  SFMLInput input;
  input.feed_mouse_position(120, 340);
  input.feed_wheel(240);
  input.feed_key_down(164);
  input.set_suppressed(true);
  input.feed_wheel(-120);  // still recorded while suppressed
  EXPECT_EQ(input.get_mouse_x(), 120);
  EXPECT_EQ(input.get_mouse_y(), 340);
  EXPECT_EQ(input.get_wheel(), 0);
  EXPECT_FALSE(input.is_alt_down());
  EXPECT_FALSE(input.is_key_down(164));
  input.set_suppressed(false);
  EXPECT_EQ(input.get_wheel(), 120);
  EXPECT_TRUE(input.is_alt_down());
  input.reset_wheel();
  EXPECT_EQ(input.get_wheel(), 0);
}

TEST(Input, ModifiersAnswerForGenericAndSideCodes) {
  const struct {
    int key;
    bool shift, ctrl, alt;
  } cases[] = {
      {16, true, false, false},  {160, true, false, false}, {161, true, false, false},
      {17, false, true, false},  {162, false, true, false}, {163, false, true, false},
      {18, false, false, true},  {164, false, false, true}, {165, false, false, true},
      {65, false, false, false},
  };
  for (const auto& c : cases) {
    SFMLInput input;
    input.feed_key_down(c.key);
    EXPECT_EQ(input.is_shift_down(), c.shift) << c.key;
    EXPECT_EQ(input.is_ctrl_down(), c.ctrl) << c.key;
    EXPECT_EQ(input.is_alt_down(), c.alt) << c.key;
  }
}

TEST(Input, LosingActivityForgetsHeldKeys) {
  SFMLInput input;
  input.feed_key_down(65);
  input.feed_mouse_down(0);
  input.feed_mouse_position(5, 6);
  input.push_char('x');
  input.set_active(false);
  EXPECT_FALSE(input.is_key_down(65));
  EXPECT_FALSE(input.was_key_pressed(65));
  EXPECT_FALSE(input.is_mouse_down(0));
  input.feed_key_up(65);
  EXPECT_FALSE(input.was_key_released(65));
  EXPECT_EQ(input.get_mouse_x(), 5);
  EXPECT_EQ(input.take_chars(), std::vector<std::uint32_t>{'x'});
}

TEST(Input, TypedCharactersAreTakenOnce) {
  SFMLInput input;
  input.push_char('h');
  input.push_char(0x00E9);
  EXPECT_EQ(input.take_chars(), (std::vector<std::uint32_t>{'h', 0x00E9}));
  EXPECT_TRUE(input.take_chars().empty());
}

}  // namespace
