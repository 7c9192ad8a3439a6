// The chat bar's emoji panel and the quick emote wheel: geometry, mouse
// handling and drawing.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "client/windows/chat/emoji_table.h"
#include "client/world/chat/emoji_panel.h"
#include "client/world/chat/emoji_panel_draw.h"
#include "tests/client/world/chat/chat_test_support.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"

namespace {

// Categories are not contiguous blocks of the table: category 0 has 52 rows, yet category 1
// already starts at row 24. The lookup by category and position therefore has to agree with a
// count over the whole table.
TEST(EmojiTable, CategoriesHoldTheirRowsAndStartAtTheirFirstFrames) {
  const int sizes[] = {52, 49, 46, 51, 51, 58, 60, 57, 54, 56};
  const int firsts[] = {0, 24, 36, 48, 108, 132, 156, 180, 202, 219};
  std::vector<int> counted(kEmojiCategories, 0);
  for (int i = 0; i < kEmojiCount; ++i) {
    const int c = emoji_table()[i].category;
    ASSERT_GE(c, 0);
    // Both bounds are asserted before the category is used as an index into counted.
    ASSERT_LT(c, kEmojiCategories);
    ++counted[static_cast<std::size_t>(c)];
  }
  for (int c = 0; c < kEmojiCategories; ++c) {
    EXPECT_EQ(counted[static_cast<std::size_t>(c)], sizes[c]) << c;
    EXPECT_EQ(emoji_category_size(c), sizes[c]) << c;
    EXPECT_EQ(emoji_of_category(c, 0), firsts[c]) << c;
    // The k-th of a category counts its rows in table order.
    int previous = -1;
    // Starting from -1 lets row 0 pass the first comparison. Rising rows of the right category, as
    // many as were counted, leave no room for a skipped or repeated row.
    for (int k = 0; k < sizes[c]; ++k) {
      const int row = emoji_of_category(c, k);
      EXPECT_GT(row, previous);
      EXPECT_EQ(emoji_table()[row].category, c);
      previous = row;
    }
    // One position past the end gives -1, as does an unknown category below.
    EXPECT_EQ(emoji_of_category(c, sizes[c]), -1);
  }
  EXPECT_EQ(emoji_category_size(10), 0);
  EXPECT_EQ(emoji_of_category(-1, 0), -1);
}

// The numbers fit a panel 288 pixels wide that lines up with the button's right edge and keeps 4
// pixels from the screen's sides. For the button at 400 that is 400 + 16 - 288 = 128, while 780
// would give 508 and is held at 799 - 4 - 288 = 507.
TEST(EmojiPanelLayout, ClampsToTheScreenAndSizesByCategory) {
  const EmojiPickerLayout right = emoji_picker_layout(780, 500, 16, 799, 0);
  EXPECT_EQ(right.x, 507);
  const EmojiPickerLayout left = emoji_picker_layout(10, 500, 16, 799, 0);
  EXPECT_EQ(left.x, 4);
  const EmojiPickerLayout mid = emoji_picker_layout(400, 500, 16, 799, 2);
  EXPECT_EQ(mid.x, 128);
  // Eight emoji go in a row, so 46 need 6 rows. The height shows five rows at most: 5 * 34 + 32 =
  // 202.
  EXPECT_EQ(mid.rows, 6);
  EXPECT_EQ(mid.height, 202);
  EXPECT_EQ(mid.y, 500 - 202 - 4);
  EXPECT_EQ(emoji_picker_layout(400, 500, 16, 799, 0).rows, 7);
  // A category without emoji still gets one row, 34 + 32 = 66 pixels high.
  EXPECT_EQ(emoji_picker_layout(400, 500, 16, 799, 42).rows, 1);
  EXPECT_EQ(emoji_picker_layout(400, 500, 16, 799, 42).height, 66);
}

// The offsets run clockwise from the top in steps of 40 degrees at radius 92, with fractions
// dropped. The second is 92 * sin 40 = 59.1 to the right and 92 * cos 40 = 70.5 up, giving (59,
// -70).
TEST(EmoteWheel, NinePositionsAroundTheCentre) {
  const int expected[9][3] = {{0, -92, 36},  {59, -70, 48},  {90, -15, 6},
                              {79, 46, 28},  {31, 86, 32},   {-31, 86, 34},
                              {-79, 46, 43}, {-90, -15, 17}, {-59, -70, 96}};
  const char* codes[] = {"thumbsup", "red_heart", "joy",        "cry", "rage",
                         "scream",   "pray",      "sunglasses", "poo"};
  const auto& spots = emote_wheel_spots();
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(spots[static_cast<std::size_t>(i)].dx, expected[i][0]) << i;
    EXPECT_EQ(spots[static_cast<std::size_t>(i)].dy, expected[i][1]) << i;
    EXPECT_EQ(spots[static_cast<std::size_t>(i)].frame, expected[i][2]) << i;
    EXPECT_EQ(spots[static_cast<std::size_t>(i)].shortcode, codes[i]) << i;
  }
  EXPECT_EQ(emote_wheel_centre_x(800), 399);
  EXPECT_EQ(emote_wheel_centre_y(600), 284);
}

