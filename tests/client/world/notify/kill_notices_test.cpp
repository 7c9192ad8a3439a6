// Kills, deaths and penalties: the kill ring's banners, counter and
// experience lines, the death, floating notices, armour damage and the
// kill-replay notice.
#include <gtest/gtest.h>

#include "client/core/game_records.h"
#include "client/media/death_replay_recorder.h"
#include "tests/client/media/fake_replay_service.h"
#include "tests/client/world/notify/player_notices_fixture.h"

namespace qm::test {
namespace {

using Lines = std::vector<std::pair<std::string, int>>;
using Texts = std::vector<std::pair<int, std::string>>;

// The fields follow each other without a gap: the name takes 11 bytes from 14 and ends where the
// war value starts at 25, and the guild takes 21 bytes from 27. The experience and the kill count
// are new totals, not gains.
MessageBuilder enemy_killed(std::uint32_t experience, std::int32_t kill_count,
                            const std::string& victim = "Orc", const std::string& guild = "",
                            std::int16_t war_b = 0) {
  return MessageBuilder(kNotifyId, 2844)
      .u32(6, experience)
      .i32(10, kill_count)
      .text(14, victim, 11)
      .i16(25, war_b)
      .text(27, guild, 21);
}

// ---------------------------------------------------------------- enemy killed

TEST_F(PlayerNoticesTest, KillRingCountsTheKillsOfTheLastFiveSeconds) {
  struct Step {
    std::int64_t after_ms;
    const char* banner;
  };
  // The kills fall at 0, 1000, 2000, 3000, 4000, 4900 and 9901 ms after the start. The sixth takes
  // the place of the first in a ring of five, so the banner stays at its highest step. The last
  // comes 5001 ms after the one before it, just too late to be counted with it.
  const Step steps[] = {
      {0, "ENEMY KILLED"},  {1000, "DOUBLE KILL"}, {1000, "TRIPLE KILL"}, {1000, "LEGENDARY KILL"},
      {1000, "ULTRA KILL"},  // five within 4000 ms
      {900, "ULTRA KILL"},   // the oldest slot is overwritten
      {5001, "ENEMY KILLED"},
  };
  for (const Step& s : steps) {
    clock_ms += s.after_ms;
    kills(2844, enemy_killed(0, 0));
    const Texts texts = texts_of(kSelf);
    // One text is left after each kill, because a new banner first removes the texts the player
    // already has.
    ASSERT_EQ(texts.size(), 1u) << s.banner;
    EXPECT_EQ(texts[0], (std::pair<int, std::string>{6, std::string(s.banner) + "!\nOrc"}));
  }
}

TEST_F(PlayerNoticesTest, KillRingCountsAKillExactlyFiveSecondsOld) {
  // The window includes its end: 15000 - 10000 = 5000 still makes a double kill, while 20001 -
  // 15000 = 5001 starts again at one.
  EXPECT_EQ(record_kill(game, 10000), "ENEMY KILLED");
  EXPECT_EQ(record_kill(game, 15000), "DOUBLE KILL");
  EXPECT_EQ(record_kill(game, 20001), "ENEMY KILLED");
}

TEST_F(PlayerNoticesTest, EnemyKillStoresValuesAndPostsTheCountChange) {
  struct Case {
    std::int32_t before;
    std::int32_t after;
    Lines expected;
  };
  // The line is made from the difference between the stored count and the one sent: 5 to 8 gives 3
  // up, 8 to 6 gives 2 down, and an equal count posts nothing. The count, the experience and the
  // sound do not depend on that difference.
  const Case cases[] = {
      {5, 8, {{"Enemy-Kill-Count has been increased by 3points.", 10}}},
      {8, 6, {{"Enemy-Kill-Count has been decreased by 2points.", 10}}},
      {6, 6, {}},
  };
  for (const Case& c : cases) {
    EventMessageLog::instance().clear();
    AudioManager::instance().clear_sound_requests();
    p->enemy_kills = c.before;
    kills(2844, enemy_killed(777, c.after));
    EXPECT_EQ(lines(), c.expected) << c.after;
    EXPECT_EQ(p->enemy_kills, c.after);
    EXPECT_EQ(p->experience, 777u);
    // Exactly one sound is asked for in each case, even when the count falls or stays the same.
    ASSERT_EQ(AudioManager::instance().sound_requests().size(), 1u);
    EXPECT_EQ(AudioManager::instance().sound_requests()[0].category, 2);
    EXPECT_EQ(AudioManager::instance().sound_requests()[0].sound_id, 23);
  }
}

TEST_F(PlayerNoticesTest, VictimLabelNamesTheGuildUnlessEmptyOrNone) {
  struct Case {
    const char* guild;
    const char* label;
  };
  // The guild is compared as a whole word, so NONEX is shown although it starts with NONE.
  for (const Case c : {Case{"", "Orc"}, Case{"NONE", "Orc"}, Case{"Wolves", "Orc (Wolves)"},
                       Case{"NONEX", "Orc (NONEX)"}}) {
    // Ten seconds put the former kill outside the five-second window. Without this step the later
    // cases would show DOUBLE KILL and so on.
    clock_ms += 10000;
    kills(2844, enemy_killed(0, 0, "Orc", c.guild));
    const Texts texts = texts_of(kSelf);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].second, std::string("ENEMY KILLED!\n") + c.label);
  }
}

