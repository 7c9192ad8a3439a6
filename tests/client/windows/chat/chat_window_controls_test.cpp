// The chat window's controls in the running game screen: the tab strip's
// widths, labels, extra tab, menu and unread marks; the channel bar; the
// typing notice; the scroll thumb; the hotkey help; and a name taken by
// Ctrl with the mouse or Ctrl+T.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "client/ui/cc/textbox.h"
#include "client/ui/hud/bar_seams.h"
#include "client/ui/hud/hud_overlays.h"
#include "client/windows/chat/chat_window_texts.h"
#include "tests/client/ui/hud/bar_art_fixture.h"
#include "tests/client/ui/hud/button_bar_art.h"
#include "tests/client/windows/chat/chat_window_fixture.h"

namespace {

using qm::test::ChatWindow;
using HitRect = DialogBox_ChatHistory::HitRect;
namespace text = chat_window_text;

// Key codes as the input takes them: 17 is the virtual-key code of Ctrl, and 84 is both the code
// of the T key and the letter's ASCII value.
constexpr int kCtrl = 17;
constexpr int kKeyT = 84;

// The order of the rectangles is kept, so comparing the result with a list checks the
// left-to-right or top-to-bottom order as well as which ids are there.
std::vector<int> ids_of(const std::vector<HitRect>& rects) {
  std::vector<int> out;
  for (const HitRect& r : rects) out.push_back(r.id);
  return out;
}

TEST_F(ChatWindow, TabsTakePadEightThenPadFiveThenShareTheStrip) {
  DialogBox_ChatHistory& w = chat_window();
  w.expanded = true;
  // Labels are 6 or 8 px per byte; the active tab is 11 px wider for its
  // chevron while the widths are the labels' own.
  const struct {
    // At 6 px "Party" is 30 px: with 8 px of padding on both sides it is 46 wide, with 5 px it is
    // 40. "All" is 18 + 16 + 11 = 45 while active. With the Whisper tab added, padding of 8 would
    // need 302 px with the gaps, so the strip falls back to 5 and takes 266. At 8 px even padding
    // of 5 needs 326, so all six tabs get 43.
    int char_width;
    int active;
    std::vector<int> tabs;
    std::vector<int> widths;
    // In a shared 43 px tab "City" (32 px) still fits whole, while "Party" (40 px) does not and is
    // cut to one letter and dots. The active Whisper tab also gives 11 px to its chevron, which
    // leaves room for the dots alone.
    std::vector<std::string> labels;
  } cases[] = {
      {6, 7, {7, 3, 2, 1, 0}, {45, 46, 46, 40, 52}, {"All", "Party", "Guild", "City", "Global"}},
      {6, 4, {7, 3, 2, 1, 0, 4}, {28, 40, 40, 34, 46, 63}, {"All", "Party", "Guild", "City", "Global", "Whisper"}},
      {8, 4, {7, 3, 2, 1, 0, 4}, {43, 43, 43, 43, 43, 43}, {"All", "P...", "G...", "City", "G...", "..."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.char_width << " px, tab " << c.active);
    texts.truetype_char_width = c.char_width;
    ChatManager::instance().active_tab = c.active;
    draw();
    EXPECT_EQ(ids_of(w.tab_hits), c.tabs);
    std::vector<int> widths;
    // Tab positions are checked by adding up the widths just read, so the first tab must start at
    // 0 and a wrong gap shows at the tab after it.
    int x = 0;
    for (const HitRect& tab : w.tab_hits) {
      widths.push_back(tab.w);
      EXPECT_EQ(tab.x, x) << "3 px apart";
      EXPECT_EQ(tab.y, w.y);
      EXPECT_EQ(tab.h, 19);
      x += tab.w + 3;
    }
    EXPECT_EQ(widths, c.widths);
    // The labels sit two pixels below each tab's top, the active one a
    // pixel higher.
    std::vector<std::string> labels;
    for (const qm::test::RecordedText& t : texts.texts()) {
      // Labels are picked out by their height alone and come in drawing order, so any other text
      // drawn on these two rows would fail the comparison too.
      if (t.y == w.y + 2 || t.y == w.y + 3) labels.push_back(t.text);
    }
    EXPECT_EQ(labels, c.labels);
  }
}

TEST_F(ChatWindow, AnActiveWhisperTradeOrSystemTabJoinsAfterGlobalUntilAnotherIsPicked) {
  DialogBox_ChatHistory& w = chat_window();
  w.expanded = true;
  for (const int tab : {4, 5, 6}) {
    SCOPED_TRACE(tab);
    ChatManager::instance().set_active_tab(tab);
    draw();
    EXPECT_EQ(ids_of(w.tab_hits), (std::vector<int>{7, 3, 2, 1, 0, tab}));
    // Index 3 is City, whose id is 1. Strip indexes and tab ids differ because the strip runs 7,
    // 3, 2, 1, 0.
    tap_on(w.tab_hits[3]);
    EXPECT_EQ(ChatManager::instance().active_tab, 1);
    // The strip is laid out while drawing, so the extra tab is looked for again only after a new
    // frame.
    draw();
    EXPECT_EQ(ids_of(w.tab_hits), (std::vector<int>{7, 3, 2, 1, 0}));
  }
}

TEST_F(ChatWindow, TheActiveTabTogglesTheTabMenuAndItsRowsPickATab) {
  DialogBox_ChatHistory& w = chat_window();
  w.expanded = true;
  draw();
  // A copy, because the later frames lay out the strip again and the chevron is compared with this
  // first position.
  const HitRect all = w.tab_hits[0];
  // pad 8: the chevron sits pad + 7 in from the tab's right edge.
  const std::string chevron = place(all.x + all.w - 15, all.y + 7, 7, 5);
  EXPECT_EQ(image_places(text::kChevronDownImage), std::vector<std::string>{chevron});

  tap_on(all);
  EXPECT_TRUE(w.tab_menu_open);
  draw();
  EXPECT_EQ(ids_of(w.menu_rows), (std::vector<int>{7, 3, 2, 1, 0, 4, 5, 6}));
  // Just the first upward chevron is compared; further ones in the same frame would not fail the
  // test.
  EXPECT_EQ(image_places(text::kChevronUpImage).front(), chevron) << "the chevron points up while open";
  EXPECT_TRUE(image_places(text::kChevronDownImage).empty());
  tap_on(w.tab_hits[0]);
  EXPECT_FALSE(w.tab_menu_open) << "the active tab closes it again";

  tap_on(w.tab_hits[0]);
  ASSERT_TRUE(w.tab_menu_open);
  draw();
  ASSERT_EQ(w.menu_rows.size(), 8u);
  // Row 6 of the menu is id 5, a tab that the strip does not show unless it is active. The pick
  // also closes the menu.
  tap_on(w.menu_rows[6]);
  EXPECT_EQ(ChatManager::instance().active_tab, 5);
  EXPECT_FALSE(w.tab_menu_open);

  tap_on(w.options_button);
  ASSERT_TRUE(w.options_menu_open);
  // Tab 5 is active by now, so "All" at index 0 is an inactive tab: the tap picks it, where a tap
  // on the active tab would toggle the tab menu.
  tap_on(w.tab_hits[0]);
  EXPECT_FALSE(w.options_menu_open) << "a tab closes the options menu";
  EXPECT_EQ(ChatManager::instance().active_tab, 7);
}

TEST_F(ChatWindow, UnreadMarksSitOnTheirTabsAndOnTheActiveTabForHiddenOnes) {
  DialogBox_ChatHistory& w = chat_window();
  w.expanded = true;
  draw();
  EXPECT_TRUE(image_places(text::kUnreadImage).empty());
  // Strip index of the marked tab; hidden tabs mark the active "All".
  const struct {
    // The line kind given to add_line, which is not a tab id: kind 2 marks Global (id 0, index 4),
    // kind 0 marks City (id 1, index 3), and kinds 20, 5 and 10 belong to no tab in this strip.
    int kind;
    int marked;
  } cases[] = {{2, 4}, {0, 3}, {1, 2}, {4, 1}, {20, 0}, {5, 0}, {10, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Clearing the lines also drops the unread marks. Without it the mark of the case before would
    // still be drawn, and the comparison with a single place would fail.
    ChatManager::instance().clear_lines();
    add("Ann: news", c.kind);
    draw();
    const HitRect tab = w.tab_hits[static_cast<std::size_t>(c.marked)];
    // The active tab stands one pixel higher than the others. The 9 x 8 mark starts 6 px before
    // the tab's right edge and 2 px above its top, so it sticks out 3 px to the right and 2 px
    // upwards.
    const int top = c.marked == 0 ? w.y : w.y + 1;
    EXPECT_EQ(image_places(text::kUnreadImage), std::vector<std::string>{place(tab.x + tab.w - 6, top - 2, 9, 8)});
  }

  // The tab menu marks the unread row too: Global is row 4, labels 7 bytes
  // at most.
  ChatManager::instance().clear_lines();
  add("Ann: news", 2);
  w.tab_menu_open = true;
  draw();
  const int row = w.line_height + 4;
  // The menu is eight rows plus 4 px high and ends 2 px above the strip. Its rows begin 2 px below
  // its top, and the mark is centred in its row by taking off half its height of 8.
  const int menu_y = w.y - (8 * row + 4) - 2;
  const std::vector<std::string> marks = image_places(text::kUnreadImage);
  // A search rather than an exact list, because the Global tab in the strip carries its own mark
  // in the same frame.
  EXPECT_NE(std::find(marks.begin(), marks.end(), place(42 + 19, menu_y + 2 + 4 * row + row / 2 - 4, 9, 8)),
            marks.end());
}

TEST_F(ChatWindow, TheChannelBarNamesTheChannelInItsColour) {
  DialogBox_ChatHistory& w = chat_window();
  // typed: the open chat line's text (null: no chat line).
  const struct {
    // An open line decides by its first byte, and the stored prefix counts only without one: "!"
    // names Global when closed, but an open empty line gives Local. Of the stored prefixes, "%"
    // and "/" fall back to Local. A pending whisper target goes before the reply target, so Ann
    // wins over Bo.
    const char* typed;
    const char* prefix;
    const char* whisper;
    const char* reply;
    const char* label;
    std::uint32_t colour;
  } cases[] = {
      {"!hi", "", "", "", "Global", 0xFF5050DC},
      {"$hi", "", "", "", "Party", 0xFF50C8E6},
      {"%hi", "", "", "", "Trade 7/10", 0xFFFFEA00},
      {"/who", "", "", "", "Command", 0xFFA0A0A0},
      {"@hi", "", "", "", "Guild", 0xFF78C850},
      {"^hi", "", "", "", "Guild", 0xFF78C850},
      {"~hi", "", "", "", "Town", 0xFFFF8282},
      {nullptr, "!", "", "", "Global", 0xFF5050DC},
      {nullptr, "~", "", "", "Town", 0xFFFF8282},
      {nullptr, "%", "", "", "Local", 0xFFD8E1E6},
      {nullptr, "/", "", "", "Local", 0xFFD8E1E6},
      {"", "!", "", "", "Local", 0xFFD8E1E6},
      {"hi", "", "Ann", "Bo", "Ann", 0xFFAA9696},
      {nullptr, "", "", "Bo", "Bo", 0xFFAA9696},
      {nullptr, "", "", "", "Local", 0xFFD8E1E6},
  };
  // The count shown in the Trade label, here as 7/10.
  ChatManager::instance().trade_count = 7;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.typed != nullptr ? c.typed : "(closed)") << " " << c.prefix);
    // Closes the line of the case before, so that the cases with a null text really run without a
    // chat line.
    text_input_manager::end_input();
    game.chat_input_prefix = c.prefix;
    game.pending_whisper_target = c.whisper;
    game.whisper_target = c.reply;
    // The bar shows only while the window is active. An open chat line is enough for that, so the
    // window is expanded just for the cases without one.
    w.expanded = c.typed == nullptr;
    if (c.typed != nullptr) open_chat_line(c.typed);
    draw();
    const int e = w.y + w.h;
    const qm::test::RecordedText* label = texts.last(c.label);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->x, 9);
    EXPECT_EQ(label->y, e - 17);
    // Colours are compared as alpha, blue, green, red from the highest byte down: 0xFF5050DC is an
    // opaque red of 0xDC with 0x50 of green and blue.
    EXPECT_EQ(word(label->colour), c.colour);
    // The label's width moves the button's edge and the field's start, while the field's right
    // edge stays at 278. "Trade 7/10" is 60 px: the button is 89 wide and the field runs from 97
    // for 181 px.
    const int d = 6 * static_cast<int>(std::string(c.label).size());
    EXPECT_EQ(w.channel_button.w, d + 29);
    EXPECT_EQ(w.input_field.x, d + 37);
    EXPECT_EQ(w.input_field.w, 241 - d);
    EXPECT_EQ(was_drawn(text::kTypeAMessage), c.typed == nullptr) << "the hint only while no line is typed";
  }
}