// Adds an open chat bar and a button at a fixed place to the connected chat game, so the tests can
// give mouse positions as plain numbers.
class EmojiPanel : public qm::test::ChatNetTest {
 protected:
  void SetUp() override {
    ChatNetTest::SetUp();
    screen->open_chat_bar();
    // layout() repeats these numbers, so a change here has to be made there too.
    screen->emoji_button = ScreenRect{400, 560, 16, 16};
  }
  qm::shared::render::IInput* input() { return qm::shared::render::get_input(); }
  // One frame of the handler with the mouse at (x, y).
  void click(int x, int y, int button = 0) {
    input()->begin_frame();
    input()->feed_mouse_position(x, y);
    input()->feed_mouse_down(button);
    screen->mouse_x = static_cast<std::int16_t>(x);
    screen->mouse_y = static_cast<std::int16_t>(y);
    screen->left_button = button == 0 ? 1 : 0;
    screen->right_button = button == 1 ? 1 : 0;
    screen->update_chat_bar_buttons();
    input()->feed_mouse_up(button);
  }
  // Both buttons are cleared so that the handler sees the wheel alone. mouse_wheel is left as the
  // handler leaves it, which shows whether the movement was taken.
  void wheel(int x, int y, int units) {
    input()->begin_frame();
    screen->mouse_x = static_cast<std::int16_t>(x);
    screen->mouse_y = static_cast<std::int16_t>(y);
    screen->mouse_wheel = static_cast<std::int16_t>(units);
    screen->left_button = 0;
    screen->right_button = 0;
    screen->update_chat_bar_buttons();
  }
  // Uses the screen's current category, so the result has to be fetched again after a tab change
  // if the row count matters.
  EmojiPickerLayout layout() {
    return emoji_picker_layout(400, 560, 16, 799, screen->emoji_category);
  }
};

TEST_F(EmojiPanel, ButtonOpensAndClosesAndTheBarClosingClosesIt) {
  click(405, 565);
  EXPECT_EQ(screen->emoji_panel_open, 1);
  EXPECT_EQ(screen->left_button, 0);
  click(405, 565);
  EXPECT_EQ(screen->emoji_panel_open, 0);
  click(405, 565);
  // Ending the input closes the bar, but the panel follows when the handler runs next.
  text_input_manager::end_input();
  screen->update_chat_bar_buttons();
  EXPECT_EQ(screen->emoji_panel_open, 0);
}

TEST_F(EmojiPanel, TabsScrollAndRightClick) {
  click(405, 565);
  const EmojiPickerLayout l0 = layout();
  // Tabs are 28 pixels wide, so 2 * 28 + 3 lies in the third one, category 2.
  click(l0.x + 2 * 28 + 3, l0.y + 5);
  EXPECT_EQ(screen->emoji_category, 2);
  const EmojiPickerLayout l = layout();
  ASSERT_EQ(l.rows, 6);
  screen->emoji_scroll = 0;
  // One notch of 120 units moves two rows. Six rows with five visible leave a largest scroll of 1.
  wheel(l.x + 50, l.y + 60, -120);
  EXPECT_EQ(screen->emoji_scroll, 1) << "two rows down, clamped to 1";
  wheel(l.x + 50, l.y + 60, 120);
  EXPECT_EQ(screen->emoji_scroll, 0);
  wheel(10, 10, -120);
  EXPECT_EQ(screen->emoji_scroll, 0) << "outside the panel the wheel is not taken";
  // The movement stays in the field because the panel did not take it.
  EXPECT_EQ(screen->mouse_wheel, -120);

  // 287 / 28 gives 10, one past the last tab, so the index has to be held at 9.
  click(l.x + 287, l.y + 1);
  EXPECT_EQ(screen->emoji_category, 9) << "the strip's last pixels clamp to the last tab";

  // A right click inside the panel closes it and is used up.
  click(l.x + 50, l.y + 60, 1);
  EXPECT_EQ(screen->emoji_panel_open, 0);
  EXPECT_EQ(screen->right_button, 0);
}

