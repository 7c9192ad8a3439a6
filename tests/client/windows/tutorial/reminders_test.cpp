// The guide's idle reminders in the running game screen: progress arrives as
// the server's notification, the quest list through the dispatcher, the
// frame's update through the render pass; which reminder wins, when one may
// show and how long it stays.
#include "client/windows/tutorial/reminders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/windows/npc/dialog_box_npc_action_query.h"
#include "client/windows/options/ui_language.h"
#include "client/windows/titles/dialog_box_achievements.h"
#include "client/windows/tutorial/navi.h"
#include "client/world/screen/render_pass_calls.h"
#include "tests/client/windows/npc/npc_window_fixture.h"
#include "tests/client/world/hud/quest_tracker_support.h"
#include "tests/support/temp_dir.h"

namespace qm::test {
namespace {

namespace navi = qm::client::navi;

constexpr const char* kPointsTwelve = "You have 12 stat points to spend.";

Achievement achievement(const std::string& name, int progress, int goal, bool completed = false) {
  Achievement a;
  a.name = name;
  a.progress = progress;
  a.goal = goal;
  a.completed = completed ? 1 : 0;
  return a;
}

// A valid UTF-8 text never starts a character it does not finish.
bool ends_on_character(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (i + length > text.size()) return false;
    i += length;
  }
  return true;
}

class Reminders : public NpcWindowFixture {
 protected:
  Reminders() {
    navi::state() = navi::NaviState{};
    navi::state().loaded = true;
    navi::set_voice_player_for_tests([this](const std::string& path) {
      voices.push_back(path);
      return 5.2f;
    });
    ConfigManager::get().display.navi_enabled = true;
    game.map_key = "huntzone1";
    player().stat_points = 0;
    player().hp = 100;
    game.target_object_id = 0;
    now = 5'000'000;
  }
  ~Reminders() override {
    navi::set_voice_player_for_tests(nullptr);
    navi::state() = navi::NaviState{};
    replace_language_table({});
  }

  navi::NaviState& s() { return navi::state(); }
  // The server reports the tutorial finished.
  void finish_tutorial() {
    MessageBuilder m(kNotifyId, navi::kNotifyProgress);
    m.i16(6, 0).u8(8, 1).u8(9, 0).i32(10, 0).u8(14, 0).u8(15, 0);
    ASSERT_TRUE(game.notify_dispatch(kNotifyId, m.data(), m.size()));
  }
  void quests(const std::vector<TrackedQuest>& list) {
    const MessageBuilder m = quest_list(list);
    ASSERT_TRUE(game.notify_dispatch(kNotifyId, m.data(), m.size()));
  }
  std::vector<Achievement>& achievements() { return window<DialogBox_Achievements>(DialogBox_Achievements::kId).book.list; }
  navi::Reminder build() { return navi::build_reminder(game); }

  void update() { RenderPassCalls(*on_game).call(RenderCall::kTutorialGuide); }
  // Frames of `step` ms for `ms` from now; every reminder that starts, with
  // its time from the first frame.
  std::vector<std::pair<std::int64_t, std::string>> run_for(std::int64_t ms, std::int64_t step = 50) {
    std::vector<std::pair<std::int64_t, std::string>> starts;
    const std::int64_t begin = now;
    for (std::int64_t t = 0; t <= ms; t += step) {
      now = begin + t;
      const std::uint32_t before = s().last_reminder_ms;
      update();
      if (s().last_reminder_ms != before) starts.emplace_back(t, s().note_text);
    }
    return starts;
  }

