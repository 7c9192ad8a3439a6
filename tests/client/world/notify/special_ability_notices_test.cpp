// The special ability cycle: ready, set, used, run out, released.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/client/world/notify/notice_fixture.h"

namespace {

using qm::test::kNotifyId;
using qm::test::MessageBuilder;

class SpecialAbility : public qm::test::NoticeFixture {
 protected:
  // Sends the ability event: kind at 6, type at 8, seconds at 10. Kind 1 is used, 2 set, 3 run
  // out, 4 released and 5 just a sound. The ready notice has its own code, 2962.
  void event(int kind, int type, int seconds) {
    magic(MessageBuilder(kNotifyId, 2963).i16(6, kind).i16(8, type).u16(10, seconds));
  }
};

TEST_F(SpecialAbility, SetLinesSwitchToMinutesAtSixtySeconds) {
  struct Case {
    int type;
    int seconds;
    const char* line;
  };
  // From 60 seconds on the time is shown in whole minutes, rounded down: 59 stays 59Sec, 60
  // becomes 1Min and 150 becomes 2Min.
  const Case cases[] = {
      {1, 59, "Ability that decreases enemy's HP by 50%: Can use after 59Sec"},
      {1, 60, "Ability that decreases enemy's HP by 50%: Can use after 1Min"},
      {2, 0, "Ability that freezes enemy: Can use after 0Sec"},
      {3, 150, "Ability that paralyzes enemy: Can use after 2Min"},
      {4, 5, "Ability that kills enemy at one time: Can use after 5Sec"},
      {5, 600, "Ability that earns same HP as you decrease enemy's HP: Can use after 10Min"},
      {50, 30, "Ability that exhausts enemy's weapon: Can use after 30Sec"},
      {51, 120, "Ability that protects from physical attack: Can use after 2Min"},
      {52, 59, "Ability that makes character untouchable: Can use after 59Sec"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.seconds));
    // Setting a type that is already stored is silent, so without this reset the second row, type
    // 1 again, would post no lines.
    player->special_ability_type = 0;
    clear_logs();
    // Moving the clock gives each row its own time, so a stamp left from the row before cannot
    // pass.
    now += 1000;
    event(2, c.type, c.seconds);
    EXPECT_EQ(lines(), (std::vector<std::string>{"Special ability has been set!", c.line}));
    EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 34}}));
    EXPECT_EQ(player->special_ability_type, c.type);
    // The wait is kept in seconds even when the line speaks of minutes. Together with the time
    // stamp below it forms the cooldown.
    EXPECT_EQ(player->special_ability_wait_s, c.seconds);
    EXPECT_EQ(game.magic_stats.special_ability_ms, static_cast<std::uint32_t>(now));
  }
}

// Repeating type 51 replaces the wait of 600 by 300 and restarts the stamp, with no line or sound.
TEST_F(SpecialAbility, SettingTheStoredTypeAgainOnlyRenewsTheCooldown) {
  event(2, 51, 600);
  clear_logs();
  now += 7000;
  event(2, 51, 300);
  EXPECT_TRUE(lines().empty());
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(player->special_ability_wait_s, 300);
  EXPECT_EQ(game.magic_stats.special_ability_ms, static_cast<std::uint32_t>(now));

  // A type without set lines is announced without the second line.
  event(2, 55, 30);
  EXPECT_EQ(lines(), std::vector<std::string>{"Special ability has been set!"});
  EXPECT_EQ(player->special_ability_type, 55);
}

TEST_F(SpecialAbility, RunOutLinesAndCooldowns) {
  struct Case {
    int seconds;
    int cooldown;
    const char* line;
  };
  // Here minutes begin above 90 seconds, not at 60 as in the set lines: 90 is shown in seconds and
  // 91 as 1 minute. A value of 0 stands for the default of 1200 seconds, shown as 20 minutes.
  const Case cases[] = {
      {0, 1200, "Special ability has run out! Will be available in 20 minutes."},
      {90, 90, "Special ability has run out! Will be available in 90 seconds."},
      {91, 91, "Special ability has run out! Will be available in 1 minutes."},
      {120, 120, "Special ability has run out! Will be available in 2 minutes."},
      {1, 1, "Special ability has run out! Will be available in 1 seconds."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    // The flag has to be up beforehand, or the check that running out clears it would prove
    // nothing.
    player->special_ability_ready = 1;
    clear_logs();
    now += 500;
    event(3, 1, c.seconds);
    EXPECT_EQ(lines(), std::vector<std::string>{c.line});
    EXPECT_EQ(player->special_ability_wait_s, c.cooldown);
    EXPECT_EQ(player->special_ability_ready, 0);
    EXPECT_EQ(game.magic_stats.special_ability_ms, static_cast<std::uint32_t>(now));
  }
}

// special_ability_ready gates the notice: the first one raises it and speaks, a repeat finds it
// raised and stays silent.
TEST_F(SpecialAbility, ReadyIsAnnouncedOnceUntilTheAbilityRunsOut) {
  magic(MessageBuilder(kNotifyId, 2962));
  EXPECT_EQ(lines(), std::vector<std::string>{"You can now use a special ability!"});
  ASSERT_EQ(AudioManager::instance().sound_requests().size(), 1u);
  const SoundRequest& r = AudioManager::instance().sound_requests().front();
  EXPECT_EQ(r.category, 2);
  EXPECT_EQ(r.sound_id, 30);
  EXPECT_EQ(r.distance, 5);
  EXPECT_EQ(player->special_ability_ready, 1);

  clear_logs();
  magic(MessageBuilder(kNotifyId, 2962));
  EXPECT_TRUE(lines().empty());
  EXPECT_TRUE(sounds().empty());

  // Running out lowers the flag, which lets the next ready notice speak again.
  event(3, 1, 0);
  clear_logs();
  magic(MessageBuilder(kNotifyId, 2962));
  EXPECT_EQ(lines(), std::vector<std::string>{"You can now use a special ability!"});
}

TEST_F(SpecialAbility, UsedLinesByType) {
  struct Case {
    int type;
    int seconds;
    const char* line;
  };
  // The type 55 line changes from seconds to minutes as well, so 90 stays in seconds and 180
  // becomes 3 minutes.
  const Case cases[] = {
      {1, 10, "Decrease enemy's HP by 50%! Lasts 10 seconds!"},
      {5, 7, "Earn same HP as you decrease enemy's HP! During 7Sec!"},
      {52, 3, "You are untouchable for 3 seconds!"},
      {55, 90, "You cast a powerfull incantation, you can't use it again before 90 seconds."},
      {55, 180, "You cast a powerfull incantation, you can't use it again before 3 minutes."},
      // No line for the type: the second line is empty.
      {9, 10, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    clear_logs();
    event(1, c.type, c.seconds);
    EXPECT_EQ(lines(), (std::vector<std::string>{"Use special ability!", c.line}));
    EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 35}}));
  }
}

// Release forgets the stored type. Event 5 has a sound and no line, and the kinds 6 and -1, on
// either side of the known ones, do nothing.
TEST_F(SpecialAbility, ReleaseAndEventFive) {
  player->special_ability_type = 3;
  event(4, 3, 0);
  EXPECT_EQ(lines(), std::vector<std::string>{"Special ability has been released."});
  EXPECT_EQ(player->special_ability_type, 0);
  clear_logs();
  event(5, 3, 0);
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 52}}));
  clear_logs();
  event(6, 3, 0);
  event(-1, 3, 0);
  EXPECT_TRUE(lines().empty());
  EXPECT_TRUE(sounds().empty());
}

}  // namespace
