// The windows the game opens by itself at entry, through the game screen's
// own frames: the release notes, the news and the class offer stand one at a
// time in that order, each closed by the player's own hand brings the next,
// and a window the player opens himself never waits.
#include "client/ui/dialogs/entry_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/dialog_box_status_overlay.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/items/bag/dialog_box_inventory.h"
#include "client/windows/news/dialog_box_news.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/social/patch_notes_fixture.h"
#include "tests/support/guide_messages.h"
#include "tests/support/player_hand.h"

namespace {

namespace fs = std::filesystem;

constexpr int kNotes = dialog_id::kPatchNotes;
constexpr int kNews = dialog_id::kNews;
constexpr int kSheet = dialog_id::kCharacter;
constexpr char kNewsJson[] = R"({"entries":[{"version":"5.0","title":"Roads"}]})";
// The release notes are due this long after the first frame.
constexpr std::uint32_t kFirstFrame = 10000;
constexpr std::uint32_t kNotesDue = kFirstFrame + 2500;
constexpr int kF6 = 117;
constexpr int kEscape = 27;

class EntryWindowsTest : public qm::test::PatchNotesFixture {
 protected:
  EntryWindowsTest() {
    write_notes(patches({"5.0"}));
    class_due();
    game.now_ms = kFirstFrame - 50;
  }

