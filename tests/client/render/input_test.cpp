/*
 * Feeds key, button, wheel and character events straight into an SFMLInput and checks what its
 * queries answer, without opening a window. Each case works on a new input object, so nothing held
 * or typed carries over. Calling begin_frame separates one frame from the next: it ends the
 * pressed and released edges, while held state lives on. Two views of a key or button are checked:
 * the raw state, which follows events at once, and the per-frame level, which may show a quick tap
 * later than it happened.
 */
#include "client/render/sfml_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qm::shared::render::SFMLInput;

TEST(Input, EdgesAreCountedPerFrame) {
  SFMLInput input;
  input.feed_key_down(65);
  input.feed_key_down(65);  // auto-repeat within the frame
  EXPECT_TRUE(input.is_key_down(65));
  EXPECT_TRUE(input.was_key_pressed(65));

  // The pressed edge of the first frame ends here, but the key is still held, so the next down
  // event is a repeat and must not make a new edge.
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

// Frames of events ('d' press, 'u' release) against the level shown each
// frame to readers that compare frames: every press is one up-to-down edge.
TEST(Input, FrameLevelsShowEachPressOnce) {
  struct Case {
    const char* label;
    std::vector<const char*> frames;
    const char* shown;  // one '1' or '0' per frame
  };
  // In "dudu" the first tap shows as 1 and its release as 0 in the following frame, then the
  // second tap takes two more frames: "1010". In "dud" the last press stays held, so after 1, 0
  // the level is 1 again until the release in the fourth frame: "10100".
  const Case cases[] = {
      {"tap inside one frame", {"du", "", ""}, "100"},
      {"hold over frames", {"d", "", "", "u", ""}, "11100"},
      {"press in one frame, release in the next", {"d", "u", ""}, "100"},
      {"taps in three frames running", {"du", "du", "du", "", "", ""}, "101010"},
      {"let go and pressed again inside a frame", {"d", "ud", "u", ""}, "1010"},
      {"tap then a hold from the next frame", {"du", "d", "", "", "u", ""}, "101100"},
      {"two taps inside one frame are two presses", {"dudu", "", "", ""}, "1010"},
      {"a tap and a hold inside one frame", {"dud", "", "", "u", ""}, "10100"},
      {"release alone shows nothing", {"u", ""}, "00"},
  };
  for (const Case& c : cases) {
    for (const bool mouse : {true, false}) {
      SFMLInput input;
      std::string shown;
      for (const char* events : c.frames) {
        // Each frame is opened before its events are fed and its level is read after them, so a
        // press must already show in the frame it arrives in.
        input.begin_frame();
        for (const char* e = events; *e != '\0'; ++e) {
          if (*e == 'd') {
            if (mouse) input.feed_mouse_down(0); else input.feed_key_down(13);
          } else {
            if (mouse) input.feed_mouse_up(0); else input.feed_key_up(13);
          }
        }
        const bool down = mouse ? input.is_mouse_down_this_frame(0) : input.is_key_down_this_frame(13);
        shown += down ? '1' : '0';
      }
      EXPECT_EQ(shown, c.shown) << c.label << (mouse ? " (button)" : " (key)");
    }
  }
}

// Taps quicker than the frames are held back at most a few deep; past that
// they merge, and the shown level still ends up.
TEST(Input, FrameLevelsHoldBackABoundedNumberOfPresses) {
  SFMLInput input;
  // This is a tap in each of 40 frames, while showing one tap takes two frames, one down and one
  // up. Without a limit about 20 presses would still be waiting at the end of the loop.
  for (int i = 0; i < 20; ++i) {
    input.begin_frame();
    input.feed_mouse_down(0);
    input.feed_mouse_up(0);
    input.begin_frame();
    input.feed_mouse_down(0);
    input.feed_mouse_up(0);
  }
  // Since last starts as false, a level that is already down in the first quiet frame counts as an
  // edge too.
  int edges = 0;
  bool last = false;
  for (int i = 0; i < 20; ++i) {
    input.begin_frame();
    const bool down = input.is_mouse_down_this_frame(0);
    if (down && !last) ++edges;
    last = down;
  }
  EXPECT_FALSE(last);
  // An unlimited backlog would give 10 edges in these 20 frames, so a bound of 4 tells the two
  // apart.
  EXPECT_LE(edges, 1 + 3);
}

// A click made and ended inside one frame is read where it was made in that
// frame and in the next, which shows its release; after that, the pointer.
TEST(Input, TapIsReadWhereItWasMadeUntilItsReleaseIsShown) {
  SFMLInput input;
  input.begin_frame();
  input.feed_mouse_position(100, 120);
  input.feed_mouse_down(0);
  input.feed_mouse_up(0);
  // The pointer moves on after the release but within the same frame, so the newest position is no
  // longer the place of the click.
  input.feed_mouse_position(300, 320);
  EXPECT_EQ(input.get_mouse_x(), 100);
  EXPECT_EQ(input.get_mouse_y(), 120);
  input.begin_frame();
  EXPECT_FALSE(input.is_mouse_down_this_frame(0));
  EXPECT_EQ(input.get_mouse_x(), 100);
  EXPECT_EQ(input.get_mouse_y(), 120);
  input.begin_frame();
  EXPECT_EQ(input.get_mouse_x(), 300);
  EXPECT_EQ(input.get_mouse_y(), 320);

  // A held button follows the pointer as before.
  input.feed_mouse_down(0);
  input.feed_mouse_position(50, 60);
  input.begin_frame();
  EXPECT_EQ(input.get_mouse_x(), 50);
}

TEST(Input, OutOfRangeKeysAndButtonsAreIgnored) {
  SFMLInput input;
  // Key 256 is the first code past the accepted range and -1 the last one before it; the queries
  // must take such codes as well as the feeds.
  for (int key : {-1, 256, 1000}) {
    input.feed_key_down(key);
    EXPECT_FALSE(input.is_key_down(key));
    EXPECT_FALSE(input.was_key_pressed(key));
    EXPECT_FALSE(input.is_key_down_this_frame(key));
  }
  for (int button : {-1, 3}) {
    input.feed_mouse_down(button);
    EXPECT_FALSE(input.is_mouse_down(button));
    EXPECT_FALSE(input.is_mouse_down_this_frame(button));
  }
  // The rejected button numbers must not have landed on one of the three real buttons.
  for (int button : {0, 1, 2}) EXPECT_FALSE(input.is_mouse_down(button));
}

TEST(Input, SuppressionHidesStateWithoutLosingIt) {
  SFMLInput input;
  input.feed_mouse_position(120, 340);
  input.feed_wheel(240);
  input.feed_key_down(164);
  input.set_suppressed(true);
  // The wheel adds up: 240 before and -120 during suppression give the 120 read once suppression
  // ends.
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
    // A new input for each code keeps an earlier modifier from answering for a later one.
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
  // Losing activity drops held keys, held buttons and their edges at once, without waiting for
  // begin_frame.
  input.set_active(false);
  EXPECT_FALSE(input.is_key_down(65));
  EXPECT_FALSE(input.was_key_pressed(65));
  EXPECT_FALSE(input.is_mouse_down(0));
  EXPECT_FALSE(input.is_key_down_this_frame(65));
  EXPECT_FALSE(input.is_mouse_down_this_frame(0));
  input.begin_frame();
  EXPECT_FALSE(input.is_mouse_down_this_frame(0)) << "no release is still owed after the loss";
  // The key no longer counts as held, so a late up event for it is not a release.
  input.feed_key_up(65);
  EXPECT_FALSE(input.was_key_released(65));
  // Pointer position and characters already typed are not held state, and they survive the loss.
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