TEST_F(EmojiPanel, GridClickAppendsTheCodeWithinTheLineLimit) {
  click(405, 565);
  const EmojiPickerLayout l = layout();
  text_input_manager::instance().set_text("hi ");
  // Category 0, row 0, column 2: frame 2.
  click(l.x + 5 + 34 * 2 + 10, l.y + 27 + 10);
  const std::string code = std::string(emoji_table()[emoji_of_category(0, 2)].shortcode);
  EXPECT_EQ(game.chat_input, "hi :" + code + ":");
  EXPECT_EQ(screen->left_button, 0);

  // 75 characters plus two colons and even a one-letter code make 78, so the code is refused as a
  // whole and not cut to fit.
  const std::string full(75, 'a');
  text_input_manager::instance().set_text(full);
  click(l.x + 5 + 10, l.y + 27 + 10);
  EXPECT_EQ(game.chat_input, full) << "over 77 characters: nothing inserted";
}

// With the panel open, a click beside it is swallowed for a standing player (action 0) but left
// for the map when the action is 1 or 2. The panel stays open after the swallowed click.
TEST_F(EmojiPanel, AnOutsideClickGoesToTheMapOnlyWhileWalking) {
  click(405, 565);
  player.action = 0;
  click(100, 100);
  EXPECT_EQ(screen->left_button, 0);
  EXPECT_EQ(screen->emoji_panel_open, 1);
  player.action = 1;
  click(100, 100);
  EXPECT_EQ(screen->left_button, 1);
  player.action = 2;
  click(100, 100);
  EXPECT_EQ(screen->left_button, 1);
}

TEST_F(EmojiPanel, VoiceNoteButtonsPostTheirFailures) {
  // The two buttons do not overlap, and the clicks at 345 and 375 each fall inside one of them.
  screen->record_button = ScreenRect{370, 561, 16, 16};
  screen->play_button = ScreenRect{340, 561, 16, 16};
  click(345, 565);
  EXPECT_TRUE(event_posted("Could not play that voice note."));
  click(375, 565);
  EXPECT_TRUE(event_posted("Could not open the microphone."));
  EXPECT_EQ(screen->left_button, 0);
}

TEST_F(EmojiPanel, EmoteWheelSendsOnePressPerSecondAndAHalf) {
  // The wheel does not work while the player is typing, and the fixture's setup opened the chat
  // bar.
  text_input_manager::end_input();
  // Runs one frame with the button down, fed as a new press only if asked. (399, 192) is the top
  // position: centre (399, 284) plus the offset (0, -92). The result is the button field after the
  // handler, 0 when the click was taken.
  const auto frame = [&](bool press, std::uint32_t at) {
    game.now_ms = at;
    input()->begin_frame();
    if (press) input()->feed_mouse_down(0);
    screen->mouse_x = 399;
    screen->mouse_y = 192;
    screen->left_button = 1;
    screen->update_emote_wheel();
    const int left = screen->left_button;
    if (press) input()->feed_mouse_up(0);
    return left;
  };
  input()->feed_key_down(17);  // Ctrl
  input()->feed_key_down(71);  // G
  EXPECT_EQ(frame(true, 200000), 0);
  EXPECT_EQ(frame(false, 200100), 0) << "held: consumed, nothing sent";
  EXPECT_EQ(frame(true, 201000), 0) << "pressed again too soon";
  // Exactly 1500 ms after the first send is enough. The refused press at 201000 did not start the
  // wait again, or this one would be refused too.
  EXPECT_EQ(frame(true, 201500), 0);
  // Waits for two messages and then a little longer, so a send from the held or the early press
  // would show as a third.
  EXPECT_EQ(sent_texts(2), (std::vector<std::string>{"\x02:thumbsup:", "\x02:thumbsup:"}));

  screen->mouse_x = 10;
  screen->mouse_y = 10;
  screen->left_button = 1;
  screen->update_emote_wheel();
  EXPECT_EQ(screen->left_button, 1) << "off the wheel the click stays";
  input()->feed_key_up(71);
  input()->feed_key_up(17);
}

// Puts a recording sprite and renderer into the game, so drawing can be checked as a list of
// calls.
class EmojiPanelDraw : public EmojiPanel {
 protected:
  void SetUp() override {
    EmojiPanel::SetUp();
    sheet = new qm::test::RecordingSprite(600, 72, 72);
    game.sprites.set(90, sheet);
    game.renderer = &renderer;
  }
  void TearDown() override {
    // The renderer belongs to this fixture and is destroyed before the base fixture's game, so the
    // game must let go of it first.
    game.renderer = nullptr;
    EmojiPanel::TearDown();
  }
  // Each call's name includes its position, size and alpha, so a test can compare a whole
  // rectangle as one string.
  std::vector<std::string> fills() const {
    std::vector<std::string> out;
    for (const auto& call : record->calls()) {
      if (call.name.rfind("renderer.fill_rect", 0) == 0) out.push_back(call.name);
    }
    return out;
  }

