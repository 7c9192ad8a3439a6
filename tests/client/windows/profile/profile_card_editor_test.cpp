// The own profile card's editor in the running game screen: the record
// arrives through the notify dispatcher, the player's hand taps and turns
// the wheel, and the card's sends are read back at the scripted server.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "client/render/screen_layout.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/profile/profile_card.h"
#include "client/windows/titles/dialog_box_achievements.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace {

using namespace profile_card;
using qm::test::Bytes;
using qm::test::u16_at;
using qm::test::u32_at;

// What the server tells about the own card.
struct OwnCard {
  // The defaults describe a fresh card: no phrase, three empty showcase slots (0 is empty), no
  // coins or points, and the first frame and style chosen.
  std::uint16_t flags = kInitialVisibility;
  std::array<std::int32_t, 3> showcase{};
  std::string phrase;
  int frame = 0;
  int style = 0;
  // One bit for each frame, and likewise below for each style: 1 unlocks number 0 alone, 0x05
  // unlocks 0 and 2.
  std::uint8_t frames_unlocked = 1;
  std::uint8_t styles_unlocked = 1;
  std::int32_t coins = 0;
  std::int32_t points = 0;
  std::array<std::uint8_t, 16> kinds{};  // frames 0..7, then styles 0..7
  std::array<std::int32_t, 16> values{};
};

// Lays the card out as the notify message the client reads. The 16 unlock rules are split into two
// runs, kinds of one byte from 192 and values of four bytes from 208, so style 1, entry 9, has its
// kind at 201 and its value at 244. The phrase field is 64 bytes, from 120 up to the frame at 184.
Bytes record_bytes(const OwnCard& c) {
  qm::test::MessageBuilder m(qm::test::kNotifyId, 3215);
  m.u32(6, 1).u8(10, 1).u16(12, c.flags).i32(42, c.points);
  for (std::size_t i = 0; i < 3; ++i) m.i32(50 + 4 * i, c.showcase[i]);
  m.text(120, c.phrase, 64);
  m.u8(184, static_cast<std::uint8_t>(c.frame)).u8(185, static_cast<std::uint8_t>(c.style));
  m.u8(186, c.frames_unlocked).u8(187, c.styles_unlocked).i32(188, c.coins);
  for (std::size_t i = 0; i < 16; ++i) {
    m.u8(192 + i, c.kinds[i]);
    m.i32(208 + 4 * i, c.values[i]);
  }
  m.length(kRecordSize);
  return Bytes(m.data(), m.data() + m.size());
}

// Each test describes a card as an OwnCard, has open() deliver it as a record, then taps at points
// computed from the card's current layout. Results are read from the card's fields, the recorded
// texts and shapes, and the messages the server got. The point helpers ask for the layout anew on
// each call, so they stay right after the card changes.
class CardEditor : public qm::test::NpcWindowFixture {
 protected:
  // The screen layout is shared by the whole program and one test shortens it, so it is copied
  // here and put back in the destructor, however the test ends.
  CardEditor() : saved_screen(qm::shared::render::get_screen_layout()) {}
  ~CardEditor() override { qm::shared::render::get_screen_layout() = saved_screen; }

  DialogBox_ProfileCard& card() { return window<DialogBox_ProfileCard>(DialogBox_ProfileCard::kId); }
  DialogBox_Achievements& achievements() { return window<DialogBox_Achievements>(DialogBox_Achievements::kId); }

