// The crusade's status: its start with the role and text windows, role
// changes, its end with the result overlay, and the result page.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/effects/engine/effect_manager.h"
#include "client/effects/world_fx/burning_windows.h"
#include "client/ui/frontend/crusade_war_result.h"
#include "client/world/notify/world_notice_state.h"
#include "tests/client/game_server_link.h"
#include "tests/client/world/notify/world_notice_fixture.h"

namespace {

using qm::test::MessageBuilder;
using Strings = std::vector<std::string>;
using Sounds = std::vector<std::pair<int, int>>;
using Openings = std::vector<std::pair<int, std::int64_t>>;

// Sends the crusade status through world() and compares it with what the game did: windows opened,
// sounds, top notice, overlay and the player's role. The game gets an effect manager here because
// the end of a crusade can clear the effects it holds.
class CrusadeNoticeTest : public qm::test::WorldNoticeTest {
 protected:
  CrusadeNoticeTest() {
    game.effects = std::make_unique<EffectManager>(&game);
    player().player_type = 2;
  }
  // Four 32 bit fields follow the sub code, at 6, 10, 14 and 18. The defaults mean no result and
  // no winner.
  void status(std::int32_t running, std::int32_t role, std::int32_t result = 0,
              std::int32_t winner = 0) {
    world(message(2964).i32(6, running).i32(10, role).i32(14, result).i32(18, winner));
  }
  void set_town(std::uint8_t citizen, std::uint8_t vuzariv) {
    player().citizen = citizen;
    player().is_vuzariv = vuzariv;
  }
  // The cast gives null both when there is no overlay and when another kind is shown, so one null
  // check covers the two.
  const Overlay_CrusadeWarResult* result_overlay() const {
    return dynamic_cast<const Overlay_CrusadeWarResult*>(GameModeManager::instance().overlay());
  }
  // A crusade already under way with the player in `role`.
  void running_with(std::int32_t role) {
    // The state is written directly, not reached through a start notice, so no window, sound or
    // notice is logged before the step under test.
    screen->crusade_active = 1;
    player().crusade_role = role;
  }
};

TEST_F(CrusadeNoticeTest, StartOpensTheTextWindowByTown) {
  struct Case {
    std::uint8_t citizen, vuzariv;
    Openings text_openings;
    const char* notice;
  };
  // A traveller, citizen 0, gets page 800 and the warning for beginners. A citizen's page follows
  // is_vuzariv, 801 for 1 and 802 for 0. Another value such as 5 opens no text window, but the
  // notice still appears and the crusade still starts.
  const Case cases[] = {
      {0, 1, {{800, 0}}, "Beginners cannot go to the town during all-out battle."},
      {1, 1, {{801, 0}}, "message 9"},
      {1, 0, {{802, 0}}, "message 9"},
      {1, 5, {}, "message 9"},
  };
  for (const Case& c : cases) {
    // Without this the second case would count as a repeat of the same role and be ignored.
    screen->crusade_active = 0;
    set_town(c.citizen, c.vuzariv);
    // The openings pile up over the cases, so only those added after this point are compared.
    const std::size_t before = openings(kTextWindow).size();
    status(1, 2);
    const Openings text = openings(kTextWindow);
    EXPECT_EQ(Openings(text.begin() + static_cast<std::ptrdiff_t>(before), text.end()),
              c.text_openings)
        << int(c.citizen) << " " << int(c.vuzariv);
    EXPECT_EQ(top_notice(), c.notice);
    EXPECT_EQ(top_notice_seconds(), 10);
    EXPECT_EQ(screen->crusade_active, 1);
    EXPECT_EQ(player().crusade_role, 2);
  }
}

TEST_F(CrusadeNoticeTest, StartOfATravellerOpensTheRoleWindowShowsTheBannerOnceAndSounds) {
  set_town(0, 1);
  status(1, 3);
  // The role window is opened with the role itself as its second value, here 3.
  EXPECT_EQ(openings(kRoleWindow), (Openings{{2, 3}}));
  EXPECT_EQ(openings(kTextWindow), (Openings{{800, 0}}));
  EXPECT_EQ(screen->event_banner.image, "sprites/royalpass/crusade_active.png");
  EXPECT_EQ(screen->event_banner.shown, 1);
  EXPECT_EQ(sound_ids(), (Sounds{{2, 25}}));

  // A second crusade in the same run has no banner.
  screen->crusade_active = 0;
  // The banner is wiped by hand, so a 0 afterwards can only mean that the second start did not
  // show it. The role window still opens again, which makes two openings.
  screen->event_banner.shown = 0;
  screen->event_banner.image.clear();
  status(1, 3);
  EXPECT_EQ(screen->event_banner.shown, 0);
  EXPECT_EQ(openings(kRoleWindow).size(), 2u);
}

TEST_F(CrusadeNoticeTest, OnlyACitizenIsSentTowardsTheBattlefieldAtTheStart) {
  qm::test::NetScriptedServer server;
  ASSERT_TRUE(qm::test::connect_game_to(game, server));
  player().x = 120;
  player().y = 85;
  // The rounds give a message time to reach the server, so an empty list means that nothing was
  // sent. Clearing what was received keeps the second start's message apart from the first.
  auto sent = [&] {
    for (int i = 0; i < 50; ++i) qm::test::pump_game_once(game, server);
    std::vector<qm::test::Bytes> out = server.received();
    server.clear_received();
    return out;
  };

  set_town(0, 1);
  status(1, 2);
  EXPECT_TRUE(sent().empty());

  screen->crusade_active = 0;
  set_town(1, 0);
  status(1, 2);
  const std::vector<qm::test::Bytes> messages = sent();
  ASSERT_EQ(messages.size(), 1u);
  const qm::test::Bytes& m = messages[0];
  // The request is 69 bytes long and carries the player's tile at 6 and 8. The map name at 23 is
  // read up to its terminator, so the sender has to write one.
  ASSERT_EQ(m.size(), 69u);
  EXPECT_EQ(m[4] | (m[5] << 8), 2642);
  EXPECT_EQ(m[6] | (m[7] << 8), 120);
  EXPECT_EQ(m[8] | (m[9] << 8), 85);
  EXPECT_EQ(m[11], 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data()) + 23), "middleland");
}

