// The Derozuraz war: phase notices, the battlefield counters and the result
// page with the player's verdict and its sounds.
#include <gtest/gtest.h>

#include "tests/client/world/notify/party_notices_fixture.h"

namespace qm::test {
namespace {

using Sounds = std::vector<std::pair<int, int>>;

// Each code pairs with one exact text and the same ten-second display time, so a changed wording
// or duration fails under the code named by the trace.
TEST_F(PartyNoticesTest, PhaseNoticesShowForTenSeconds) {
  const std::pair<std::uint16_t, const char*> cases[] = {
      {3046, "Teleport to Derozuraz field is available from now. Magic casting is forbidden until real battle."},
      {3047, "Derozuraz holy war has been closed."},
      {3048, "Characters will be recalled by force as Derozuraz begins."},
      {3050, "Derozuraz real battle has been started form now on."},
  };
  for (const auto& [code, text] : cases) {
    SCOPED_TRACE(code);
    war(MessageBuilder(kNotifyId, code));
    EXPECT_EQ(screen->top_notice_text, text);
    EXPECT_EQ(screen->top_notice_seconds, 10);
  }
}

// The counters travel as signed 16-bit values at bytes 6, 8, 10 and 12 and are kept as 32-bit
// ones. The sign must survive the widening: -32768 stays -32768 and does not become 32768.
TEST_F(PartyNoticesTest, BattlefieldCountersFollowTheWarAndEndWithTheResult) {
  struct Case {
    std::array<std::int16_t, 4> sent;
    std::array<std::int32_t, 4> kept;
  };
  const Case cases[] = {
      {{3, 4, 10, 12}, {3, 4, 10, 12}},
      {{-1, -1, -1, -1}, {-1, -1, -1, -1}},
      {{-32768, 32767, 0, -5}, {-32768, 32767, 0, -5}},
  };
  for (const Case& c : cases) {
    war(MessageBuilder(kNotifyId, 3052).i16(6, c.sent[0]).i16(8, c.sent[1]).i16(10, c.sent[2]).i16(12, c.sent[3]));
    EXPECT_EQ(screen->derozuraz_counters, c.kept);
  }
  // Four positive values go in first, so the -1s checked below can only have been written by the
  // result message.
  war(MessageBuilder(kNotifyId, 3052).i16(6, 1).i16(8, 2).i16(10, 3).i16(12, 4));
  war(MessageBuilder(kNotifyId, 3051).u16(6, 1));
  EXPECT_EQ(screen->derozuraz_counters, (std::array<std::int32_t, 4>{-1, -1, -1, -1}));
}

// One war result seen by one player. Winner 1 is Vuzariv, 2 is Zazuvi and 0 a tie; other numbers
// are unknown and leave the headline lines empty.
struct ResultCase {
  const char* name;
  std::uint8_t citizen;
  std::uint8_t vuzariv;
  std::uint16_t winner;
  const char* headline;  // line 3; null: lines 0..3 empty
  const char* verdict;   // line 5; " " for no verdict
  // Sounds are (category, id) pairs in the order they are requested, and the whole list must
  // match.
  Sounds sounds;
};

// A citizen wins when the winner is their side: vuzariv 1 with winner 1, or vuzariv 0 with winner
// 2. The sounds are the headline's followed by the verdict's. A known headline adds {2, 25}, and
// so does having no verdict, which is why a tie gives that pair twice and an unknown winner for a
// traveller gives it once. Winner 3 matches neither side, so a citizen still gets the defeat
// verdict.
TEST_F(PartyNoticesTest, ResultPageByWinnerAndSide) {
  const ResultCase cases[] = {
      {"Vuzariv wins for its citizen", 1, 1, 1, "in favor of Vuzariv.", "Congratulation.",
       {{2, 25}, {2, 23}, {0, 21}, {0, 22}}},
      {"Vuzariv wins against Zazuvi", 1, 0, 1, "in favor of Vuzariv.", "To our regret",
       {{2, 25}, {2, 24}, {0, 12}, {0, 13}}},
      {"Zazuvi wins for its citizen", 1, 0, 2, "in favor of Zazuvi.", "Congratulation.",
       {{2, 25}, {2, 23}, {0, 21}, {0, 22}}},
      {"tie for a citizen", 1, 1, 0, "in a tie.", " ", {{2, 25}, {2, 25}}},
      {"traveller", 0, 1, 1, "in favor of Vuzariv.", " ", {{2, 25}, {2, 25}}},
      {"unknown winner", 1, 1, 3, nullptr, "To our regret", {{2, 24}, {0, 12}, {0, 13}}},
      {"unknown winner for a traveller", 0, 0, 7, nullptr, " ", {{2, 25}}},
  };
  for (const ResultCase& c : cases) {
    SCOPED_TRACE(c.name);
    clear_logs();
    p->is_citizen = c.citizen;
    p->is_vuzariv = c.vuzariv;
    // Old text in all 300 lines shows that the page is rewritten to its end; a line the handler
    // skipped would still read "old".
    screen->text_lines[0].assign(300, "old");
    war(MessageBuilder(kNotifyId, 3051).u16(6, c.winner));
    const std::vector<std::string>& lines = screen->text_lines[0];
    ASSERT_EQ(lines.size(), 300u);
    if (c.headline != nullptr) {
      EXPECT_EQ(lines[0], "Derozuraz holy war has been closed!");
      EXPECT_EQ(lines[1], " ");
      EXPECT_EQ(lines[2], "Derozuraz Holy war ended");
      EXPECT_EQ(lines[3], c.headline);
    } else {
      for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)], "");
    }
    EXPECT_EQ(lines[4], " ");
    EXPECT_EQ(lines[5], c.verdict);
    for (std::size_t i = 9; i < 18; ++i) EXPECT_EQ(lines[i], " ");
    for (std::size_t i = 18; i < 300; ++i) ASSERT_EQ(lines[i], "");
    EXPECT_EQ(sounds(), c.sounds);
    for (const SoundRequest& r : AudioManager::instance().sound_requests()) EXPECT_EQ(r.distance, 0);
    EXPECT_TRUE(dialogs()->is_enabled(dialog_id::kText));
  }
}