TEST_F(PlayerNoticesTest, KillRemovesThePlayersOtherTexts) {
  // This text has kind 3 and the banner has kind 6, so the removal goes by the object and not by
  // the kind of text.
  screen->floating_texts().add_status_text(3, "Level Up!", game.now_ms, kSelf, game.map_data.get());
  kills(2844, enemy_killed(0, 0));
  EXPECT_EQ(texts_of(kSelf), (Texts{{6, "ENEMY KILLED!\nOrc"}}));
}

TEST_F(PlayerNoticesTest, WarValueGainShowsATopNoticeFromGameMessage21) {
  p->value_b = 3;
  // The value goes from 3 to 5 and is stored even though there is no message 21 to build a notice
  // from.
  kills(2844, enemy_killed(0, 0, "Orc", "", 5));
  EXPECT_EQ(p->value_b, 5);
  EXPECT_TRUE(screen->top_notice_text.empty()) << "no message 21, no notice";

  game.game_messages[21] = std::make_unique<CMsg>(0, "Glory", 0);
  // The notice takes its words from message 21 and its number from the rise, 9 - 5 = 4.
  kills(2844, enemy_killed(0, 0, "Orc", "", 9));
  EXPECT_EQ(screen->top_notice_text, "Glory +4!");
  EXPECT_EQ(screen->top_notice_seconds, 5);
  // A fall does not clear an old notice, so the text is emptied here to show that going from 9 to
  // 2 writes no new one.
  screen->top_notice_text.clear();
  kills(2844, enemy_killed(0, 0, "Orc", "", 2));
  EXPECT_TRUE(screen->top_notice_text.empty());
  EXPECT_EQ(p->value_b, 2);
}

// ---------------------------------------------------------------- criminal and penalty

MessageBuilder criminal_beaten(std::uint32_t experience) {
  // The value at 6 is printed in brackets after the name and the one at 8 as the level. The
  // experience at 25 is a total, which the handler compares with the player's own.
  return MessageBuilder(kNotifyId, 2843).u16(6, 3).u16(8, 42).text(10, "Thief", 11).u32(25, experience);
}

TEST_F(PlayerNoticesTest, CriminalBeatenWritesTheGainGroupedAndPlain) {
  p->experience = 1000;
  // The gain is the total sent less the 1000 held, 1234567. It is printed once with separators and
  // once plain as the prize gold.
  kills(2843, criminal_beaten(1000 + 1234567));
  EXPECT_EQ(lines(), (Lines{{"Level 42 win in a battle against the Criminal Thief(3)!", 10},
                            {"+ 1,234,567 Exp Increased.", 47},
                            {"You can receive 1234567 prize gold.", 10}}));
  EXPECT_EQ(p->experience, 1000u) << "the experience is not stored";
}

TEST_F(PlayerNoticesTest, CriminalBeatenWithoutGainPostsOnlyTheFirstLine) {
  // Both values are unsigned, so 999 - 1000 would wrap round to 4294967295. The handler has to
  // compare before it subtracts, or a lower total would be announced as a huge gain.
  for (std::uint32_t experience : {1000u, 999u}) {
    EventMessageLog::instance().clear();
    p->experience = 1000;
    kills(2843, criminal_beaten(experience));
    EXPECT_EQ(lines(), (Lines{{"Level 42 win in a battle against the Criminal Thief(3)!", 10}}));
  }
}

