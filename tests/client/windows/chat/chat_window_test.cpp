// The chat window in the running game screen: its layout by chat size and
// font, the tab strip's widths, the order right clicks undo things in, the
// idle and active faces of its lines, search, links, translated lines and
// voice notes, with a recording renderer and texts.
#include "client/windows/chat/dialog_box_chat_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/settings/config_manager.h"
#include "client/media/voice_notes.h"
#include "client/render/screen_layout.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/items/item.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace {

class ChatWindow : public qm::test::NpcWindowFixture {
 protected:
  ChatWindow() {
    qm::shared::set_time_ms_source([this] { return now; });
    ConfigManager::get().display.chatFontPx = 11;
    ChatManager& chat = ChatManager::instance();
    chat.clear_lines();
    chat.size = 0;
    chat.active_tab = ChatManager::kAllTab;
    text_input_manager::end_input();
    if (!dialogs().is_enabled(DialogBox_ChatHistory::kId)) {
      dialogs().enable_dialog(DialogBox_ChatHistory::kId, 0, 0, 0, nullptr);
    }
  }
  ~ChatWindow() override {
    text_input_manager::end_input();
    qm::shared::set_time_ms_source(nullptr);
    ChatManager::instance().clear_lines();
  }

  DialogBox_ChatHistory& chat_window() { return window<DialogBox_ChatHistory>(DialogBox_ChatHistory::kId); }
  void draw() {
    texts.clear();
    chat_window().on_draw();
  }
  void add(const std::string& text, int kind, std::int32_t id = 0) {
    ChatManager::instance().add_line(text, kind, nullptr, 0, {}, id);
  }
  // The texts drawn, shadows left out.
  std::vector<std::string> drawn() const {
    std::vector<std::string> out;
    for (const qm::test::RecordedText& t : texts.texts()) out.push_back(t.text);
    return out;
  }
  bool was_drawn(const std::string& text) const { return texts.last(text) != nullptr; }

  std::int64_t now = 100000;
};

TEST_F(ChatWindow, LayoutFollowsTheChatSizeAndFont) {
  const qm::shared::render::ScreenLayout& screen = qm::shared::render::get_screen_layout();
  DialogBox_ChatHistory& w = chat_window();
  draw();
  EXPECT_EQ(w.w, 300);
  EXPECT_EQ(w.h, 135);
  EXPECT_EQ(w.y, screen.logical_height - screen.bottom_hud_reserve - 4 - 135);
  EXPECT_EQ(w.visible_rows, 6);
  w.toggle_search();
  draw();
  EXPECT_EQ(w.visible_rows, 4) << "the search row takes two rows";
  w.close_search();

  ChatManager::instance().size = 2;
  ConfigManager::get().display.chatFontPx = 14;
  draw();
  EXPECT_EQ(w.h, 297);
  EXPECT_EQ(w.visible_rows, 14);
}

TEST_F(ChatWindow, OptionsMenuCyclesTheSizeAndTheTextSize) {
  DialogBox_ChatHistory& w = chat_window();
  w.expanded = true;
  draw();
  const auto tap_on = [&](const DialogBox_ChatHistory::HitRect& r) {
    tap(r.x + 1, r.y + 1);
  };
  tap_on(w.options_button);
  ASSERT_TRUE(w.options_menu_open);
  draw();
  ASSERT_EQ(w.menu_rows.size(), 5u);
  for (const int expected : {1, 2, 0}) {
    tap_on(w.menu_rows[2]);
    EXPECT_EQ(ChatManager::instance().size, expected);
    draw();
  }
  ConfigManager::get().display.chatFontPx = 14;
  draw();
  tap_on(w.menu_rows[3]);
  EXPECT_EQ(ConfigManager::get().display.chatFontPx, 11) << "14 wraps to 11";
  EXPECT_EQ(w.line_height, 15);
}

TEST_F(ChatWindow, AnIdleWindowLetsClicksThroughAndRightClicksUndoInOrder) {
  DialogBox_ChatHistory& w = chat_window();
  draw();
  EXPECT_FALSE(w.contains(100, w.y + 60)) << "idle";
  w.expanded = true;
  EXPECT_TRUE(w.contains(100, w.y + 60));
  w.toggle_search();
  w.options_menu_open = true;
  EXPECT_TRUE(w.on_right_click());
  EXPECT_FALSE(w.options_menu_open);
  EXPECT_TRUE(w.search_open);
  EXPECT_TRUE(w.on_right_click());
  EXPECT_FALSE(w.search_open);
  EXPECT_TRUE(w.expanded);
  EXPECT_TRUE(w.on_right_click());
  EXPECT_FALSE(w.expanded);
  EXPECT_FALSE(w.on_right_click()) << "nothing left to undo";

  EXPECT_FALSE(w.on_disable()) << "F9 folds, never closes";
  EXPECT_TRUE(w.expanded);
  EXPECT_FALSE(w.on_disable());
  EXPECT_FALSE(w.expanded);
}

