// The quest status, quest chain and quest log windows in the running game
// screen: opened by the quest notices and the hotkey, drawn into a recording
// renderer, driven by taps as a player's hand gives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/quests/dialog_box_quest.h"
#include "client/windows/quests/dialog_box_quest_chain.h"
#include "client/windows/quests/dialog_box_quest_list.h"
#include "client/windows/quests/quest_window_texts.h"
#include "client/world/notify/quest_notices.h"
#include "client/world/notify/world_notice_state.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/windows/npc/npc_window_fixture.h"
#include "tests/client/world/hud/quest_tracker_support.h"

namespace {

using qm::test::Bytes;
using qm::test::MessageBuilder;
using qm::test::TrackedQuest;
using qm::test::u16_at;
namespace qn = quest_notices;
namespace t = quest_window_text;

// Drives the quest windows through the paths the running game uses: notices are built as byte
// messages and dispatched, dialogs are enabled by id, and taps land at offsets from a window's
// corner. What a window shows is read from the texts recorded while a frame is drawn, so a test
// has to draw again after a change before it looks. What a tap sends is captured around the tap
// and filtered by command. The fixture registers one monster type for the quests to name and
// resets the shared state that notices write to.
constexpr std::int16_t kWolf = 7;
constexpr int kCtrl = 17;
constexpr int kKeyJ = 74;

class QuestWindows : public qm::test::NpcWindowFixture {
 protected:
  QuestWindows() {
    // Quest slots and lists refer to the monster by this index, and the expected "slay 5 Wolf"
    // takes its name from here.
    NpcType& wolf = game.npc_types[kWolf];
    wolf.present = 1;
    wolf.name = "Wolf";
    // This state lives outside the fixture, so it is reset before and after each test; otherwise
    // one test's notices would show up in the next.
    world_notice_state() = WorldNoticeState{};
    // The character window shrinks its tabs around a pivot; at full size a
    // tap lands at the log's own coordinates (the shrinking has its own tests).
    saved_scale_pct_ = ConfigManager::get().display.f5ScalePct;
    ConfigManager::get().display.f5ScalePct = 100;
  }
  ~QuestWindows() override {
    world_notice_state() = WorldNoticeState{};
    // The configuration is shared too, so the scale found at the start goes back.
    ConfigManager::get().display.f5ScalePct = saved_scale_pct_;
  }
  int saved_scale_pct_ = 0;

  void notice(const MessageBuilder& m) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(game.notify_dispatch(qm::test::kNotifyId, m.data(), m.size()));
  }
  QuestSlot& slot0() { return on_game->quest_slots[0]; }
  QuestChainState& chain() { return on_game->quest_chain_state; }
  DialogBox_Quest& status() { return window<DialogBox_Quest>(DialogBox_Quest::kId); }
  DialogBox_QuestList& log() { return window<DialogBox_QuestList>(DialogBox_QuestList::kId); }
  // One frame drawn with the mouse away from everything; the texts of that frame.
  void draw_frame() {
    // Dropping the earlier frames' records first makes a missing text mean that this frame did not
    // draw it.
    texts.draws.clear();
    hover(799, 599);
  }
  // The y of `text` from the window's top, or -1 when it was not drawn.
  int line_at(const std::string& text, const IDialogBox& w) const {
    // The last record of the text counts when it was drawn more than once. Positions are relative
    // to the window, so expectations hold wherever it stands.
    const auto* r = texts.last(text);
    return r == nullptr ? -1 : r->y - w.y;
  }
  void quests(int n) {
    std::vector<TrackedQuest> list;
    // Names count from 0, so "Quest 6" is the seventh row.
    for (int i = 0; i < n; ++i) list.push_back({0, kWolf, "Quest " + std::to_string(i), 1, 5, false});
    notice(qm::test::quest_list(list));
  }
  void open_log() {
    dialogs().enable_dialog(DialogBox_QuestList::kId, 0, 0, 0, nullptr);
    // Drawn at once, so the texts can be read right after opening.
    draw_frame();
  }
  void tap_log(int dx, int dy) { tap(log().x + dx, log().y + dy); }
  std::vector<Bytes> cancels_of(int dx, int dy) {
    // Other messages the tap may cause are filtered out; an empty result means that no cancel was
    // sent, not that nothing was.
    return commands(sent_by(0, [&] { tap_log(dx, dy); }), DialogBox_QuestList::kCancelQuestCommand);
  }
  void ctrl_j() {
    // Ctrl goes down before J and comes up after it, so it is held while both handlers run. Each
    // key state is fed to the input before its handler is called, for a handler that asks for held
    // keys.
    input()->begin_frame();
    input()->feed_key_down(kCtrl);
    input()->feed_key_down(kKeyJ);
    on_game->on_key_down(kKeyJ);
    input()->feed_key_up(kKeyJ);
    on_game->on_key_up(kKeyJ);
    input()->feed_key_up(kCtrl);
  }
};