TEST_F(PlayerNoticesTest, PkPenaltyStoresEverythingAndPostsTheLoss) {
  p->experience = 5000;
  p->wanted = 4;
  game.player_notices.wanted_companion = 2;
  MessageBuilder m = MessageBuilder(kNotifyId, 2842).u32(6, 4200).i32(34, 3);
  // The six values lie at 10, 14 and on to 30, and the last one ends where the count starts at 34.
  for (int i = 0; i < 6; ++i) m.i32(10 + 4 * i, 10 * (i + 1));
  kills(2842, m);
  EXPECT_EQ(lines(),
            (Lines{{"You received a PK penalty because you killed an innocent player! PK-Count(3)", 10},
                   {"Exp has been decreased by 800 points!", 10}}));
  EXPECT_EQ(p->experience, 4200u);
  EXPECT_EQ(p->pk_count, 3);
  EXPECT_EQ(game.player_notices.penalties, (std::array<std::int32_t, 6>{10, 20, 30, 40, 50, 60}));
  EXPECT_EQ(p->wanted, 0);
  EXPECT_EQ(game.player_notices.wanted_companion, 0);

  EventMessageLog::instance().clear();
  // The player holds 4200 from the first message, so 4300 is a rise and the penalty line stands
  // alone.
  kills(2842, MessageBuilder(kNotifyId, 2842).u32(6, 4300).i32(34, 3));
  EXPECT_EQ(lines().size(), 1u) << "a gain posts no loss line";
}

// ---------------------------------------------------------------- death

TEST_F(PlayerNoticesTest, DeathStopsEverythingAndPostsTheTwoLines) {
  p->action = 1;
  p->action_flag = 1;
  screen->item_use_pending = 1;
  screen->using_skill = 1;
  // Motion 4 facing 3 is set on the player's own cell. The stop must turn it into motion 0 with
  // the frames of standing, 14 of 60 ms, and keep the direction.
  game.map_data->cell_at(kX, kY)->animation.set(4, 3, 8, 80, 1, 2);
  kills(2825, message(2825));
  EXPECT_EQ(p->hp, 0);
  // The skill's stop leaves a human player idle where it stands.
  EXPECT_EQ(p->action, 0);
  EXPECT_EQ(p->dest_x, kX);
  EXPECT_EQ(p->dest_y, kY);
  EXPECT_EQ(p->action_flag, 0);
  EXPECT_EQ(screen->item_use_pending, 0);
  EXPECT_EQ(screen->using_skill, 0);
  const AnimationState& a = game.map_data->cell_at(kX, kY)->animation;
  EXPECT_EQ(a.action, 0);
  EXPECT_EQ(a.direction, 3);
  EXPECT_EQ(a.max_frame, 14);
  EXPECT_EQ(a.frame_ms, 60);
  // The order is checked too: the skill is stopped first, so its line comes before the two about
  // the death.
  EXPECT_EQ(lines(), (Lines{{"Stopped using the skill.", 10},
                            {"You have died!  Click the restart button in system menu ", 10},
                            {"to start again, or click the Log Out button to exit.", 10}}));
}

TEST_F(PlayerNoticesTest, DeathWithoutASkillLeavesOtherMotionsAndObjectsAlone) {
  // Motion 2 is not the one a stopped skill leaves behind, so the cell keeps it.
  game.map_data->cell_at(kX, kY)->animation.set(2, 3, 8, 80, 1, 2);
  kills(2825, message(2825));
  EXPECT_EQ(p->action, 255) << "no skill in use: the player is left dead";
  EXPECT_EQ(game.map_data->cell_at(kX, kY)->animation.action, 2);
  // Now the cell has motion 4 but belongs to another object, which must not be stopped by the
  // player's death.
  game.map_data->cell_at(kX, kY)->object_id = kSelf + 1;
  game.map_data->cell_at(kX, kY)->animation.set(4, 3, 8, 80, 1, 2);
  kills(2825, message(2825));
  EXPECT_EQ(game.map_data->cell_at(kX, kY)->animation.action, 4);
}

// ---------------------------------------------------------------- floating notices

TEST_F(PlayerNoticesTest, FloatingNoticesByKind) {
  constexpr std::uint16_t kOther = 31;
  place(kOther, kX + 2, kY);
  struct Case {
    std::uint8_t kind;
    Texts expected;  // after an earlier kind-13 text of the object
  };
  // Kinds 0, 1 and 2 remove the object's earlier text, while 3, 4 and 5 add theirs below it. Kinds
  // 6 and 255 are unknown and must neither add nor remove. The 250 sent each time shows up for
  // kinds 3 and 4 alone.
  const Case cases[] = {
      {0, {{4, "Enemy Kill!"}}},
      {1, {{3, "Level Up!"}}},
      {2, {{7, "+1 Majestic Up"}}},
      {3, {{13, "old"}, {8, "+250"}}},
      {4, {{13, "old"}, {9, "+250"}}},
      {5, {{13, "old"}, {12, "Nothing found"}}},
      {6, {{13, "old"}}},
      {255, {{13, "old"}}},
  };
  for (const Case& c : cases) {
    screen->floating_texts().remove_all_of(kOther);
    screen->floating_texts().add_status_text(13, "old", game.now_ms, kOther, game.map_data.get());
    kills(3136, message(3136).u16(6, kOther).u8(8, c.kind).u16(9, 250));
    EXPECT_EQ(texts_of(kOther), c.expected) << int(c.kind);
  }
}

