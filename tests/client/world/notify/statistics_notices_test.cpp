// Change notices of the player's numbers: what is stored, what is said.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/effects/engine/effect_manager.h"
#include "tests/client/world/notify/notice_fixture.h"

namespace {

using qm::test::kNotifyId;
using qm::test::MessageBuilder;

// With status_received at 1 changes are reported, so tests start in the talking state and lower
// the flag where they need silence.
class StatNotices : public qm::test::NoticeFixture {
 protected:
  void SetUp() override {
    NoticeFixture::SetUp();
    player->status_received = 1;
  }
  void value(std::uint16_t sub_code, std::int32_t v) { stats(MessageBuilder(kNotifyId, sub_code).i32(6, v)); }
};

// Until the player's stats have arrived there is nothing sensible to compare with, so HP, MP and
// SP are stored without a word. Experience ignores that flag and reports the full step from 0 to
// 1234.
TEST_F(StatNotices, ValuesBeforeThePlayerStatsAreStoredSilently) {
  player->status_received = 0;
  value(2823, 100);
  value(2836, 50);
  value(2837, 40);
  EXPECT_EQ(player->hp, 100);
  EXPECT_EQ(player->mp, 50);
  EXPECT_EQ(player->sp, 40);
  EXPECT_TRUE(lines().empty());
  EXPECT_TRUE(sounds().empty());
  // Experience is told from the start.
  value(2826, 1234);
  EXPECT_EQ(player->experience, 1234u);
  EXPECT_EQ(lines(), std::vector<std::string>{"+ 1,234 Exp Increased."});
}

// status_received is up here, so the silence comes from the quiet flag alone. The values still
// have to be stored.
TEST_F(StatNotices, QuietFlagKeepsChangesUnreported) {
  game.magic_stats.quiet = 1;
  value(2823, 100);
  value(2836, 50);
  value(2837, 50);
  EXPECT_EQ(player->hp, 100);
  EXPECT_EQ(player->mp, 50);
  EXPECT_EQ(player->sp, 50);
  EXPECT_TRUE(lines().empty());
}

TEST_F(StatNotices, RisesAndFallsOfHpMpSpAndExperience) {
  struct Case {
    std::uint16_t sub_code;
    std::int32_t from;
    std::int32_t to;
    std::vector<std::string> lines;
    std::vector<std::uint8_t> codes;
    std::vector<std::pair<int, int>> sounds;
  };
  // An unchanged value says nothing, and an SP fall is silent although an MP fall is not. Rises of
  // HP, MP and SP play a sound, experience plays none. Amounts are the difference with thousands
  // separated, as 1350 - 100 gives 1,250.
  const std::vector<Case> cases = {
      {2823, 100, 1350, {"+ 1,250 HP Increased."}, {40}, {{2, 21}}},
      {2823, 100, 100, {}, {}, {}},
      {2836, 10, 25, {"+ 15 MP Increased."}, {41}, {{2, 21}}},
      {2836, 25, 10, {"- 15 MP Decreased."}, {41}, {}},
      {2836, 25, 25, {}, {}, {}},
      {2837, 10, 12, {"+ 2 SP Increased."}, {42}, {{2, 21}}},
      {2837, 12, 10, {}, {}, {}},
      {2826, 1000000, 1002500, {"+ 2,500 Exp Increased."}, {47}, {}},
      {2826, 1002500, 1000000, {"- 2,500 Exp Decreased."}, {47}, {}},
      {2826, 7, 7, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sub_code) + ": " + std::to_string(c.from) + " -> " + std::to_string(c.to));
    // The starting value goes through the normal message with reporting switched off. Experience
    // speaks even then, which is why the logs are cleared after this step and not before it.
    player->status_received = 0;
    value(c.sub_code, c.from);
    player->status_received = 1;
    clear_logs();
    value(c.sub_code, c.to);
    EXPECT_EQ(lines(), c.lines);
    EXPECT_EQ(line_codes(), c.codes);
    EXPECT_EQ(sounds(), c.sounds);
  }
}

// 0x80000010 - 0x7FFFFFFF is 17. Compared as signed numbers the new value would be negative and
// the rise would be told as a huge fall.
TEST_F(StatNotices, ExperienceComparesAsUnsigned) {
  player->experience = 0x7FFFFFFFu;
  value(2826, static_cast<std::int32_t>(0x80000010u));
  EXPECT_EQ(lines(), std::vector<std::string>{"+ 17 Exp Increased."});
  EXPECT_EQ(player->experience, 0x80000010u);
}

// One message sets off several steps whose line order is fixed: the cancelled countdown, then the
// low HP warning, then the amount, 25 - 15 = 10. The countdown's off value is -1, not 0.
TEST_F(StatNotices, HpFallDuringALogoutCountdownStopsItWithThreeLines) {
  player->hp = 25;
  screen->logout_countdown = 5;
  now = 123456;
  value(2823, 15);
  EXPECT_EQ(screen->logout_countdown, -1);
  EXPECT_EQ(lines(), (std::vector<std::string>{"Logout count cancels if HP decreases during the countdown.",
                                               "Warning! HP is very low. Danger!!", "- 10 HP Decreased."}));
  EXPECT_EQ(line_codes(), (std::vector<std::uint8_t>{10, 10, 40}));
  EXPECT_EQ(game.last_damage_ms, 123456u);
  // No damage markers: no number above the player.
  EXPECT_EQ(screen->floating_texts().damage_stack(qm::test::kPlayerId), nullptr);
}

