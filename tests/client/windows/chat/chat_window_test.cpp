// The chat window in the running game screen: its layout by chat size and
// font, the order right clicks undo things in, the idle and active faces of
// its lines, search, long lines, links and their tooltips, translated lines
// and voice notes, with a recording renderer and texts.
#include "client/windows/chat/dialog_box_chat_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/media/voice_notes.h"
#include "client/render/screen_layout.h"
#include "client/ui/hud/hud_overlays.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/chat_window_texts.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/items/item.h"
#include "tests/client/media/fake_voice_backend.h"
#include "tests/client/windows/chat/chat_window_fixture.h"

namespace {

using qm::test::ChatWindow;
using Shape = qm::test::RecordingRenderer::ShapeCall;

// The height and row count are compared after each draw(), since the size and font are plain
// settings that nothing here pushes into the window. The window hangs from the bottom: its lower
// edge, y + 135, is 4 px above the reserve for the HUD.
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

  // Both settings are written straight into their owners, so the next draw() has to pick them up
  // on its own.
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
  // Taps one pixel inside the rectangle's top left corner. The rectangles come from the last draw,
  // which is why the test draws again after each tap that changes the menu.
  const auto tap_on = [&](const DialogBox_ChatHistory::HitRect& r) {
    tap(r.x + 1, r.y + 1);
  };
  tap_on(w.options_button);
  ASSERT_TRUE(w.options_menu_open);
  draw();
  ASSERT_EQ(w.menu_rows.size(), 5u);
  // The size starts at 0 and steps 1, 2 and back to 0. The menu is not reopened between the taps,
  // so a tap on this row has to leave it open.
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

// Three things are open at once here: the menu, the search and the expanded frame. Each right
// click takes away one of them, in that order, and returns true; false means the click was not
// used.
TEST_F(ChatWindow, AnIdleWindowLetsClicksThroughAndRightClicksUndoInOrder) {
  DialogBox_ChatHistory& w = chat_window();
  draw();
  // The point lies 60 px below the top of a 135 px high window, so only the idle state can make
  // contains() say no.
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

  // The false return refuses the closing, while the call itself flips expanded. That is why two
  // calls in a row both return false but leave the window in opposite states.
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
  // Ending an input writes the box's text back into its bound string, so search_text has to be
  // emptied after the input has ended. In the other order "abc" would come back.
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
  // This has to come after start_input(), which sets chat_mode to false for every new input.
  box.chat_mode = true;
  draw();
  w.options_menu_open = true;
  draw();
  ASSERT_EQ(w.menu_rows.size(), 5u);
  // The last of the five rows closes the chat. As with the search, the end of the input writes
  // "half a line" back into game.chat_input, so the line must be dropped after that.
  tap(w.menu_rows[4].x + 1, w.menu_rows[4].y + 1);
  EXPECT_FALSE(box.active);
  EXPECT_TRUE(game.chat_input.empty());
}

// The scroll counts lines back from the newest, so 0 is the newest end and can't be passed. Forty
// lines are far more than the rows shown, which leaves room to scroll back.
TEST_F(ChatWindow, ScrollingStopsAtTheNewestAndAWheelNotchMovesFourLines) {
  for (int i = 0; i < 40; ++i) add("Ann: line " + std::to_string(i), 0);
  DialogBox_ChatHistory& w = chat_window();
  w.expanded = true;
  draw();
  tap(w.scroll_down_button.x + 1, w.scroll_down_button.y + 1);
  EXPECT_EQ(w.scroll, 0);
  // The last pixel of the track, y + h - 1, lies on the side of the newer lines. A tap there asks
  // to go forward, and at scroll 0 there is nothing further.
  tap(w.scroll_track.x + 1, w.scroll_track.y + w.scroll_track.h - 1);
  EXPECT_EQ(w.scroll, 0) << "forward from the newest stays there";
  input()->begin_frame();
  input()->feed_mouse_position(100, w.y + 50);
  // A delta of 120 is one wheel notch, and a positive one goes back to older lines. The mouse is
  // placed over the window in the same input frame, and the draw that follows takes the notch.
  input()->feed_wheel(120);
  draw();
  EXPECT_EQ(w.scroll, 4);
}

// Two rules hide a line in the idle window: its kind, as with code 0 here, and its age. The
// expanded window ignores both, which the end of the test shows with one line of each sort.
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
  // 5500 + 600 makes 6100 ms, just past the six seconds a line stays up. At 5500 ms it was still
  // drawn.
  now += 600;
  draw();
  EXPECT_FALSE(was_drawn("Bo: psst")) << "gone after six seconds";

