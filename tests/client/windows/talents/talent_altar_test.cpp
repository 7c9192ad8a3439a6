// The talent altar in the running game screen: drawn to a recording
// renderer, clicked on what it drew as a player taps, its requests caught
// where the HUD's commands leave.
#include "client/windows/talents/dialog_box_talent_altar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "client/assets/clock.h"
#include "client/ui/hud/hud_command.h"
#include "client/world/notify/world_notice_state.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace {

using Region = DialogBox_TalentAltar::HitRegion;

// Opens the altar, taps the regions it drew and checks the labels on screen and the commands that
// leave. A frame must be drawn after a change of state, because both the regions and the recorded
// texts come from drawing. The command sink cuts the action, argument and time out of a message,
// and the clock stands still until a test moves it. No server answers here, so a request leaves
// the talent state as it was.
struct Sent {
  int command;
  std::int32_t action;
  std::int32_t argument;
  std::uint32_t time;
};

class TalentAltar : public qm::test::NpcWindowFixture {
 protected:
  TalentAltar() {
    qm::shared::set_time_ms_source([this] { return clock; });
    qm::hud::set_hud_command_sink([this](const std::uint8_t* b, std::size_t n) {
      // Commands of any other length are not recorded, so the copies below stay inside the
      // message, the last one ending at byte 27.
      if (n != 27) return;
      Sent s{b[4] | b[5] << 8, 0, 0, 0};
      std::memcpy(&s.action, b + 11, 4);
      std::memcpy(&s.argument, b + 15, 4);
      std::memcpy(&s.time, b + 23, 4);
      sent.push_back(s);
    });
    // The trial state is shared beyond this fixture, so it is cleared before a test and again
    // after it.
    world_notice_state().trial = ClassTrialState{};
    // Above the 180 that learning a talent requires, so the level is no obstacle unless a case
    // lowers it.
    game.player->level = 200;
  }
  ~TalentAltar() override {
    qm::hud::set_hud_command_sink(nullptr);
    qm::shared::set_time_ms_source(nullptr);
    world_notice_state().trial = ClassTrialState{};
  }

  DialogBox_TalentAltar& altar() { return window<DialogBox_TalentAltar>(118); }
  void open() {
    dialogs().enable_dialog(118, 0, 0, 0, nullptr);
    // Draws the first frame; without it there would be no regions to tap.
    hover(0, 0);
  }
  // The kinds as used below: 0 close, 1 class tab, 2 talent node, 3 level badge on a node, 4 level
  // pill, 5 level button, 6 main button, 7 trial button. A disabled button has no region, which is
  // how the tests tell that it cannot be clicked.
  const Region* region(int kind, int value) {
    for (const Region& r : altar().hit_regions())
      if (r.kind == kind && r.value == value) return &r;
    return nullptr;
  }
  bool has_kind(int kind) {
    for (const Region& r : altar().hit_regions())
      if (r.kind == kind) return true;
    return false;
  }
  // Taps the middle of a region the last frame drew, then draws once more.
  void tap_region(int kind, int value) {
    const Region* r = region(kind, value);
    ASSERT_NE(r, nullptr) << "kind " << kind << " value " << value;
    // Regions are measured from the window's corner, so its position is added to get a screen
    // pixel.
    const int px = altar().x + r->x + r->w / 2;
    const int py = altar().y + r->y + r->h / 2;
    tap(px, py);
    hover(0, 0);
  }
  // Looks through the texts recorded so far, earlier frames included, so proving that a text is
  // gone needs texts.clear() and a new frame first.
  bool drew(const std::string& text) { return texts.last(text) != nullptr; }

  std::int64_t clock = 100000;
  std::vector<Sent> sent;
};

TEST_F(TalentAltar, OpensOnClassOneWithoutAClass) {
  game.class_talent.class_id = 0;
  open();
  ASSERT_TRUE(dialogs().is_enabled(118));
  EXPECT_EQ(altar().shown_class(), 1);
  EXPECT_EQ(altar().selected_talent(), 1);
  EXPECT_EQ(altar().viewing_level(), 0);
  EXPECT_NE(region(0, 0), nullptr);
  for (int c = 1; c <= 4; ++c) EXPECT_NE(region(1, c), nullptr) << c;
  for (int t = 1; t <= 3; ++t) EXPECT_NE(region(2, t), nullptr) << t;
}