  // Completed achievements with these ids, in this order.
  void completed(const std::vector<std::uint16_t>& ids) {
    // Replaces the book's list instead of adding to it. The order matters: an achievement's place
    // in the list is its place in the editor's grid.
    achievements().book.list.clear();
    for (const std::uint16_t id : ids) {
      Achievement a;
      a.id = id;
      a.completed = 1;
      a.name = "Deed " + std::to_string(id);
      a.description = "About deed " + std::to_string(id);
      achievements().book.list.push_back(a);
    }
  }
  // The editor opened from the character window and its record arrived.
  void open(const OwnCard& c) {
    // The editor opens first and the record follows, as an answer from the server would. The frame
    // drawn at the end shows the new record before a test looks at anything.
    ASSERT_TRUE(DialogBox_ProfileCard::open_own_editor());
    const Bytes b = record_bytes(c);
    game.notify_dispatch(qm::test::kNotifyId, b.data(), b.size());
    ASSERT_TRUE(card().loaded);
    hover(0, 0);
  }
  CardEditorLayout layout() { return card().editor_layout(); }
  bool open_now() { return dialogs().is_enabled(DialogBox_ProfileCard::kId); }

  // Where the editor draws things, in its own coordinates.
  struct Point {
    int x;
    int y;
  };
  Point cell(int column, int row) {
    const CardEditorLayout l = layout();
    // Eight columns are spread over the content width with seven equal steps, rounded column by
    // column; 26 px are left out of the span. Rows are 25 px apart and counted from the top of the
    // view, so after scrolling, row 0 is no longer the first row of the list. The final 11 moves
    // from the cell's corner towards its middle.
    const int x = l.content_x + 1 +
                  static_cast<int>(std::lround(static_cast<double>(column) * (l.content_width - 26) / 7.0));
    return {x + 11, l.grid_top + 25 * row + 11};
  }
  Point slot(int i) { return {layout().content_x + 30 * i + 11, layout().slots_y + 11}; }
  Point swatch(int i) { return {layout().content_x + 22 * i + 9, layout().frame_row_y + 12}; }
  Point phrase_box() { return {layout().box_x + 10, layout().box_y + 9}; }
  // The arrows and the style's name take their x from the card's own style row layout, so these
  // points need no widths worked out here.
  Point left_arrow() { return {card().style_row_layout(layout()).left_arrow_x + 2, layout().style_row_y + 6}; }
  Point right_arrow() { return {card().style_row_layout(layout()).right_arrow_x + 2, layout().style_row_y + 6}; }
  Point style_label() { return {layout().content_x + 10, layout().style_row_y + 6}; }
  Point style_name() {
    const StyleRowLayout s = card().style_row_layout(layout());
    return {s.name_x + 1, layout().style_row_y + 6};
  }
  // The buttons: 0 Preview, 1 Save, 2 Close.
  Point button(int i) {
    const CardEditorLayout l = layout();
    // Three equal buttons share the width less 8 px, which leaves 4 px between neighbours. For a
    // content width of 188 each is 60 wide, and they start at 0, 64 and 128.
    const int w = (l.content_width - 8) / 3;
    const int xs[] = {l.content_x, l.content_x + (l.content_width - w) / 2, l.content_x + l.content_width - w};
    return {xs[i] + w / 2, l.buttons_y + 10};
  }
  Point buy() {
    // The purchase box is 96 px high and centred in the panel, with its buy button 76 px below the
    // box's top. In a panel of 508 px the point lies 282 px below the panel's top.
    const CardEditorLayout l = layout();
    return {l.content_x + 20, l.panel_y + (l.panel_height - 96) / 2 + 76};
  }
  // The screen pixel a point of the editor is drawn at, through its scale.
  Point on_screen(Point p) {
    const CardEditorLayout l = layout();
    // Distances from the pivot shrink by the scale and the pivot itself stays put: at 409/508 a
    // point 100 px below it is drawn 81 px below it.
    const auto map = [](int v, int pivot, float scale) {
      return static_cast<int>(std::lround(static_cast<float>(v - pivot) * scale + static_cast<float>(pivot)));
    };
    return {map(p.x, l.pivot_x, l.scale), map(p.y, l.pivot_y, l.scale)};
  }
  // Passes the point on as a screen pixel, which fits the editor's own coordinates as long as its
  // scale is 1. For a shrunken editor the point must go through on_screen first.
  void tap_at(Point p) { tap(p.x, p.y); }
  // Feeds the mouse position and the wheel into one new frame and then draws, because it is while
  // drawing that the card takes the wheel and looks at what lies under the mouse.
  void wheel_at(Point p, int delta) {
    input()->begin_frame();
    input()->feed_mouse_position(p.x, p.y);
    input()->feed_wheel(delta);
    dialogs().draw_all();
  }
  // The texts one frame with the mouse at p draws.
  bool drawn_at(Point p, const std::string& text) {
    // Drops the texts of earlier frames first. The recorded texts stay afterwards, so a test can
    // look for more texts of the same frame with texts.last.
    texts.clear();
    hover(p.x, p.y);
    return texts.last(text) != nullptr;
  }
  std::array<std::int32_t, 3> showcase() { return card().edited_showcase; }