TEST_F(QuestWindows, StatusWindowShowsTheFirstSlotByKind) {
  // `lines` must appear at exactly the given height and `absent` must not appear at all. A `pos_x`
  // of 0 stands for a quest without an area: the first row has pos_y 80 and range 5 set, yet
  // expects no position line.
  struct Case {
    const char* name;
    std::int16_t kind;
    std::int16_t pos_x;
    const char* map;
    std::vector<std::pair<std::string, int>> lines;  // text, y from the top
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      {"hunt without area", 1, 0, "aresden",
       {{t::kHuntOn, 50}, {"Rest Monster : 3", 70}, {"Client: Dizudur", 95}, {"Objective: slay 5 Wolf", 110},
        {"Contribution: 12", 155}},
       {"Position: 0, 80 Range: 5 block"}},
      {"hunt with area", 1, 120, "aresden", {{"Position: 120, 80 Range: 5 block", 140}}, {}},
      {"observation", 7, 0, "NONE", {{t::kObserveOn, 50}, {t::kObserveObjective, 110}, {t::kAnywhere, 125}}, {}},
      {"no quest", 0, 0, "", {{t::kNoQuest, 135}}, {t::kObserveOn, t::kHuntOn}},
      {"unknown kind", 3, 0, "", {}, {t::kNoQuest, t::kHuntOn, t::kObserveOn, "Contribution: 12"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from an empty slot and gets the same values, so only the kind, `pos_x` and
    // the map tell the rows apart.
    slot0() = QuestSlot{};
    slot0().in_use = 1;
    slot0().kind = c.kind;
    slot0().client = 4;
    slot0().remaining = 3;
    slot0().target_type = kWolf;
    slot0().target_count = 5;
    slot0().contribution = 12;
    slot0().pos_x = c.pos_x;
    slot0().pos_y = 80;
    slot0().range = 5;
    slot0().map = c.map;
    dialogs().enable_dialog(DialogBox_Quest::kId, DialogBox_Quest::kShowQuest, 0, 0, nullptr);
    draw_frame();
    for (const auto& [text, dy] : c.lines) EXPECT_EQ(line_at(text, status()), dy) << text;
    for (const std::string& text : c.absent) EXPECT_EQ(line_at(text, status()), -1) << text;
    // Closed before the next row, because enabling a status window that is already open leaves its
    // mode as it was.
    dialogs().disable_dialog(DialogBox_Quest::kId);
  }
}

// A line too wide for the window (the finished hunt's, 46 letters) keeps to
// the window's inside, less its frame, instead of running past both edges.
TEST_F(QuestWindows, ALineWiderThanTheWindowKeepsInsideIt) {
  slot0() = QuestSlot{};
  slot0().in_use = 1;
  slot0().kind = 1;
  slot0().completed = 1;
  dialogs().enable_dialog(DialogBox_Quest::kId, DialogBox_Quest::kShowQuest, 0, 0, nullptr);
  draw_frame();
  // Makes sure the unbroken sentence really is wider than the window; otherwise the width check
  // below would prove nothing.
  ASSERT_GT(static_cast<int>(std::string(t::kHuntDone).size()) * texts.truetype_char_width,
            DialogBox_Quest::kWidth);
  const qm::test::RecordedText* line = nullptr;
  for (const auto& r : texts.draws) {
    // Found by its beginning and its height, since the drawn line may hold only part of the
    // sentence.
    if (r.y == status().y + 50 && r.text.rfind("You accomplished", 0) == 0) line = &r;
  }
  ASSERT_NE(line, nullptr);
  const int width = static_cast<int>(line->text.size()) * texts.truetype_char_width;
  EXPECT_LE(width, DialogBox_Quest::kWidth - 16) << line->text;
  dialogs().disable_dialog(DialogBox_Quest::kId);
}

TEST_F(QuestWindows, DroppingAnUnfinishedFirstQuestTellsItWasCancelledAndReopeningKeepsTheWindow) {
  slot0().in_use = 1;
  slot0().kind = 1;
  slot0().client = 3;
  // The value at offset 6 names the slot being emptied, here the first.
  notice(MessageBuilder(qm::test::kNotifyId, qn::kQuestRemoved).i16(6, 0));
  ASSERT_TRUE(window_open(DialogBox_Quest::kId));
  EXPECT_EQ(status().mode, DialogBox_Quest::kCancelled);
  draw_frame();
  EXPECT_EQ(line_at(t::kCancelled, status()), 135);

  // Moved away from where it opened, so a reopening that placed the window afresh would be
  // noticed.
  status().x = 40;
  status().y = 50;
  dialogs().enable_dialog(DialogBox_Quest::kId, DialogBox_Quest::kShowQuest, 0, 0, nullptr);
  // The call asked for `kShowQuest`, but the window was already open and keeps the cancelled
  // message.
  EXPECT_EQ(status().mode, DialogBox_Quest::kCancelled);
  EXPECT_EQ(status().x, 40);
  EXPECT_EQ(status().y, 50);

  // A completed quest leaving its slot is a hand-in, not a cancellation.
  dialogs().disable_dialog(DialogBox_Quest::kId);
  // The slot is filled again for a second removal, this time with the completed flag set, and the
  // same notice must leave the window closed.
  slot0().in_use = 1;
  slot0().completed = 1;
  notice(MessageBuilder(qm::test::kNotifyId, qn::kQuestRemoved).i16(6, 0));
  EXPECT_FALSE(window_open(DialogBox_Quest::kId));
}

// The quest-added notice (2918): eight values from 6, the slot number the
// eighth, then the completed flag, the map key and the remaining count.
MessageBuilder quest_added(std::int16_t number, std::int16_t client, std::int16_t count, std::int16_t remaining) {
  // The map key takes bytes 24 to 43 and the remaining count starts at 45, so that value sits at
  // an odd offset. In the test below the numbers 0 and 1 both reach the first slot, while 3 is a
  // later one.
  return MessageBuilder(qm::test::kNotifyId, qn::kQuestUpdated)
      .i16(6, client)
      .i16(8, 1)
      .i16(10, 12)
      .i16(12, kWolf)
      .i16(14, count)
      .i16(16, 0)
      .i16(18, 0)
      .i16(20, number)
      .i16(22, 0)
      .text(24, "NONE", 20)
      .i16(45, remaining);
}

TEST_F(QuestWindows, AQuestTakingTheFreeFirstSlotOpensTheStatusWindowOnIt) {
  // The arguments are the slot number, client, target count and remaining count.
  notice(quest_added(1, 4, 5, 5));
  ASSERT_TRUE(window_open(DialogBox_Quest::kId));
  EXPECT_EQ(status().mode, DialogBox_Quest::kShowQuest);
  draw_frame();
  EXPECT_EQ(line_at(t::kHuntOn, status()), 50);
  EXPECT_EQ(line_at("Objective: slay 5 Wolf", status()), 110);
  EXPECT_EQ(line_at("Rest Monster : 5", status()), 70);

  // The player's OK closes it; news of the same quest does not bring it back.
  tap(status().x + 154 + 37, status().y + 293 + 9);
  EXPECT_FALSE(window_open(DialogBox_Quest::kId));
  // Same slot and client with fewer monsters left: the slot takes the new count although the
  // window stays shut.
  notice(quest_added(1, 4, 5, 2));
  EXPECT_FALSE(window_open(DialogBox_Quest::kId));
  EXPECT_EQ(slot0().remaining, 2);
  notice(quest_added(3, 4, 9, 9));
  EXPECT_FALSE(window_open(DialogBox_Quest::kId)) << "a later slot is not what the window shows";

  // Handed in and gone, the next quest in the first slot opens it again.
  slot0().completed = 1;
  notice(MessageBuilder(qm::test::kNotifyId, qn::kQuestRemoved).i16(6, 0));
  EXPECT_FALSE(window_open(DialogBox_Quest::kId));
  notice(quest_added(0, 4, 7, 7));
  ASSERT_TRUE(window_open(DialogBox_Quest::kId));
  draw_frame();
  EXPECT_EQ(line_at("Objective: slay 7 Wolf", status()), 110);
}

TEST_F(QuestWindows, ChainWindowMarksDoneCurrentAndFutureSteps) {
  // `current` counts the finished steps: with 1 of 3, step 1 is done, step 2 in progress and step
  // 3 unknown. When it equals `count`, no step is in progress. Of nine steps only six are listed,
  // so current 0 gives one in progress and five unknown.
  struct Case {
    const char* name;
    std::int16_t current, count;
    int in_progress_rows, unknown_rows, shown_rows;
  };
  const Case cases[] = {
      {"three steps, second current", 1, 3, 1, 1, 3},
      {"all done", 3, 3, 0, 0, 3},
      {"nine steps show six", 0, 9, 1, 5, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notice(MessageBuilder(qm::test::kNotifyId, qn::kQuestChainState)
               .i16(6, 2)
               .i16(8, c.current)
               .i16(10, c.count)
               .text(12, "Wolves", 32));
    ASSERT_TRUE(window_open(DialogBox_QuestChain::kId));
    draw_frame();
    // Reduced to 0 or 1, so it does not matter how often the text is drawn for one row.
    EXPECT_EQ(texts.all(t::kInProgress).size() > 0 ? 1 : 0, c.in_progress_rows);
    int unknown = 0;
    // Counting only one colour keeps copies of the text drawn in another colour out of the sum.
    for (const auto& r : texts.draws) unknown += r.text == t::kUnknownStep && r.colour.r == 0x64 ? 1 : 0;
    EXPECT_EQ(unknown, c.unknown_rows);
    // The last listed step must be there and the one after it must not, which pins the number of
    // rows from both sides.
    EXPECT_NE(texts.last("Step " + std::to_string(c.shown_rows)), nullptr);
    EXPECT_EQ(texts.last("Step " + std::to_string(c.shown_rows + 1)), nullptr);
  }

  // No chain: the window says so; a report without steps opens nothing.
  dialogs().disable_dialog(DialogBox_QuestChain::kId);
  // The count at offset 10 is 0. The report also replaces the nine-step chain stored before, as
  // the window opened by hand below lists no step.
  notice(MessageBuilder(qm::test::kNotifyId, qn::kQuestChainState).i16(10, 0));
  EXPECT_FALSE(window_open(DialogBox_QuestChain::kId));
  dialogs().enable_dialog(DialogBox_QuestChain::kId, 0, 0, 0, nullptr);
  draw_frame();
  EXPECT_NE(texts.last(t::kNoChain), nullptr);
  EXPECT_EQ(texts.last("Step 1"), nullptr);
}

TEST_F(QuestWindows, TheChainsNoticeOpensItsWindowAndTheCloseButtonShutsIt) {
  notice(MessageBuilder(qm::test::kNotifyId, qn::kQuestChainState).i16(6, 2).i16(8, 0).i16(10, 3).text(12, "Wolves", 32));
  ASSERT_TRUE(window_open(DialogBox_QuestChain::kId));
  draw_frame();
  EXPECT_NE(texts.last("Step 3"), nullptr);
  const IDialogBox& chain_window = *dialogs().get_dialog(DialogBox_QuestChain::kId);
  // The button's place comes from the skin's own function instead of fixed numbers, and the tap
  // goes to its middle.
  const auto close = window_close_button_rect(static_cast<float>(chain_window.w), 26.0f);
  tap(chain_window.x + close.x + close.width / 2, chain_window.y + close.y + close.height / 2);
  EXPECT_FALSE(window_open(DialogBox_QuestChain::kId));
}

TEST_F(QuestWindows, LogShowsSevenOfNineQuestsAndOnlyTheyCanBeSelected) {
  quests(9);
  open_log();
  ASSERT_TRUE(window_open(DialogBox_Character::kId)) << "the log is a tab of the character window";
  EXPECT_NE(texts.last("Active quests: 9  (showing 7)"), nullptr);
  EXPECT_NE(texts.last("Quest 6"), nullptr);
  EXPECT_EQ(texts.last("Quest 7"), nullptr);
  // Rows start 110 pixels below the top and are 46 high; 20 more lands inside the row. Row 3 is
  // therefore tapped at 110 + 138 + 20 = 268.
  tap_log(100, 110 + 46 * 3 + 20);
  EXPECT_EQ(log().selected, 3);
  // These two quests exist but are not listed, so taps where their rows would be must leave row 3
  // selected.
  for (int row : {7, 8}) {
    tap_log(100, 110 + 46 * row + 20);
    EXPECT_EQ(log().selected, 3);
  }
}

TEST_F(QuestWindows, CancelQuestSendsTheSelectedRow) {
  quests(3);
  open_log();
  tap_log(100, 110 + 46 * 2 + 20);
  // Selecting a row may have made a sound; clearing the list leaves only what the cancel button
  // adds.
  AudioManager::instance().clear_sound_requests();
  const std::vector<Bytes> sent = cancels_of(222 + 10, 463 + 5);
  ASSERT_EQ(sent.size(), 1u);
  // The message carries the row's index in the list, counted from 0.
  EXPECT_EQ(u16_at(sent[0], 6), 2);
  EXPECT_FALSE(sounds().empty());
}

TEST_F(QuestWindows, CancelQuestWithAShrunkListSendsNothingAndSelectsTheFirstRow) {
  quests(3);
  open_log();
  tap_log(100, 110 + 46 * 2 + 20);
  // The new list arrives while row 2 is still selected, which leaves the selection past the end.
  // The button must then move it to row 0 without cancelling that quest, which the player did not
  // pick.
  quests(1);
  EXPECT_TRUE(cancels_of(222 + 10, 463 + 5).empty());
  EXPECT_EQ(log().selected, 0);
}

TEST_F(QuestWindows, CancelQuestWithNoQuestsSendsNothingAndIsSilent) {
  open_log();
  EXPECT_NE(texts.last(t::kNoQuests), nullptr);
  AudioManager::instance().clear_sound_requests();
  EXPECT_TRUE(cancels_of(222 + 10, 463 + 5).empty());
  EXPECT_TRUE(sounds().empty());
}

TEST_F(QuestWindows, TrialTabColoursEachCounterByItsTarget) {
  ClassTrialState& trial = world_notice_state().trial;
  trial.active = 1;
  // The values cover a counter not begun, one under way and two that reached their target. Clay
  // Golem reads the second entry, Spider the third and Helclaw the fifth.
  trial.progress = {0, 10, 2000, 0, 2, 0};
  open_log();
  AudioManager::instance().clear_sound_requests();
  // The second tab starts 172 pixels after the first, which begins at 8.
  tap_log(8 + 172 + 20, 62 + 5);
  EXPECT_EQ(log().tab, DialogBox_QuestList::kTrialTab);
  EXPECT_EQ(sounds().size(), 1u);
  tap_log(8 + 172 + 20, 62 + 5);
  EXPECT_EQ(sounds().size(), 1u) << "the selected tab again makes no sound";
  draw_frame();
  EXPECT_NE(texts.last(t::kTrialOn), nullptr);
  struct Row {
    const char* label;
    const char* shown;
    std::uint8_t r, g, b;
  };
  // The colour follows progress: reddish at 0, yellow once begun, green when the target is
  // reached. Label and counter share it.
  const Row rows[] = {{"Enemy Kills", "0 / 50", 0xDC, 0x82, 0x82},
                      {"Clay Golem", "10 / 2000", 0xE6, 0xC8, 0x78},
                      {"Spider", "2000 / 2000", 0x5A, 0xFF, 0x78},
                      {"Helclaw", "2 / 2", 0x5A, 0xFF, 0x78}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    for (const char* text : {row.label, row.shown}) {
      const auto* drawn = texts.last(text);
      ASSERT_NE(drawn, nullptr) << text;
      EXPECT_EQ(drawn->colour.r, row.r);
      EXPECT_EQ(drawn->colour.g, row.g);
      EXPECT_EQ(drawn->colour.b, row.b);
    }
  }
  // The tab stays open while the trial ends, so the next frame has to read the state anew.
  trial.active = 0;
  draw_frame();
  EXPECT_NE(texts.last(t::kTrialOff), nullptr);
}

TEST_F(QuestWindows, CtrlJClosesTheLogThenOpensItOnTheTrialTab) {
  open_log();
  ASSERT_TRUE(window_open(DialogBox_QuestList::kId));
  ASSERT_EQ(log().tab, DialogBox_QuestList::kCommonTab);
  // The first press closes the log even though its other tab is showing; the second opens it on
  // the trial tab, not on the tab it was closed with.
  ctrl_j();
  EXPECT_FALSE(window_open(DialogBox_QuestList::kId));
  ctrl_j();
  EXPECT_TRUE(window_open(DialogBox_QuestList::kId));
  EXPECT_EQ(log().tab, DialogBox_QuestList::kTrialTab);
}

TEST_F(QuestWindows, ProgressHudButtonFlipsTheTrackerSetting) {
  ConfigManager& config = ConfigManager::get();
  // The setting is shared, so the test starts from a known value; the second press brings it back
  // to true.
  config.display.showQuestTracker = true;
  open_log();
  tap_log(8 + 20, 463 + 5);
  EXPECT_FALSE(config.display.showQuestTracker);
  draw_frame();
  EXPECT_NE(texts.last(t::kHudOff), nullptr);
  tap_log(8 + 20, 463 + 5);
  EXPECT_TRUE(config.display.showQuestTracker);
}

}  // namespace
