// The constructor's and the soldier's posts as the game builds them: how
// they open, the build cards with and without the commander's build spot,
// the hand-over to placement in the world, the teleport and the battlefield
// refresh they share with the commander's post.
#include "client/windows/crusade/dialog_box_constructor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/core/game_records.h"
#include "client/media/audio_manager.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/crusade/crusade_build_placement.h"
#include "client/windows/crusade/dialog_box_commander.h"
#include "client/windows/crusade/dialog_box_soldier.h"
#include "client/windows/crusade/role_window_kit.h"
#include "tests/client/windows/crusade/crusade_role_fixture.h"
#include "tests/client/world/map_player_fixture.h"

namespace {

using qm::test::i16_at;
using qm::test::i32_at;

// The ids are named apart because this file works with both posts, often in the same loop.
constexpr int kConstructor = DialogBox_Constructor::kId;
constexpr int kSoldier = DialogBox_Soldier::kId;
constexpr int kTabRowY = 38 + 12;
constexpr int kTeleportButtonX = 15 + 75;
constexpr int kTeleportButtonY = 382 + 12;

// Serves both posts with helpers that take the window's id, and keeps the shared travel and
// placement state from passing between tests.
class DutyWindows : public qm::test::CrusadeRoleFixture {
 protected:
  // The marked map and the pending placement live outside the game object, so they must be emptied
  // before each test. A build site of -1, -1 means that the commander has set none.
  DutyWindows() {
    player().crusade_site_x = -1;
    player().crusade_site_y = -1;
    TravelManager::instance().marked_map.clear();
    crusade_build_placement() = CrusadeBuildPlacement{};
    set_game_message(14, "The commander has not set a build spot.");
    set_game_message(16, "You are already there.");
    AudioManager::instance().clear_sound_requests();
  }
  // Cleans the same shared state again, so that a placement left active cannot reach tests built
  // on another fixture.
  ~DutyWindows() override {
    crusade_build_placement() = CrusadeBuildPlacement{};
    TravelManager::instance().marked_map.clear();
  }