// A status that repeats the current role must be silent, or each repeat would reopen the windows
// and sound the notice again.
TEST_F(CrusadeNoticeTest, TheSameRoleAgainChangesNothing) {
  running_with(2);
  status(1, 2);
  EXPECT_TRUE(openings(kRoleWindow).empty());
  EXPECT_TRUE(openings(kTextWindow).empty());
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(top_notice(), "");
  EXPECT_EQ(screen->crusade_active, 1);
}

TEST_F(CrusadeNoticeTest, ANewRoleOpensTheRoleWindowWithIt) {
  // The crusade is already active, so the change from 2 to 3 counts as a new role and not as a
  // start.
  running_with(2);
  status(1, 3);
  EXPECT_EQ(player().crusade_role, 3);
  EXPECT_EQ(openings(kRoleWindow), (Openings{{2, 3}}));
  EXPECT_EQ(sound_ids(), (Sounds{{2, 25}}));
}

TEST_F(CrusadeNoticeTest, EndShowsTheOutcomeForTheWinnerAndSide) {
  struct Case {
    std::uint8_t citizen, vuzariv;
    std::int32_t winner;
    std::uint8_t outcome;
    Sounds sounds;
  };
  // Winner 1 is the side with is_vuzariv 1, and winner 2 the side with 0. Outcome 1 is a win and 2
  // a loss. Outcome 3 covers a draw and also a traveller, who belongs to neither side even when
  // winner 1 is named.
  const Case cases[] = {
      {1, 1, 1, 1, {{2, 23}, {0, 21}, {0, 22}}},
      {1, 0, 2, 1, {{2, 23}, {0, 21}, {0, 22}}},
      {1, 1, 2, 2, {{2, 24}, {0, 12}, {0, 13}}},
      {1, 0, 1, 2, {{2, 24}, {0, 12}, {0, 13}}},
      {1, 1, 0, 3, {{2, 25}}},
      {0, 1, 1, 3, {{2, 25}}},
      {0, 1, 0, 3, {{2, 25}}},
  };
  for (const Case& c : cases) {
    clear_logs();
    set_town(c.citizen, c.vuzariv);
    // The end is only acted on while a crusade is under way, so each case starts one again after
    // the previous end cleared it.
    running_with(2);
    // Two different numbers show that the fields are not swapped: value_a becomes the construction
    // points and value_b the war contribution.
    player().value_a = 7;
    player().value_b = 9;
    status(0, 0, 0, c.winner);
    const Overlay_CrusadeWarResult* shown = result_overlay();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->result, c.outcome) << int(c.citizen) << " " << c.winner;
    EXPECT_EQ(shown->war_contribution, 9);
    EXPECT_EQ(shown->exp_reward, 0);
    EXPECT_EQ(shown->construction_points, 7);
    EXPECT_FALSE(shown->prize_eligible);
    EXPECT_EQ(sound_ids(), c.sounds) << int(c.citizen) << " " << c.winner;
    EXPECT_EQ(screen->crusade_active, 0);
    EXPECT_EQ(player().crusade_role, 0);
    EXPECT_EQ(top_notice(), "message 57");
    EXPECT_EQ(top_notice_seconds(), 8);
  }
}