TEST_F(StatNotices, HpFallWhileSwitchingCharactersKeepsTheCountdown) {
  player->hp = 300;
  screen->logout_countdown = 5;
  // A pending character switch uses the same countdown, and a hit must not stop that one.
  game.character_switch_pending = 1;
  value(2823, 250);
  EXPECT_EQ(screen->logout_countdown, 5);
  EXPECT_EQ(lines(), std::vector<std::string>{"- 50 HP Decreased."});
}

// The difference from the fall without markers is status[6]: once it is set, the lost amount also
// rises as a number over the player.
TEST_F(StatNotices, HpFallWithADamageMarkerShowsTheNumber) {
  player->hp = 300;
  player->status[6] = 2;
  value(2823, 260);
  EXPECT_NE(screen->floating_texts().damage_stack(qm::test::kPlayerId), nullptr);
}

TEST_F(StatNotices, LevelUpStoresStatsAndCelebrates) {
  player->experience = 999;
  player->player_type = 5;
  player->pending_stat_changes = {1, 2, 3, 4, 5, 6};
  // Emptied first, so that an effect found below can only come from this level-up.
  game.effects->clear();
  MessageBuilder m(kNotifyId, 2838);
  m.i32(6, 42);
  // The level sits at 6 and the six stats follow from 10 in steps of 4, so stat 5 with the value
  // 16 is at 30.
  for (int i = 0; i < 6; ++i) m.i32(10 + 4 * static_cast<std::size_t>(i), 11 + i);
  stats(m);
  EXPECT_EQ(player->level, 42);
  EXPECT_EQ(player->base_stats, (std::array<std::int32_t, 6>{11, 12, 13, 14, 15, 16}));
  // A level-up starts experience again at 0 and drops the planned stat changes, since the new base
  // stats replace what they were planned on.
  EXPECT_EQ(player->experience, 0u);
  EXPECT_EQ(player->pending_stat_changes, (std::array<std::int16_t, 6>{}));
  EXPECT_EQ(lines(), std::vector<std::string>{"Level up!!! Level 42!"});
  EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{0, 22}}));
  EXPECT_EQ(floating_texts_of(qm::test::kPlayerId), std::vector<std::string>{"Level up!"});
  bool found = false;
  // The slot number is not fixed, so all slots are searched for the effect by type and by the
  // place it starts from.
  for (int i = 0; i < EffectManager::kSlots; ++i) {
    const CEffect* e = game.effects->slot(i);
    if (e != nullptr && e->type == 254 && e->src_x == 10 && e->src_y == 10) found = true;
  }
  EXPECT_TRUE(found);

  clear_logs();
  // The same message again, with another player type: type 5 got sound 22, type 2 gets 21.
  player->player_type = 2;
  stats(m);
  EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{0, 21}}));
}

// The same layout as the level-up plus one byte at 34, but without line, sound or effect. Stats
// not written into the message are zero and overwrite the old ones.
TEST_F(StatNotices, LevelAndStatsWithoutCelebration) {
  player->pending_stat_changes = {1, 0, 0, 0, 0, 2};
  MessageBuilder m(kNotifyId, 3067);
  m.i32(6, 9).i32(10, 1).i32(30, 6).u8(34, 4);
  stats(m);
  EXPECT_EQ(player->level, 9);
  EXPECT_EQ(player->base_stats, (std::array<std::int32_t, 6>{1, 0, 0, 0, 0, 6}));
  EXPECT_EQ(game.magic_stats.player_value_g, 4);
  EXPECT_EQ(player->pending_stat_changes, (std::array<std::int16_t, 6>{}));
  EXPECT_TRUE(lines().empty());

  stats(MessageBuilder(kNotifyId, 3066).i16(6, 7));
  EXPECT_EQ(player->stat_points, 7);
}

TEST_F(StatNotices, AgilityChanges) {
  player->agility = 10;
  value(2866, 13);
  EXPECT_EQ(lines().back(), "AGI has been increased by 3points.");
  EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 21}}));
  value(2866, 8);
  EXPECT_EQ(lines().back(), "AGI has been decreased by 5points.");
  // An equal value counts as a decrease by 0 and is still told, unlike HP, MP, SP and experience,
  // which stay silent when nothing changes.
  value(2866, 8);
  EXPECT_EQ(lines().back(), "AGI has been decreased by 0points.");
  EXPECT_EQ(player->agility, 8);
}