  qm::shared::render::ScreenLayout saved_screen;
};

TEST_F(CardEditor, AnAchievementSwapsIntoTheActiveSlotOrEmptiesIt) {
  completed({3, 7, 12, 20});
  OwnCard c;
  c.showcase = {7, 0, 12};
  open(c);
  EXPECT_EQ(card().active_slot, 1) << "the record's first empty slot";

  tap_at(slot(0));
  ASSERT_EQ(card().active_slot, 0);
  // The chosen id already sits in slot 2, so the two slots trade contents and no achievement ends
  // up shown twice.
  tap_at(cell(2, 0));  // id 12, sitting in slot 2
  EXPECT_EQ(showcase(), (std::array<std::int32_t, 3>{12, 0, 7})) << "7 moves to where 12 was";
  EXPECT_EQ(card().active_slot, 1) << "on to the first empty slot";

  tap_at(slot(0));
  // Tapping the achievement the active slot already holds takes it out, leaving {0, 0, 7}.
  tap_at(cell(2, 0));  // 12 again, now the active slot's own
  EXPECT_EQ(showcase(), (std::array<std::int32_t, 3>{0, 0, 7}));
  EXPECT_EQ(card().active_slot, 0) << "the emptied slot is the first empty one";

  // Id 3 fills slot 0 and the active slot moves on to slot 1, so the next tap puts 20 there
  // without a slot being picked by hand.
  tap_at(cell(0, 0));
  tap_at(cell(3, 0));
  EXPECT_EQ(showcase(), (std::array<std::int32_t, 3>{3, 20, 7}));
  EXPECT_EQ(card().active_slot, 1) << "no empty slot left: the active one stays";
  EXPECT_TRUE(drawn_at({0, 0}, "3/3 chosen"));
}

TEST_F(CardEditor, SeventeenAchievementsScrollOneRowUnderTheWheel) {
  std::vector<std::uint16_t> ids;
  for (std::uint16_t id = 101; id <= 117; ++id) ids.push_back(id);
  completed(ids);
  open(OwnCard{});
  const CardEditorLayout l = layout();
  // A row takes 25 px, of which the last 3 are a gap the bottom row does without, hence the + 3: a
  // height of 47 is enough for two rows.
  ASSERT_EQ((l.grid_height + 3) / 25, 2) << "two rows in view";
  const Point over_grid{l.content_x + 40, l.grid_top + 20};

  // Seventeen achievements at eight a row make three rows. With two in view there is one step to
  // scroll, so a second notch changes nothing.
  wheel_at(over_grid, -120);
  EXPECT_EQ(card().grid_scroll, 1);
  wheel_at(over_grid, -120);
  EXPECT_EQ(card().grid_scroll, 1) << "the third row is the last";

  recorded().shapes.clear();
  hover(over_grid.x, over_grid.y);
  const int right = l.content_x + l.content_width;
  // Two rows of three are in view, so the thumb takes two thirds of the track, with 10 px as its
  // least height. Scrolled to the end, its bottom edge meets the track's.
  const int thumb = std::max(10, l.grid_height * 2 / 3);
  bool thumb_drawn = false;
  for (const auto& s : recorded().shapes) {
    if (s.kind == qm::test::RecordingRenderer::ShapeCall::kFill && s.x == right - 3 && s.width == 3 &&
        s.height == thumb && s.y == l.grid_top + l.grid_height - thumb && s.color.a == 0xA6) {
      thumb_drawn = true;
    }
  }
  EXPECT_TRUE(thumb_drawn) << "a " << thumb << " px thumb at the bottom of the track";

  // Scrolled by one, the second row in view starts at list index 16, which is id 101 + 16 = 117.
  tap_at(cell(0, 1));
  EXPECT_EQ(showcase()[0], 117) << "the second row in view is the list's third";

  wheel_at(over_grid, 120);
  EXPECT_EQ(card().grid_scroll, 0);
  // Under another window the wheel is not the card's.
  card().enable_dialog(DialogBox_Achievements::kId, 0, 0, 0, nullptr);
  ASSERT_NE(dialogs().get_top_dialog_id(), DialogBox_ProfileCard::kId);
  wheel_at(over_grid, -120);
  EXPECT_EQ(card().grid_scroll, 0);
}