  // Declared before renderer, whose initializer uses it.
  std::shared_ptr<qm::test::CallRecord> record = std::make_shared<qm::test::CallRecord>();
  qm::test::RecordingRenderer renderer{record};
  qm::test::RecordingSprite* sheet = nullptr;
};

// The five visible rows make a track of 170 pixels. Of six rows the thumb covers 170 * 5 / 6 =
// 141, of seven 170 * 5 / 7 = 121. At the largest scroll it rests at the bottom: 170 - 141 = 29
// and 170 - 121 = 49.
TEST_F(EmojiPanelDraw, ScrollThumbFollowsTheScroll) {
  screen->emoji_panel_open = 1;
  struct Case {
    int category, scroll, thumb, offset;
  } cases[] = {{2, 0, 141, 0}, {2, 1, 141, 29}, {0, 2, 121, 49}};
  for (const Case& c : cases) {
    record->clear();
    screen->emoji_category = c.category;
    screen->emoji_scroll = c.scroll;
    draw_emoji_picker(*screen);
    const EmojiPickerLayout l = layout();
    const int gy = l.y + 27;
    const std::string thumb = "renderer.fill_rect " + std::to_string(l.x + 280) + "," +
                              std::to_string(gy + c.offset) + " 6x" + std::to_string(c.thumb) +
                              " a220";
    const auto f = fills();
    EXPECT_NE(std::find(f.begin(), f.end(), thumb), f.end()) << c.category << "/" << c.scroll;
  }
}

TEST_F(EmojiPanelDraw, PanelDrawsVisibleRowsOnlyAndNothingWhenClosed) {
  screen->emoji_category = 2;
  // One row down, the first visible emoji is number 8 of the category, and 46 - 8 = 38 remain to
  // draw.
  screen->emoji_scroll = 1;
  screen->emoji_panel_open = 0;
  draw_emoji_picker(*screen);
  EXPECT_TRUE(record->calls().empty());
  EXPECT_TRUE(sheet->draws().empty());

  screen->emoji_panel_open = 1;
  draw_emoji_picker(*screen);
  // Ten tab icons, then rows 1..5 of the category's 46: 38 emoji.
  ASSERT_EQ(sheet->draws().size(), 10u + 38u);
  EXPECT_EQ(sheet->draws()[0].frame, 0);
  EXPECT_FLOAT_EQ(sheet->draws()[0].scale(), 14.0f / 72.0f);
  const EmojiPickerLayout l = layout();
  EXPECT_EQ(sheet->draws()[10].frame, emoji_of_category(2, 8));
  // A 30-pixel emoji is centred in its 34-pixel cell, hence the 2 pixels beyond the grid's corner.
  EXPECT_EQ(sheet->draws()[10].x, l.x + 5 + 2);
  EXPECT_EQ(sheet->draws()[10].y, l.y + 27 + 2);
  EXPECT_FLOAT_EQ(sheet->draws()[10].scale(), 30.0f / 72.0f);
}

TEST_F(EmojiPanelDraw, WheelDrawsTheHoveredEmojiLarge) {
  text_input_manager::end_input();
  screen->mouse_x = 399;
  screen->mouse_y = 192;
  draw_emote_wheel(*screen);
  EXPECT_TRUE(sheet->draws().empty()) << "only while Ctrl+G is held";
  input()->feed_key_down(17);
  input()->feed_key_down(71);
  draw_emote_wheel(*screen);
  ASSERT_EQ(sheet->draws().size(), 9u);
  // The hovered emoji is 52 pixels wide and centred on its position: 399 - 26 = 373 and 192 - 26 =
  // 166. The others are drawn at 38 pixels.
  EXPECT_EQ(sheet->draws()[0].x, 373);
  EXPECT_EQ(sheet->draws()[0].y, 166);
  EXPECT_FLOAT_EQ(sheet->draws()[0].scale(), 52.0f / 72.0f);
  EXPECT_EQ(sheet->draws()[1].frame, 48);
  EXPECT_FLOAT_EQ(sheet->draws()[1].scale(), 38.0f / 72.0f);

  // The keys are still down here, so the open chat bar alone accounts for the empty list.
  sheet->clear();
  screen->open_chat_bar();
  draw_emote_wheel(*screen);
  EXPECT_TRUE(sheet->draws().empty()) << "not while typing";
  input()->feed_key_up(71);
  input()->feed_key_up(17);
}

}  // namespace