TEST_F(StatNotices, HungerLinesBySignedByte) {
  struct Case {
    int hunger;
    const char* line;  // null: nothing
  };
  // The line is chosen by bands: 31 to 40, 21 to 25, 16 to 20, 11 to 15 and 0 to 10, with a silent
  // gap from 26 to 30. Read as a signed byte, 200 is -56 and falls below all of them, so it does
  // not count as starving.
  const Case cases[] = {
      {40, "You are feeling hunger..."}, {35, "You are feeling hunger..."}, {31, "You are feeling hunger..."},
      {30, nullptr},  {26, nullptr},  {25, "You are hungry..."},        {21, "You are hungry..."},
      {20, "You are very hungry..."},   {16, "You are very hungry..."},   {15, "You are starving..."},
      {11, "You are starving..."},      {10, "You are starving to death!!!"},
      {0, "You are starving to death!!!"}, {41, nullptr}, {127, nullptr}, {200, nullptr}, {255, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hunger);
    clear_logs();
    stats(MessageBuilder(kNotifyId, 2873).u8(6, static_cast<std::uint8_t>(c.hunger)));
    // Storage keeps the byte unsigned, so 200 stays 200 here although the choice of line sees a
    // negative number.
    EXPECT_EQ(player->hunger, c.hunger);
    EXPECT_EQ(lines(), c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
  }
}

TEST_F(StatNotices, StatChangeRefusedClearsThePlan) {
  DialogManager& dialogs = *screen->dialogs();
  for (std::uint16_t sub_code : {std::uint16_t{2996}, std::uint16_t{2998}}) {
    SCOPED_TRACE(sub_code);
    clear_logs();
    player->pending_stat_changes = {1, 1, 0, 0, 0, 3};
    dialogs.enable_dialog(42, 0, 0, 0, nullptr);
    stats(MessageBuilder(kNotifyId, sub_code));
    EXPECT_EQ(player->pending_stat_changes, (std::array<std::int16_t, 6>{}));
    EXPECT_EQ(lines(), std::vector<std::string>{"Your stat has not been changed."});
    // Both codes drop the plan and post the same line, but 2996 leaves window 42 open while 2998
    // closes it. The window is opened anew in each round for that reason.
    EXPECT_EQ(dialogs.is_enabled(42), sub_code == 2996);
  }
}

TEST_F(StatNotices, StatChangeConfirmedMovesPendingPointsIntoTheStats) {
  DialogManager& dialogs = *screen->dialogs();
  player->base_stats = {50, 40, 30, 20, 10, 5};
  // The plan holds differences, not new totals. The confirmation adds them to the stats, 50 - 3 =
  // 47, and their sum divided by three to the points, -6 / 3 = -2, so 10 becomes 8.
  player->pending_stat_changes = {-3, -3, 0, 0, 0, 0};
  screen->majestic_points = 10;
  dialogs.enable_dialog(42, 0, 0, 0, nullptr);
  stats(MessageBuilder(kNotifyId, 2997).u8(6, 1));
  EXPECT_EQ(player->base_stats, (std::array<std::int32_t, 6>{47, 37, 30, 20, 10, 5}));
  EXPECT_EQ(screen->majestic_points, 8);
  EXPECT_EQ(player->pending_stat_changes, (std::array<std::int16_t, 6>{}));
  EXPECT_FALSE(dialogs.is_enabled(42));
  EXPECT_TRUE(dialogs.is_enabled(12));
  // The confirmation also carries the known spells; the first byte, at offset 6, was sent as 1.
  EXPECT_EQ(player->spells_known[0], 1);

  // Nothing planned: the windows stay as they are.
  dialogs.disable_dialog(12);
  dialogs.enable_dialog(42, 0, 0, 0, nullptr);
  // The first confirmation emptied the plan, so this one changes neither points nor windows.
  magic(MessageBuilder(kNotifyId, 2997));
  EXPECT_EQ(screen->majestic_points, 8);
  EXPECT_TRUE(dialogs.is_enabled(42));
  EXPECT_FALSE(dialogs.is_enabled(12));
}

TEST_F(StatNotices, MajesticPointsDivideTowardZero) {
  struct Case {
    std::array<std::int16_t, 6> pending;
    int change;
  };
  // The six changes are summed first and divided by three afterwards, so 5 and -5 cancel out to 0.
  // The division drops the fraction: -4 gives -1, not -2, and 2 gives 0.
  const Case cases[] = {
      {{-3, -3, 0, 0, 0, 0}, -2}, {{-2, 0, 0, 0, 0, 0}, 0}, {{-4, 0, 0, 0, 0, 0}, -1},
      {{3, 3, 3, 0, 0, 0}, 3},    {{1, 1, 0, 0, 0, 0}, 0},  {{5, 0, 0, 0, 0, -5}, 0},
  };
  for (const Case& c : cases) {
    // Starting from 0 makes the resulting points equal to the change itself.
    screen->majestic_points = 0;
    player->pending_stat_changes = c.pending;
    magic(MessageBuilder(kNotifyId, 2997));
    EXPECT_EQ(screen->majestic_points, c.change);
  }
}

}  // namespace