TEST_F(CardEditor, APhraseIsCutToSixtyBytesByWholeCharacters) {
  struct Case {
    const char* what;
    std::string phrase;
    std::string kept;
  };
  const std::string a58(58, 'a');
  const std::string a59(59, 'a');
  const std::string a60(60, 'a');
  // The limit counts bytes, and a character that crosses it goes as a whole: 59 letters and a
  // two-byte one would be 61 bytes, so 59 are kept, while 58 and a two-byte one make exactly 60
  // and stay. The literal before "b" is split because b is a hex digit and would be read into the
  // escape.
  for (const Case& k : {Case{"63 letters", a60 + "bcd", a60},
                        Case{"a two-byte letter across the limit", a59 + "\xC3\xA9" "xy", a59},
                        Case{"a three-byte sign across the limit", a58 + "\xE2\x82\xAC" "b", a58},
                        Case{"sixty bytes ending in a two-byte letter", a58 + "\xC3\xA9", a58 + "\xC3\xA9"}}) {
    SCOPED_TRACE(k.what);
    OwnCard c;
    c.phrase = k.phrase;
    open(c);
    // The record brings the phrase in uncut, and none of these is longer than 63 bytes. The cut to
    // 60 happens when the tap starts the editing.
    ASSERT_EQ(card().edited_phrase, k.phrase.substr(0, 63));
    tap_at(phrase_box());
    EXPECT_EQ(card().edited_phrase, k.kept);
    EXPECT_TRUE(card().is_editing_phrase());
    // The counter shows bytes, not characters: the last case reads 60/60 with 59 characters.
    EXPECT_TRUE(drawn_at({0, 0}, std::to_string(k.kept.size()) + "/60"));
    card().end_phrase_edit();
    dialogs().disable_dialog(DialogBox_ProfileCard::kId);
  }
}

TEST_F(CardEditor, EnterInTheGameScreenEndsThePhrase) {
  open(OwnCard{});
  tap_at(phrase_box());
  ASSERT_TRUE(card().is_editing_phrase());
  type("Well met");
  // Enter is also the key that opens the chat line. While the phrase is being edited it must end
  // the edit and go no further.
  enter();
  EXPECT_EQ(card().edited_phrase, "Well met");
  EXPECT_FALSE(card().phrase_editing);
  EXPECT_FALSE(text_input_manager::instance().active) << "the chat line does not open";
  EXPECT_TRUE(open_now());
  EXPECT_TRUE(drawn_at({0, 0}, "Well met"));
}

