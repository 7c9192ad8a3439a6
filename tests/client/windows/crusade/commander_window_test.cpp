// The commander's post as the game builds it: its tabs, the map clicks that
// set the teleport point and the build spot, teleporting, recruiting, the
// points line and the battlefield refresh.
#include "client/windows/crusade/dialog_box_commander.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/core/game_records.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/crusade/role_window_kit.h"
#include "tests/client/windows/crusade/crusade_role_fixture.h"

namespace {

using qm::test::i16_at;
using qm::test::i32_at;

// The short name serves the window helpers, which take the id with each call.
constexpr int kId = DialogBox_Commander::kId;
// Tab centres from the window's corner, as the strip lays them out.
constexpr int kTabRowY = 38 + 12;

// The helpers turn places inside the window into taps, so the tests speak of tabs and map pixels.
// The offsets repeat the window's layout and have to change with it.
class CommanderWindow : public qm::test::CrusadeRoleFixture {
 protected:
  DialogBox_Commander& post() { return window<DialogBox_Commander>(kId); }
  // The hover after opening runs a frame with the mouse in the screen's corner, so the texts are
  // drawn before a test looks for them.
  void open_post() {
    open(kId);
    hover(0, 0);
  }
  // Taps the tab with that index through its laid-out place.
  void tap_tab(int index) {
    const RoleTabLayout layout = layout_for_test();
    const auto at = static_cast<std::size_t>(index);
    tap_at(kId, layout.tab_x[at] + layout.tab_w[at] / 2, kTabRowY);
  }
  // The layout is worked out from the tab list, so the labels and their order here have to match
  // the window's own for the taps to land.
  static RoleTabLayout layout_for_test() {
    static const RoleTab tabs[4] = {{"Map", nullptr, nullptr},
                                    {"Teleport", nullptr, nullptr},
                                    {"Troops", nullptr, nullptr},
                                    {"Works", nullptr, nullptr}};
    return layout_role_tabs(tabs, 4);
  }
  // The map's top left corner is 15, 70 inside the window, and dx and dy count from there.
  void tap_map(int dx, int dy) { tap_at(kId, 15 + dx, 70 + dy); }
  // The table owns its messages, so a new one replaces and frees whatever stood at that number.
  void set_game_message(std::size_t n, const char* line) { game.game_messages[n] = std::make_unique<CMsg>(0, line, 0); }
};

TEST_F(CommanderWindow, TheGameBuildsThePostAndTheHudReachesIt) {
  ASSERT_NE(dynamic_cast<DialogBox_Commander*>(dialogs().get_dialog(kId)), nullptr);
  open_post();
  EXPECT_TRUE(window_open(kId));
  EXPECT_EQ(post().w, 332);
  EXPECT_EQ(post().h, 428);
}

TEST_F(CommanderWindow, TabsSelectTheirPages) {
  open_post();
  // The strip's index is not the tab's value: the values skip 2, so the third and fourth tabs are
  // 3 and 4.
  const std::uint8_t expected[4] = {0, 1, 3, 4};
  // The loop runs backwards because the post opens on tab 0, where tapping the first tab at once
  // would change nothing.
  for (int i = 3; i >= 0; --i) {
    tap_tab(i);
    EXPECT_EQ(post().tab, expected[i]) << i;
  }
}

// A map pixel becomes a tile held between 30 and 220 on each axis. Pixel 0 gives 30 and pixel 301
// gives 220, while the middle case touches neither limit and shows the plain scaling.
TEST_F(CommanderWindow, TeleportTabMapClickSendsTheClampedTileThenAsksForTheMarks) {
  struct Case {
    const char* name;
    int dx, dy;
    std::int32_t tx, ty;
  };
  const Case cases[] = {
      {"left and top edges", 0, 0, 30, 30},
      {"right and bottom edges", 301, 301, 220, 220},
      {"the middle", 151, 120, 125, 99},
  };
  open_post();
  tap_tab(1);
  for (const Case& c : cases) {
    const auto sent = sent_by(2, [&] { tap_map(c.dx, c.dy); });
    // The order matters: the point is set first, and the request for the marks follows it.
    EXPECT_EQ(command_numbers(sent), (std::vector<int>{2737, 2642})) << c.name;
    const auto set = commands(sent, 2737);
    ASSERT_EQ(set.size(), 1u) << c.name;
    // Offsets 6 and 8 hold the tile the player stands on, and the chosen tile travels in the
    // values at 11 and 15.
    EXPECT_EQ(i16_at(set[0], 6), 120);
    EXPECT_EQ(i16_at(set[0], 8), 130);
    EXPECT_EQ(i32_at(set[0], 11), c.tx) << c.name;
    EXPECT_EQ(i32_at(set[0], 15), c.ty) << c.name;
    EXPECT_EQ(i32_at(set[0], 19), 0);
    EXPECT_EQ(positions(sent), (std::vector<std::pair<std::int32_t, std::string>>{{1, "2ndmiddle"}})) << c.name;
  }
  EXPECT_TRUE(window_open(kId));
}

TEST_F(CommanderWindow, WorksTabMapClickSendsTheBuildSpot) {
  open_post();
  tap_tab(3);
  // The top right corner gives different limits for x and y, so swapped axes would show up here.
  const auto sent = sent_by(2, [&] { tap_map(301, 0); });
  EXPECT_EQ(command_numbers(sent), (std::vector<int>{2739, 2642}));
  const auto set = commands(sent, 2739);
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(i32_at(set[0], 11), 220);
  EXPECT_EQ(i32_at(set[0], 15), 30);
  EXPECT_EQ(positions(sent).at(0).first, 1);
}

TEST_F(CommanderWindow, TheMapTabAndAClosedWarTakeNoMapClicks) {
  open_post();
  EXPECT_TRUE(sent_by(0, [&] { tap_map(100, 100); }).empty());
  // The teleport tab does take map clicks during the war, so the silence after the next step comes
  // from the war's end.
  tap_tab(1);
  on_game->crusade_active = 0;
  EXPECT_TRUE(sent_by(0, [&] { tap_map(100, 100); }).empty());
}

TEST_F(CommanderWindow, AClickOnThePostDoesNotReachTheWorld) {
  open_post();
  hover(post().x + 15 + 100, post().y + 70 + 100);
  // The window's own answer is false, but the dispatcher still reports the click as taken.
  // Otherwise a click on an idle part of the post would also act on the world behind it.
  EXPECT_FALSE(post().on_click());
  EXPECT_TRUE(dialogs().dispatch_click()) << "the window takes the click whatever it answers";
  EXPECT_TRUE(sent_by(0, [&] { tap_map(100, 100); }).empty());
}

TEST_F(CommanderWindow, TeleportGoesOnlyFromAnotherMap) {
  // The notice text comes from message 16 of the game's table, so it must be there before the
  // refusal is tried.
  set_game_message(16, "You are already there.");
  TravelManager& travel = TravelManager::instance();
  open_post();
  tap_tab(1);
  // Without a point the button does nothing.
  EXPECT_TRUE(sent_by(0, [&] { tap_at(kId, 15 + 75, 382 + 12); }).empty());
  EXPECT_TRUE(window_open(kId));

  travel.target_x = 140;
  travel.target_y = 52;
  travel.target_map = "middleland";
  // The player is now on the point's own map. The press gives the notice, sends nothing and leaves
  // the post open.
  game.map_key = "middleland";
  EXPECT_TRUE(sent_by(0, [&] { tap_at(kId, 15 + 75, 382 + 12); }).empty());
  EXPECT_EQ(on_game->top_notice_text, "You are already there.");
  EXPECT_TRUE(window_open(kId));

  game.map_key = "2ndmiddle";
  const auto sent = sent_by(1, [&] { tap_at(kId, 15 + 75, 382 + 12); });
  const auto go = commands(sent, 2738);
  ASSERT_EQ(go.size(), 1u);
  EXPECT_EQ(i16_at(go[0], 6), 120);
  // The command carries the player's tile but not the destination, so its first value is 0.
  EXPECT_EQ(i32_at(go[0], 11), 0);
  EXPECT_FALSE(window_open(kId));
  // Teleporting closes the post and also puts it back on its map tab.
  EXPECT_EQ(post().tab, DialogBox_Commander::kMapTab);
}

// The points beside each threshold show that the exact price is enough: 999 buys nothing and 1000
// buys the third card, 1499 still lacks the fourth and 1500 has it. At 3000 the first two are open
// as well.
TEST_F(CommanderWindow, OnlyAffordableUnitsCanBeRecruited) {
  struct Case {
    std::int32_t points;
    // The NPC type each card sends, 0 for none.
    int sends[4];
  };
  const Case cases[] = {
      {999, {0, 0, 0, 0}},
      {1000, {0, 0, 43, 0}},
      {1499, {0, 0, 43, 0}},
      {1500, {0, 0, 43, 51}},
      {3000, {47, 46, 43, 51}},
  };
  for (const Case& c : cases) {
    player().construction_points = c.points;
    for (int slot = 0; slot < 4; ++slot) {
      open_post();
      tap_tab(2);
      // The cards stand two to a row, 146 apart across and 112 down. Slot 3 is tapped at 25 + 146
      // + 68 = 239 and 114 + 112 + 52 = 278.
      const int cx = 25 + (slot % 2) * 146 + 68;
      const int cy = 114 + (slot / 2) * 112 + 52;
      const auto sent = sent_by(c.sends[slot] != 0 ? 1 : 0, [&] { tap_at(kId, cx, cy); });
      const auto recruit = commands(sent, 2646);
      if (c.sends[slot] == 0) {
        EXPECT_TRUE(recruit.empty()) << c.points << " slot " << slot;
        EXPECT_TRUE(window_open(kId));
        // A refused card leaves the post open, so it is closed by hand to give the next card a
        // fresh opening. A successful recruit closes it by itself.
        dialogs().disable_dialog(kId);
        continue;
      }
      ASSERT_EQ(recruit.size(), 1u) << c.points << " slot " << slot;
      EXPECT_EQ(i32_at(recruit[0], 11), c.sends[slot]);
      EXPECT_EQ(i32_at(recruit[0], 15), 1);
      EXPECT_EQ(i32_at(recruit[0], 19), 0);
      EXPECT_FALSE(window_open(kId));
    }
  }
}

TEST_F(CommanderWindow, ZazuviRecruitsItsOwnUnitsWithTheChosenFaction) {
  player().is_vuzariv = 0;
  player().construction_points = 5000;
  open_post();
  tap_tab(2);
  tap_at(kId, 176 + 60, 80 + 11);
  EXPECT_EQ(post().faction_choice, 1);
  const auto sent = sent_by(1, [&] { tap_at(kId, 25 + 68, 114 + 52); });
  const auto recruit = commands(sent, 2646);
  ASSERT_EQ(recruit.size(), 1u);
  // With is_vuzariv at 0 the first card sends 45, where the test above got 47. The faction choice
  // goes in the last value.
  EXPECT_EQ(i32_at(recruit[0], 11), 45);
  EXPECT_EQ(i32_at(recruit[0], 19), 1);
}

TEST_F(CommanderWindow, TheFactionChoiceResetsOnEnteringTroopsAndSurvivesReopening) {
  open_post();
  tap_tab(2);
  tap_at(kId, 176 + 60, 80 + 11);
  ASSERT_EQ(post().faction_choice, 1);
  // Tapping the troops tab while on it keeps the choice.
  tap_tab(2);
  EXPECT_EQ(post().faction_choice, 1);
  dialogs().disable_dialog(kId);
  open_post();
  EXPECT_EQ(post().tab, DialogBox_Commander::kMapTab);
  EXPECT_EQ(post().faction_choice, 1) << "reopening keeps it";
  // The choice resets when the troops tab is entered from another tab, so the test has to leave it
  // first.
  tap_tab(1);
  tap_tab(2);
  EXPECT_EQ(post().faction_choice, 0) << "entering the troops tab again resets it";
}

TEST_F(CommanderWindow, PointsReadWithGroupedDigits) {
  struct Case {
    std::int32_t points;
    const char* line;
  };
  // The minus sign is not a digit to group: -500 gets no comma and -999999 has none right after
  // the sign.
  for (const Case& c : {Case{1000, "Construction Points: 1,000"}, Case{-500, "Construction Points: -500"},
                        Case{1234567, "Construction Points: 1,234,567"}, Case{-999999, "Construction Points: -999,999"},
                        Case{0, "Construction Points: 0"}}) {
    player().construction_points = c.points;
    open_post();
    EXPECT_NE(texts.last(c.line), nullptr) << c.line;
  }
}

TEST_F(CommanderWindow, TheFootFollowsTheTab) {
  player().construction_points = 2500;
  struct Case {
    int tab_index;
    const char* hint;
    // The teleport tab shows its button instead of the points line.
    bool button;
  };
  const Case cases[] = {
      {0, "Pick a tab above.", false},
      {1, "Click on the map to set teleport spot.", true},
      {2, "Recruit units with your points.", false},
      {3, "Click on the map to set build spot.", false},
  };
  open_post();
  for (const Case& c : cases) {
    tap_tab(c.tab_index);
    // The recorded texts are cleared so that a line drawn for the previous tab cannot satisfy the
    // search.
    texts.clear();
    hover(0, 0);
    const auto* hint = texts.last(c.hint);
    ASSERT_NE(hint, nullptr) << c.hint;
    EXPECT_EQ(hint->y, post().y + 412) << c.hint;
    // Both sides are booleans: the points line must be missing exactly when the button takes its
    // place.
    EXPECT_EQ(texts.last("Construction Points: 2,500") == nullptr, c.button) << c.hint;
  }
  // With the help open the teleport tab's foot is the points line again.
  tap_tab(1);
  tap_at(kId, 239 + 39, 382 + 12);
  texts.clear();
  hover(0, 0);
  EXPECT_NE(texts.last("Construction Points: 2,500"), nullptr);
  EXPECT_NE(texts.last("Click on the map to set teleport spot."), nullptr);
}

TEST_F(CommanderWindow, HelpTogglesAndAMapClickClosesIt) {
  open_post();
  tap_tab(1);
  tap_at(kId, 239 + 39, 382 + 12);
  EXPECT_TRUE(post().help_open);
  // The first map click under the open help is spent on closing it, so no teleport point is set by
  // accident.
  EXPECT_TRUE(sent_by(0, [&] { tap_map(50, 50); }).empty()) << "the help takes the map click";
  EXPECT_FALSE(post().help_open);
  tap_at(kId, 239 + 39, 382 + 12);
  dialogs().disable_dialog(kId);
  open_post();
  EXPECT_FALSE(post().help_open);
}

TEST_F(CommanderWindow, TheBattlefieldIsRefreshedOnceTenSecondsHavePassed) {
  const auto stamp = static_cast<std::uint32_t>(now);
  open_post();
  now += 10000;
  // Ten seconds exactly is not enough. The refresh waits for more than 10000 ms and comes at
  // 10001.
  EXPECT_TRUE(sent_by(0, [&] { hover(0, 0); }).empty());
  now += 1;
  const auto sent = sent_by(2, [&] { hover(0, 0); });
  EXPECT_EQ(positions(sent), (std::vector<std::pair<std::int32_t, std::string>>{{3, "2ndmiddle"}, {1, "2ndmiddle"}}));
  EXPECT_EQ(on_game->crusade_map_refresh_ms, stamp + 10001);
  // The refresh moved the stamp to the current time, so the next frame sends nothing. Without that
  // each frame would repeat the request.
  EXPECT_TRUE(sent_by(0, [&] { hover(0, 0); }).empty());
}

TEST_F(CommanderWindow, CloseButtonCloses) {
  open_post();
  // The rectangle is relative to the window, as tap_at expects, so its centre is passed on
  // unchanged.
  const qm::shared::render::IntRect close = window_close_button_rect(332, 34);
  tap_at(kId, close.x + close.width / 2, close.y + close.height / 2);
  EXPECT_FALSE(window_open(kId));
}

}  // namespace