// The references won, lost and tie all name the same page, so each result has to be checked before
// the next call overwrites it.
TEST_F(PartyNoticesTest, VerdictPagesHoldTheirFourLines) {
  p->is_citizen = 1;
  p->is_vuzariv = 1;
  game.show_derozuraz_result(1);
  const auto& won = screen->text_lines[0];
  EXPECT_EQ(std::vector<std::string>(won.begin() + 5, won.begin() + 9),
            (std::vector<std::string>{"Congratulation.", "As cityzen of victory,", "You will recieve a reward.",
                                      "      "}));
  game.show_derozuraz_result(2);
  const auto& lost = screen->text_lines[0];
  EXPECT_EQ(std::vector<std::string>(lost.begin() + 5, lost.begin() + 9),
            (std::vector<std::string>{"To our regret", "As cityzen of defeat,", "You cannot recieve any reward.",
                                      "     "}));
  game.show_derozuraz_result(0);
  const auto& tie = screen->text_lines[0];
  EXPECT_EQ(std::vector<std::string>(tie.begin() + 5, tie.begin() + 9), std::vector<std::string>(4, " "));
}

// Fields past the end of a cut message read as 0, not as the -1 that marks cleared counters.
// Length 8 keeps just the first counter at bytes 6 and 7; length 6 leaves out the winner, which
// then reads as 0, a tie.
TEST_F(PartyNoticesTest, ShortWarMessagesReadZeros) {
  war(MessageBuilder(kNotifyId, 3052).i16(6, 5).length(8));
  EXPECT_EQ(screen->derozuraz_counters, (std::array<std::int32_t, 4>{5, 0, 0, 0}));
  war(MessageBuilder(kNotifyId, 3051).length(6));
  EXPECT_EQ(screen->text_lines[0][3], "in a tie.");
}

}  // namespace
}  // namespace qm::test