  std::vector<std::string> voices;
  TempDir folder;
  ScopedWorkingDir in_folder{folder.path()};
};

TEST_F(Reminders, EachKindBeatsTheOnesAfterIt) {
  struct Case {
    bool done_quest;
    int points;
    bool near_achievement;
    bool half_quest;
    const char* text;
    const char* key;
  };
  const Case cases[] = {
      {true, 12, true, true, "Your quest \"Wolves\" is done - go back and claim it.", "rem_quest_done"},
      {false, 12, true, true, kPointsTwelve, "rem_points"},
      {false, 0, true, true, "1 more and you unlock \"Dragonbane\".", "rem_ach"},
      {false, 0, false, true, "\"Rats\": 0 of 10. You left it halfway.", "rem_quest_half"},
      {false, 0, false, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    std::vector<TrackedQuest> list;
    // A quest with no target count is never halfway.
    list.push_back({0, 1, "Errand", 0, 0});
    if (c.half_quest) list.push_back({0, 1, "Rats", 0, 10});
    if (c.done_quest) list.push_back({0, 1, "Wolves", 5, 5, true});
    quests(list);
    player().stat_points = c.points;
    achievements().clear();
    if (c.near_achievement) achievements().push_back(achievement("Dragonbane", 9, 10));
    const navi::Reminder r = build();
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.key, c.key);
  }
}

TEST_F(Reminders, ChoosesTheNearestAchievementStrictlyBetweenSixtyAndAHundred) {
  struct Case {
    const char* name;
    std::vector<Achievement> list;
    const char* text;
  };
  const Case cases[] = {
      {"60 % is not near", {achievement("Sixty", 6, 10)}, ""},
      {"100 % not completed is not near", {achievement("Full", 10, 10), achievement("Over", 12, 10)}, ""},
      {"the earlier of two at 75 %",
       {achievement("First", 3, 4), achievement("Second", 75, 100)},
       "1 more and you unlock \"First\"."},
      {"the greatest percentage",
       {achievement("Seventy", 7, 10), achievement("Ninety", 9, 10), achievement("Eighty", 8, 10)},
       "1 more and you unlock \"Ninety\"."},
      {"completed, without a goal or without progress are skipped",
       {achievement("Done", 9, 10, true), achievement("NoGoal", 5, 0), achievement("Negative", 9, -10),
        achievement("Untouched", 0, 10), achievement("Kept", 61, 100)},
       "39 more and you unlock \"Kept\"."},
      // progress * 100 does not fit 32 bits.
      {"large counts", {achievement("Huge", 2'000'000'000, 2'100'000'000)}, "100000000 more and you unlock \"Huge\"."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    achievements() = c.list;
    EXPECT_EQ(build().text, c.text);
  }
}

TEST_F(Reminders, LongTextsAreCutOnACharacterBoundary) {
  struct Case {
    std::string text;
    std::size_t size;
  };
  const std::string straddling = std::string(218, 'a') + "\xC3\xA9\xC3\xA9";
  const Case cases[] = {
      {std::string(219, 'a'), 219},
      {std::string(300, 'a'), 219},
      {straddling, 218},                                  // é straddles the limit
      {std::string(218, 'a') + "\xE2\x82\xAC", 218},      // € starts at 218
      {std::string(216, 'a') + "\xF0\x9F\x98\x80zz", 216},  // a four-byte one ends at 220
      {std::string(210, 'a') + std::string(20, '\x80'), 219},  // no UTF-8 at all: cut at the limit
  };
  for (const Case& c : cases) {
    const std::string cut = navi::cut_reminder_text(c.text);
    EXPECT_EQ(cut.size(), c.size) << c.text.size();
    EXPECT_EQ(cut, c.text.substr(0, c.size));
  }
  EXPECT_TRUE(ends_on_character(navi::cut_reminder_text(straddling)));

  // Through the real pattern: a name that fills the buffer.
  std::string long_name = "N";
  for (int i = 0; i < 150; ++i) long_name += "\xC3\xA9";
  achievements() = {achievement(long_name, 9, 10)};
  const std::string text = build().text;
  EXPECT_LT(text.size(), navi::kReminderBufferBytes);
  EXPECT_TRUE(ends_on_character(text));
  EXPECT_EQ(text.rfind("1 more and you unlock \"N\xC3\xA9", 0), 0u);
}

TEST_F(Reminders, ATranslationWithOtherFieldsIsNotUsed) {
  player().stat_points = 12;
  replace_language_table({{navi::kRemPointsText, "Tienes %s puntos."}});
  EXPECT_EQ(build().text, kPointsTwelve);
  replace_language_table({{navi::kRemPointsText, "Tienes %d puntos para repartir."}});
  EXPECT_EQ(build().text, "Tienes 12 puntos para repartir.");
}

TEST_F(Reminders, TheFirstComesInTheIdleWindowAndLastsEightSeconds) {
  player().stat_points = 12;
  finish_tutorial();
  EXPECT_TRUE(run_for(19950).empty());
  now += 50;
  update();
  const std::int64_t shown = now;
  EXPECT_EQ(s().note_text, kPointsTwelve);
  EXPECT_EQ(s().note_key, "rem_points");
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_NE(voices[0].find("_rem_points.mp3"), std::string::npos) << voices[0];
  // The voice's length does not stretch the note.
  EXPECT_EQ(s().voice_ms, 0u);

  now = shown + 7999;
  update();
  EXPECT_EQ(s().note_text, kPointsTwelve);
  now = shown + 8000;
  update();
  EXPECT_TRUE(s().note_text.empty());
  EXPECT_TRUE(s().note_key.empty());
  // The rest of the window passes: reminders are ten minutes apart.
  EXPECT_TRUE(run_for(20000).empty());
}

TEST_F(Reminders, NoneWhileTheTutorialRunsOrTheGuideIsOff) {
  player().stat_points = 12;
  navi::NaviStep walk;
  walk.id = "walk";
  walk.text = "Walk.";
  // Ends only when the player walks, so the tutorial keeps running.
  walk.advance = navi::NaviAdvance::moved;
  s().steps.push_back(walk);
  MessageBuilder m(kNotifyId, navi::kNotifyProgress);
  m.i16(6, 0).u8(8, 0).u8(9, 0).i32(10, 0).u8(14, 0).u8(15, 0);
  ASSERT_TRUE(game.notify_dispatch(kNotifyId, m.data(), m.size()));
  EXPECT_TRUE(run_for(30000, 100).empty());
  EXPECT_TRUE(navi::is_running());

  finish_tutorial();
  ConfigManager::get().display.navi_enabled = false;
  EXPECT_TRUE(run_for(30000, 100).empty());
  ConfigManager::get().display.navi_enabled = true;
}

TEST_F(Reminders, SameTextWaitsFortyFiveMinutesAnotherTenOnlyInAWindow) {
  constexpr std::int64_t kMinute = 60000;
  player().stat_points = 12;
  finish_tutorial();
  const std::int64_t start = now;
  ASSERT_EQ(run_for(25000).size(), 1u);

  // Another text within ten minutes: not even in a window.
  player().stat_points = 0;
  quests({{0, 1, "Rats", 3, 10}});
  now = start + 5 * kMinute;
  game.map_key = "town";
  EXPECT_TRUE(run_for(12000).empty());
  player().stat_points = 12;
  quests({});

  // Ten minutes on, a map change opens a window, but the text is the same.
  now = start + 11 * kMinute;
  game.map_key = "huntzone1";
  EXPECT_TRUE(run_for(12000).empty());

  // Another text after ten minutes, yet only inside a window.
  player().stat_points = 0;
  quests({{0, 1, "Rats", 3, 10}});
  now = start + 12 * kMinute;
  EXPECT_TRUE(run_for(20000, 100).empty());
  game.map_key = "town";
  auto starts = run_for(12000);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].first, 6000);
  EXPECT_EQ(starts[0].second, "\"Rats\": 3 of 10. You left it halfway.");