TEST_F(CardEditor, SaveSendsTheChoicesAndCloses) {
  completed({5, 6});
  OwnCard c;
  c.flags = 0x1234;
  c.showcase = {6, 0, 0};
  c.phrase = "Hi";
  c.frame = 2;
  c.style = 4;
  // The bits open frames 0 and 2 and styles 0 and 4. The chosen frame 2 and style 4 are therefore
  // unlocked and are sent as they stand.
  c.frames_unlocked = 0x05;
  c.styles_unlocked = 0x11;
  open(c);
  const auto sent = sent_by(2, [&] {
    // The third visibility row, at 15 px a row. Turning it off sets bit 1, so 0x1234 becomes the
    // 0x1236 expected below.
    tap_at({layout().content_x + 10, layout().rows_top + 15 * 2 + 5});  // Majestic off
    tap_at(cell(0, 0));                                                   // 5 into slot 1
    tap_at(button(1));
  });
  // A save is two messages: the 27-byte command with frame and style, then 86 bytes with
  // everything else.
  ASSERT_EQ(sent.size(), 2u);
  ASSERT_EQ(sent[0].size(), 27u);
  EXPECT_EQ(u32_at(sent[0], 0), 0x0FA314DCu);
  EXPECT_EQ(u16_at(sent[0], 4), kSaveCommand);
  EXPECT_EQ(u32_at(sent[0], 11), 2u) << "frame";
  EXPECT_EQ(u32_at(sent[0], 15), 4u) << "style";
  Bytes expected(86, 0);
  // Little endian: the flags at byte 6, the showcase ids 6, 5 and 0 from byte 10, the phrase from
  // byte 22. The phrase field's 64 bytes end the message at 86, and comparing all of it also
  // checks that the rest is zero.
  const std::uint8_t head[] = {0x01, 0x00, 0x00, 0x1F, 0, 0, 0x36, 0x12, 0, 0, 6, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 'H', 'i'};
  std::copy(std::begin(head), std::end(head), expected.begin());
  EXPECT_EQ(sent[1], expected);
  EXPECT_FALSE(open_now());
}

// Separates what the card shows from what it saves. The selection may stand on something the
// record does not unlock, and Save then sends the record's own frame and style in its place.
TEST_F(CardEditor, SaveKeepsTheRecordsChoiceForALockedSelection) {
  OwnCard c;
  c.frame = 2;
  c.style = 3;
  c.frames_unlocked = 0x05;
  c.styles_unlocked = 0x09;
  c.coins = 100;
  c.kinds[5] = kUnlockByCoins;
  c.values[5] = 100;
  open(c);
  // Three messages are awaited: one for the purchase and two for the save.
  const auto sent = sent_by(3, [&] {
    tap_at(swatch(5));
    tap_at(buy());  // bought, but the server's record does not say so
    EXPECT_EQ(card().selected_frame, 5);
    tap_at(left_arrow());  // Hellfire, locked; its frame 3 is locked too
    EXPECT_EQ(card().selected_style, 2);
    EXPECT_EQ(card().selected_frame, 5);
    tap_at(button(1));
  });
  ASSERT_EQ(commands(sent, kUnlockCommand).size(), 1u);
  const auto save = commands(sent, kSaveCommand);
  ASSERT_EQ(save.size(), 1u);
  EXPECT_EQ(u32_at(save[0], 11), 2u);
  EXPECT_EQ(u32_at(save[0], 15), 3u);
}

TEST_F(CardEditor, TheStyleArrowsWrapAndBringTheStylesFrameWhenUnlocked) {
  for (const bool frame_one : {true, false}) {
    SCOPED_TRACE(frame_one ? "frame 1 unlocked" : "frame 1 locked");
    OwnCard c;
    // 0x03 opens frames 0 and 1, 0x01 just frame 0. The 0x7F below opens all seven styles, so the
    // frame is the one thing that differs between the rounds.
    c.frames_unlocked = frame_one ? 0x03 : 0x01;
    c.styles_unlocked = 0x7F;
    open(c);
    // One step left of style 0 wraps to style 6, which goes with frame 1. If that frame is locked
    // the style still changes and the frame stays as it was.
    tap_at(left_arrow());
    EXPECT_EQ(card().selected_style, 6);
    EXPECT_EQ(card().selected_frame, frame_one ? 1 : 0);
    EXPECT_TRUE(drawn_at({0, 0}, "Leather & Gems"));
    tap_at(right_arrow());
    EXPECT_EQ(card().selected_style, 0);
    EXPECT_EQ(card().selected_frame, 0) << "style 0 goes with frame 0";
    dialogs().disable_dialog(DialogBox_ProfileCard::kId);
  }
}