TEST_F(CrusadeNoticeTest, ADrawClearsTheWorldsEffectsAndAWinnerKeepsThem) {
  set_town(1, 1);
  running_with(1);
  game.effects->add_effect(60, 1, 2, 0, 0, 0, 1, 0);
  // The win comes first because the draw empties the slot. In the other order there would be no
  // effect left to keep.
  status(0, 0, 0, 1);
  EXPECT_NE(game.effects->slot(0), nullptr);
  running_with(1);
  status(0, 0, 0, 0);
  EXPECT_EQ(game.effects->slot(0), nullptr);
}

TEST_F(CrusadeNoticeTest, AnEndWithoutAResultPutsTheTownFiresOut) {
  namespace effects = qm::shared::effects;
  set_town(1, 1);
  running_with(1);
  effects::update_burning_level("town", 7);
  // A result other than 0 leaves the fires burning at level 7. Only the second status, with result
  // 0, takes the level to 0 and empties the window levels.
  status(0, 0, 5, 1);
  EXPECT_EQ(effects::world_fx_state().burning_level, 7) << "a result keeps the levels";
  EXPECT_FALSE(effects::burning_windows().levels.empty());
  running_with(1);
  status(0, 0, 0, 1);
  EXPECT_EQ(effects::world_fx_state().burning_level, 0);
  EXPECT_TRUE(effects::burning_windows().levels.empty());
  EXPECT_TRUE(effects::burning_windows().levels_reset);
}

TEST_F(CrusadeNoticeTest, AWonWarStandsOutOnlyWhereTheHighlightIsOn) {
  set_town(1, 1);
  running_with(1);
  // The same town and winner leave prize_eligible false while this is off, as the outcome test
  // checks.
  world_notice_state().war_highlight = 1;
  status(0, 0, 0, 1);
  ASSERT_NE(result_overlay(), nullptr);
  EXPECT_TRUE(result_overlay()->prize_eligible);
}

TEST_F(CrusadeNoticeTest, EndWithNoWinnerAlsoWritesTheDrawPageSoTheNoticeSoundsTwice) {
  set_town(0, 1);
  running_with(2);
  // Winner -1 takes two paths: the usual end, which shows outcome 3, and the draw page. Each
  // sounds {2, 25}, hence the pair below. The page is filled up to 18 lines with single spaces.
  status(0, 0, 0, -1);
  EXPECT_EQ(sound_ids(), (Sounds{{2, 25}, {2, 25}}));
  EXPECT_EQ(result_overlay()->result, 3);
  EXPECT_EQ(page(18), (Strings{"message 50", "message 51", "message 52", " ", "message 53",
                               "message 54", "message 55", "message 56", " ", " ", " ", " ", " ",
                               " ", " ", " ", " ", " "}));
  EXPECT_EQ(openings(kTextWindow), (Openings{{0, 0}}));
}

TEST_F(CrusadeNoticeTest, ResultPagesForAWinAndALoss) {
  set_town(1, 1);
  // No crusade is running here, so the sounds come from the result page alone. A positive result
  // writes the win page with the points in it, and a negative one writes the loss page.
  status(0, 0, 1500, 0);
  EXPECT_EQ(sound_ids(), (Sounds{{2, 23}, {0, 21}, {0, 22}}));
  EXPECT_EQ(page(10), (Strings{"message 22", "message 23", " ", "message 24", "message 25",
                               "message 26", " ", "message 27", "+1500 exp Points!", " "}));
  EXPECT_EQ(openings(kTextWindow), (Openings{{0, 0}}));

  clear_logs();
  // Removing one text shows that a missing message leaves an empty line in its place, between the
  // lines for 29 and 31, and does not shift or break the page.
  game.game_messages[30].reset();
  status(0, 0, -1, 0);
  EXPECT_EQ(sound_ids(), (Sounds{{2, 24}, {0, 12}, {0, 13}}));
  EXPECT_EQ(page(19),
            (Strings{"message 28", "message 29", " ", "", "message 31", "message 32", " ",
                     "message 33", "message 34", " ", " ", " ", " ", " ", " ", " ", " ", " ", ""}));
}

TEST_F(CrusadeNoticeTest, AStartWithAResultWritesItsPageAfterOpeningTheWindows) {
  set_town(0, 1);
  status(1, 2, 300, 0);
  // The order matters: the town's page 800 opens first and the result page last, so the result is
  // what the player is left looking at.
  EXPECT_EQ(openings(kTextWindow), (Openings{{800, 0}, {0, 0}}));
  EXPECT_EQ(page(9).back(), "+300 exp Points!");
  EXPECT_EQ(screen->crusade_active, 1);
}

TEST_F(CrusadeNoticeTest, ShortStatusReadsZerosAsAnIdleCrusade) {
  // The message stops after its sub code, so running and role both read as 0. That equals the idle
  // state, and nothing may be shown or sounded.
  world(message(2964));
  EXPECT_EQ(screen->crusade_active, 0);
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(GameModeManager::instance().overlay(), nullptr);
}

}  // namespace
