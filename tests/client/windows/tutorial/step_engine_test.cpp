// The guide's step engine in the running game screen: progress arrives as
// the server's notification through the dispatcher, the frame's update runs
// through the render pass, clicks are taps through the command processor and
// the progress commands are read back at the scripted server.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/render/screen_layout.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/chat/dialog_box_chat_history.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/npc/dialog_box_npc_action_query.h"
#include "client/windows/tutorial/navi.h"
#include "client/world/screen/render_pass_calls.h"
#include "tests/client/windows/npc/npc_window_fixture.h"
#include "tests/support/net_log_capture.h"

namespace qm::test {
namespace {

namespace navi = qm::client::navi;
using navi::NaviAdvance;
using navi::NaviGate;
using navi::NaviStep;

// Window ids, in the numbering that dialogs() and the step fields dialog, opens and demo_open
// share.
constexpr int kInventory = 2;
constexpr int kCharacter = 1;
constexpr int kLevelUp = 12;
constexpr int kNpcMenu = 20;
using Progress = std::pair<std::int32_t, std::int32_t>;

// Fields not set here keep their defaults, so a test fills in just the ones it examines. Every
// step gets the same id, which is why the tests tell steps apart by index alone.
NaviStep step_of(NaviAdvance advance, NaviGate gate = NaviGate::open) {
  NaviStep s;
  s.id = "s";
  s.text = "A step of the guide.";
  s.advance = advance;
  s.gate = gate;
  return s;
}

// The guide keeps its state in one object behind navi::state(), shared by the whole process. The
// constructor and the destructor both replace it, otherwise steps, fold or drag offsets from one
// test would reach the next.
class TutorialEngine : public NpcWindowFixture {
 protected:
  TutorialEngine() {
    navi::state() = navi::NaviState{};
    // The tests hand in their own lists through steps(). A test that replaces the state midway has
    // to set this again, as the walking test does.
    navi::state().loaded = true;
    // With a voice length of 0 a plain step lasts 5000 ms, and the timings in the tests below
    // count on that.
    navi::set_voice_player_for_tests([](const std::string&) { return 0.0f; });
    ConfigManager::get().display.navi_enabled = true;
    game.map_key = "default";
    player().level = 1;
  }
  ~TutorialEngine() override {
    navi::set_voice_player_for_tests(nullptr);
    navi::state() = navi::NaviState{};
  }

  navi::NaviState& s() { return navi::state(); }
  void steps(std::vector<NaviStep> list) { s().steps = std::move(list); }
  void next_steps(int count) {
    std::vector<NaviStep> list(static_cast<std::size_t>(count), step_of(NaviAdvance::next));
    steps(std::move(list));
  }

  // The index is 16 bits at offset 6, followed by the finished flag at 8, guides_after_finish at
  // 9, the reward gold at 10, dk_set at 14 and dk_item at 15, which makes 16 bytes. The builder is
  // returned unsent so that a test can overwrite single offsets first.
  static MessageBuilder progress_message(int index, bool finished = false) {
    MessageBuilder m(kNotifyId, navi::kNotifyProgress);
    m.i16(6, static_cast<std::int16_t>(index)).u8(8, finished ? 1 : 0).u8(9, 0).i32(10, 500);
    m.u8(14, 0).u8(15, 0);
    return m;
  }
  // A failed ASSERT in a helper returns from the helper only; the test body carries on after it.
  void notify(const MessageBuilder& m) { ASSERT_TRUE(game.notify_dispatch(kNotifyId, m.data(), m.size())); }
  void notify(int index, bool finished = false) { notify(progress_message(index, finished)); }
  // The frame's guide update, as the render pass calls it.
  void update() { RenderPassCalls(*on_game).call(RenderCall::kTutorialGuide); }
  // The clock moves before the update, so the guide sees the whole interval as elapsed in that one
  // frame.
  void update_after(std::uint32_t ms) {
    now += ms;
    update();
  }

  // The progress commands sent while `act` runs, as (index, value).
  template <typename Act>
  std::vector<Progress> progress_sent(std::size_t expected, Act act) {
    // In the tests below the value is 0 when the guide moves to another step, 1 for a skip, 2 when
    // the last step completes and 4 on entering a server step. Commands other than progress are
    // dropped here.
    std::vector<Progress> out;
    for (const Bytes& m : commands(sent_by(expected, act), navi::kCmdProgress)) {
      out.emplace_back(static_cast<std::int32_t>(u32_at(m, 11)), static_cast<std::int32_t>(u32_at(m, 15)));
    }
    return out;
  }

  // The bubble's rectangles as the guide lays them out this frame.
  navi::BubbleLayout layout() { return navi::bubble_layout(game); }