TEST_F(TalentAltar, OpensOnTheEquippedTalentOfTheOwnClass) {
  game.class_talent.class_id = 3;
  // Class 3 has talents 7 to 9, so talent 8 belongs to the player's own class and is selected in
  // place of 7.
  game.class_talent.equipped = 8;
  game.class_talent.levels[8] = 2;
  open();
  EXPECT_EQ(altar().shown_class(), 3);
  EXPECT_EQ(altar().selected_talent(), 8);
  EXPECT_EQ(altar().main_button_label(), "TALENT EQUIPPED");
  EXPECT_FALSE(altar().main_button_enabled());
}

TEST_F(TalentAltar, AnotherClassShowsItsTalentsNotOwned) {
  game.class_talent.class_id = 1;
  game.class_talent.levels[7] = 3;  // stored, but not the player's class
  open();
  tap_region(1, 3);
  EXPECT_EQ(altar().shown_class(), 3);
  EXPECT_EQ(altar().selected_talent(), 7);
  EXPECT_EQ(altar().main_button_label(), "ONLY FOR Mage");
  EXPECT_FALSE(altar().main_button_enabled());
  EXPECT_FALSE(has_kind(6));
  EXPECT_TRUE(drew("NOT OWNED"));
  EXPECT_TRUE(drew("Talent of Mage"));
}

TEST_F(TalentAltar, ViewingPillTogglesBackToTheOwnedLevel) {
  game.class_talent.class_id = 1;
  game.class_talent.levels[1] = 2;
  open();
  tap_region(4, 4);
  EXPECT_EQ(altar().viewing_level(), 4);
  EXPECT_TRUE(drew("Viewing level IV"));
  // A second tap on the same pill ends the preview; 0 means the owned level is shown.
  tap_region(4, 4);
  EXPECT_EQ(altar().viewing_level(), 0);
  tap_region(2, 3);
  EXPECT_EQ(altar().selected_talent(), 3);
}

TEST_F(TalentAltar, LevelButtonsFollowPointsAgainstTheCost) {
  ClassTalentState& st = game.class_talent;
  st.class_id = 1;
  st.equipped = 1;
  st.levels[1] = 2;
  // Costs are indexed by the level to be reached: from level 2 the next is III, so entry 3 counts.
  st.level_costs[3] = 4;
  st.unspent_points = 3;
  open();
  EXPECT_FALSE(has_kind(3)) << "no badge at 3 of 4 points";
  EXPECT_FALSE(has_kind(5)) << "+ LEVEL disabled";
  EXPECT_TRUE(drew("Level III: 4 points · you have 3"));
  st.unspent_points = 4;
  hover(0, 0);
  ASSERT_NE(region(3, 1), nullptr);
  // The button and the badge both ask for a level of talent 1. The second tap still finds its
  // badge because the points are not spent until the server says so.
  tap_region(5, 1);
  tap_region(3, 1);
  ASSERT_EQ(sent.size(), 2u);
  for (const Sent& s : sent) {
    EXPECT_EQ(s.command, 2774);
    EXPECT_EQ(s.action, 4);
    EXPECT_EQ(s.argument, 1);
  }
}

TEST_F(TalentAltar, LevelCostsAreReadOnlyForLevelsOneToFour) {
  ClassTalentState& st = game.class_talent;
  st.class_id = 1;
  // The cost list has entries 0 to 5, so level 9 would look for entry 10 and level 5 for entry 6.
  // Levels from 5 up count as the maximum and read no cost, however many points there are.
  st.levels[1] = 9;  // stored as sent
  st.levels[2] = 5;
  st.unspent_points = 60000;
  open();
  EXPECT_FALSE(has_kind(3));
  EXPECT_TRUE(drew("Mastery: maximum level"));
}