TEST_F(ChatWindow, TheChannelBarsRectanglesStandWhileIdleButTakeNoClick) {
  DialogBox_ChatHistory& w = chat_window();
  draw();
  ASSERT_FALSE(w.active());
  const int e = w.y + w.h;
  const auto rect = [](const HitRect& r) { return place(r.x, r.y, r.w, r.h); };
  EXPECT_EQ(rect(w.channel_button), place(1, e - 19, 59, 19)) << "\"Local\" is 30 px";
  EXPECT_EQ(rect(w.input_field), place(67, e - 19, 211, 19));
  EXPECT_EQ(rect(w.hotkeys_icon), place(281, e - 18, 14, 17));
  // The rectangles are filled in even when idle, so contains() has to look at the window's state
  // as well; otherwise the invisible bar would swallow clicks meant for the world.
  EXPECT_FALSE(w.contains(centre_x(w.channel_button), centre_y(w.channel_button)));
  EXPECT_FALSE(w.contains(centre_x(w.input_field), centre_y(w.input_field)));
  EXPECT_FALSE(was_drawn("Local")) << "nothing of the bar shows idle";

  tap_on(w.input_field);
  EXPECT_FALSE(text_input_manager::instance().active) << "the click went to the world";
  w.expanded = true;
  // No frame is drawn after expanding: the rectangles of the idle frame serve at once.
  EXPECT_TRUE(w.contains(centre_x(w.input_field), centre_y(w.input_field)));
  tap_on(w.input_field);
  EXPECT_TRUE(text_input_manager::instance().is_bound_to(game.chat_input));
  EXPECT_TRUE(text_input_manager::instance().chat_mode);
}

