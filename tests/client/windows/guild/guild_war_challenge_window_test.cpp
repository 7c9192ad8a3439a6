// The war challenge window in the running game with a fake clock: the
// challenge notice opens it, the countdown runs from the opening, the answer
// requests, the decline sent once when time runs out, and the server's
// answer closing it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/render/rgba_word.h"
#include "client/windows/guild/dialog_box_guild_war_challenge.h"
#include "tests/client/windows/guild/guild_notice_window_fixture.h"

namespace qm::test {
namespace {

using qm::shared::render::rgba;

// The tests raise a challenge through the fixture, set the fake clock, draw a frame and check the
// recorded texts and the guild requests sent. Times are relative to `opened`, which
// open_challenge() copies from the clock, so frame_after() means something only once `opened` is
// set. A request carries its sub-type as a 16-bit value at offset 4: 41 accepts and 43 declines,
// while 44 is the server's answer.
class GuildWarChallengeWindow : public GuildNoticeWindowFixture {
 protected:
  GuildWarChallengeWindow() : GuildNoticeWindowFixture(DialogBox_GuildWarChallenge::kId) {}
  // A frame `ms` after the window opened (the clock is the game's).
  std::vector<Bytes> frame_after(std::int64_t ms, std::size_t expected) {
    // The time is set, not added, so successive calls are all measured from the opening: 60000
    // followed by 61000 is one second apart.
    now = opened + ms;
    return guild_sent(expected, [&] { frame(); });
  }
  void open_challenge() {
    challenge("Red Lanterns", "Morrow");
    opened = now;
  }
  std::int64_t opened = 0;
};

TEST_F(GuildWarChallengeWindow, TheNoticeOpensItWithTheChallengerAndSixtySeconds) {
  open_challenge();
  ASSERT_TRUE(open());
  frame();
  EXPECT_TRUE(drawn("GUILD WAR CHALLENGE")) << "headers show their title upper-cased";
  EXPECT_EQ(texts.last("Red Lanterns")->x, wx(100));
  EXPECT_EQ(texts.last("Red Lanterns")->y, wy(34));
  EXPECT_EQ(texts.last("Morrow")->y, wy(52));
  EXPECT_TRUE(same(colour_of("Enemy Guild:"), rgba(0xFFA0A0A0)));
  EXPECT_TRUE(drawn("60s"));
  EXPECT_TRUE(drawn("ACCEPT"));
  EXPECT_TRUE(drawn("DECLINE"));
}

TEST_F(GuildWarChallengeWindow, TheCountdownTurnsRedAtTenSeconds) {
  open_challenge();
  struct Case {
    std::int64_t after_ms;
    const char* shown;
    std::uint32_t colour;
  };
  // The time left is rounded up to whole seconds: after 999 ms, 59001 ms remain and show as 60s,
  // and at 1000 ms exactly 59000 remain and show as 59s. The colour changes with the shown 10, at
  // 10000 ms left.
  const Case cases[] = {
      {999, "60s", 0xFF37A8C8},
      {1000, "59s", 0xFF37A8C8},
      {49999, "11s", 0xFF37A8C8},
      {50000, "10s", 0xFF3232DC},
      {59999, "1s", 0xFF3232DC},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(frame_after(c.after_ms, 0).empty()) << c.after_ms;
    EXPECT_TRUE(drawn(c.shown)) << c.after_ms;
    EXPECT_TRUE(same(colour_of(c.shown), rgba(c.colour))) << c.after_ms;
  }
}

TEST_F(GuildWarChallengeWindow, TheCountdownStartsAtTheOpeningNotAtTheNotice) {
  challenge("Red Lanterns", "Morrow");
  dialogs().disable_dialog(DialogBox_GuildWarChallenge::kId);
  // A countdown running from the notice would show 15s after this wait.
  now += 45000;
  dialogs().enable_dialog(DialogBox_GuildWarChallenge::kId, 0, 0, 0, nullptr);
  opened = now;
  frame_after(0, 0);
  EXPECT_TRUE(drawn("60s"));
}

TEST_F(GuildWarChallengeWindow, SixtySecondsWithoutAnswerDeclineOnceAndClose) {
  open_challenge();
  const auto sent = frame_after(60000, 1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(u16_at(sent[0], 4), 43);
  EXPECT_FALSE(open());
  // The challenge is still pending here, so a later frame must not decline it a second time.
  EXPECT_TRUE(frame_after(61000, 0).empty());
  EXPECT_EQ(guild().war_challenge.pending, 1) << "the server's answer clears the challenge";
}

TEST_F(GuildWarChallengeWindow, EachWayOfAnsweringSendsItsRequestAndCloses) {
  struct Case {
    int dx;
    int dy;
    int sub_type;
    const char* what;
  };
  // Both buttons are 90 by 24 pixels with inclusive edges: x 22 to 111 and 128 to 217, y 102 to
  // 125.
  const Case cases[] = {
      {22, 102, 41, "ACCEPT, top-left pixel"},
      {111, 125, 41, "ACCEPT, bottom-right pixel"},
      {128, 102, 43, "DECLINE"},
      {217, 125, 43, "DECLINE, bottom-right pixel"},
      {240 - 12, 13, 43, "the header's close button"},
  };
  for (const Case& c : cases) {
    // Every answer closes the window, so each case needs a new challenge.
    open_challenge();
    frame();
    const auto sent = guild_sent(1, [&] { tap_window(c.dx, c.dy); });
    ASSERT_EQ(sent.size(), 1u) << c.what;
    const Bytes& answer = sent[0];
    EXPECT_EQ(u16_at(answer, 4), c.sub_type) << c.what;
    // The name field takes 24 bytes from offset 6. The 12 characters fill 6 to 17, and the zeros
    // from 18 to 29 also end the string read below.
    ASSERT_EQ(answer.size(), 30u) << c.what;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(answer.data() + 6)), "Red Lanterns") << c.what;
    EXPECT_EQ(Bytes(answer.begin() + 18, answer.end()), Bytes(12, 0)) << c.what;
    EXPECT_FALSE(open()) << c.what;
  }
}

TEST_F(GuildWarChallengeWindow, ATapBesideTheButtonsAnswersNothing) {
  open_challenge();
  frame();
  // Each point lies just outside a button edge or in the gap between the two.
  for (const auto& [dx, dy] : std::vector<std::pair<int, int>>{{21, 110}, {120, 110}, {218, 110}, {60, 101}, {60, 126}}) {
    EXPECT_TRUE(guild_sent(0, [&] { tap_window(dx, dy); }).empty()) << dx << "," << dy;
    EXPECT_TRUE(open()) << dx << "," << dy;
  }
}

TEST_F(GuildWarChallengeWindow, TheServersAnswerClosesTheWindow) {
  open_challenge();
  frame();
  deliver(MessageBuilder(kGuildNoticeId, 44).u8(6, 0).length(10));
  // Two seconds are far from the time limit, so only the delivered answer can have closed the
  // window, and no decline may go out.
  EXPECT_TRUE(frame_after(2000, 0).empty());
  EXPECT_FALSE(open());
}

}  // namespace
}  // namespace qm::test