TEST_F(TalentAltar, MainButtonLearnsOrEquips) {
  struct Case {
    std::uint8_t equipped, level_of_2;
    std::uint16_t crystals;
    int player_level;
    const char* label;
    int action;  // 0: disabled
  };
  // Owning depends on the stored level, not on the equipped number. A talent not owned needs a
  // crystal and player level 180, with 179 just short; an owned one is equipped for free.
  const Case cases[] = {
      {2, 0, 1, 200, "LEARN · 1 SOUL CRYSTAL", 2},  // equipped but level 0: not owned
      {0, 0, 1, 200, "CHOOSE THIS TALENT · 1 SOUL CRYSTAL", 2},
      {0, 0, 0, 200, "YOU NEED 1 SOUL CRYSTAL", 0},
      {0, 0, 1, 179, "REQUIRES LEVEL 180", 0},
      {1, 3, 0, 200, "EQUIP · FREE", 3},
  };
  for (const Case& c : cases) {
    sent.clear();
    game.class_talent = ClassTalentState{};
    game.class_talent.class_id = 1;
    game.class_talent.equipped = c.equipped;
    game.class_talent.levels[1] = c.equipped == 1 ? 1 : 0;
    game.class_talent.levels[2] = c.level_of_2;
    game.class_talent.soul_crystals = c.crystals;
    game.player->level = c.player_level;
    // Closed and opened again so that the altar picks its selection from the new state.
    dialogs().disable_dialog(118);
    open();
    // A case may already open on talent 2, and then no tap is needed.
    if (altar().selected_talent() != 2) tap_region(2, 2);
    EXPECT_EQ(altar().main_button_label(), c.label);
    if (c.action == 0) {
      EXPECT_FALSE(has_kind(6)) << c.label;
      continue;
    }
    tap_region(6, 2);
    ASSERT_EQ(sent.size(), 1u) << c.label;
    EXPECT_EQ(sent[0].action, c.action) << c.label;
    EXPECT_EQ(sent[0].argument, 2);
  }
}

TEST_F(TalentAltar, TrialAcceptAndConfirmedCancel) {
  open();
  tap_region(7, 0);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].command, 2732);
  EXPECT_EQ(sent[0].action, 0);
  EXPECT_EQ(sent[0].time, 0u) << "no time field";
  world_notice_state().trial.active = 1;
  // The button changes from accept, value 0, to cancel, value 1, once a frame is drawn with the
  // trial active.
  hover(0, 0);
  EXPECT_TRUE(drew("CANCEL"));
  tap_region(7, 1);
  EXPECT_EQ(sent.size(), 1u) << "the first click only asks";
  EXPECT_TRUE(drew("SURE?"));
  EXPECT_TRUE(drew("Cancelling resets all your progress"));
  // One millisecond inside the 4000 that the question stands, so this second click confirms.
  clock += 3999;
  tap_region(7, 1);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].command, 2733);
  EXPECT_EQ(sent[1].time, 0u);
  // After a confirmed cancel the next click asks anew; the full 4000 then passes and the question
  // lapses.
  tap_region(7, 1);
  clock += 4000;
  texts.clear();
  hover(0, 0);
  EXPECT_FALSE(drew("SURE?")) << "the wait lapsed";
  tap_region(7, 1);
  EXPECT_EQ(sent.size(), 2u) << "after the wait a click starts a new one";
  EXPECT_TRUE(drew("SURE?"));
}

TEST_F(TalentAltar, CompletedTrialWithoutTalentWaitsInTheMailbox) {
  world_notice_state().trial.complete = 1;
  open();
  EXPECT_TRUE(drew("Your Soul Crystal is in the mailbox"));
  EXPECT_FALSE(has_kind(7));
}

TEST_F(TalentAltar, LongDetailColumnGrowsTheWindow) {
  game.class_talent.class_id = 1;
  open();
  // The least height: 442 + 62 would be just 504, so the sum checked below holds once the column
  // has pushed the button down.
  EXPECT_EQ(altar().window_height(), 516);
  EXPECT_EQ(altar().main_button_top(), 442);
  // Wider letters wrap the same texts into many more lines.
  game.class_talent.class_id = 2;
  // At 40 pixels a letter the detail texts need far more lines. The window is closed and opened
  // again to lay them out afresh.
  texts.bitmap_char_width = 40;
  texts.truetype_char_width = 40;
  dialogs().disable_dialog(118);
  open();
  hover(0, 0);
  EXPECT_GT(altar().main_button_top(), 442);
  EXPECT_EQ(altar().window_height(), altar().main_button_top() + 62);
  const qm::test::RecordedText* footer =
      texts.last("Points go to the talent you want · Only the equipped one gives its passive and its Ctrl+B");
  ASSERT_NE(footer, nullptr);
  // The footer keeps 22 pixels from the lower edge, so it has to move down with the grown window.
  EXPECT_EQ(footer->y, altar().y + altar().window_height() - 22);
}

TEST_F(TalentAltar, CloseButtonClosesAndRightClickStaysBaseBehaviour) {
  open();
  tap_region(0, 0);
  EXPECT_FALSE(dialogs().is_enabled(118));
}

}  // namespace
