// World events: the Apocalypse and its gate, the Viderid, the energy sphere,
// the crusade's notices and war values, and the meteor strikes.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "client/effects/engine/effect_manager.h"
#include "client/effects/world_fx/portal_fx.h"
#include "client/ui/meteor_strike_result.h"
#include "client/world/notify/world_notice_state.h"
#include "client/windows/items/travel_manager.h"
#include "tests/client/world/notify/world_notice_fixture.h"
#include "tests/support/rand_script.h"

namespace {

using qm::test::MessageBuilder;
using Strings = std::vector<std::string>;
using Sounds = std::vector<std::pair<int, int>>;

// The player is called Hero because the sphere messages carry the pusher's name, and that name
// decides whether the player's own contribution changes.
class WorldEventNoticeTest : public qm::test::WorldNoticeTest {
 protected:
  WorldEventNoticeTest() {
    player().name = "Hero";
    player().player_type = 2;
  }
  // Builds a sphere message: change, portal and pusher as 16-bit values from byte 6, then the name
  // in a 21-byte field at byte 12.
  MessageBuilder pushed(std::int16_t change, std::uint16_t portal, std::uint16_t pusher,
                        const std::string& name) const {
    return message(2961).i16(6, change).u16(8, portal).u16(10, pusher).text(12, name, 21);
  }
  // The two values are new totals, not differences; the handler works out the change from what the
  // player record holds. A quiet value of 1 stores them without notice or sound.
  MessageBuilder war_values(std::int16_t a, std::int16_t b, std::uint16_t quiet = 0) const {
    return message(2975).i16(6, a).i16(8, b).u16(10, quiet);
  }
};

TEST_F(WorldEventNoticeTest, ApocalypsePortalNoticesAndLines) {
  world(message(3026));
  EXPECT_EQ(top_notice(), "The portal to the Apocalypse is opened.");
  EXPECT_EQ(top_notice_seconds(), 10);
  world(message(3027));
  EXPECT_EQ(top_notice(), "The portal to the Apocalypse is closed.");
  world(message(3030).text(6, "Warrior", 11));
  world(message(3031));
  EXPECT_EQ(lines(), (Strings{"Viderid is destroyed by Warrior",
                              "You are recalled by force, because the Apocalypse is started."}));
}

TEST_F(WorldEventNoticeTest, GateNeedsTwentyFiveBytesAndReadsAMissingKindAsZero) {
  // The map name fills bytes 14 to 24, so 25 bytes are the least that hold it whole, and the kind
  // at byte 25 needs a 26th. The same message is copied and cut to each length below.
  const MessageBuilder gate =
      message(3028).i32(6, 120).i32(10, 80).text(14, "abaddon", 11).u8(25, 4);
  WorldNoticeState& state = world_notice_state();

  // One byte short of the full name, the whole message is dropped, coordinates included, although
  // those would have fitted.
  world(MessageBuilder(gate).length(24));
  EXPECT_EQ(state.gate_x, -1);
  EXPECT_EQ(state.gate_map, "");

  world(MessageBuilder(gate).length(26));
  EXPECT_EQ(state.gate_x, 120);
  EXPECT_EQ(state.gate_y, 80);
  EXPECT_EQ(state.gate_map, "abaddon");
  EXPECT_EQ(screen->marker_tile, (std::array<std::int32_t, 2>{120, 80}));
  EXPECT_EQ(qm::client::portal_fx::gate_kind(), 4);

  // The kind was 4 after the longer message, so reading 0 now proves that a missing kind is
  // written as 0 and does not keep the earlier value.
  world(MessageBuilder(gate).length(25));
  EXPECT_EQ(qm::client::portal_fx::gate_kind(), 0);

  // Closing the gate has to clear the map marker as well as the stored gate position, both to -1.
  world(message(3029));
  EXPECT_EQ(state.gate_x, -1);
  EXPECT_EQ(state.gate_y, -1);
  EXPECT_EQ(screen->marker_tile, (std::array<std::int32_t, 2>{-1, -1}));
}

TEST_F(WorldEventNoticeTest, SphereDroppedNamesThePlace) {
  world(message(2960).u16(6, 140).u16(8, 92));
  EXPECT_EQ(lines(), (Strings{"Energy sphere was dropped in (140, 92) of middleland!",
                              "A player who push energy sphere to the portal of his city will "
                              "earn Contribution."}));
}

// Equal portal and pusher numbers mean the sphere went into the wrong portal, with sound 24;
// differing numbers are a goal, with sound 23. The line can be absent while the sound still plays:
// own_town 7 leaves a wrong push unnamed, and pusher 3 does the same for a goal.
TEST_F(WorldEventNoticeTest, SpherePushedByOthersIsAnnouncedByTownAndSide) {
  struct Case {
    std::uint16_t portal, pusher;
    std::uint8_t own_town;
    const char* line;
    int sound;
  };
  const Case cases[] = {
      {1, 1, 1, "Rogue(Vuzariv) pushed energy sphere to enemy's portal!!...", 24},
      {2, 2, 0, "Rogue(Zazuvi) pushed energy sphere to enemy's portal!!...", 24},
      {1, 1, 7, nullptr, 24},
      {2, 1, 1, "Zazuvi Rogue : Goal in!", 23},
      {1, 2, 1, "Vuzariv Rogue : Goal in!", 23},
      {1, 3, 1, nullptr, 23},
  };
  for (const Case& c : cases) {
    clear_logs();
    player().is_vuzariv = c.own_town;
    world(pushed(-10, c.portal, c.pusher, "Rogue"));
    EXPECT_EQ(lines(), c.line != nullptr ? Strings{c.line} : Strings{}) << c.portal << c.pusher;
    EXPECT_EQ(sound_ids(), (Sounds{{2, c.sound}}));
  }
}

TEST_F(WorldEventNoticeTest, SpherePushedByThePlayerChangesContributionNeverBelowZero) {
  player().contribution = 4;
  game.pending_contribution_cost = 30;
  // Taking 10 from a contribution of 4 would give -6, so it stops at 0, while the line still
  // reports the full 10 points. The pending cost of 30 is cleared in the same step.
  world(pushed(-10, 1, 1, "Hero"));
  EXPECT_EQ(player().contribution, 0);
  EXPECT_EQ(game.pending_contribution_cost, 0);
  EXPECT_EQ(lines(), Strings{"You pushed energy sphere to enemy's portal! Contribution "
                             "decreased by 10 points."});

  clear_logs();
  // The change sent is 0, yet the contribution rises from 0 to 5, so the reward for a goal does
  // not come from that field.
  world(pushed(0, 2, 1, "Hero"));
  EXPECT_EQ(player().contribution, 5);
  EXPECT_EQ(sound_ids(), (Sounds{{2, 23}, {0, 21}}));
  EXPECT_EQ(
      lines(),
      Strings{"Congulaturations! You brought energy sphere to portal and earned Contribution!"});

  // The name must match exactly: another case is another player.
  clear_logs();
  world(pushed(0, 2, 1, "hero"));
  EXPECT_EQ(player().contribution, 5);
  EXPECT_EQ(lines(), Strings{"Zazuvi hero : Goal in!"});
}

TEST_F(WorldEventNoticeTest, WarValueChangesAreAnnouncedByTheRules) {
  struct Case {
    std::int32_t role;
    std::int16_t a, b;
    const char* notice;
    Sounds sounds;
  };
  // Stored before each case: A 100, B 50.
  const Case cases[] = {
      {0, 110, 55, "message 13 +10, message 21 +5", {{2, 23}}},
      {3, 110, 50, "message 13 +10", {{2, 23}}},
      {0, 110, 50, "", {}},
      {0, 100, 58, "message 21 +8", {{2, 23}}},
      {3, 90, 50, "message 13 -10", {{2, 25}}},
      {0, 90, 50, "", {}},
      {0, 100, 45, "message 21 -5", {{2, 24}}},
      {0, 90, 45, "message 21 -5", {{2, 24}}},
      {0, 100, 50, "", {}},
  };
  for (const Case& c : cases) {
    clear_logs();
    // Silent cases expect an empty notice, so text from the case before must not linger here.
    screen->top_notice_text.clear();
    player().crusade_role = c.role;
    player().value_a = 100;
    player().value_b = 50;
    world(war_values(c.a, c.b));
    EXPECT_EQ(top_notice(), c.notice) << c.a << " " << c.b << " role " << c.role;
    EXPECT_EQ(sound_ids(), c.sounds) << c.a << " " << c.b;
    // Both totals are stored even when nothing is announced; otherwise the next message would
    // measure its change from a stale value.
    EXPECT_EQ(player().value_a, c.a);
    EXPECT_EQ(player().value_b, c.b);
  }
}

TEST_F(WorldEventNoticeTest, QuietWarValuesAndMissingTextsStillStoreAndSound) {
  player().value_a = 100;
  player().value_b = 50;
  world(war_values(200, 60, 1));
  EXPECT_EQ(top_notice(), "");
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(player().value_a, 200);

  // Entry 21 is the text for B's change. Without it the notice stays empty as a whole, even though
  // B rises from 60 to 70, but the sound still plays and the test goes on without the text.
  game.game_messages[21].reset();
  world(war_values(210, 70));
  EXPECT_EQ(top_notice(), "");
  EXPECT_EQ(sound_ids(), (Sounds{{2, 23}}));
}

TEST_F(WorldEventNoticeTest, CrusadeNoticesShowTheirMessagesAndAlwaysSound) {
  struct Case {
    std::uint16_t sub_code, kind;
    const char* notice;
    int seconds;
  };
  // Kinds 2 and 4 of 2971 stay for ten seconds and the other known notices for five. Unknown
  // kinds, 9 and 5 here, leave text and seconds untouched but still play the sound.
  const Case cases[] = {
      {2971, 1, "message 0", 5},  {2971, 2, "message 10", 10},
      {2971, 3, "message 91", 5}, {2971, 4, "message 11", 10},
      {2971, 9, "", 0},           {2974, 0, "message 12", 5},
      {2977, 1, "message 18", 5}, {2977, 2, "message 19 XY(33, -4)", 5},
      {2977, 3, "message 20", 5}, {2977, 4, "message 20", 5},
      {2977, 5, "", 0},
  };
  // Kind 2 of 2977 takes its coordinates from the player record and not from the message, giving
  // "XY(33, -4)".
  player().crusade_site_x = 33;
  player().crusade_site_y = -4;
  for (const Case& c : cases) {
    clear_logs();
    screen->top_notice_text.clear();
    screen->top_notice_seconds = 0;
    world(message(c.sub_code).u16(6, c.kind));
    EXPECT_EQ(top_notice(), c.notice) << c.sub_code << " " << c.kind;
    EXPECT_EQ(top_notice_seconds(), c.seconds) << c.sub_code << " " << c.kind;
    EXPECT_EQ(sound_ids(), (Sounds{{2, 25}}));
  }
}

TEST_F(WorldEventNoticeTest, TravelTargetAndMarkedPositionAreSet) {
  // Two places are packed one after the other, each as x, y and an 11-byte map name. The first
  // name ends at byte 20, so the second x starts at the odd offset 21. The first place becomes the
  // travel target; the second is split between the player's crusade site and the marked map.
  world(message(2976)
            .i16(6, 151)
            .i16(8, 98)
            .text(10, "middleland", 11)
            .i16(21, 40)
            .i16(23, 41)
            .text(25, "vuzariv", 11));
  const TravelManager& travel = TravelManager::instance();
  EXPECT_EQ(travel.target_x, 151);
  EXPECT_EQ(travel.target_y, 98);
  EXPECT_EQ(travel.target_map, "middleland");
  EXPECT_EQ(travel.marked_map, "vuzariv");
  EXPECT_EQ(player().crusade_site_x, 40);
  EXPECT_EQ(player().crusade_site_y, 41);
}

TEST_F(WorldEventNoticeTest, RestMonstersAndTheResurrectWindow) {
  world(message(3043).u16(6, 12));
  EXPECT_EQ(lines(), Strings{"Rest Monster :12"});
  world(message(3049));
  EXPECT_EQ(openings(kResurrectWindow).size(), 1u);
  EXPECT_TRUE(windows().is_enabled(kResurrectWindow));
}

TEST_F(WorldEventNoticeTest, MeteorStrikeWarnsAndDropsThirtySixMeteorsOverTheView) {
  game.effects = std::make_unique<EffectManager>(&game);
  game.camera.x = 1000;
  game.camera.y = 2000;
  std::vector<int> script;
  // Each meteor draws x, y and a start delay, in that order, reduced modulo 799, 599 and 80. The
  // first takes the largest results, 798, 598 and 79. For i = 1 the draws 800, 1199 and 81 all
  // reduce to 1, so later meteors land at the camera position plus i.
  for (int i = 0; i < 36; ++i) {
    script.push_back(i == 0 ? 798 : 799 + i);  // x: 798, then wraps to i
    script.push_back(i == 0 ? 598 : 599 * 2 + i);
    script.push_back(i == 0 ? 79 : 80 + i);
  }
  qm::test::RandScript rand(script);
  world(message(2972));
  EXPECT_EQ(top_notice(), "message 17");
  EXPECT_EQ(top_notice_seconds(), 5);
  // 36 meteors at three draws each make 108; one extra or missing draw would shift the values of
  // every meteor after it.
  EXPECT_EQ(rand.draws(), 108u);
  ASSERT_NE(game.effects->slot(0), nullptr);
  const CEffect& first = *game.effects->slot(0);
  EXPECT_EQ(first.type, 60);
  EXPECT_EQ(first.src_x, 1798);
  EXPECT_EQ(first.src_y, 2598);
  EXPECT_EQ(first.dst_x, 0);
  EXPECT_EQ(first.dst_y, 0);
  // The delay is stored negated as the starting frame, so a draw of 79 gives -79.
  EXPECT_EQ(first.frame, -79);
  EXPECT_EQ(first.value, 1);
  for (int i = 1; i < 36; ++i) {
    ASSERT_NE(game.effects->slot(i), nullptr);
    const CEffect& e = *game.effects->slot(i);
    EXPECT_EQ(e.src_x, 1000 + i);
    EXPECT_EQ(e.src_y, 2000 + i);
    EXPECT_EQ(e.frame, -i);
  }
  EXPECT_EQ(game.effects->slot(36), nullptr);
}

// With no effect manager the notice still appears, and the random source must not be touched at
// all.
TEST_F(WorldEventNoticeTest, MeteorStrikeWithoutEffectsOnlyWarns) {
  game.effects.reset();
  qm::test::RandScript rand({});
  world(message(2972));
  EXPECT_EQ(top_notice(), "message 17");
  EXPECT_EQ(rand.draws(), 0u);
}

TEST_F(WorldEventNoticeTest, MeteorResultGoesToTheResultDisplay) {
  player().citizen = 1;
  player().side = 0;
  world(message(2973).i16(6, 3).i16(8, 2).i16(10, 1).text(12, "zazuvi", 11).i16(23, 7).u16(25, 9));
  auto* shown = dynamic_cast<Overlay_MeteorStrikeResult*>(GameModeManager::instance().overlay());
  // The cast gives null when no overlay is shown or it is of another type, so the test has to stop
  // before reading it.
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->target, "Zazuvi Stronghold");
  EXPECT_EQ(std::vector<int>(
                {shown->destroyed, shown->damaged, shown->casualties, shown->active, shown->total}),
            std::vector<int>({3, 2, 1, 7, 4}));
}

// With no player record, the sphere, war value and 2964 messages leave nothing behind, while the
// 2977 notice loses its text, which needs the player's crusade site. The record is put back before
// the checks.
TEST_F(WorldEventNoticeTest, WorldEventsNeedThePlayerWhereTheyReadIt) {
  CPlayer* record = game.player;
  game.player = nullptr;
  world(pushed(5, 1, 2, "Hero"));
  world(war_values(10, 10));
  world(message(2977).u16(6, 2));
  world(message(2964).i32(6, 1).i32(10, 1));
  game.player = record;
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(top_notice(), "");
  EXPECT_EQ(sound_ids(), (Sounds{{2, 25}}));  // the notice's sound plays without its text
  EXPECT_EQ(screen->crusade_active, 0);
}

}  // namespace
