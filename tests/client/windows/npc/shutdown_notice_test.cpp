// The shutdown notice in the running game screen: the server's 2894 notice
// opens it, its headline counts down in the server's steps, and it stays
// centred on the logical screen.
#include "client/windows/npc/dialog_box_noticement.h"

#include <gtest/gtest.h>

#include <string>

#include "client/core/game.h"
#include "client/windows/npc/server_prompt_rules.h"
#include "tests/client/windows/npc/npc_window_fixture.h"
#include "tests/support/recording_sprite.h"

namespace {

using qm::test::MessageBuilder;

// Checks the wording of the countdown, then drives the notice window with hand-built 2894
// messages. Up to 119 the headline counts seconds, with a singular for 1; from 120 it shows
// minutes rounded down, so 179 still reads 2 and 65535 reads 1092. In the window tests a message
// opens or updates the notice, and a drawn frame then produces the texts and position that are
// checked.
TEST(ShutdownHeadline, CountsSecondsThenWholeMinutes) {
  const struct {
    std::uint16_t seconds;
    const char* text;
  } cases[] = {
      {0, "Server shutting down now!"},
      {1, "Server shutting down in 1 second!"},
      {2, "Server shutting down in 2 seconds!"},
      {119, "Server shutting down in 119 seconds!"},
      {120, "Server shutting down in 2 minutes!"},
      {179, "Server shutting down in 2 minutes!"},
      {180, "Server shutting down in 3 minutes!"},
      {65535, "Server shutting down in 1092 minutes!"},
  };
  for (const auto& c : cases) EXPECT_EQ(shutdown_headline(c.seconds), c.text) << c.seconds;
}

class ShutdownNotice : public qm::test::NpcWindowFixture {
 protected:
  // Seconds go in as 16 bits at offset 7, the text from offset 9, and a zero byte closes it. An
  // empty text leaves just that zero at 9.
  void notice(std::uint16_t seconds, const std::string& text) {
    MessageBuilder m(qm::test::kNotifyId, 2894);
    m.u8(6, 1).u16(7, seconds);
    if (!text.empty()) m.text(9, text.c_str(), text.size());
    m.u8(9 + text.size(), 0);
    game.on_game_message(m.size(), m.data());
  }
  DialogBox_Noticement& notice_window() { return window<DialogBox_Noticement>(kNoticementWindowId); }
  // Counts recorded sounds whose pair is {2, id}; a sound with another first number is not
  // counted.
  int sounds_of(int id) const {
    int n = 0;
    for (const auto& s : sounds()) n += s == std::pair<int, int>{2, id} ? 1 : 0;
    return n;
  }
};

TEST_F(ShutdownNotice, EachNoticeUpdatesTheHeadlineAndKeepsTheLastText) {
  notice(150, "Back in ten minutes.");
  ASSERT_TRUE(window_open(kNoticementWindowId));
  hover(0, 0);
  ASSERT_NE(texts.last("Server shutting down in 2 minutes!"), nullptr);
  EXPECT_NE(texts.last("Back in ten minutes."), nullptr);
  EXPECT_EQ(sounds_of(27), 1);

  // Clears the recorded texts, so the later checks cannot be met by what the first notice drew.
  texts.clear();
  notice(1, "");
  hover(0, 0);
  EXPECT_NE(texts.last("Server shutting down in 1 second!"), nullptr);
  EXPECT_NE(texts.last("Back in ten minutes."), nullptr) << "a notice without text keeps the earlier one";
  EXPECT_EQ(sounds_of(27), 2);

  // The server's text is shown as it came, never read as a format.
  texts.clear();
  notice(0, "{} %s %n");
  hover(0, 0);
  EXPECT_NE(texts.last("Server shutting down now!"), nullptr);
  EXPECT_NE(texts.last("{} %s %n"), nullptr);
}

TEST_F(ShutdownNotice, WithoutServerTextShowsTheAdvice) {
  // No notice has brought a text yet, so there is nothing earlier to keep and the built-in advice
  // is shown.
  notice(30, "");
  hover(0, 0);
  EXPECT_NE(texts.last("You should find a safe place to logout."), nullptr);
}

TEST_F(ShutdownNotice, IsCentredAgainEveryFrameAndSizedByTheSheet) {
  notice(60, "");
  hover(0, 0);
  // No frame in the sheet: the window keeps its own size rather than none.
  EXPECT_EQ(notice_window().w, 315);
  EXPECT_EQ(notice_window().h, 171);
  EXPECT_EQ(notice_window().x, (800 - 315) / 2);
  EXPECT_EQ(notice_window().y, (600 - 171) / 2);

  game.sprites.set(63, new qm::test::RecordingSprite(3, 300, 160));
  // Moves the window away by hand; the next frame must put it back, at (800 - 300) / 2 = 250 and
  // (600 - 160) / 2 = 220.
  notice_window().x = 5;
  notice_window().y = 7;
  hover(0, 0);
  EXPECT_EQ(notice_window().w, 300);
  EXPECT_EQ(notice_window().h, 160);
  EXPECT_EQ(notice_window().x, 250);
  EXPECT_EQ(notice_window().y, 220);
}

TEST_F(ShutdownNotice, OkClosesWithTheClickSoundAndElsewhereIsNotTaken) {
  notice(60, "");
  // The frame centres the window, so the position has to be read after it for the taps to land.
  hover(0, 0);
  const int x = notice_window().x;
  const int y = notice_window().y;
  // Inside the window but off the button: it stays open and makes no click sound.
  tap(x + 100, y + 60);
  EXPECT_TRUE(window_open(kNoticementWindowId));
  EXPECT_EQ(sounds_of(14), 0);
  tap(x + 210 + 74, y + 128 + 18);
  EXPECT_FALSE(window_open(kNoticementWindowId));
  EXPECT_EQ(sounds_of(14), 1);
}

}  // namespace