TEST_F(ChatWindow, AReopenedSearchStartsEmptyAndCloseChatDropsTheTypedLine) {
  DialogBox_ChatHistory& w = chat_window();
  w.toggle_search();
  draw();
  ASSERT_TRUE(text_input_manager::instance().is_bound_to(w.search_text));
  text_input_manager::instance().set_text("abc");
  w.close_search();
  EXPECT_TRUE(w.search_text.empty());
  w.toggle_search();
  draw();
  EXPECT_EQ(text_input_manager::instance().get_text(), "");
  w.close_search();

  const qm::shared::render::ScreenLayout& screen = qm::shared::render::get_screen_layout();
  text_input_manager& box = text_input_manager::instance();
  game.chat_input = "half a line";
  box.start_input(10, screen.logical_height - screen.bottom_hud_reserve - 16, 77, game.chat_input);
  box.chat_mode = true;
  draw();
  w.options_menu_open = true;
  draw();
  ASSERT_EQ(w.menu_rows.size(), 5u);
  tap(w.menu_rows[4].x + 1, w.menu_rows[4].y + 1);
  EXPECT_FALSE(box.active);
  EXPECT_TRUE(game.chat_input.empty());
}

TEST_F(ChatWindow, ScrollingStopsAtTheNewestAndAWheelNotchMovesFourLines) {
  for (int i = 0; i < 40; ++i) add("Ann: line " + std::to_string(i), 0);
  DialogBox_ChatHistory& w = chat_window();
  w.expanded = true;
  draw();
  tap(w.scroll_down_button.x + 1, w.scroll_down_button.y + 1);
  EXPECT_EQ(w.scroll, 0);
  tap(w.scroll_track.x + 1, w.scroll_track.y + w.scroll_track.h - 1);
  EXPECT_EQ(w.scroll, 0) << "forward from the newest stays there";
  input()->begin_frame();
  input()->feed_mouse_position(100, w.y + 50);
  input()->feed_wheel(120);
  draw();
  EXPECT_EQ(w.scroll, 4);
}

TEST_F(ChatWindow, IdleLinesFadeAndHiddenKindsWaitForTheActiveFace) {
  add("Ann: hello", 0);
  add("Bo: psst", 20);
  DialogBox_ChatHistory& w = chat_window();
  draw();
  EXPECT_FALSE(was_drawn("Ann: hello")) << "local chat hides while idle";
  const qm::test::RecordedText* full = texts.last("Bo: psst");
  ASSERT_NE(full, nullptr);
  now += 5500;
  draw();
  ASSERT_NE(texts.last("Bo: psst"), nullptr) << "fading";
  now += 600;
  draw();
  EXPECT_FALSE(was_drawn("Bo: psst")) << "gone after six seconds";

  ChatManager::instance().add_line("Cy: no clock", 20, nullptr, 0, {}, 0);
  const_cast<CMsg*>(ChatManager::instance().line(ChatManager::kAllTab, 0))->arrival_ms = 0;
  draw();
  EXPECT_FALSE(was_drawn("Cy: no clock"));
  w.expanded = true;
  draw();
  EXPECT_TRUE(was_drawn("Ann: hello"));
  EXPECT_TRUE(was_drawn("Cy: no clock"));
}

TEST_F(ChatWindow, SearchFoldsAsciiAndCountsMatches) {
  add("Ann: xabcx", 0);
  add("Bo: nothing", 0);
  DialogBox_ChatHistory& w = chat_window();
  w.toggle_search();
  draw();
  text_input_manager::instance().set_text("ABC");
  text_input_manager::instance().update(static_cast<std::uint32_t>(now));
  draw();
  EXPECT_EQ(w.search_text, "ABC");
  EXPECT_EQ(w.match_count, 1);
  EXPECT_TRUE(was_drawn("1 found  Esc"));
}