  ChatManager::instance().add_line("Cy: no clock", 20, nullptr, 0, {}, 0);
  // Index 0 is the newest line, the one just added. An arrival time of 0 marks a line without a
  // clock, which the idle window leaves out. The cast is needed because the manager hands its
  // lines out as const.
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
  // The update carries the typed text from the box to the window's string, and the draw after it
  // does the matching. "ABC" then finds "xabcx" in the middle of a line, whatever the case of the
  // letters.
  text_input_manager::instance().update(static_cast<std::uint32_t>(now));
  draw();
  EXPECT_EQ(w.search_text, "ABC");
  EXPECT_EQ(w.match_count, 1);
  EXPECT_TRUE(was_drawn("1 found  Esc"));
}

TEST_F(ChatWindow, GuildLinesShowTheRankAndNameHitsCoverTheNameOnly) {
  add("Bob: hi all", 12);
  // The leading blanks make this a continuation of the line above: it gets no sender, no rank and
  // no time stamp of its own.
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
  // Three letters wide: the rank and the colon are drawn as separate texts and are not part of the
  // area that reacts to the mouse.
  EXPECT_EQ(w.name_hits[0].rect.w, 3 * texts.truetype_char_width);
  int stamps = 0;
  // A time stamp is known by its shape, five characters with a colon in the middle. The length is
  // tested first, so t[2] is not read from a shorter text, and the bool adds 0 or 1.
  for (const std::string& t : shown) stamps += t.size() == 5 && t[2] == ':';
  EXPECT_EQ(stamps, 1) << "only the first line has a time stamp";
}

TEST_F(ChatWindow, BracketedItemNamesBecomeLinks) {
  define_item(7, "Sword");
  // The index from names to items has to be told that the items changed, or the new sword might
  // not be found by its name.
  game.item_name_index.mark_stale();
  add("Ann: see [Sword] and [" + std::string(70, 'x') + "] and [Nothing]", 2);
  DialogBox_ChatHistory& w = chat_window();
  w.expanded = true;
  draw();
  ASSERT_EQ(w.item_hits.size(), 1u);
  EXPECT_EQ(w.item_hits[0].item_id, 7);
  const qm::test::RecordedText* link = texts.last("Sword");
  const qm::test::RecordedText* before = texts.last("Ann: see ");
  ASSERT_NE(link, nullptr);
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(link->y, before->y) << "on the line's baseline";
  // The nine characters of "Ann: see " at 6 px each put the link 54 px further on. The brackets
  // are not drawn, so "Sword" follows the blank directly.
  EXPECT_EQ(link->x, before->x + 6 * 9);
  EXPECT_EQ(word(link->colour), 0xFF5AD2F0u);
  EXPECT_EQ(w.item_hits[0].rect.x, link->x);
  EXPECT_EQ(w.item_hits[0].rect.w, 5 * 6);
  int length = 0;
  EXPECT_EQ(parse_item_link(game, "[Sword]", length), 7);
  // The length counts the brackets too, 5 + 2, so a caller can step over the whole link. Names
  // that are unknown, empty or not closed give -1.
  EXPECT_EQ(length, 7);
  EXPECT_EQ(parse_item_link(game, "[" + std::string(70, 'x') + "]", length), -1);
  EXPECT_EQ(parse_item_link(game, "[]", length), -1);
  EXPECT_EQ(parse_item_link(game, "[Sword", length), -1);
}