TEST_F(CardEditor, BuyingNeedsTheWholePrice) {
  struct Case {
    const char* what;
    bool style;
    std::int32_t coins;
    bool sent;
    const char* note;
  };
  for (const Case& k : {Case{"frame, exact price", false, 500, true, "You have 500 Coins."},
                        Case{"frame, a coin short", false, 499, false, "You need 1 more Coins."},
                        Case{"style, exact price", true, 500, true, "You have 500 Coins."},
                        Case{"style, a coin short", true, 499, false, "You need 1 more Coins."}}) {
    SCOPED_TRACE(k.what);
    OwnCard c;
    c.coins = k.coins;
    // Entries 0 to 7 are the frames and 8 to 15 the styles, so these two rules price frame 3 and
    // style 1 at 500 coins each.
    c.kinds[3] = kUnlockByCoins;
    c.values[3] = 500;
    c.kinds[8 + 1] = kUnlockByCoins;
    c.values[8 + 1] = 500;
    open(c);
    if (k.style) {
      // A locked style can be reached with the arrows, and its purchase is then started from the
      // row's label. A locked frame's swatch asks for the purchase straight away.
      tap_at(right_arrow());
      ASSERT_EQ(card().selected_style, 1);
      EXPECT_TRUE(drawn_at(style_label(), "Unlock for 500 Coins"));
      tap_at(style_label());
    } else {
      tap_at(swatch(3));
    }
    // 0 stands for a frame, 1 for a style and -1 for no open question. The same 0 or 1 is the
    // first argument of the unlock command, followed by the number of the frame or style.
    ASSERT_EQ(card().confirm_kind, k.style ? 1 : 0);
    EXPECT_TRUE(drawn_at({0, 0}, k.style ? "Unlock Iron Gothic style" : "Unlock Hellfire frame"));
    EXPECT_TRUE(drawn_at({0, 0}, "for 500 Coins?"));
    EXPECT_TRUE(drawn_at({0, 0}, k.note));
    const auto sent = commands(sent_by(k.sent ? 1 : 0, [&] { tap_at(buy()); }), kUnlockCommand);
    EXPECT_EQ(card().confirm_kind, -1) << "the box closes either way";
    EXPECT_TRUE(open_now());
    if (k.sent) {
      ASSERT_EQ(sent.size(), 1u);
      ASSERT_EQ(sent[0].size(), 27u);
      EXPECT_EQ(u32_at(sent[0], 11), k.style ? 1u : 0u);
      EXPECT_EQ(u32_at(sent[0], 15), k.style ? 1u : 3u);
      // What was bought is selected at once, before any new record confirms it.
      EXPECT_EQ(k.style ? card().selected_style : card().selected_frame, k.style ? 1 : 3);
    } else {
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(card().selected_frame, 0);
    }
    dialogs().disable_dialog(DialogBox_ProfileCard::kId);
  }
}