  DialogBox_Constructor& constructor() { return window<DialogBox_Constructor>(kConstructor); }
  DialogBox_Soldier& soldier() { return window<DialogBox_Soldier>(kSoldier); }
  // The type is handed to the opening, where the constructor's post uses it to pick its first tab.
  // The hover then draws a frame with the mouse off the window.
  void show(int id, int type = 0) {
    open(id, type);
    hover(0, 0);
  }
  // Each post has its own tab list, and the tap lands only if the labels and order here match the
  // window's. An id other than the constructor's is treated as the soldier's.
  void tap_tab(int id, int index) {
    static const RoleTab constructor_tabs[3] = {{"Map", nullptr, nullptr},
                                                {"Build", nullptr, nullptr},
                                                {"Teleport", nullptr, nullptr}};
    static const RoleTab soldier_tabs[2] = {{"Map", nullptr, nullptr}, {"Teleport", nullptr, nullptr}};
    const RoleTabLayout layout =
        id == kConstructor ? layout_role_tabs(constructor_tabs, 3) : layout_role_tabs(soldier_tabs, 2);
    const auto at = static_cast<std::size_t>(index);
    tap_at(id, layout.tab_x[at] + layout.tab_w[at] / 2, kTabRowY);
  }
  // The cards form two columns, at 25 and 171, and rows 134 apart. Card 3 is tapped at 171 + 68 =
  // 239 and 102 + 134 + 63 = 299.
  void tap_card(int card) {
    tap_at(kConstructor, (card % 2 != 0 ? 171 : 25) + 68, 102 + (card / 2) * 134 + 63);
  }
  // The build spot is kept in two places: the tile with the player and the map's name with the
  // travel manager. Both have to be set together.
  void set_build_spot(int tx, int ty, const char* map) {
    player().crusade_site_x = tx;
    player().crusade_site_y = ty;
    TravelManager::instance().marked_map = map;
  }
  void set_teleport_point(int tx, int ty, const char* map) {
    TravelManager& travel = TravelManager::instance();
    travel.target_x = tx;
    travel.target_y = ty;
    travel.target_map = map;
  }
  // The notices shown by the posts are looked up by number here, and the table owns the message
  // put in.
  void set_game_message(std::size_t n, const char* line) { game.game_messages[n] = std::make_unique<CMsg>(0, line, 0); }
  static int click_sounds() {
    int n = 0;
    for (const SoundRequest& s : AudioManager::instance().sound_requests()) {
      // The whole comparison counts as 0 or 1, so only a request that matches in all four fields
      // is added.
      n += s.category == 2 && s.sound_id == 14 && s.distance == 5 && s.pan == 0;
    }
    return n;
  }
};

TEST_F(DutyWindows, TheGameBuildsBothPostsAtTheCommandersSize) {
  for (int id : {kConstructor, kSoldier}) {
    ASSERT_NE(dialogs().get_dialog(id), nullptr) << id;
    show(id);
    EXPECT_TRUE(window_open(id)) << id;
    EXPECT_EQ(box(id).x, 20);
    EXPECT_EQ(box(id).y, 20);
    EXPECT_EQ(box(id).w, 332);
    EXPECT_EQ(box(id).h, 428);
  }
  EXPECT_NE(dynamic_cast<DialogBox_Constructor*>(dialogs().get_dialog(kConstructor)), nullptr);
  EXPECT_NE(dynamic_cast<DialogBox_Soldier*>(dialogs().get_dialog(kSoldier)), nullptr);
  // One call has to close every post that is open, which is why both were left open above.
  dialogs().close_crusade_role_dialogs();
  EXPECT_FALSE(window_open(kConstructor));
  EXPECT_FALSE(window_open(kSoldier));
}

TEST_F(DutyWindows, OnlyOpeningTypeOneStartsTheConstructorOnItsBuildTab) {
  struct Case {
    int type;
    std::uint8_t tab;
  };
  for (const Case& c : {Case{1, DialogBox_Constructor::kBuildTab}, Case{0, DialogBox_Constructor::kMapTab},
                        Case{2, DialogBox_Constructor::kMapTab}, Case{3, DialogBox_Constructor::kMapTab}}) {
    // The window is first left with help open and on the wrong tab, so the opening itself has to
    // reset both.
    constructor().help_open = true;
    constructor().tab = DialogBox_Constructor::kTeleportTab;
    show(kConstructor, c.type);
    EXPECT_EQ(constructor().tab, c.tab) << c.type;
    EXPECT_FALSE(constructor().help_open) << c.type;
    dialogs().disable_dialog(kConstructor);
  }
  soldier().tab = DialogBox_Soldier::kTeleportTab;
  soldier().help_open = true;
  // Type 1 sends the constructor to its build tab but means nothing to the soldier, who has none
  // and starts on the map.
  show(kSoldier, 1);
  EXPECT_EQ(soldier().tab, DialogBox_Soldier::kMapTab);
  EXPECT_FALSE(soldier().help_open);
}

TEST_F(DutyWindows, TabsAndHelpAnswerOnlyDuringTheWar) {
  show(kConstructor);
  tap_tab(kConstructor, 2);
  EXPECT_EQ(constructor().tab, DialogBox_Constructor::kTeleportTab);
  tap_tab(kConstructor, 1);
  EXPECT_EQ(constructor().tab, DialogBox_Constructor::kBuildTab);
  tap_at(kConstructor, 239 + 39, 382 + 12);
  EXPECT_TRUE(constructor().help_open);
  tap_at(kConstructor, 15 + 150, 70 + 150);
  EXPECT_FALSE(constructor().help_open) << "a click on the map closes the help";
  // The click that closes the help must not also start a building.
  EXPECT_FALSE(crusade_build_placement_active());

  show(kSoldier);
  tap_tab(kSoldier, 1);
  EXPECT_EQ(soldier().tab, DialogBox_Soldier::kTeleportTab);

  // After the war's end the tabs no longer answer, so both posts must keep the tab they were on.
  on_game->crusade_active = 0;
  tap_tab(kConstructor, 0);
  tap_tab(kSoldier, 0);
  EXPECT_EQ(constructor().tab, DialogBox_Constructor::kBuildTab);
  EXPECT_EQ(soldier().tab, DialogBox_Soldier::kTeleportTab);
  // The close button still works.
  const qm::shared::render::IntRect close = window_close_button_rect(332, 34);
  tap_at(kSoldier, close.x + close.width / 2, close.y + close.height / 2);
  EXPECT_FALSE(window_open(kSoldier));
}

TEST_F(DutyWindows, WithoutABuildSpotTheCardsAreGreyAndAPickOnlySaysWhy) {
  show(kConstructor, 1);
  texts.clear();
  // The mouse rests on the middle of the first card, because a hovered card is the one most likely
  // to be drawn brighter.
  hover(box(kConstructor).x + 25 + 68, box(kConstructor).y + 102 + 63);
  const auto* status = texts.last("No build spot set by Commander.");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(texts.last("Click a structure, then choose where to build it."), nullptr);
  for (const char* name : {"Mana Collector", "Detector", "Arrow Guard Tower", "Cannon Guard Tower"}) {
    const auto* drawn = texts.last(name);
    ASSERT_NE(drawn, nullptr) << name;
    // The status line serves as the measure of grey: each name must have its red, green and blue.
    // Alpha is not compared.
    EXPECT_EQ(drawn->colour.r, status->colour.r) << name << " even under the mouse";
    EXPECT_EQ(drawn->colour.g, status->colour.g) << name;
    EXPECT_EQ(drawn->colour.b, status->colour.b) << name;
  }
  ASSERT_NE(texts.last("Reveals invisible enemies"), nullptr);
  EXPECT_EQ(texts.last("Reveals invisible enemies")->colour.r, status->colour.r);

  for (int card = 0; card < 4; ++card) {
    // The notice is cleared for each card, so that every pick has to raise it anew and not pass on
    // the one before.
    on_game->top_notice_text.clear();
    EXPECT_TRUE(sent_by(0, [&] { tap_card(card); }).empty()) << card;
    EXPECT_EQ(on_game->top_notice_text, "The commander has not set a build spot.") << card;
    EXPECT_EQ(on_game->top_notice_seconds, 5) << card;
    // Without a spot the pick must not start a placement, and the post stays open for another try.
    EXPECT_FALSE(crusade_build_placement_active()) << card;
    EXPECT_TRUE(window_open(kConstructor)) << card;
  }
}

TEST_F(DutyWindows, WithABuildSpotACardHandsItsStructureToPlacement) {
  struct Case {
    int card;
    int type;
  };
  set_build_spot(140, 150, "2ndmiddle");
  for (const Case& c : {Case{0, kManaCollector}, Case{1, kDetector}, Case{2, kArrowGuardTower},
                        Case{3, kCannonGuardTower}}) {
    // Placement state outlasts the window, so it is emptied before each card. Otherwise the check
    // for an active placement would pass on the previous card's pick.
    crusade_build_placement() = CrusadeBuildPlacement{};
    show(kConstructor, 1);
    AudioManager::instance().clear_sound_requests();
    tap_card(c.card);
    EXPECT_TRUE(crusade_build_placement_active()) << c.card;
    EXPECT_EQ(crusade_build_placement().structure_type, c.type) << c.card;
    // Placement receives two numbers: the structure's type, which goes to the server later, and
    // the card's own position from 0 to 3 as the variant.
    EXPECT_EQ(crusade_build_placement().variant, c.card);
    // The post has to close, since the next tap is meant for the ground and the window would take
    // it.
    EXPECT_FALSE(window_open(kConstructor)) << c.card;
    EXPECT_EQ(click_sounds(), 1) << c.card;
  }
}

TEST_F(DutyWindows, AClickBesideTheCardsStartsNothing) {
  set_build_spot(140, 150, "2ndmiddle");
  show(kConstructor, 1);
  // Taking the offsets 68 and 63 in tap_card as half a card, the cards cover x 25 to 161 and from
  // 171, and y 102 to 228 and 236 to 362. The four points lie left of them, between the columns,
  // between the rows and below the last row.
  for (const auto& [dx, dy] : {std::pair{20, 120}, std::pair{165, 150}, std::pair{100, 232}, std::pair{300, 380}}) {
    tap_at(kConstructor, dx, dy);
    EXPECT_FALSE(crusade_build_placement_active()) << dx << "," << dy;
    EXPECT_TRUE(window_open(kConstructor));
  }
}

TEST_F(DutyWindows, StatusAndHintLinesFollowTheTabAndTheMarks) {
  set_build_spot(140, 150, "2ndmiddle");
  show(kConstructor, 1);
  // The map's key "2ndmiddle" is shown to the player as "Middleland".
  EXPECT_NE(texts.last("Build spot: Middleland (140, 150)"), nullptr);
  EXPECT_NE(texts.last("Click a structure, then choose where to build it."), nullptr);
  tap_tab(kConstructor, 0);
  // Clearing before the redraw makes sure that both lines found next belong to the map tab.
  texts.clear();
  hover(0, 0);
  EXPECT_NE(texts.last("Build spot set at Middleland (140, 150)"), nullptr);
  EXPECT_NE(texts.last("Pick a tab above."), nullptr);
  tap_tab(kConstructor, 2);
  texts.clear();
  hover(0, 0);
  EXPECT_NE(texts.last("Teleport now"), nullptr);
  EXPECT_NE(texts.last("Go to the teleport point of your Commander."), nullptr);
  // On the teleport tab the button takes the place of the status line, so the build spot must not
  // be drawn.
  EXPECT_EQ(texts.last("Build spot set at Middleland (140, 150)"), nullptr);

  dialogs().disable_dialog(kConstructor);
  show(kSoldier);
  EXPECT_NE(texts.last("Teleport position is not set."), nullptr);
  set_teleport_point(77, 88, "2ndmiddle");
  texts.clear();
  hover(0, 0);
  EXPECT_NE(texts.last("Teleport position: Middleland near 77, 88"), nullptr);
  EXPECT_NE(texts.last("Pick a tab above."), nullptr);
}

TEST_F(DutyWindows, TeleportGoesOnlyFromAnotherMap) {
  struct Case {
    int id;
    int tab;
    // The click sound when already on the point's map.
    int sounds_when_there;
  };
  for (const Case& c : {Case{kConstructor, 2, 1}, Case{kSoldier, 1, 0}}) {
    SCOPED_TRACE(c.id);
    // An x of -1 means that no teleport point is set. The second pass needs this because the first
    // one left a point behind.
    TravelManager::instance().target_x = -1;
    show(c.id);
    tap_tab(c.id, c.tab);
    AudioManager::instance().clear_sound_requests();
    EXPECT_TRUE(sent_by(0, [&] { tap_at(c.id, kTeleportButtonX, kTeleportButtonY); }).empty());
    EXPECT_EQ(click_sounds(), 0) << "no point, nothing happens";
    EXPECT_TRUE(window_open(c.id));

    set_teleport_point(140, 52, "2ndmiddle");
    game.map_key = "2ndmiddle";
    on_game->top_notice_text.clear();
    EXPECT_TRUE(sent_by(0, [&] { tap_at(c.id, kTeleportButtonX, kTeleportButtonY); }).empty());
    EXPECT_EQ(on_game->top_notice_text, "You are already there.");
    EXPECT_EQ(on_game->top_notice_seconds, 5);
    EXPECT_EQ(click_sounds(), c.sounds_when_there);
    EXPECT_TRUE(window_open(c.id));

    game.map_key = "middleland";
    // The constructor's refused press has already made a sound, so the list is cleared before the
    // successful one is counted.
    AudioManager::instance().clear_sound_requests();
    const auto sent = sent_by(1, [&] { tap_at(c.id, kTeleportButtonX, kTeleportButtonY); });
    const auto go = commands(sent, 2738);
    ASSERT_EQ(go.size(), 1u);
    EXPECT_EQ(i16_at(go[0], 6), 120);
    EXPECT_EQ(i16_at(go[0], 8), 130);
    EXPECT_EQ(go[0][10], 0);
    // All three values are zero: the command says only that the player wants to go, without naming
    // the point.
    EXPECT_EQ(i32_at(go[0], 11), 0);
    EXPECT_EQ(i32_at(go[0], 15), 0);
    EXPECT_EQ(i32_at(go[0], 19), 0);
    EXPECT_EQ(click_sounds(), 1);
    EXPECT_FALSE(window_open(c.id));
  }
}

TEST_F(DutyWindows, TheBattlefieldRefreshSharesTheCommandersStamp) {
  for (int id : {kConstructor, kSoldier}) {
    SCOPED_TRACE(id);
    // The stamp is set to the current time by hand, so each post starts its ten seconds afresh.
    on_game->crusade_map_refresh_ms = static_cast<std::uint32_t>(now);
    show(id);
    now += 10000;
    EXPECT_TRUE(sent_by(0, [&] { hover(0, 0); }).empty());
    now += 1;
    const auto sent = sent_by(1, [&] { hover(0, 0); });
    // These posts send only the request of kind 3, where the commander's post sends kinds 3 and 1.
    EXPECT_EQ(positions(sent), (std::vector<std::pair<std::int32_t, std::string>>{{3, "2ndmiddle"}}));
    EXPECT_EQ(on_game->crusade_map_refresh_ms, static_cast<std::uint32_t>(now));
    // The commander's post, opened now, finds the map fresh.
    open(DialogBox_Commander::kId);
    EXPECT_TRUE(sent_by(0, [&] { hover(0, 0); }).empty());
    dialogs().close_crusade_role_dialogs();
  }
  // And a refresh by the commander's post holds theirs back.
  now += 10001;
  open(DialogBox_Commander::kId);
  // The commander's two requests go out in this frame and renew the common stamp, so the soldier's
  // post opened next has nothing to ask for.
  EXPECT_EQ(sent_by(2, [&] { hover(0, 0); }).size(), 2u);
  dialogs().disable_dialog(DialogBox_Commander::kId);
  show(kSoldier);
  EXPECT_TRUE(sent_by(0, [&] { hover(0, 0); }).empty());
}

TEST_F(DutyWindows, AfterTheHandOverTheNextMapTapAsksToBuild) {
  // The placement ends with a tap on the ground, so the player needs a real map to stand on. The
  // test stops here if it cannot be made.
  ASSERT_TRUE(qm::test::stand_player_on_new_map(game, 7, 120, 130, 100, 110));
  game.map_key = "2ndmiddle";
  set_build_spot(122, 131, "2ndmiddle");
  show(kConstructor, 1);
  tap_card(2);
  ASSERT_TRUE(crusade_build_placement_active());
  ASSERT_FALSE(window_open(kConstructor));
  // The world's frame, as a person's tap on the tile two east and one up.
  const int px = (122 - 1 - (on_game->view_origin_x + on_game->view_tile_x)) * 32 - on_game->view_pixel_x + 25;
  // A tile is 32 pixels wide. The tiles counted from the view's start are multiplied by 32, the
  // part of a tile already scrolled is taken off, and 25 moves the point inside the tile.
  const int py = (129 - 1 - (on_game->view_origin_y + on_game->view_tile_y)) * 32 - on_game->view_pixel_y + 25;
  // Runs one frame of the world by hand. The input has to be fed between begin_frame and on_update
  // for the update to see it in that frame.
  auto world_frame = [&](bool down, bool up) {
    input()->begin_frame();
    input()->feed_mouse_position(px, py);
    if (down) input()->feed_mouse_down(0);
    if (up) input()->feed_mouse_up(0);
    now += 16;
    on_game->on_update();
  };
  const auto sent = sent_by(1, [&] {
    // The first frame only moves the mouse to the tile. The second presses and releases within a
    // single frame, which makes a tap.
    world_frame(false, false);
    world_frame(true, true);
  });
  const auto build = commands(sent, 2646);
  ASSERT_EQ(build.size(), 1u);
  // The tile fields hold the tapped tile 122, 129 here and not the player's 120, 130, since this
  // command has to say where to build.
  EXPECT_EQ(i16_at(build[0], 6), 122);
  EXPECT_EQ(i16_at(build[0], 8), 129);
  EXPECT_EQ(i32_at(build[0], 11), kArrowGuardTower);
  // Sending the request ends the placement, so a further tap on the ground does not build again.
  EXPECT_FALSE(crusade_build_placement_active());
}

}  // namespace