  // A frame in which the left button is held at (x, y): the game takes the
  // pointer, then the guide's update runs.
  void hold_left_and_update(int x, int y) {
    // The pointer has to be set first: the update reads the held button in the same frame, and a
    // drag starts or moves from it.
    hand(x, y, true);
    update();
  }
};

// As a macro, a failure returns from the test body itself, so the coordinates of an empty layout
// are not used for taps.
#define ASSERT_BUBBLE_LAID_OUT(l) ASSERT_GT((l).w, 0) << "the bubble has geometry"

TEST_F(TutorialEngine, ShowsNothingBeforeTheServerSendsProgress) {
  next_steps(3);
  // Steps alone do not start the guide. The state begins as finished, and a notification with the
  // finished flag clear is what changes that.
  EXPECT_TRUE(s().finished);
  EXPECT_FALSE(navi::is_running());
  const auto sent = progress_sent(0, [&] {
    update();
    // 6000 ms is longer than the 5000 ms a step lasts, so a running guide would have moved on and
    // sent a command.
    update_after(6000);
  });
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(s().current_index, 0);
  EXPECT_FALSE(game.navi_blocks_input());
  EXPECT_FALSE(game.navi_left_click(400, 20));

  notify(0);
  EXPECT_TRUE(s().progress_known);
  EXPECT_FALSE(s().finished);
  EXPECT_TRUE(navi::is_running());
}

TEST_F(TutorialEngine, TheSettingSwitchesTheGuideOff) {
  next_steps(3);
  notify(0);
  ConfigManager::get().display.navi_enabled = false;
  EXPECT_FALSE(navi::is_running());
  const auto sent = progress_sent(0, [&] { update_after(6000); });
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(s().current_index, 0);
}

TEST_F(TutorialEngine, StepDurationFollowsTheVoiceLineAndTheCameraDemo) {
  // The expected time is the voice line plus 700 ms, with a floor of 5000, or 6800 with a camera
  // demo. A voice of 4800 gives 5500, while 3000 gives 3700 and is raised to 5000. With the
  // camera, 6000 gives 6700 and is raised to 6800, and 6500 gives 7200.
  struct Case {
    bool camera;
    std::uint32_t voice_ms;
    std::uint32_t expected;
  } cases[] = {{false, 0, 5000}, {false, 3000, 5000}, {false, 4800, 5500},
               {true, 0, 6800},  {true, 6000, 6800},  {true, 6500, 7200}};
  for (const Case& c : cases) {
    NaviStep step = step_of(NaviAdvance::next);
    step.demo_camera = c.camera;
    steps({step});
    s().voice_ms = c.voice_ms;
    EXPECT_EQ(navi::step_duration_ms(), c.expected) << c.camera << " " << c.voice_ms;
  }
}

TEST_F(TutorialEngine, ANextStepMovesOnWhenItsTimeIsUp) {
  next_steps(3);
  notify(0);
  // This first update enters the step and starts its time; the 5000 ms count from here and not
  // from the notification.
  update();
  EXPECT_TRUE(progress_sent(0, [&] { update_after(4999); }).empty());
  EXPECT_EQ(s().current_index, 0);
  // The command names the step that was reached, 1, and not the one that ended.
  EXPECT_EQ(progress_sent(1, [&] { update_after(1); }), (std::vector<Progress>{{1, 0}}));
  EXPECT_EQ(s().current_index, 1);
}

TEST_F(TutorialEngine, AMovedStepEndsAfterThreeTilesOfWalking) {
  // The distance is the sum of both axes without their signs: (2, 1) and (-1, 2) make 3 and end
  // the step, (1, 1) makes 2 and does not. The longer axis alone would give 2 for the first of
  // these.
  struct Case {
    int dx;
    int dy;
    bool ends;
  } cases[] = {{2, 1, true}, {1, 1, false}, {-3, 0, true}, {0, -2, false}, {-1, 2, true}};
  for (const Case& c : cases) {
    // A case that ended its step leaves the index at 1 and its own starting position behind, so
    // each case begins with a new state.
    navi::state() = navi::NaviState{};
    s().loaded = true;
    steps({step_of(NaviAdvance::moved), step_of(NaviAdvance::next)});
    player().x = 120;
    player().y = 130;
    notify(0);
    // Entering the step records where the player stands. Without this update before the move, the
    // new position would become the starting point and no distance would be seen.
    update();
    player().x = static_cast<std::int16_t>(120 + c.dx);
    player().y = static_cast<std::int16_t>(130 + c.dy);
    update_after(16);
    EXPECT_EQ(s().current_index, c.ends ? 1 : 0) << c.dx << "," << c.dy;
  }
}

TEST_F(TutorialEngine, ADialogStepFoldsAndStillEndsWhenTheWindowOpensLater) {
  NaviStep wait = step_of(NaviAdvance::dialog);
  wait.dialog = kInventory;
  steps({wait, step_of(NaviAdvance::next)});
  // The step ends as soon as its window is shown, so the window must be closed before the step is
  // entered.
  dialogs().disable_dialog(kInventory);
  notify(0);
  update();
  update_after(4999);
  EXPECT_FALSE(s().minimized);
  // At 5000 ms a step that waits for the player folds instead of moving on, and the index stays
  // where it was.
  update_after(1);
  EXPECT_TRUE(s().minimized);
  EXPECT_EQ(s().current_index, 0);

  update_after(20000);
  EXPECT_TRUE(s().minimized);
  // Folding hides the bubble but does not stop the check for the window, so the step still ends 25
  // seconds after it began.
  dialogs().enable_dialog(kInventory, 0, 0, 0, nullptr);
  EXPECT_EQ(progress_sent(1, [&] { update_after(16); }), (std::vector<Progress>{{1, 0}}));
  EXPECT_EQ(s().current_index, 1);
  // The fold belonged to step 0. After a further frame the bubble is open for step 1.
  update_after(16);
  EXPECT_FALSE(s().minimized);
}

TEST_F(TutorialEngine, AFoldedStepShowsAgainAfterTwoMinutesOrAMapChange) {
  NaviStep wait = step_of(NaviAdvance::dialog);
  wait.dialog = kInventory;
  steps({wait});
  dialogs().disable_dialog(kInventory);
  notify(0);
  update();
  navi::minimize(game);
  // The two minutes count from the fold: 119999 ms keeps it, and 1 ms more makes 120000 and opens
  // it.
  update_after(119999);
  EXPECT_TRUE(s().minimized);
  update_after(1);
  EXPECT_FALSE(s().minimized);

  navi::minimize(game);
  // The map differs from the one the bubble was folded on, so it opens after only 16 ms.
  game.map_key = "elsewhere";
  update_after(16);
  EXPECT_FALSE(s().minimized);
}

TEST_F(TutorialEngine, AFailingGateJumpsToTheFirstLaterGatedStepThatHolds) {
  NaviStep away = step_of(NaviAdvance::next, NaviGate::in_map);
  away.gate_map = {"elsewhere"};
  NaviStep level = step_of(NaviAdvance::next, NaviGate::level);
  level.gate_level = 10;
  steps({step_of(NaviAdvance::next), away, level, step_of(NaviAdvance::next)});
  player().level = 12;
  // Step 1 wants another map and fails. Step 2 asks for level 10 and the player has 12, so it is
  // the target, and the jump is reported like an ordinary advance.
  notify(1);
  EXPECT_EQ(progress_sent(1, [&] { update(); }), (std::vector<Progress>{{2, 0}}));
  EXPECT_EQ(s().current_index, 2);
}

TEST_F(TutorialEngine, AnOpenLaterStepIsNeverJumpedTo) {
  NaviStep away = step_of(NaviAdvance::next, NaviGate::in_map);
  away.gate_map = {"elsewhere"};
  steps({away, step_of(NaviAdvance::next)});
  notify(0);
  // The gate of step 0 fails and the only later step is open, which does not qualify as a target.
  // The guide waits on step 0 without sending anything, its time does not run out, and input stays
  // free.
  const auto sent = progress_sent(0, [&] {
    update();
    update_after(6000);
  });
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(s().current_index, 0);
  EXPECT_FALSE(game.navi_blocks_input());
}

TEST_F(TutorialEngine, GatesFollowTheGameState) {
  game.starting_stat_value = 10;
  player().base_stats = {10, 10, 10, 10, 10, 10};
  player().level = 20;
  game.magic_stats.limits.max_level = 0;
  NaviStep levelup = step_of(NaviAdvance::next, NaviGate::levelup);
  NaviStep max_level = step_of(NaviAdvance::next, NaviGate::max_level);
  NaviStep here = step_of(NaviAdvance::next, NaviGate::in_map);
  here.gate_map = {"elsewhere", "default"};
  // With no maps listed the gate holds on no map at all.
  NaviStep none = step_of(NaviAdvance::next, NaviGate::in_map);
  NaviStep level_20 = step_of(NaviAdvance::next, NaviGate::level);
  level_20.gate_level = 20;
  NaviStep level_21 = level_20;
  level_21.gate_level = 21;
  NaviStep level_0 = level_20;
  // A level of 0 does not mean "any level": the gate fails even for this level 20 player.
  level_0.gate_level = 0;
  NaviStep inventory = step_of(NaviAdvance::next, NaviGate::dialog_open);
  inventory.dialog = kInventory;
  NaviStep no_window = step_of(NaviAdvance::next, NaviGate::dialog_open);
  // Window id 0 names no window, so this gate cannot hold.
  no_window.dialog = 0;

  dialogs().disable_dialog(kLevelUp);
  dialogs().disable_dialog(kInventory);
  EXPECT_FALSE(navi::gate_passes(game, levelup));
  EXPECT_FALSE(navi::gate_passes(game, max_level));  // 475 when the server sent none
  EXPECT_TRUE(navi::gate_passes(game, here));
  EXPECT_FALSE(navi::gate_passes(game, none));
  EXPECT_TRUE(navi::gate_passes(game, level_20));
  EXPECT_FALSE(navi::gate_passes(game, level_21));
  EXPECT_FALSE(navi::gate_passes(game, level_0));
  EXPECT_FALSE(navi::gate_passes(game, inventory));
  EXPECT_FALSE(navi::gate_passes(game, no_window));

  // The level-up gate needs its window open and all six stats still at the starting value of 10.
  // One stat at 11 is enough to close it again.
  dialogs().enable_dialog(kLevelUp, 0, 0, 0, nullptr);
  EXPECT_TRUE(navi::gate_passes(game, levelup));
  player().base_stats[3] = 11;
  EXPECT_FALSE(navi::gate_passes(game, levelup));
  game.magic_stats.limits.max_level = 20;
  EXPECT_TRUE(navi::gate_passes(game, max_level));
  // The maximum level gate looks at the map as well: the same player at the limit of 20 passes on
  // "default" and fails here.
  game.map_key = "elsewhere";
  EXPECT_FALSE(navi::gate_passes(game, max_level));
  dialogs().enable_dialog(kInventory, 0, 0, 0, nullptr);
  EXPECT_TRUE(navi::gate_passes(game, inventory));

  CPlayer* kept = game.player;
  // The level 20 gate passed above with the player present, so the missing player alone makes it
  // fail now.
  game.player = nullptr;
  EXPECT_FALSE(navi::gate_passes(game, level_20));
  EXPECT_FALSE(navi::gate_passes(game, max_level));
  game.player = kept;
}

TEST_F(TutorialEngine, TheNpcMenuGateWaitsForTheRightKindOfNpc) {
  NaviStep menu = step_of(NaviAdvance::next, NaviGate::dialog_open);
  menu.dialog = kNpcMenu;
  menu.dialog_owner = 7;
  EXPECT_EQ(navi::npc_menu_owner_type(game), 0);
  DialogBox_NpcActionQuery::open_with(0, 0, 0, 5, 0, 0, 0, "Trader", &dialogs());
  EXPECT_EQ(navi::npc_menu_owner_type(game), 5);
  // The menu is open, but its owner is of type 5 and the step asks for 7. An open window is not
  // enough when dialog_owner is set.
  EXPECT_FALSE(navi::gate_passes(game, menu));
  dialogs().disable_dialog(kNpcMenu);
  DialogBox_NpcActionQuery::open_with(0, 0, 0, 7, 0, 0, 0, "Smith", &dialogs());
  EXPECT_EQ(navi::npc_menu_owner_type(game), 7);
  EXPECT_TRUE(navi::gate_passes(game, menu));
  dialogs().disable_dialog(kNpcMenu);
  // The owner type counts only while the menu is open; after closing it reads 0 again, as before
  // the first opening.
  EXPECT_EQ(navi::npc_menu_owner_type(game), 0);
  EXPECT_FALSE(navi::gate_passes(game, menu));
}

TEST_F(TutorialEngine, EntryOpensTheNamedWindowAndReportsServerSteps) {
  NaviStep opens = step_of(NaviAdvance::next);
  opens.opens = kInventory;
  NaviStep dk_item = step_of(NaviAdvance::server_dk_item);
  steps({opens, dk_item, step_of(NaviAdvance::next)});
  dialogs().disable_dialog(kInventory);
  notify(0);
  update();
  EXPECT_TRUE(window_open(kInventory));

  notify(1);
  // A server step reports its own index with the value 4 when it is entered, and then waits for
  // the server however long that takes.
  EXPECT_EQ(progress_sent(1, [&] { update(); }), (std::vector<Progress>{{1, 4}}));
  // Reported once, however long the step waits.
  EXPECT_TRUE(progress_sent(0, [&] { update_after(9000); }).empty());
  EXPECT_EQ(s().current_index, 1);

  // The same index comes again with the dk_item flag set. The next update moves on to step 2 and
  // does not report step 1 a second time.
  MessageBuilder reached = progress_message(1);
  reached.u8(15, 1);
  notify(reached);
  EXPECT_EQ(progress_sent(1, [&] { update(); }), (std::vector<Progress>{{2, 0}}));
}

TEST_F(TutorialEngine, AChosenClassEndsItsStepAtEntry) {
  steps({step_of(NaviAdvance::class_chosen), step_of(NaviAdvance::next)});
  game.starting_stat_value = 10;
  player().base_stats = {10, 10, 10, 10, 10, 10};
  notify(0);
  // Every stat equals the starting value, so no class counts as chosen and the step is only
  // entered.
  update_after(16);
  EXPECT_EQ(s().current_index, 0);
  player().base_stats[0] = 14;
  update_after(16);
  EXPECT_EQ(s().current_index, 1);

  // The stats are still changed when the guide is sent back to step 0, so the very update that
  // enters the step also ends it.
  notify(0);
  update();
  EXPECT_EQ(s().current_index, 1);
}

TEST_F(TutorialEngine, ALearnedSpellEndsAMagicStep) {
  steps({step_of(NaviAdvance::magic_learned), step_of(NaviAdvance::next)});
  player().spells_known.fill(0);
  // One spell is known before the step begins. The count at entry is the baseline, so this spell
  // does not end the step; the rise from 1 to 2 does.
  player().spells_known[3] = 1;
  notify(0);
  update();
  EXPECT_EQ(navi::learned_spell_count(game), 1);
  update_after(16);
  EXPECT_EQ(s().current_index, 0);
  player().spells_known[40] = 1;
  update_after(16);
  EXPECT_EQ(s().current_index, 1);
}

TEST_F(TutorialEngine, AMapChangeEndsAMapStep) {
  steps({step_of(NaviAdvance::map_change), step_of(NaviAdvance::next)});
  notify(0);
  update();
  update_after(16);
  EXPECT_EQ(s().current_index, 0);
  // The map is compared with the one recorded on entry, which is why the update above has to run
  // before the change.
  game.map_key = "farm";
  update_after(16);
  EXPECT_EQ(s().current_index, 1);
}

TEST_F(TutorialEngine, ACameraDemoEndsAtOnceWithoutTheThreeDView) {
  NaviStep camera = step_of(NaviAdvance::next);
  camera.demo_camera = true;
  steps({camera, step_of(NaviAdvance::next)});
  notify(0);
  // The step would last 6800 ms by its duration, yet it ends in the same update that enters it.
  EXPECT_EQ(progress_sent(1, [&] { update(); }), (std::vector<Progress>{{1, 0}}));
  EXPECT_EQ(s().current_index, 1);
}

TEST_F(TutorialEngine, CompletingTheLastOfTwentyStepsReportsIt) {
  next_steps(20);
  notify(19);
  update();
  // There is no step 20 to name, so the command keeps the index 19 and carries the value 2 instead
  // of 0.
  EXPECT_EQ(progress_sent(1, [&] { update_after(5000); }), (std::vector<Progress>{{19, 2}}));
  EXPECT_TRUE(s().finished);
  EXPECT_FALSE(navi::is_running());
}

TEST_F(TutorialEngine, TheNotifiedIndexIsClampedIntoTheSteps) {
  // The index is held between 0 and the last step. With 20 steps, 50 becomes 19, and -32768, the
  // lowest value the 16-bit field can hold, becomes 0.
  struct Case {
    int sent;
    int expected;
  } cases[] = {{50, 19}, {-1, 0}, {19, 19}, {7, 7}, {-32768, 0}};
  next_steps(20);
  for (const Case& c : cases) {
    notify(c.sent);
    EXPECT_EQ(s().current_index, c.expected) << c.sent;
  }
  // An empty list has no last step to clamp to, so the index becomes 0. The progress is known, but
  // nothing runs.
  steps({});
  notify(5);
  EXPECT_EQ(s().current_index, 0);
  EXPECT_TRUE(s().progress_known);
  EXPECT_FALSE(navi::is_running());
}

TEST_F(TutorialEngine, TheNotificationCarriesFlagsAndReward) {
  next_steps(3);
  MessageBuilder m = progress_message(2);
  m.u8(9, 1).i32(10, 750).u8(14, 1).u8(15, 1);
  notify(m);
  EXPECT_TRUE(s().guides_after_finish);
  EXPECT_EQ(s().reward_gold, 750);
  EXPECT_TRUE(s().dk_set);
  EXPECT_TRUE(s().dk_item);
  // -1 means that no step has been entered or reported since the notification, so the next update
  // enters the current step afresh.
  EXPECT_EQ(s().entered_index, -1);
  EXPECT_EQ(s().reported_index, -1);
  notify(0, true);
  EXPECT_TRUE(s().finished);
  // A notification with finished clear brings the tutorial back.
  notify(1);
  EXPECT_FALSE(s().finished);
  EXPECT_EQ(s().current_index, 1);
}

TEST_F(TutorialEngine, AShortProgressNotificationIsIgnored) {
  LogCapture log;
  next_steps(3);
  MessageBuilder m = progress_message(2);
  // One byte short of the full 16, so the dk_item flag at offset 15 is missing. The whole message
  // is dropped, including the index that did arrive.
  m.length(15);
  notify(m);
  EXPECT_FALSE(s().progress_known);
  EXPECT_TRUE(s().finished);
  EXPECT_EQ(s().current_index, 0);
  EXPECT_EQ(log.count_in("network.log", "[Navi] progress notification of 15 bytes ignored"), 1u);
  MessageBuilder head(kNotifyId, navi::kNotifyProgress);
  notify(head);
  EXPECT_FALSE(s().progress_known);
}

TEST_F(TutorialEngine, TheProgressCommandIsTwentySevenBytes) {
  next_steps(5);
  notify(0);
  update();
  // The clock gets a value that is easy to recognise in the bytes, and the step's start is set
  // 5000 ms before it, so the next update ends the step and sends the command.
  now = 0x12345678;
  s().step_start_ms = static_cast<std::uint32_t>(now) - 5000;
  const auto sent = sent_by(1, [&] { update(); });
  const auto progress = commands(sent, navi::kCmdProgress);
  ASSERT_EQ(progress.size(), 1u);
  const Bytes& m = progress[0];
  // A 32-bit and a 16-bit head field, x and y with 16 bits each, one byte and four 32-bit values:
  // 4 + 2 + 2 + 2 + 1 + 16 = 27.
  ASSERT_EQ(m.size(), 27u);
  EXPECT_EQ(u32_at(m, 0), 0x0FA314DCu);
  EXPECT_EQ(u16_at(m, 4), 2772);
  EXPECT_EQ(u16_at(m, 6), 120);
  EXPECT_EQ(u16_at(m, 8), 130);
  EXPECT_EQ(m[10], 0);
  EXPECT_EQ(u32_at(m, 11), 1u);
  EXPECT_EQ(u32_at(m, 15), 0u);
  EXPECT_EQ(u32_at(m, 19), 0u);
  // The last field is the clock at the time of sending.
  EXPECT_EQ(u32_at(m, 23), 0x12345678u);
}

TEST_F(TutorialEngine, WithoutAPlayerTheCommandCarriesNoPosition) {
  next_steps(2);
  CPlayer* kept = game.player;
  game.player = nullptr;
  // The call goes straight to send_progress because no update is needed to send a command. The
  // position is sent as 0, 0, and skipped travels as 1.
  const auto progress = commands(sent_by(1, [&] { navi::send_progress(game, 1, navi::ProgressValue::skipped); }),
                                 navi::kCmdProgress);
  game.player = kept;
  ASSERT_EQ(progress.size(), 1u);
  EXPECT_EQ(u16_at(progress[0], 6), 0);
  EXPECT_EQ(u16_at(progress[0], 8), 0);
  EXPECT_EQ(u32_at(progress[0], 15), 1u);
}

TEST_F(TutorialEngine, FinishingTheTutorialUnfoldsTheBubble) {
  // The last step ends while folded.
  NaviStep wait = step_of(NaviAdvance::dialog);
  wait.dialog = kInventory;
  steps({wait});
  dialogs().disable_dialog(kInventory);
  notify(0);
  update();
  update_after(5000);
  ASSERT_TRUE(s().minimized);
  dialogs().enable_dialog(kInventory, 0, 0, 0, nullptr);
  // Opening the window ends the only step while it is folded, so completion has to be reported and
  // the bubble unfolded in the same update.
  EXPECT_EQ(progress_sent(1, [&] { update_after(16); }), (std::vector<Progress>{{0, 2}}));
  EXPECT_TRUE(s().finished);
  EXPECT_FALSE(s().minimized);

  // The server says the tutorial is over while the bubble is folded.
  notify(0);
  update();
  navi::minimize(game);
  // Here no update follows: handling the notification itself clears the fold.
  notify(0, true);
  EXPECT_TRUE(s().finished);
  EXPECT_FALSE(s().minimized);
}

TEST_F(TutorialEngine, ATapOnTheTabRestoresTheBubble) {
  next_steps(3);
  notify(0);
  update();
  navi::minimize(game);
  // The folded tab starts at 1 percent of the width and 14 percent of the height, which is (8, 84)
  // on a screen of 800 by 600. The first two taps miss it, one to the right of the label and one
  // below.
  const int x0 = qm::shared::render::get_screen_layout().logical_width / 100;
  const int y0 = qm::shared::render::get_screen_layout().logical_height * 14 / 100;
  tap(x0 + 40 + navi::tab_label_rect(game).w, y0 + 10);
  EXPECT_TRUE(s().minimized);
  tap(x0 + 10, y0 + 40);
  EXPECT_TRUE(s().minimized);
  // The clock moves on so that the last check can tell a restarted step from one that kept its old
  // start. Restoring gives the step its full time again.
  now += 3000;
  tap(x0 + 10, y0 + 10);
  EXPECT_FALSE(s().minimized);
  EXPECT_EQ(s().step_start_ms, static_cast<std::uint32_t>(now));
}

TEST_F(TutorialEngine, SkipEndsTheTutorialAndReportsTheStep) {
  next_steps(6);
  notify(3);
  update();
  const navi::BubbleLayout l = layout();
  ASSERT_BUBBLE_LAID_OUT(l);
  ASSERT_GT(l.skip_w, 0);
  const auto sent = progress_sent(1, [&] { tap(l.skip_x + l.skip_w / 2, l.skip_y + l.skip_h / 2); });
  // A skip names the step the player was on, 3, and not a following one.
  EXPECT_EQ(sent, (std::vector<Progress>{{3, 1}}));
  EXPECT_TRUE(s().finished);
  EXPECT_FALSE(navi::is_running());
}

TEST_F(TutorialEngine, NextMovesOnAndTheBubbleTakesItsClicks) {
  next_steps(3);
  notify(0);
  update();
  const navi::BubbleLayout l = layout();
  ASSERT_BUBBLE_LAID_OUT(l);
  ASSERT_GT(l.next_w, 0);
  EXPECT_EQ(progress_sent(1, [&] { tap(l.next_x + 2, l.next_y + 2); }), (std::vector<Progress>{{1, 0}}));
  EXPECT_EQ(s().current_index, 1);
  // Two pixels inside the corner there is no button, yet the bubble takes the click, so it does
  // not go through to the game. Just outside the opposite corner the click is left to the game.
  EXPECT_TRUE(game.navi_left_click(l.x + 2, l.y + 2));
  EXPECT_FALSE(game.navi_left_click(l.x + l.w + 1, l.y + l.h + 1));
  EXPECT_EQ(s().current_index, 1);
}

TEST_F(TutorialEngine, TwoRightClicksFoldTheBubbleOnce) {
  next_steps(3);
  notify(0);
  update();
  const navi::BubbleLayout l = layout();
  ASSERT_BUBBLE_LAID_OUT(l);
  const int x = l.x + l.w / 2;
  const int y = l.y + 2;
  right_press_and_release(x, y);
  EXPECT_TRUE(s().minimized);
  EXPECT_EQ(s().minimized_index, 0);
  // The bubble is folded by now and does not take a second right click at the same place, which
  // therefore neither folds nor opens anything.
  EXPECT_FALSE(game.navi_right_click(x, y));
  EXPECT_TRUE(s().minimized);
}

TEST_F(TutorialEngine, DraggingMovesTheBubbleButNotWhileFolded) {
  next_steps(3);
  notify(0);
  update();
  const navi::BubbleLayout l = layout();
  ASSERT_BUBBLE_LAID_OUT(l);
  const int gx = l.x + l.w - 4;
  const int gy = l.y + 3;
  // The grab point must lie off both buttons, so that the press starts a drag and does not press
  // one of them.
  ASSERT_FALSE(l.next().contains(gx, gy));
  ASSERT_FALSE(l.skip().contains(gx, gy));
  // The same press, move and release run first against the folded bubble and must leave no offset
  // behind.
  navi::minimize(game);
  hold_left_and_update(gx, gy);
  hold_left_and_update(gx - 30, gy + 20);
  hand(gx - 30, gy + 20, false);
  update();
  EXPECT_EQ(s().drag_dx, 0);
  EXPECT_EQ(s().drag_dy, 0);
  EXPECT_FALSE(s().dragging);

  navi::restore();
  // The frame with the press only starts the drag. The next one moves the bubble by the way from
  // the grab point, -30 and 20, and the offset stays after the release.
  hold_left_and_update(gx, gy);
  EXPECT_TRUE(s().dragging);
  hold_left_and_update(gx - 30, gy + 20);
  hand(gx - 30, gy + 20, false);
  update();
  EXPECT_FALSE(s().dragging);
  EXPECT_EQ(s().drag_dx, -30);
  EXPECT_EQ(s().drag_dy, 20);
  const navi::BubbleLayout moved = layout();
  EXPECT_EQ(moved.x, l.x - 30);
  EXPECT_EQ(moved.y, l.y + 20);
}

TEST_F(TutorialEngine, ADemoWindowOpensAfterItsDelayAndClosesWithTheStep) {
  NaviStep demo = step_of(NaviAdvance::next);
  demo.demo_key = "I";
  demo.demo_open = kInventory;
  steps({demo, step_of(NaviAdvance::next), step_of(NaviAdvance::next)});
  dialogs().disable_dialog(kInventory);
  notify(0);
  update();
  // 607 ms and 1 more make 608, the delay from entering the step until the demo opens its window.
  update_after(607);
  EXPECT_FALSE(window_open(kInventory));
  update_after(1);
  EXPECT_TRUE(window_open(kInventory));
  EXPECT_EQ(s().demo_window_id, kInventory);
  // 5608 ms have passed, more than the 5000 of step 0. Only one step ends, because step 1 starts
  // its own time when it is reached.
  update_after(5000);
  EXPECT_EQ(s().current_index, 1);
  EXPECT_FALSE(window_open(kInventory));
  EXPECT_EQ(s().demo_window_id, 0);
}

TEST_F(TutorialEngine, ADemoWindowThePlayerOpenedStaysOpen) {
  NaviStep demo = step_of(NaviAdvance::next);
  demo.demo_key = "I";
  demo.demo_open = kInventory;
  steps({demo, step_of(NaviAdvance::next)});
  // The window is open before the demo wants it, so the guide does not track it: demo_window_id
  // stays 0 and the end of the step leaves the window alone.
  dialogs().enable_dialog(kInventory, 0, 0, 0, nullptr);
  notify(0);
  update();
  update_after(700);
  EXPECT_EQ(s().demo_window_id, 0);
  update_after(5000);
  EXPECT_EQ(s().current_index, 1);
  EXPECT_TRUE(window_open(kInventory));
}

TEST_F(TutorialEngine, TheChatWindowCountsAsShownWhileItsInputIsActive) {
  DialogBox_ChatHistory* chat = chat_history_window(&dialogs());
  ASSERT_NE(chat, nullptr);
  // With the history collapsed, only active chat input makes this window count as shown.
  chat->expanded = false;
  EXPECT_FALSE(navi::dialog_is_shown(game, DialogBox_ChatHistory::kId));
  navi::set_dialog_shown(game, DialogBox_ChatHistory::kId, true);
  EXPECT_TRUE(text_input_manager::instance().active && text_input_manager::instance().chat_mode)
      << "the chat line opens for typing";
  EXPECT_TRUE(navi::dialog_is_shown(game, DialogBox_ChatHistory::kId));
  // The tracking fields are set by hand, as if a demo had opened the window. Closing it then ends
  // the typing but keeps the chat window itself enabled, and clears both fields.
  s().demo_window_id = DialogBox_ChatHistory::kId;
  s().demo_window_opened = true;
  navi::close_tracked_dialog(game);
  EXPECT_FALSE(text_input_manager::instance().active) << "the typing ends";
  EXPECT_FALSE(navi::dialog_is_shown(game, DialogBox_ChatHistory::kId));
  EXPECT_TRUE(window_open(DialogBox_ChatHistory::kId));
  EXPECT_EQ(s().demo_window_id, 0);
  EXPECT_FALSE(s().demo_window_opened);
}

TEST_F(TutorialEngine, TheCharacterWindowOpensBelowTheBubble) {
  next_steps(3);
  int x = -1;
  int y = -1;
  // Before any progress is known there is no bubble to place a window under, so the call returns
  // false.
  EXPECT_FALSE(navi::place_below_bubble(game, 360, 493, x, y));
  notify(0);
  update();
  const navi::BubbleLayout l = layout();
  const int below = l.y + l.h + 12;
  ASSERT_TRUE(navi::place_below_bubble(game, 360, 493, x, y));
  // The window is centred: (800 - 360) / 2 = 220. Its top lies 12 pixels under the bubble, but no
  // lower than 600 - 493 = 107, where its bottom edge meets the end of the screen.
  EXPECT_EQ(x, 220);
  EXPECT_EQ(y, std::min(below, 600 - 493));
  ASSERT_TRUE(navi::place_below_bubble(game, 200, 100, x, y));
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, below);
  // This window is larger than the screen both ways, so centring and the lower limit would give
  // negative positions; they are held at 0.
  ASSERT_TRUE(navi::place_below_bubble(game, 900, 700, x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);

  dialogs().disable_dialog(kCharacter);
  dialogs().disable_dialog(kLevelUp);
  // Opening the level-up window brings up the character window too, and the guide places it by the
  // same rule for a size of 360 by 493.
  dialogs().enable_dialog(kLevelUp, 0, 0, 0, nullptr);
  IDialogBox* sheet = dialogs().get_dialog(kCharacter);
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(sheet->enabled);
  EXPECT_EQ(sheet->x, 220);
  EXPECT_EQ(sheet->y, std::min(below, 600 - 493));

  navi::minimize(game);
  EXPECT_FALSE(navi::place_below_bubble(game, 360, 493, x, y));
}

TEST_F(TutorialEngine, AWindowBelowALowBubbleStaysOnScreen) {
  next_steps(3);
  notify(0);
  update();
  const navi::BubbleLayout docked = layout();
  ASSERT_BUBBLE_LAID_OUT(docked);
  // Dragged down until the bubble ends at y 150.
  s().drag_dy = 150 - (docked.y + docked.h);
  const navi::BubbleLayout l = layout();
  ASSERT_EQ(l.y + l.h, 150);
  int x = -1;
  int y = -1;
  ASSERT_TRUE(navi::place_below_bubble(game, 360, 493, x, y));
  EXPECT_EQ(x, 220);
  // 12 pixels below the bubble would be 162, and the window would end at 655. The limit of 107
  // wins, even though the window then overlaps the bubble.
  EXPECT_EQ(y, 107);
}

TEST_F(TutorialEngine, ThePortalStepMarksTheCastleOnTheGuideMap) {
  NaviStep portal = step_of(NaviAdvance::next);
  // Index 0 is a real portal here: a step that leaves the field at its default, like the second
  // one, puts no marks on the map.
  portal.big_map_portal = 0;
  steps({portal, step_of(NaviAdvance::next)});
  navi::GuideMapMark marks[4];
  EXPECT_EQ(navi::guide_map_marks(game, marks, 4), 0);
  notify(0);
  ASSERT_EQ(navi::guide_map_marks(game, marks, 4), 2);
  EXPECT_EQ(marks[0].x, 37);
  EXPECT_EQ(marks[0].y, 110);
  EXPECT_EQ(marks[1].x, 111);
  EXPECT_EQ(marks[1].y, 111);
  EXPECT_EQ(marks[0].label, "Officer Castle");
  EXPECT_EQ(marks[1].label, "Officer Castle");
  // The count returned is limited by the room in the array, so one slot gives 1 although there are
  // two marks. A null array or no slots gives 0.
  EXPECT_EQ(navi::guide_map_marks(game, marks, 1), 1);
  EXPECT_EQ(navi::guide_map_marks(game, nullptr, 4), 0);
  EXPECT_EQ(navi::guide_map_marks(game, marks, 0), 0);
  // Input is blocked only while the portal step is current and its bubble is open; folding it or
  // moving to the next step frees the input, as checked below.
  EXPECT_TRUE(game.navi_blocks_input());
  // The marks belong to the map "default" and disappear on another map while the step itself stays
  // current.
  game.map_key = "farm";
  EXPECT_EQ(navi::guide_map_marks(game, marks, 4), 0);
  game.map_key = "default";
  navi::minimize(game);
  EXPECT_EQ(navi::guide_map_marks(game, marks, 4), 0);
  EXPECT_FALSE(game.navi_blocks_input());
  navi::restore();
  notify(1);
  EXPECT_EQ(navi::guide_map_marks(game, marks, 4), 0);
  EXPECT_FALSE(game.navi_blocks_input());
}

}  // namespace
}  // namespace qm::test