TEST_F(CardEditor, TheRewardTextNamesWhatAnAchievementUnlocks) {
  // The rules come with the record, so until one has arrived both ways of asking must give an
  // empty text.
  EXPECT_EQ(card_reward_text(card(), 77), "") << "no unlock table yet";
  EXPECT_EQ(DialogBox_ProfileCard::achievement_unlock_text(77), "");
  OwnCard c;
  c.kinds[3] = kUnlockByAchievement;  // Hellfire frame
  c.values[3] = 77;
  c.kinds[8 + 2] = kUnlockByAchievement;  // Hellfire style
  c.values[8 + 2] = 77;
  c.kinds[2] = kUnlockByAchievement;  // Royal Gold frame
  c.values[2] = 78;
  c.kinds[8 + 4] = kUnlockByAchievement;  // Royal Gold style, but by another id
  c.values[8 + 4] = 79;
  // Its value equals an achievement id asked about below, but its kind is points. Matching by
  // value alone would wrongly add this style to the text for 78.
  c.kinds[8 + 6] = kUnlockByPoints;  // a points value that looks like the id
  c.values[8 + 6] = 78;
  open(c);
  // Closed before asking, because the static achievement_unlock_text has to answer while the card
  // is not open.
  dialogs().disable_dialog(DialogBox_ProfileCard::kId);
  struct Case {
    std::int32_t id;
    const char* text;
  };
  // Id 0 matters because unused entries have kind 0 and value 0. A lookup that ignored the kind
  // would find them all.
  for (const Case k : {Case{77, "Hellfire frame + style"}, Case{78, "Royal Gold frame"}, Case{79, "Royal Gold style"},
                       Case{80, ""}, Case{0, ""}}) {
    SCOPED_TRACE(k.id);
    EXPECT_EQ(card_reward_text(card(), k.id), k.text);
    EXPECT_EQ(DialogBox_ProfileCard::achievement_unlock_text(static_cast<std::uint16_t>(k.id)), k.text)
        << "kept after closing";
  }
  // A frame and a style of one name are joined as "frame + style"; with different names they are
  // listed apart, the frame first.
  c.values[8 + 2] = 78;  // Hellfire style now with Royal Gold frame
  open(c);
  EXPECT_EQ(card_reward_text(card(), 78), "Royal Gold frame, Hellfire style");
}

TEST_F(CardEditor, ThePickerTooltipTellsTheUnlockState) {
  texts.truetype_char_width = 4;  // room for the row's whole label
  // Deed 40 is in the book as completed, yet frame 5 still asks for it below: the tooltip goes by
  // the record's unlock bits, and the book supplies the name and description.
  completed({40});
  OwnCard c;
  c.frames_unlocked = 0x03;
  c.points = 900;
  c.kinds[4] = kUnlockByPoints;
  c.values[4] = 950;
  c.kinds[5] = kUnlockByAchievement;
  c.values[5] = 40;
  c.kinds[6] = kUnlockByCoins;
  c.values[6] = 250;
  c.kinds[8 + 1] = kUnlockByPoints;
  c.values[8 + 1] = 1500;
  open(c);
  struct Case {
    int frame;
    const char* name;
    const char* status;
  };
  // Frame 7 has no rule, kind 0, and is plainly "Locked". Frame 6 offers its price although the
  // card has 0 coins; whether they suffice is told after the click.
  for (const Case k : {Case{0, "Classic frame", "Selected"}, Case{1, "Iron Gothic frame", "Unlocked"},
                       Case{4, "Frostbound frame", "Needs 950 achievement points (you have 900)"},
                       Case{5, "Bone Reaper frame", "Complete the achievement Deed 40"},
                       Case{6, "Verdant frame", "Click to unlock for 250 Coins"}, Case{7, "Void frame", "Locked"}}) {
    SCOPED_TRACE(k.name);
    EXPECT_TRUE(drawn_at(swatch(k.frame), k.name));
    EXPECT_NE(texts.last(k.status), nullptr);
  }
  EXPECT_TRUE(drawn_at(swatch(5), "About deed 40")) << "the achievement's description follows";
  EXPECT_TRUE(drawn_at(style_name(), "Classic style"));
  EXPECT_NE(texts.last("Unlocked"), nullptr) << "the selected style says Unlocked";
  tap_at(right_arrow());
  // The tooltip writes the number plainly, while the row's label groups it as 1,500.
  EXPECT_TRUE(drawn_at(style_name(), "Needs 1500 achievement points (you have 900)"));
  EXPECT_NE(texts.last("Needs 1,500 achievement points"), nullptr) << "the row's label";
}