  // The first text again: it differs from the last one shown, so it need
  // not wait 45 minutes.
  player().stat_points = 12;
  now = start + 24 * kMinute;
  game.map_key = "huntzone1";
  starts = run_for(12000);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].second, kPointsTwelve);

  // The same text as the last: not before 45 minutes have passed.
  now = start + 60 * kMinute;
  game.map_key = "town";
  EXPECT_TRUE(run_for(12000).empty());
  now = start + 70 * kMinute;
  game.map_key = "huntzone1";
  starts = run_for(12000);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].second, kPointsTwelve);
}

TEST_F(Reminders, DamageOrATargetHoldsAWindowBack) {
  struct Case {
    const char* name;
    bool hurt;
    bool target;
    bool shows;
  };
  for (const Case c : {Case{"undisturbed", false, false, true}, Case{"hit points lost", true, false, false},
                       Case{"attack target", false, true, false}}) {
    SCOPED_TRACE(c.name);
    s() = navi::NaviState{};
    s().loaded = true;
    player().stat_points = 12;
    player().hp = 100;
    finish_tutorial();
    // Past the idle window, then a map change.
    ASSERT_EQ(run_for(21000).size(), 1u);
    now += 11 * 60000;
    game.map_key = game.map_key == "town" ? "huntzone1" : "town";
    player().stat_points = 0;
    quests({{0, 1, "Rats", 3, 10}});
    run_for(3000);
    if (c.hurt) player().hp = 90;
    if (c.target) game.target_object_id = 7;
    update();
    game.target_object_id = 0;
    EXPECT_EQ(run_for(9000).size(), c.shows ? 1u : 0u);
    quests({});
  }
}

TEST_F(Reminders, NoneWhileMinimisedOrDuringMenuHelp) {
  player().stat_points = 12;
  finish_tutorial();
  s().minimized = true;
  EXPECT_TRUE(run_for(30000, 100).empty());
  EXPECT_TRUE(s().note_text.empty());

  // A menu help note up through a map change's window.
  s().minimized = false;
  s().menu_helps.push_back({"shop_buy", "Buy here.", 7, 0});
  s().seen_loaded = true;
  s().seen_owner = player().name;
  game.map_key = "town";
  DialogBox_NpcActionQuery::open_with(0, 0, 0, 7, 0, 0, 0, "Npc");
  update();
  ASSERT_EQ(s().menu_help_id, "shop_buy");
  s().voice_ms = 20000;
  EXPECT_TRUE(run_for(10500, 100).empty());
  EXPECT_EQ(s().note_text, "Buy here.");
}

}  // namespace
}  // namespace qm::test