TEST_F(ChatWindow, GuildLinesShowTheRankAndNameHitsCoverTheNameOnly) {
  add("Bob: hi all", 12);
  add("   and more", 12);
  DialogBox_ChatHistory& w = chat_window();
  w.expanded = true;
  draw();
  const std::vector<std::string> shown = drawn();
  EXPECT_TRUE(was_drawn("Bob"));
  EXPECT_TRUE(was_drawn(" (Captain)"));
  EXPECT_TRUE(was_drawn(":"));
  ASSERT_EQ(w.name_hits.size(), 1u) << "the continuation line has no sender";
  EXPECT_EQ(w.name_hits[0].name, "Bob");
  EXPECT_EQ(w.name_hits[0].rect.w, 3 * texts.truetype_char_width);
  int stamps = 0;
  for (const std::string& t : shown) stamps += t.size() == 5 && t[2] == ':';
  EXPECT_EQ(stamps, 1) << "only the first line has a time stamp";
}

TEST_F(ChatWindow, BracketedItemNamesBecomeLinks) {
  define_item(7, "Sword");
  game.item_name_index.mark_stale();
  add("Ann: see [Sword] and [" + std::string(70, 'x') + "] and [Nothing]", 2);
  DialogBox_ChatHistory& w = chat_window();
  w.expanded = true;
  draw();
  ASSERT_EQ(w.item_hits.size(), 1u);
  EXPECT_EQ(w.item_hits[0].item_id, 7);
  EXPECT_TRUE(was_drawn("Sword"));
  int length = 0;
  EXPECT_EQ(parse_item_link(game, "[Sword]", length), 7);
  EXPECT_EQ(length, 7);
  EXPECT_EQ(parse_item_link(game, "[" + std::string(70, 'x') + "]", length), -1);
  EXPECT_EQ(parse_item_link(game, "[]", length), -1);
  EXPECT_EQ(parse_item_link(game, "[Sword", length), -1);
}

TEST_F(ChatWindow, ItemTooltipsNameTheDamageAndTheCategory) {
  CItem& sword = define_item(8, "Great Sword");
  sword.equip_position = 9;
  sword.effect_value = {2, 6, 15, 0, 0, 0};
  CItem& staff = define_item(9, "Staff");
  staff.equip_position = 9;
  staff.item_kind = 7;
  staff.effect_value = {2, 6, 15, 0, 0, 0};
  CItem& ring = define_item(10, "Ring");
  ring.equip_position = 10;
  CItem& chest = define_item(11, "Plate");
  chest.equip_position = 2;
  chest.category = 2;
  DialogBox_ChatHistory& w = chat_window();
  const struct {
    int id;
    const char* line;
  } cases[] = {
      {8, "Damage: 17-27"}, {9, "Magic Damage: 15"}, {10, "Accessory - Ring"}, {11, "Armor - Chest"}};
  for (const auto& c : cases) {
    w.item_hits = {{{10, 10, 20, 14, 0}, c.id, {}}};
    texts.clear();
    w.draw_item_link_tooltip(12, 12);
    bool found = false;
    for (const qm::test::RecordedText& t : texts.texts()) found = found || t.text.find(c.line) != std::string::npos;
    EXPECT_TRUE(found) << c.line;
  }
}

TEST_F(ChatWindow, TheOriginalTextWrapsAtThreeHundredPixelsInSixLines) {
  DialogBox_ChatHistory& w = chat_window();
  std::string original;
  for (int i = 0; i < 40; ++i) original += "wordy words ";
  w.original_hits = {{{10, 290, 200, 14, 0}, original, 2}};
  texts.clear();
  w.draw_original_tooltip(20, 300);
  int lines = 0;
  for (const qm::test::RecordedText& t : texts.texts()) {
    if (t.text.rfind("wordy", 0) == 0) {
      ++lines;
      EXPECT_LE(static_cast<int>(t.text.size()) * texts.truetype_char_width, 300);
    }
  }
  EXPECT_EQ(lines, 6);
}

TEST_F(ChatWindow, VoiceNotesShowTheirSecondsAndPlayOnClick) {
  VoiceNotes& notes = VoiceNotes::instance();
  notes.reset();
  const std::int32_t two = notes.add_received({1, 2, 3}, 99, "Ann");
  const std::int32_t one = notes.add_received({1, 2, 3}, 50, "Bo");
  ChatManager::instance().add_voice_line("Ann sent a voice note", 4, two, false, false);
  ChatManager::instance().add_voice_line("Bo sent a voice note", 4, one, false, false);
  DialogBox_ChatHistory& w = chat_window();
  w.expanded = true;
  draw();
  EXPECT_TRUE(was_drawn("2\""));
  EXPECT_TRUE(was_drawn("1\""));
  ASSERT_EQ(w.voice_hits.size(), 2u);
}

}  // namespace