TEST_F(PlayerNoticesTest, ArmourDamageShowsPointsBrokenAndTheEffect) {
  constexpr std::uint16_t kOther = 31;
  place(kOther, kX + 2, kY);
  kills(3141, message(3141).u16(6, kOther).u16(8, 12).u16(10, 40).u16(12, 50).u8(14, 0));
  EXPECT_EQ(texts_of(kOther), (Texts{{10, "-12Pts"}}));
  ASSERT_NE(game.effects->slot(0), nullptr);
  const CEffect& e = *game.effects->slot(0);
  EXPECT_EQ(e.type, 169);
  // The tile is turned into pixels for the source, 40 * 32 = 1280 and 50 * 32 = 1600, while the
  // destination stays in tiles.
  EXPECT_EQ(e.src_x, 40 * 32);
  EXPECT_EQ(e.src_y, 50 * 32);
  EXPECT_EQ(e.dst_x, 40);
  EXPECT_EQ(e.dst_y, 50);
  EXPECT_EQ(e.value, 1);

  // The texts add up for one object, so -12Pts would otherwise stand before the two expected next.
  screen->floating_texts().remove_all_of(kOther);
  kills(3141, message(3141).u16(6, kOther).u16(8, 7).u16(10, 1).u16(12, 1).u8(14, 1));
  EXPECT_EQ(texts_of(kOther), (Texts{{10, "-7Pts"}, {11, "BROKEN!"}}));
}

// ---------------------------------------------------------------- kill-replay notice

TEST_F(PlayerNoticesTest, KillReplayNoticeReachesTheRecorderWithinItsWidths) {
  // The test keeps its own share of the fake, so the calls can still be read after the recorder
  // has taken the service.
  auto fake = std::make_shared<FakeReplayService>();
  DeathReplayRecorder::instance().set_replay_service(FakeReplayService::install_into(fake));
  // An upload request for a kill never recorded: the service hears the id
  // and token, each cut at its field's end when no zero byte ends it.
  deliver(message(3877)
              .u8(6, 1)
              .text(10, std::string(40, 'i'), 33)
              .text(43, std::string(40, 't'), 33)
              .text(76, std::string(20, 'n'), 16));
  // One byte short of the whole notice: ignored, so the next call is the
  // whole one's.
  deliver(message(3877).u8(6, 1).text(10, "cut", 33).text(43, "cut", 33).length(91));
  // The notice ends at 76 + 16 = 92 bytes. Calls are heard in order, so once this one is in second
  // place the 91-byte message is known to have been dropped, with no need to wait for a call that
  // never comes.
  deliver(message(3877).u8(6, 1).text(10, "whole", 33).text(43, "key", 33).length(92));
  const auto calls = fake->wait_calls(2);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].what, "failure");
  EXPECT_EQ(calls[0].id, std::string(33, 'i'));
  EXPECT_EQ(calls[0].token, std::string(33, 't'));
  EXPECT_EQ(calls[1].id, "whole");
  EXPECT_EQ(calls[1].token, "key");
}

// ---------------------------------------------------------------- short messages

TEST_F(PlayerNoticesTest, KillHandlersOnShortMessagesReadZeros) {
  p->enemy_kills = 4;
  p->experience = 9;
  // Twelve bytes hold the experience at 6 to 9 but cut the count at 10 in half. A field that does
  // not fit reads as 0, not as its first bytes, so the count falls from 4 to 0 and the name is
  // empty.
  kills(2844, MessageBuilder(kNotifyId, 2844).u32(6, 70).length(12));
  EXPECT_EQ(p->experience, 70u);
  EXPECT_EQ(p->enemy_kills, 0);
  EXPECT_EQ(texts_of(kSelf), (Texts{{6, "ENEMY KILLED!\n"}}));
  for (std::uint16_t sub : {2825, 2842, 2843, 2844, 3136, 3141, 3877}) {
    // Six bytes are the id and the sub code alone, so here the handlers find no payload.
    kills(sub, MessageBuilder(kNotifyId, sub).length(6));
  }
  // These four handlers write to the player and must cope with there being none. The pointer is
  // kept and put back so that the fixture has its player again afterwards.
  CPlayer* record = game.player;
  game.player = nullptr;
  for (std::uint16_t sub : {2825, 2842, 2843, 2844}) kills(sub, message(sub));
  game.player = record;
}

}  // namespace
}  // namespace qm::test