  // A fresh process's entry: the windows and their turns as a new entry
  // builds them, the notes' check not run yet, the news not yet opened.
  void enter_again() {
    patch_notes_forget();
    dialogs().reset();
    dialogs().entry_windows = EntryWindows{};
    dynamic_cast<DialogBox_StatusOverlay&>(*dialogs().get_dialog(dialog_id::kStatusOverlay)).class_prompt_done = false;
    dynamic_cast<DialogBox_News&>(*dialogs().get_dialog(kNews)).opened_before = false;
    class_due();
    game.now_ms = kFirstFrame - 50;
  }
  // Level 5 with every attribute still at the server's starting value.
  void class_due() {
    game.server_config_base_stat = 10;
    player().base_stats.fill(10);
    player().level = 5;
    player().hp = 40;
  }
  // One frame of the game screen at the game clock.
  void frame() {
    now += 50;
    game.now_ms += 50;
    on_game->on_render();
  }
  void frames_until(std::uint32_t ms) {
    while (game.now_ms < ms) frame();
  }
  void news_arrives() {
    const auto m = qm::test::news_text_message(kNewsJson);
    game.on_news_text(m.data(), m.size());
  }
  // Which of the entry's three windows stand, in the turns' order.
  std::vector<int> standing() {
    std::vector<int> out;
    for (const int id : {kNotes, kNews, kSheet}) {
      if (dialogs().is_enabled(id)) out.push_back(id);
    }
    return out;
  }
  // A right click on the middle of the window, as the player's hand gives it.
  void right_click_on(int id) {
    const IDialogBox& w = *dialogs().get_dialog(id);
    now += 1000;
    right_press_and_release(w.x + w.w / 2, w.y + w.h / 2);
    frame();
  }
  // A left tap through the game's input.
  void tap(int mx, int my) {
    qm::test::hand_tap(game, mx, my);
    frame();
  }
  void key(int code) {
    input()->begin_frame();
    input()->feed_key_down(code);
    on_game->on_key_down(code);
    input()->feed_key_up(code);
    on_game->on_key_up(code);
    frame();
  }
  // No window of any layer but the background under the point: a click
  // there reaches the ground.
  bool ground_at(int px, int py) {
    const IDialogBox* under = dialogs().window_under(px, py);
    return under == nullptr || dialogs().layer_of(under->id) == 0;
  }
  // A point of the world beside the only standing window.
  bool ground_beside(int id) {
    const IDialogBox& w = *dialogs().get_dialog(id);
    const int px = w.x > 200 ? w.x / 2 : w.x + w.w + (800 - w.x - w.w) / 2;
    return ground_at(px, w.y + w.h / 2);
  }
};

// However the windows are closed, each brings the next; the news has no
// close button, only the right click its window's rules give.
TEST_F(EntryWindowsTest, StandOneAtATimeInTurnAndEachClosedBringsTheNext) {
  struct Case {
    const char* name;
    bool notes_by_button;
  };
  for (const Case c : {Case{"right clicks", false}, Case{"the notes' close button", true}}) {
    SCOPED_TRACE(c.name);
    ConfigManager::get().display.patchNotesSeen.clear();
    enter_again();

    frame();
    news_arrives();
    frames_until(kNotesDue - 100);
    EXPECT_TRUE(standing().empty()) << "news and class offer wait for the notes to come";
    frames_until(kNotesDue + 100);
    ASSERT_EQ(standing(), std::vector<int>{kNotes});
    EXPECT_TRUE(ground_beside(kNotes));
    for (int i = 0; i < 20; ++i) frame();
    ASSERT_EQ(standing(), std::vector<int>{kNotes}) << "the next waits while the notes stand";

    if (c.notes_by_button) {
      const IDialogBox& notes = *dialogs().get_dialog(kNotes);
      const auto close = window_close_button_rect(static_cast<float>(notes.w), 30.0f);
      tap(notes.x + close.x + close.width / 2, notes.y + close.y + close.height / 2);
    } else {
      right_click_on(kNotes);
    }
    ASSERT_EQ(standing(), std::vector<int>{kNews});
    EXPECT_TRUE(ground_beside(kNews));

    right_click_on(kNews);
    ASSERT_EQ(standing(), std::vector<int>{kSheet});
    EXPECT_TRUE(dialogs().is_enabled(dialog_id::kLevelUpSetting)) << "on the class page";
    EXPECT_TRUE(ground_beside(kSheet));

    right_click_on(kSheet);
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_TRUE(standing().empty()) << "the world is clear";
    EXPECT_TRUE(ground_at(400, 300));
  }
}

// On a slow machine the news answer can come before the game screen's first
// frame: the entry itself took the notes' turn, so the news still waits.
TEST_F(EntryWindowsTest, NewsAnsweredBeforeTheFirstFrameStillWaitsForTheNotes) {
  ConfigManager::get().display.patchNotesSeen.clear();
  enter_again();
  // What the game screen's start does once it has made the windows.
  patch_notes_expect_autoshow(dialogs());
  news_arrives();
  EXPECT_TRUE(standing().empty()) << "the news stands before the notes were checked";
  frames_until(kNotesDue + 100);
  ASSERT_EQ(standing(), std::vector<int>{kNotes});
  right_click_on(kNotes);
  EXPECT_EQ(standing(), std::vector<int>{kNews});
}

// Any of them that is not due leaves its place to the next.
TEST_F(EntryWindowsTest, OnlyTheDueWindowsComeAndInTheirOrder) {
  struct Case {
    const char* name;
    const char* notes_seen;
    bool news_hidden;
    bool class_chosen;
    bool news_late;  // the answer comes after the first window closed
    std::vector<int> order;
  };
  const Case cases[] = {
      {"all three", "", false, false, false, {kNotes, kNews, kSheet}},
      {"notes read before", "5.0", false, false, false, {kNews, kSheet}},
      {"news hidden at login", "", true, false, false, {kNotes, kSheet}},
      {"class chosen", "", false, true, false, {kNotes, kNews}},
      {"news after the notes", "", false, false, true, {kNotes, kSheet, kNews}},
      {"nothing due", "5.0", true, true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder.path() / "contents");
    if (c.news_hidden) {
      fs::create_directories(folder.path() / "contents");
      qm::test::SettingsTestHome::write(folder.path() / "contents" / "news_hide_login.txt", "1");
    }
    ConfigManager::get().display.patchNotesSeen = c.notes_seen;
    enter_again();
    if (c.class_chosen) player().base_stats[0] = 20;

    frame();
    if (!c.news_late) news_arrives();
    std::vector<int> seen;
    for (int step = 0; step < 4; ++step) {
      frames_until(std::max<std::uint32_t>(game.now_ms, kNotesDue) + 200);
      const std::vector<int> now_standing = standing();
      ASSERT_LE(now_standing.size(), 1u) << "never two at once";
      if (now_standing.empty()) break;
      seen.push_back(now_standing.front());
      right_click_on(now_standing.front());
      if (c.news_late && step == 0) news_arrives();
    }
    EXPECT_EQ(seen, c.order);
  }
}

TEST_F(EntryWindowsTest, AWindowThePlayerOpensIsNotDelayed) {
  frame();
  news_arrives();
  key(kF6);
  EXPECT_TRUE(dialogs().is_enabled(DialogBox_Inventory::kId)) << "before the notes are due";
  key(kF6);
  frames_until(kNotesDue + 100);
  ASSERT_EQ(standing(), std::vector<int>{kNotes});
  key(kF6);
  EXPECT_TRUE(dialogs().is_enabled(DialogBox_Inventory::kId)) << "while the notes stand";
}

// The news the player opened himself while it waited was its showing: it
// does not come again, and its opening asked the server as every opening by
// hand does.
TEST_F(EntryWindowsTest, TheNewsThePlayerOpenedWhileItWaitedDoesNotComeAgain) {
  frame();
  news_arrives();
  ASSERT_TRUE(standing().empty());
  dialogs().enable_dialog(kNews, 0, 0, 0, nullptr);
  right_click_on(kNews);
  frames_until(kNotesDue + 100);
  ASSERT_EQ(standing(), std::vector<int>{kNotes});
  right_click_on(kNotes);
  EXPECT_EQ(standing(), std::vector<int>{kSheet});
}

// A window of the three standing by the player's hand holds the next back,
// so the game's own never covers it.
TEST_F(EntryWindowsTest, TheCharacterWindowOpenedByHandHoldsTheNextBack) {
  ConfigManager::get().display.patchNotesSeen = "5.0";
  frame();
  dialogs().enable_dialog(kSheet, 0, 0, 0, nullptr);
  news_arrives();
  frames_until(kNotesDue + 100);
  EXPECT_EQ(standing(), std::vector<int>{kSheet});
  right_click_on(kSheet);
  EXPECT_EQ(standing(), std::vector<int>{kNews});
  right_click_on(kNews);
  EXPECT_EQ(standing(), std::vector<int>{kSheet});
  EXPECT_TRUE(dialogs().is_enabled(dialog_id::kLevelUpSetting)) << "now with the class page";
}

// Escape reaches windows only where the game screen's keys route it (the
// options window): the entry's windows stay until closed by their own means.
TEST_F(EntryWindowsTest, EscapeLeavesTheStandingWindow) {
  ConfigManager::get().display.patchNotesSeen = "5.0";
  frame();
  news_arrives();
  frames_until(kNotesDue + 100);
  ASSERT_EQ(standing(), std::vector<int>{kNews});
  key(kEscape);
  EXPECT_EQ(standing(), std::vector<int>{kNews});
}

// The turns by themselves, with no game behind them.
TEST(EntryWindowsTurns, AnExpectedTurnHoldsTheLaterOnesUntilItPassesOrAsks) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  DialogManager dialogs(&game, nullptr);
  dialogs.register_dialog(std::make_unique<DialogBox_Placeholder>(kNotes, &game));
  dialogs.register_dialog(std::make_unique<DialogBox_Placeholder>(kNews, &game));
  EntryWindows turns;
  std::vector<int> opened;
  const auto opener = [&](int id, bool wanted) {
    return [&, id, wanted](DialogManager& d) {
      if (!wanted) return false;
      opened.push_back(id);
      d.enable_dialog(id, 0, 0, 0, nullptr);
      return true;
    };
  };
  turns.expect(EntryWindows::Turn::kPatchNotes);
  turns.ask(dialogs, EntryWindows::Turn::kNews, opener(kNews, true));
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(turns.waiting(EntryWindows::Turn::kNews));
  turns.pass(EntryWindows::Turn::kPatchNotes);
  turns.update(dialogs);
  EXPECT_EQ(opened, std::vector<int>{kNews});
  EXPECT_FALSE(turns.waiting(EntryWindows::Turn::kNews));

  // An opener that finds its window no longer wanted gives the turn away.
  dialogs.disable_dialog(kNews);
  opened.clear();
  turns.ask(dialogs, EntryWindows::Turn::kPatchNotes, opener(kNotes, false));
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(turns.waiting(EntryWindows::Turn::kPatchNotes));
  // A second ask of a waiting turn takes the first one's place.
  dialogs.enable_dialog(kNotes, 0, 0, 0, nullptr);
  turns.ask(dialogs, EntryWindows::Turn::kNews, opener(kNews, false));
  turns.ask(dialogs, EntryWindows::Turn::kNews, opener(kNews, true));
  dialogs.disable_dialog(kNotes);
  turns.update(dialogs);
  turns.update(dialogs);
  EXPECT_EQ(opened, std::vector<int>{kNews});
}

}  // namespace