TEST_F(ChatWindow, TheTypingNoticeTakesAStripUnlessTheBarHudShowsItIdle) {
  DialogBox_ChatHistory& w = chat_window();
  const std::string notice = "Ann is typing...";
  ChatManager::instance().set_typing("Ann", 4500);
  // The notice is timed by the game's clock, not by the fixture's `now`, which at 100000 would be
  // long past the end at 4500.
  game.now_ms = 1000;
  const struct {
    bool active;
    bool bar_hud;
    // The 15 px strip costs one of the six text rows. Idle with the bar HUD the notice moves to
    // the bottom of the screen, and the row comes back.
    int rows;
    bool strip;
  } cases[] = {
      {false, false, 5, true},
      {true, false, 5, true},
      {false, true, 6, false},
      {true, true, 5, true},
  };
  std::optional<qm::test::BarArtFolder> art;
  // The settings outlive this test, so the style is kept here and put back after the loop.
  const int style = ConfigManager::get().display.hudStyle;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "active " << c.active << ", bar HUD " << c.bar_hud);
    // The art is made once, at the first bar HUD case, and the style then stays at 2. The cases
    // without the bar HUD must therefore come first in the table.
    if (c.bar_hud && !art) {
      art.emplace();
      qm::test::write_bar_art(*art, true);
      ConfigManager::get().set_hud_style(2);
    }
    ASSERT_EQ(qm::hud::hud_uses_bar_pieces(), c.bar_hud);
    w.expanded = c.active;
    draw();
    EXPECT_EQ(w.visible_rows, c.rows);
    const qm::test::RecordedText* shown = texts.last(notice);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->x, 10);
    const std::vector<Shape> strips = shapes_in(Shape::kFill, 0xDC000000);
    if (c.strip) {
      // The strip covers 35 to 20 px above the window's bottom, one pixel clear of the 19 px
      // channel bar. The text starts 2 px below the strip's top.
      EXPECT_EQ(shown->y, w.y + w.h - 33);
      ASSERT_EQ(strips.size(), 1u);
      EXPECT_EQ(place(strips[0].x, strips[0].y, strips[0].width, strips[0].height),
                place(1, w.y + w.h - 35, 298, 15));
      EXPECT_EQ(texts.all(notice).size(), 1u) << "no shadow in the strip";
    } else {
      EXPECT_EQ(shown->y, qm::shared::render::get_screen_layout().logical_height - 14);
      EXPECT_TRUE(strips.empty());
      EXPECT_GT(texts.all(notice).size(), 1u) << "shadowed over the HUD";
    }
  }
  ConfigManager::get().set_hud_style(style);
  art.reset();

  // Exactly the end time: the notice is gone at 4500 itself, and the sixth row returns.
  game.now_ms = 4500;
  w.expanded = true;
  draw();
  EXPECT_FALSE(was_drawn(notice)) << "due only before its end";
  EXPECT_EQ(w.visible_rows, 6);

  ChatManager::instance().set_typing(std::string(80, 'n'), 9000);
  draw();
  EXPECT_TRUE(was_drawn(std::string(63, 'n') + " is typing...")) << "the name is cut to 63 bytes";
}