TEST_F(CardEditor, ChoicesOutsideTheTablesAreNeverLookedUp) {
  completed({9});
  struct Case {
    int frame;
    int style;
    int slot;
  };
  // There are eight frames, seven styles and three slots, so 8, 7 and 3 are the first values past
  // each end. The other cases go below zero and far beyond.
  for (const Case k : {Case{8, 7, 3}, Case{-1, -1, -1}, Case{200, 12, 40}}) {
    SCOPED_TRACE(std::to_string(k.frame) + "/" + std::to_string(k.style));
    OwnCard c;
    c.frame = 2;
    c.style = 1;
    // Every bit is set, including the one for style 7, which does not exist. "Locked" below must
    // therefore come from a range check and not from the bits.
    c.frames_unlocked = 0xFF;
    c.styles_unlocked = 0xFF;
    c.showcase = {-4, 70000, 0};
    open(c);
    // Written straight into the card after the record has loaded, which skips any check made on
    // the record as it arrives.
    card().selected_frame = k.frame;
    card().selected_style = k.style;
    card().active_slot = k.slot;
    EXPECT_EQ(card().unlock_status_text(0, k.frame), "Locked");
    EXPECT_EQ(card().unlock_status_text(1, k.style), "Locked");
    // Drawing the style's tooltip and each swatch's takes the card through its lookups while the
    // selection is out of range.
    hover(style_name().x, style_name().y);
    for (int i = 0; i < kFrameCount; ++i) hover(swatch(i).x, swatch(i).y);
    tap_at(cell(0, 0));
    EXPECT_EQ(std::count(card().edited_showcase.begin(), card().edited_showcase.end(), 9), 1)
        << "the achievement lands in one slot";
    const auto save = commands(sent_by(2, [&] { tap_at(button(1)); }), kSaveCommand);
    ASSERT_EQ(save.size(), 1u);
    EXPECT_EQ(u32_at(save[0], 11), 2u) << "the record's frame";
    EXPECT_EQ(u32_at(save[0], 15), 1u) << "the record's style";
  }
  // Here the bad values come in the record itself. Style 7 is taken as 0, so one step left wraps
  // to 6.
  OwnCard wild;
  wild.frame = 9;
  wild.style = 7;
  open(wild);
  tap_at(left_arrow());
  EXPECT_EQ(card().selected_style, 6) << "a record's style 7 is style 0";
}

TEST_F(CardEditor, AShortPanelShrinksTheEditorAndItsButtonsStillHit) {
  // Set before opening, so the card is laid out for the short screen from its first frame.
  qm::shared::render::get_screen_layout().logical_height = 480;
  open(OwnCard{});
  const CardEditorLayout l = layout();
  ASSERT_LT(l.scale, 1.0f);
  EXPECT_EQ(l.panel_height, 508) << "laid out at its full height";
  // The panel keeps its 508 px layout and is drawn in the 409 px there are, a scale of about
  // 0.805. The window's own height is the drawn one.
  EXPECT_FLOAT_EQ(l.scale, 409.0f / 508.0f);
  EXPECT_EQ(card().h, 409);
  recorded().zoom_calls.clear();
  hover(0, 0);
  const auto& zooms = recorded().zoom_calls;
  // The factor is compared with a small tolerance, as it is a rounded float, and just one push
  // with the editor's scale is asked for among the frame's zooms.
  EXPECT_TRUE(std::any_of(zooms.begin(), zooms.end(), [&](const auto& z) {
    return z.push && std::fabs(z.factor - l.scale) < 1e-5f;
  })) << "drawn zoomed about its pivot";

  // Save is tapped where it is drawn, not where it is laid out. The card has to undo the zoom for
  // the mouse as well, or the tap would be judged at the wrong place.
  const Point save = on_screen(button(1));
  ASSERT_LT(save.y, button(1).y) << "drawn higher than laid out";
  const auto sent = sent_by(2, [&] { tap_at(save); });
  EXPECT_EQ(commands(sent, kSaveCommand).size(), 1u);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].size(), 86u);
  EXPECT_FALSE(open_now());
}

}  // namespace