TEST_F(ChatWindow, ItemTooltipsNameTheDamageAndTheCategory) {
  CItem& sword = define_item(8, "Great Sword");
  sword.equip_position = 9;
  // The three numbers read as dice, sides and bonus: 2 dice of 6 plus 15 give 2 + 15 = 17 at least
  // and 12 + 15 = 27 at most. The staff has the same numbers, but its kind 7 shows the bonus
  // alone, as magic damage.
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
    // The link is planted by hand, without a chat line or a draw. The mouse at (12, 12) lies
    // inside its rectangle, and the tooltip finds the item by the id alone.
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
  // Forty times 12 characters are 480. At 6 px a character a 300 px line holds four pairs, 47
  // characters or 282 px, since another word would need 318. So the text wants ten lines, each
  // starting with "wordy", and is cut after six.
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

TEST_F(ChatWindow, ALongLineEndsInDotsAtTheRightLimitEighteenPixelsSoonerWhenTranslated) {
  DialogBox_ChatHistory& w = chat_window();
  w.expanded = true;
  // The icon's picture is twice the size it is drawn at: 28 px in the file, 14 px on the screen.
  recorded().image_sizes[chat_window_text::kTranslateImage] = {28, 28};
  const std::string long_text = "Ann: " + std::string(100, 'x');
  // The text starts after the 35 px time column; the right limit is 16 px
  // inside the line area, 18 more for the translation icon.
  const struct {
    bool translated;
    int limit;
  } cases[] = {{false, 283}, {true, 265}};
  std::vector<int> ends;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.translated);
    ChatManager& chat = ChatManager::instance();
    chat.clear_lines();
    // The id is taken before the line is added, because replace_line() later finds the line by it
    // and puts the long translation in place of the short original.
    const std::int32_t id = chat.next_line_id();
    add(c.translated ? "Ann: hola" : long_text, 0, id);
    if (c.translated) {
      ASSERT_TRUE(chat.replace_line(id, {long_text}, "Ann: hola", 2));
    }
    draw();
    std::string shown;
    int x = 0;
    int y = 0;
    for (const qm::test::RecordedText& t : texts.texts()) {
      // With position 0, rfind() only tests whether the text starts this way. The loop runs on
      // after a match, so the last one drawn counts.
      if (t.text.rfind("Ann: x", 0) != 0) continue;
      shown = t.text;
      x = t.x;
      y = t.y;
    }
    // An empty string must stop here: size() - 3 would wrap round to a huge position and substr()
    // would throw.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_EQ(x, 45);
    // Room for (283 - 45) / 6 = 39 characters ends the first line at 279. The translated one has
    // (265 - 45) / 6 = 36 and ends at 261, which gives the difference of 18 checked at the end.
    const int end = x + 6 * static_cast<int>(shown.size());
    EXPECT_LE(end, c.limit);
    EXPECT_GT(end + 6, c.limit) << "as much as fits";
    ends.push_back(end);
    const std::vector<std::string> icons = image_places(chat_window_text::kTranslateImage);
    if (c.translated) {
      EXPECT_EQ(icons, std::vector<std::string>{place(end + 4, y - 1, 14, 14)}) << "after the cut text";
    } else {
      EXPECT_TRUE(icons.empty());
    }
  }
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0] - ends[1], 18);
}

TEST_F(ChatWindow, ATallItemTooltipIsPushedUpButNeverAboveFour) {
  CItem& sword = define_item(8, "Great Sword");
  sword.equip_position = 9;
  sword.effect_value = {2, 6, 15, 0, 0, 0};
  sword.required_level = 30;
  sword.weight = 4500;
  sword.max_durability = 40;
  game.item_name_index.mark_stale();
  add("Ann: my [Great Sword]", 0);
  DialogBox_ChatHistory& w = chat_window();
  w.expanded = true;
  draw();
  ASSERT_EQ(w.item_hits.size(), 1u);
  qm::shared::render::ScreenLayout& screen = qm::shared::render::get_screen_layout();
  // The tooltip's frame is its outline at the mouse x + 32.
  const auto frame_at = [&](int mx) -> const Shape* {
    // Gives the first match, or null if no tooltip was drawn. The pointer leads into the recorded
    // shapes and is dead once they are cleared, so the height is copied before the cases below.
    for (const Shape& s : recorded().shapes) {
      if (s.kind == Shape::kOutline && s.x == mx + 32) return &s;
    }
    return nullptr;
  };

  const DialogBox_ChatHistory::HitRect link = w.item_hits[0].rect;
  hover(centre_x(link), centre_y(link));
  recorded().shapes.clear();
  draw_hud_overlays();
  const Shape* low = frame_at(centre_x(link));
  ASSERT_NE(low, nullptr) << "drawn after every window while the mouse rests on the link";
  const int height = low->height;
  // The tooltip would start 4 px below the mouse. This makes sure that it really would not fit
  // there, as the next check would otherwise say nothing about pushing up.
  ASSERT_GT(centre_y(link) + 4 + height, screen.logical_height - 4) << "too tall for the room below";
  EXPECT_EQ(low->y, screen.logical_height - height - 4);

  // The link now covers the whole 800 by 600 screen, so every mouse place in the cases counts as
  // resting on it.
  w.item_hits[0].rect = {0, 0, 800, 600, 0};
  const struct {
    int screen_height;
    int my;
    // In the first case there is room, and 12 + 4 gives 16. The second is the lowest place that
    // still fits, ending exactly at 596. The third starts too low and is pushed up to the same
    // place. On a 40 px high screen pushing up would lead above the top, so 4 wins.
    int y;
  } cases[] = {{600, 12, 16}, {600, 592 - height, 596 - height}, {600, 560, 596 - height}, {40, 30, 4}};
  // Back to the real height however the cases end.
  const struct Restore {
    qm::shared::render::ScreenLayout& layout;
    int height;
    // A failed ASSERT returns from the test at once, and the destructor still runs then. The
    // layout is shared by the whole program, so a height of 40 left behind would reach the tests
    // after this one.
    ~Restore() { layout.logical_height = height; }
  } restore{screen, screen.logical_height};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen_height << " high, mouse y " << c.my);
    screen.logical_height = c.screen_height;
    recorded().shapes.clear();
    w.draw_item_link_tooltip(20, c.my);
    const Shape* frame = frame_at(20);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->y, c.y);
  }
}