TEST_F(ChatWindow, TheScrollThumbShowsOnlyPastOnePageAndSitsLowAtTheNewest) {
  DialogBox_ChatHistory& w = chat_window();
  w.expanded = true;
  // Six rows, a 57 px track; the thumb's top below the line area's top, or
  // -1 for none.
  const struct {
    // The figures fit a thumb moving between 12 and 67. Its length is the visible share of those
    // 55 px: 55 * 6 / 7 = 47 and 55 * 6 / 40 = 8. With 40 lines the highest scroll is 34, which
    // leaves 47 px to move: scroll 17 is half of that, up from 59 to 35 when rounded down. Scroll
    // 99 is held to 34 and gives the same place.
    int lines;
    int scroll;
    int top;
    int length;
  } cases[] = {
      {3, 5, -1, 0}, {6, 0, -1, 0}, {7, 0, 20, 47}, {40, 0, 59, 8}, {40, 17, 35, 8}, {40, 34, 12, 8}, {40, 99, 12, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lines << " lines, scroll " << c.scroll);
    ChatManager::instance().clear_lines();
    for (int i = 0; i < c.lines; ++i) add("Ann: line " + std::to_string(i), 0);
    w.scroll = static_cast<std::int16_t>(c.scroll);
    draw();
    const int ly = w.lines_rect.y;
    EXPECT_EQ(shapes_in(Shape::kFill, 0xAA050708).size(), 1u) << "the track always";
    const std::vector<Shape> thumb = shapes_in(Shape::kFill, 0xFF364A54);
    if (c.top < 0) {
      EXPECT_TRUE(thumb.empty());
      // Drawing itself corrects the scroll: the 5 set for three lines has gone back to 0.
      EXPECT_EQ(w.scroll, 0) << "nothing to scroll";
      continue;
    }
    ASSERT_EQ(thumb.size(), 1u);
    EXPECT_EQ(place(thumb[0].x, thumb[0].y, thumb[0].width, thumb[0].height), place(288, ly + c.top, 7, c.length));
    EXPECT_EQ(shapes_in(Shape::kFill, 0xFF80C6DE).size(), 1u) << "its grip";
    if (c.scroll == 0) {
      EXPECT_EQ(c.top + c.length, 67) << "the newest puts it at the track's bottom";
    }
  }
}