class ChatVoiceNotes : public ChatWindow {
 protected:
  // The notes live in a singleton, so whatever an earlier test left is dropped first. Each
  // received note has its bytes, its length in frames of 20 ms and its sender; the chat line
  // refers to it by the id returned.
  ChatVoiceNotes() {
    notes.reset();
    notes.set_backend(&backend);
    ann = notes.add_received({1, 2, 3}, 99, "Ann");
    bo = notes.add_received({1, 2, 3}, 50, "Bo");
    ChatManager::instance().add_voice_line("Ann sent a voice note", 4, ann, false, false);
    ChatManager::instance().add_voice_line("Bo sent a voice note", 4, bo, false, false);
    chat_window().expanded = true;
  }
  ~ChatVoiceNotes() override {
    // The backend is a member of this fixture and the singleton only points to it, so the pointer
    // is taken back before the member is destroyed.
    notes.set_backend(nullptr);
    notes.reset();
  }

  // Works on the rows of the last draw, so a test has to draw first. The reference leads into the
  // window's own list; the helpers below copy the rectangle. A missing note fails the test and
  // gives an empty rectangle that is static, so the reference stays valid.
  const DialogBox_ChatHistory::HitRect& row_of(std::int32_t note) {
    for (const DialogBox_ChatHistory::VoiceHit& hit : chat_window().voice_hits) {
      if (hit.note_id == note) return hit.rect;
    }
    ADD_FAILURE() << "no row for note " << note;
    static const DialogBox_ChatHistory::HitRect none;
    return none;
  }
  // The bars of a note's row, left to right: half heights and colours.
  std::vector<std::pair<int, std::uint32_t>> bars_of(std::int32_t note) {
    const DialogBox_ChatHistory::HitRect row = row_of(note);
    std::vector<std::pair<int, std::uint32_t>> out;
    for (const Shape& s : recorded().shapes) {
      // Bars are told from other filled shapes by their width of 2 px and by starting inside the
      // row.
      if (s.kind == Shape::kFill && s.width == 2 && s.y >= row.y && s.y < row.y + row.h) {
        out.emplace_back(s.height / 2, word(s.color));
      }
    }
    return out;
  }
  // The colours of the play button's disc in a note's row.
  std::vector<std::uint32_t> disc_of(std::int32_t note) {
    const DialogBox_ChatHistory::HitRect row = row_of(note);
    std::vector<std::uint32_t> out;
    for (const auto& line : recorded().single_lines) {
      // The disc is made of horizontal lines, one per pixel row. Lines in the one dark colour are
      // left out, as they don't belong to the disc's face.
      if (line.y1 == line.y2 && line.y1 >= row.y && line.y1 < row.y + row.h && word(line.color) != 0xFF141414u) {
        out.push_back(word(line.color));
      }
    }
    return out;
  }

  VoiceNotes& notes = VoiceNotes::instance();
  qm::test::FakeVoiceBackend backend;
  std::int32_t ann = 0;
  std::int32_t bo = 0;
};