TEST_F(ChatWindow, HotkeyHelpOpensBesideTheMouseAndStaysOnScreen) {
  DialogBox_ChatHistory& w = chat_window();
  w.expanded = true;
  draw();
  // The mouse is placed from the icon's rectangle, which the frame above has laid out.
  hover(centre_x(w.hotkeys_icon), centre_y(w.hotkeys_icon));
  texts.clear();
  draw_hud_overlays();
  ASSERT_TRUE(was_drawn(text::kHotkeys)) << "drawn after every window while the mouse rests on the icon";

  // The widest description is 19 bytes: a 260 x 156 box.
  w.hotkeys_icon = {0, 0, 800, 600, 0};
  // The icon's rectangle now spans 800 x 600, so every mouse position here rests on it. The box
  // opens 14 px right of the mouse and ends 8 px above it: 285,400 gives 299,236. At 522 its right
  // edge is 796; one pixel more and it flips to the left, ending 6 px before the mouse. A mouse at
  // 100 would put the top at -64, so it is held at 4.
  const struct {
    int mx;
    int my;
    int x;
    int y;
  } cases[] = {
      {285, 400, 299, 236}, {522, 400, 536, 236}, {523, 400, 257, 236}, {285, 100, 299, 4}, {285, 169, 299, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mx << "," << c.my);
    texts.clear();
    recorded().shapes.clear();
    w.draw_hotkey_help(c.mx, c.my);
    const std::vector<Shape> box = shapes_in(Shape::kFill, 0xE6000000);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(place(box[0].x, box[0].y, box[0].width, box[0].height), place(c.x, c.y, 260, 156));
    const qm::test::RecordedText* title = texts.last(text::kHotkeys);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(place(title->x, title->y, title->w, title->h), place(c.x, c.y + 3, 260, 14));
    const qm::test::RecordedText* key = texts.last("F9");
    ASSERT_NE(key, nullptr);
    // F9 is in the ninth row: the rows start 24 px below the box's top and are 14 px apart.
    EXPECT_EQ(place(key->x, key->y, 0, 0), place(c.x + 8, c.y + 24 + 8 * 14, 0, 0));
    const qm::test::RecordedText* description = texts.last("Open / close chat");
    ASSERT_NE(description, nullptr);
    // The description column explains the box's width: 138 + 19 * 6 + 8 = 260, with the same 8 px
    // margin as left of the keys.
    EXPECT_EQ(description->x, c.x + 138);
  }
}