TEST_F(ChatVoiceNotes, TheSameNoteDrawsTheSameBarsEveryFrame) {
  draw();
  const auto first = bars_of(ann);
  ASSERT_EQ(first.size(), 22u);
  for (const auto& [half, colour] : first) {
    EXPECT_GE(half, 2);
    EXPECT_LE(half, 7);
    EXPECT_EQ(colour, 0xF08CDC78u) << "an unplayed note is green";
  }
  draw();
  EXPECT_EQ(bars_of(ann), first);
  std::vector<int> ann_heights;
  std::vector<int> bo_heights;
  for (const auto& bar : first) ann_heights.push_back(bar.first);
  // Only the heights are compared, so a difference in colour could not pass for another waveform.
  for (const auto& bar : bars_of(bo)) bo_heights.push_back(bar.first);
  EXPECT_NE(ann_heights, bo_heights) << "each note has its own waveform";
}

TEST_F(ChatVoiceNotes, AClickWhileAnotherNotePlaysDoesNothing) {
  DialogBox_ChatHistory& w = chat_window();
  draw();
  tap_on(row_of(ann));
  // The backend records the frame count of each note it plays, so 99 stands for Ann's note and 50
  // for Bo's.
  ASSERT_EQ(backend.played, std::vector<std::uint32_t>{99}) << "Ann's note";
  EXPECT_TRUE(notes.find(ann)->played);

  // Half way through its 1980 ms the first 11 of 22 bars are lit.
  now += 990;
  draw();
  int lit = 0;
  for (const auto& bar : bars_of(ann)) lit += bar.second == 0xFF8CDC78u;
  EXPECT_EQ(lit, 11);
  for (const std::uint32_t colour : disc_of(ann)) EXPECT_EQ(colour, 0xC8787878u) << "played turns grey";
  for (const std::uint32_t colour : disc_of(bo)) EXPECT_EQ(colour, 0xF08CDC78u);

  hover(centre_x(row_of(bo)), centre_y(row_of(bo)));
  EXPECT_TRUE(w.on_click()) << "the window takes the click";
  tap_on(row_of(bo));
  EXPECT_EQ(backend.played, std::vector<std::uint32_t>{99});
  EXPECT_FALSE(notes.find(bo)->played);

  // 990 + 1000 makes 1990 ms since the start, 10 ms past the end of Ann's note, so Bo's can start
  // now.
  now += 1000;
  tap_on(row_of(bo));
  EXPECT_EQ(backend.played, (std::vector<std::uint32_t>{99, 50})) << "once the first has ended";
  EXPECT_TRUE(notes.find(bo)->played);
}

TEST_F(ChatVoiceNotes, TheSenderLeadsTheRowAndTheHitCoversItToo) {
  const std::int32_t nameless = notes.add_received({1, 2, 3}, 10, "");
  ChatManager::instance().add_voice_line("a voice note", 4, nameless, false, false);
  draw();
  // The text starts at 45; the bars 6 px after the sender and its colon,
  // then 17 px on.
  const struct {
    std::int32_t note;
    const char* sender;
    // Each character of the sender takes 6 px: "Ann:" 24, "Bo:" 18 and a lone colon 6. The first
    // bars are then at 92, 86 and 74.
    int first_bar;
  } rows[] = {{ann, "Ann:", 45 + 24 + 6 + 17}, {bo, "Bo:", 45 + 18 + 6 + 17}, {nameless, ":", 45 + 6 + 6 + 17}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.sender);
    const DialogBox_ChatHistory::HitRect row = row_of(r.note);
    EXPECT_EQ(row.x, 45);
    bool seen = false;
    // The height is compared too, as the same text may stand in another row. The text sits 1 px
    // below the top of its row.
    for (const qm::test::RecordedText& t : texts.texts()) seen = seen || (t.text == r.sender && t.y == row.y + 1);
    EXPECT_TRUE(seen);
    // The start value lies right of everything drawn, so a row without bars fails the check below.
    int first = 9999;
    for (const Shape& s : recorded().shapes) {
      if (s.kind == Shape::kFill && s.width == 2 && s.y >= row.y && s.y < row.y + row.h) first = std::min(first, s.x);
    }
    EXPECT_EQ(first, r.first_bar);
  }
}

TEST_F(ChatVoiceNotes, TheLengthIsRoundedUpToWholeSeconds) {
  draw();
  EXPECT_TRUE(was_drawn("2\"")) << "99 frames are 1980 ms";
  // Exactly 1000 ms must stay 1: rounding up may not add a second to a length that is already
  // whole.
  EXPECT_TRUE(was_drawn("1\"")) << "50 frames are 1000 ms";
  EXPECT_EQ(chat_window().voice_hits.size(), 2u);
}

}  // namespace