TEST_F(ChatWindow, CtrlPressOnANameAndCtrlTWhisperIt) {
  add("Bob: hi", 0);
  DialogBox_ChatHistory& w = chat_window();
  w.expanded = true;
  draw();
  ASSERT_EQ(w.name_hits.size(), 1u);
  const HitRect name = w.name_hits[0].rect;
  // Two pixels past the name's right edge, still on the same line of text.
  const int off_x = name.x + name.w + 2;
  const struct {
    bool ctrl;
    int x;
    int expected;
  } presses[] = {{true, name.x + 1, 1}, {false, name.x + 1, 0}, {true, off_x, 0}};
  for (const auto& c : presses) {
    SCOPED_TRACE(testing::Message() << "ctrl " << c.ctrl << " at " << c.x);
    // A key stays down until it is released, so both states are fed explicitly instead of carrying
    // over from the press before.
    if (c.ctrl) {
      input()->feed_key_down(kCtrl);
    } else {
      input()->feed_key_up(kCtrl);
    }
    // on_press() is given no position; it works from the mouse position fed here.
    hover(c.x, centre_y(name));
    EXPECT_EQ(w.on_press(), c.expected);
  }
  // The Ctrl press on the name whispered to Bob, as Ctrl+T does.
  EXPECT_EQ(game.pending_whisper_target, "Bob");
  // The press has opened a whisper line. Both it and its recipient are cleared, so that what
  // follows can come only from Ctrl+T.
  text_input_manager::end_input();
  game.pending_whisper_target.clear();

  // Ctrl+T away from the name opens a bare "/to " line; on it, the chat
  // line to Bob.
  game.chat_input = "half a line";
  input()->feed_key_down(kCtrl);
  hover(off_x, centre_y(name));
  // The key is fed to the input state and then passed to the screen's handler. Ctrl stays held
  // through both tries, and T is released in between.
  input()->feed_key_down(kKeyT);
  on_game->on_key_down(kKeyT);
  input()->feed_key_up(kKeyT);
  EXPECT_EQ(text_input_manager::instance().get_text(), "/to ");
  EXPECT_TRUE(game.pending_whisper_target.empty());
  text_input_manager::end_input();
  hover(name.x + 1, centre_y(name));
  input()->feed_key_down(kKeyT);
  EXPECT_TRUE(on_game->on_key_down(kKeyT));
  input()->feed_key_up(kKeyT);
  input()->feed_key_up(kCtrl);

  const text_input_manager& box = text_input_manager::instance();
  ASSERT_TRUE(box.is_bound_to(game.chat_input));
  EXPECT_TRUE(box.chat_mode);
  EXPECT_TRUE(game.chat_input.empty()) << "the half line is dropped";
  EXPECT_EQ(game.pending_whisper_target, "Bob");
  // The recipient is also entered in the list of whisper partners, at index 0.
  EXPECT_STREQ(ChatManager::instance().whisper_name(0), "Bob");
  const qm::shared::render::ScreenLayout& screen = qm::shared::render::get_screen_layout();
  EXPECT_EQ(box.active_box->rect().x, 10);
  EXPECT_EQ(box.active_box->rect().y, screen.logical_height - screen.bottom_hud_reserve - 16);
  EXPECT_EQ(box.active_box->max_length(), 77);
  draw();
  const qm::test::RecordedText* label = texts.last("Bob");
  ASSERT_NE(label, nullptr);
  // This is the whisper colour. The open line is empty, which without a pending recipient would
  // name the Local channel.
  EXPECT_EQ(word(label->colour), 0xFFAA9696u) << "the bar names the whisper's recipient";
}

}  // namespace
